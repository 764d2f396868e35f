#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "PasswordHash.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "Startup.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {
QVariantList column(const QSqlDatabase& db, const QString& sql)
{
    QVariantList values;
    QSqlQuery q = sqlExec(db, sql);
    while (q.next())
        values << q.value(0);
    return values;
}

const char* kMissingArchive = "File non trovato nella posizione specificata!";
const char* kNarrowScreen =
    "Attenzione! Questo programma necessita di una risoluzione video minima pari a 800 x 600 pixel!";
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    int m_conversions = 0;
    bool m_converts = false; // whether the conversion window converts the archive

    QSqlDatabase archive()
    {
        QString error;
        if (!QFile::exists(config().sDatabase) && !fnCreateArchive(config().sDatabase, "ADMIN", "X", &error))
            qWarning() << error;
        return Archive::archive();
    }

    // The archive opened by the test, for the statements that set a case up.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        DbError err = DbError::None;
        QSqlQuery q = sqlExec(archive(), sql, values, &err);
        QVERIFY2(err == DbError::None, qPrintable(sql + ": " + q.lastError().text()));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestProgramFolder>();
        m_prompt = std::make_unique<ScriptedPrompt>();
        fnResetLanguage();
        bArchivioOK = 0;
        m_conversions = 0;
        m_converts = false;
        setConversionWindow([this] {
            ++m_conversions;
            if (m_converts) bArchivioOK = -1;
        });
        setScreenWidthOverride(1024);
    }
    void cleanup()
    {
        setConversionWindow({});
        setScreenWidthOverride(0);
        fnReleaseSingleInstance();
        m_prompt.reset();
        m_home.reset();
    }

    void cleanupDeletesRowsWithoutNameAndKeepsTheStockLog()
    {
        for (const auto& [id, name] : std::vector<std::pair<int, QVariant>>{
                 {1, "Rossi"}, {2, QVariant()}, {0, "Chiave zero"}, {3, ""}, {4, "  "}}) {
            exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS) VALUES (?, ?)", {id, name});
        }
        for (const auto& [id, description] : std::vector<std::pair<int, QVariant>>{
                 {1, "Vite"}, {0, "Chiave zero"}, {2, QVariant()}, {3, "Dado"}}) {
            exec("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (?, ?)", {id, description});
            exec("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo) VALUES (?, ?)", {id + 10, id});
            exec("INSERT INTO tblMovMagazzino (IDMovMagazzino, IDArticolo, iQtaIn) VALUES (?, ?, 1)",
                 {id + 20, id});
        }

        QVERIFY(fnCheckDatabase());
        QVERIFY(m_prompt->shown.isEmpty());
        const QSqlDatabase db = archive();
        QCOMPARE(column(db, "SELECT IDAnagrafica FROM tblAnagrafiche"), QVariantList{1});
        QCOMPARE(column(db, "SELECT IDArticolo FROM tblArticoli ORDER BY 1"), (QVariantList{1, 3}));
        QCOMPARE(column(db, "SELECT IDArticolo FROM tblMagazzino ORDER BY 1"), (QVariantList{1, 3}));
        QCOMPARE(column(db, "SELECT IDArticolo FROM tblMovMagazzino ORDER BY 1"), (QVariantList{0, 1, 2, 3}));
    }

    void missingArchiveShowsItsPathAndForgetsTheSettings()
    {
        const QString elsewhere = m_home->file("altrove") + '/';
        m_home->writeFile("Tavendo4.ini", "[PERCORSI]\nDatabase=" + elsewhere.toUtf8() + "\n");
        m_home->reload();
        QCOMPARE(config().sDatabase, elsewhere + "dbTavendo4.db");

        QVERIFY(!fnCheckDatabase());
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown[0].text, QString(kMissingArchive));
        QCOMPARE(m_prompt->shown[0].title, elsewhere + "dbTavendo4.db");
        QCOMPARE(m_prompt->shown[0].icon, MsgIcon::Critical);
        QVERIFY(!QFile::exists(m_home->file("Tavendo4.ini")));
        QVERIFY(!QFile::exists(elsewhere + "dbTavendo4.db"));

        // The next start looks in the Data folder again.
        m_home->reload();
        QCOMPARE(config().sDatabase, m_home->file("Data/dbTavendo4.db"));
    }

    void missingArchiveWithoutSettingsFileEndsTheStartup()
    {
        QCOMPARE(fnStartupChecks(), 1);
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown[0].title, m_home->file("Data/dbTavendo4.db"));
        QVERIFY(!QFile::exists(m_home->file("Tavendo4.ini")));
    }

    void version_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("converts"); // what the conversion window achieves
        QTest::addColumn<int>("conversions");
        QTest::addColumn<int>("archivioOK");
        QTest::newRow("current") << "" << false << 0 << -1;
        QTest::newRow("older, not converted") << "UPDATE tblUpdate SET iVersione = 0" << false << 1 << 0;
        QTest::newRow("newer, not converted") << "UPDATE tblUpdate SET iVersione = 2" << false << 1 << 0;
        QTest::newRow("older, converted") << "UPDATE tblUpdate SET iVersione = 0" << true << 1 << -1;
        QTest::newRow("no version value") << "UPDATE tblUpdate SET iVersione = NULL" << false << 1 << 0;
        QTest::newRow("no tblUpdate") << "DROP TABLE tblUpdate" << false << 1 << 0;
        QTest::newRow("no tblUpdate, converted") << "DROP TABLE tblUpdate" << true << 1 << -1;
        QTest::newRow("empty tblUpdate") << "DELETE FROM tblUpdate" << true << 0 << 0;
    }
    void version()
    {
        QFETCH(QString, setup);
        QFETCH(bool, converts);
        QFETCH(int, conversions);
        QFETCH(int, archivioOK);
        archive();
        if (!setup.isEmpty()) exec(setup);
        m_converts = converts;
        bArchivioOK = -1; // left over from an earlier check; the check decides afresh
        QCOMPARE(fnCheckVersion(1), 0);
        QCOMPARE(m_conversions, conversions);
        QCOMPARE(bArchivioOK, archivioOK);
        QCOMPARE(fnStartupChecks(), archivioOK == -1 ? 0 : 1);
        QVERIFY(m_prompt->shown.isEmpty());
    }

    void damagedArchiveEndsSilently()
    {
        m_home->writeFile("Data/dbTavendo4.db", QByteArray(4096, 'x'));
        QCOMPARE(fnStartupChecks(), 1);
        QCOMPARE(bArchivioOK, 0);
        QCOMPARE(m_conversions, 0);
        QVERIFY(m_prompt->shown.isEmpty());
    }

    void screenWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("narrow") << 799 << 1;
        QTest::newRow("exactly 800") << 800 << 0;
        QTest::newRow("wide") << 1920 << 0;
    }
    void screenWidth()
    {
        QFETCH(int, width);
        QFETCH(int, exitCode);
        archive();
        setScreenWidthOverride(width);
        QCOMPARE(fnScreenWidth(), width);
        QCOMPARE(fnStartupChecks(), exitCode);
        if (exitCode == 0) {
            QVERIFY(m_prompt->shown.isEmpty());
            return;
        }
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown[0].text, QString(kNarrowScreen));
        QCOMPARE(m_prompt->shown[0].title, QString("Errore! [Progetto Vendaro]"));
        QCOMPARE(m_prompt->shown[0].icon, MsgIcon::Critical);
    }

    void realScreenWidthAndCentring()
    {
        setScreenWidthOverride(0);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(fnScreenWidth(), screen.width());
        QWidget frm;
        frm.resize(400, 200);
        fnCenterForm(&frm);
        QCOMPARE(frm.frameGeometry().topLeft(),
                 QPoint(screen.x() + (screen.width() - frm.frameGeometry().width()) / 2,
                        screen.y() + (screen.height() - frm.frameGeometry().height()) / 2));
    }

    void secondInstanceEndsWithoutAMessage()
    {
        archive();
        QLockFile other(m_home->file("Tavendo4.lock"));
        QVERIFY(other.tryLock(0));
        QCOMPARE(fnStartupChecks(), 1);
        QVERIFY(m_prompt->shown.isEmpty());
        other.unlock();

        QCOMPARE(fnStartupChecks(), 0);
        QLockFile again(m_home->file("Tavendo4.lock"));
        QVERIFY(!again.tryLock(0));
        QCOMPARE(again.error(), QLockFile::LockFailedError);
        fnReleaseSingleInstance();
        QVERIFY(again.tryLock(0));
    }

    // The built program: a new archive from the terminal and the environment, hashed at the program's
    // full cost, the refusal to overwrite, and a second instance that ends silently. In CI the program is
    // always built, so there a missing program fails instead of skipping.
    void programNewArchiveAndSecondInstance()
    {
        const QString program = qEnvironmentVariable("T4_PROGRAM_DIR") + "/Tavendo4";
        if (!QFileInfo(program).isExecutable()) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL(qPrintable("the built program is missing in CI: " + program));
            QSKIP("the built program is not at T4_PROGRAM_DIR");
        }
        const QString archivePath = m_home->file("Data/dbTavendo4.db");
        const QString runtime = m_home->file("run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const auto run = [&](const QStringList& args, const QByteArray& input, const QStringList& env) {
            QProcess p;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert("TAVENDO4_HOME", m_home->path());
            e.insert("QT_QPA_PLATFORM", "offscreen");
            e.insert("XDG_RUNTIME_DIR", runtime);
            e.remove("TAVENDO4_ADMIN_USER");
            e.remove("TAVENDO4_ADMIN_PASSWORD");
            for (const QString& pair : env)
                e.insert(pair.section('=', 0, 0), pair.section('=', 1));
            p.setProcessEnvironment(e);
            p.start(program, args);
            p.write(input);
            p.closeWriteChannel();
            if (!p.waitForFinished(60000)) p.kill();
            return std::make_pair(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError()));
        };

        // Typed on the terminal: name, password, password again.
        auto [code, err] = run({"--new-archive"}, "mario\nSegreto-1\nSegreto-1\n", {});
        QVERIFY2(code == 0, qPrintable(err));
        QVERIFY(!err.contains("Segreto"));
        QCOMPARE(sqlScalar(Archive::database(archivePath), "SELECT sUserName FROM tblUtenti").toString(),
                 QString("MARIO"));
        const QString stored =
            sqlScalar(Archive::database(archivePath), "SELECT sPassword FROM tblUtenti").toString();
        QVERIFY(fnVerifyPassword(stored, "SEGRETO-1"));
        QCOMPARE(stored.section('$', 1, 1), QString::number(kPasswordHashIterations));
        Archive::close(archivePath);
        const QByteArray before = [&] {
            QFile f(archivePath);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        std::tie(code, err) =
            run({"--new-archive"}, {}, {"TAVENDO4_ADMIN_USER=luigi", "TAVENDO4_ADMIN_PASSWORD=Altro-2"});
        QVERIFY(code != 0);
        QVERIFY(err.contains("already exists"));
        QFile f(archivePath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);

        // Another path, from the environment; passwords that differ on the terminal create nothing.
        const QString other = m_home->file("altro/negozio.db");
        std::tie(code, err) = run({"--new-archive", other}, {},
                                  {"TAVENDO4_ADMIN_USER=luigi", "TAVENDO4_ADMIN_PASSWORD=Altro-2"});
        QVERIFY2(code == 0, qPrintable(err));
        QCOMPARE(sqlScalar(Archive::database(other), "SELECT sUserName FROM tblUtenti").toString(),
                 QString("LUIGI"));
        std::tie(code, err) = run({"--new-archive", m_home->file("terzo.db")}, "anna\nUno\nDue\n", {});
        QVERIFY(code != 0);
        QVERIFY(!QFile::exists(m_home->file("terzo.db")));

        // A second instance ends before the login, without a word.
        QLockFile running(m_home->file("Tavendo4.lock"));
        QVERIFY(running.tryLock(0));
        std::tie(code, err) = run({}, {}, {});
        QVERIFY(code != 0);
        QCOMPARE(err, QString());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
