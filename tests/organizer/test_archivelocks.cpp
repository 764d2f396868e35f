// The program keeps its locks on the archive through the preferences' OK and the e-mail's send. A child
// process plays the program: it saves through its connection, presses OK on the preferences with the
// archive's own folder, sends messages with the archive, its log, its shared memory and other names of the
// archive attached, and saves again when told. Meanwhile the sqlite3 shell opens, reads and closes the
// archive, as a second till or a technician would; then the child is killed. The archive's log must stay
// the one the child writes to, what the child saved must be seen by the shell, and the last save must
// survive the kill.
#include "EMailShop.h"
#include "frmEMailer.h"
#include "frmPreferenzeGenerali.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes a line for the parent and waits for its answer.
QByteArray tellAndWait(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    char answer[64] = {};
    return std::fgets(answer, sizeof answer, stdin) ? QByteArray(answer).trimmed() : QByteArray();
}

// The child: the program's side, up to its kill.
int program()
{
    EMailShop shop;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, shop.folder.path());
    const QString archive = config().sDatabase;
    shop.addParty(1, QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("mario@rossi.it"));

    // OK on the folder of the archive in use.
    {
        frmPreferenzeGenerali w;
        w.fnInit();
        w.show();
        w.txtDATDatabase->setText(config().sDataPath);
        w.cmdOK->click();
    }

    // The archive under every name a clerk may pick, attached to a message saved before and sent.
    const QString linked = shop.folder.file(QStringLiteral("copia.db"));
    const QString hard = shop.folder.file(QStringLiteral("seconda.db"));
    QFile::link(archive, linked);
    ::link(QFile::encodeName(archive).constData(), QFile::encodeName(hard).constData());
    const QStringList attachments{archive, archive + QStringLiteral("-wal"), archive + QStringLiteral("-shm"),
                                  linked, hard};
    for (qsizetype i = 0; i < attachments.size(); ++i)
        shop.addMessage(i + 1, QStringLiteral("2026-12-01"), QStringLiteral("Archivio"),
                        QStringLiteral("Testo"), {1}, attachments[i]);
    {
        frmEMailer w;
        w.fnInit();
        for (qsizetype i = 0; i < attachments.size(); ++i) {
            if (i > 0) w.action(RecordButton::Successivo)->trigger();
            w.fnInviaEMail();
            for (int wait = 0; wait < 250 && w.isSending(); ++wait)
                QTest::qWait(20);
        }
    }

    if (tellAndWait("archive " + archive.toUtf8()) != "write") return 1;
    shop.addParty(2, QStringLiteral("Bianchi"), QStringLiteral("Anna"), QStringLiteral("anna@bianchi.it"));
    tellAndWait("written");
    return 0; // the parent kills the process before it answers
}

// The file number of path, 0 when it is missing.
ino_t fileNumber(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// What the sqlite3 shell answers on the archive: a second process opening, reading and closing it.
QString shell(const QString& archive, const QString& sql)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {archive, sql});
    if (!p.waitForFinished(30000)) return QStringLiteral("<no answer>");
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// The files the process has open that are gone from their folder.
QStringList deletedFiles(qint64 pid)
{
    QStringList out;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.contains(QLatin1String("dbTavendo4")) && target.endsWith(QLatin1String(" (deleted)")))
            out << target;
    }
    return out;
}

} // namespace

class TestArchiveLocks : public QObject
{
    Q_OBJECT

private slots:
    void theArchiveKeepsItsLogWhileTheProgramRuns()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QFAIL("the sqlite3 shell is not installed (scripts/install-deps.sh)");
        QTemporaryDir place; // the child's program folder goes in it, and with it when the child is killed
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), place.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), place.path());
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--program")});
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start();
        QVERIFY(child.waitForStarted());
        const auto readLine = [&child]() {
            while (!child.canReadLine())
                if (!child.waitForReadyRead(60000)) return QByteArray("<no line>");
            return child.readLine().trimmed();
        };

        const QByteArray ready = readLine();
        QVERIFY2(ready.startsWith("archive "), ready.constData());
        const QString archive = QString::fromUtf8(ready.mid(8));
        const QString log = archive + QStringLiteral("-wal");
        const ino_t logNumber = fileNumber(log);
        QVERIFY(logNumber != 0);

        // Another process opens, reads and closes the archive: the program is still there for it.
        QCOMPARE(
            shell(archive, QStringLiteral("SELECT sCognomeRS FROM tblAnagrafiche WHERE IDAnagrafica = 1")),
            QStringLiteral("Rossi"));
        QCOMPARE(fileNumber(log), logNumber);
        QCOMPARE(deletedFiles(child.processId()), QStringList());

        child.write("write\n");
        QCOMPARE(readLine(), QByteArray("written"));
        QCOMPARE(fileNumber(log), logNumber);
        QCOMPARE(deletedFiles(child.processId()), QStringList());
        const QString second = QStringLiteral("SELECT sCognomeRS FROM tblAnagrafiche WHERE IDAnagrafica = 2");
        QCOMPARE(shell(archive, second), QStringLiteral("Bianchi"));

        child.kill(); // SIGKILL: the program ends without closing anything
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(shell(archive, second), QStringLiteral("Bianchi"));
        QCOMPARE(shell(archive, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--program") return program();
    TestArchiveLocks test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_archivelocks.moc"
