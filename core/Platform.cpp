#include "Platform.h"

#include "Config.h"
#include "Icons.h"
#include "Language.h"
#include "ProgramFolder.h"
#include "PromptService.h"
#include "clsCommonDialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace {

// How long after handing an address over a failure of the desktop's opener still counts as "opened
// nothing"; later, the opener is the browser itself, which the user has closed.
constexpr qint64 kOpenerAnswerMs = 15000;

class DesktopUrlOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl& url, const std::function<void()>& onFailure) override
    {
        // xdg-open tells by its exit code whether it found a program for the address; the desktop
        // services only start it and report nothing.
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty()) return QDesktopServices::openUrl(url);
        // Not owned by the application: a browser that xdg-open keeps waiting for outlives the program.
        auto* process = new QProcess;
        process->setProgram(opener);
        process->setArguments({url.toString(QUrl::FullyEncoded)});
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer since;
        since.start();
        QObject::connect(process, &QProcess::finished, process,
                         [process, since, onFailure](int code, QProcess::ExitStatus status) {
                             const bool failed = status != QProcess::NormalExit || code != 0;
                             if (failed && onFailure && since.elapsed() < kOpenerAnswerMs) onFailure();
                             process->deleteLater();
                         });
        process->start();
        if (process->waitForStarted()) return true;
        delete process;
        return false;
    }
};

DesktopUrlOpener g_desktopOpener;
UrlOpener* g_opener = nullptr;
HelpWindow g_helpWindow;

// A file under the program's HELP folder, as a file URL; the name may differ in case from the file on
// disk ("INDEX.HTML" for "index.html"). Anything outside the folder gives an empty URL.
QUrl helpPage(const QString& path)
{
    QFileInfo file(QDir(programFolder()).absoluteFilePath(QDir::fromNativeSeparators(path)));
    if (!file.exists()) {
        const QDir dir = file.absoluteDir();
        for (const QString& name : dir.entryList(QDir::Files))
            if (name.compare(file.fileName(), Qt::CaseInsensitive) == 0) file = QFileInfo(dir.filePath(name));
    }
    const QString help = QFileInfo(programPath(QStringLiteral("HELP"))).canonicalFilePath();
    const QString target = file.canonicalFilePath();
    if (help.isEmpty() || target.isEmpty() || !file.isFile() || !target.startsWith(help + QLatin1Char('/')))
        return {};
    return QUrl::fromLocalFile(target);
}

} // namespace

UrlOpener& urlOpener()
{
    return g_opener ? *g_opener : static_cast<UrlOpener&>(g_desktopOpener);
}

void setUrlOpener(UrlOpener* opener)
{
    g_opener = opener;
}

QUrl fnShellTarget(const QString& sTarget, const QString& sPrefix)
{
    const QString target = sTarget.trimmed();
    if (target.isEmpty()) return {};
    // A scheme is letters before a colon; "host:8080" is a host and a port, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
    QString text = target;
    if (!scheme.match(target).hasMatch()) {
        if (sPrefix.isEmpty()) return helpPage(target);
        text = sPrefix + target;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return {};
    const QString s = url.scheme().toLower();
    if (s == QLatin1String("file")) return helpPage(url.toLocalFile());
    if ((s == QLatin1String("http") || s == QLatin1String("https")) && !url.host().isEmpty()) return url;
    if (s == QLatin1String("mailto") && !url.path().isEmpty()) return url;
    return {};
}

bool fnShellOpen(QWidget*, const QString& sTarget, const QString& sPrefix)
{
    const QUrl url = fnShellTarget(sTarget, sPrefix);
    return url.isValid() && !url.isEmpty() && urlOpener().openUrl(url);
}

QString fnOpenFileDialog(QWidget* frm, const QString& sFilter)
{
    clsCommonDialog cdl;
    cdl.Parent = frm;
    cdl.Filter = sFilter;
    cdl.FilterIndex = 1;
    cdl.Flags = clsCommonDialog::cdlOFNFileMustExist | clsCommonDialog::cdlOFNPathMustExist |
                clsCommonDialog::cdlOFNHideReadOnly;
    cdl.InitDir = programFolder();
    return cdl.ShowOpen() ? cdl.FileName : QString();
}

QString fnBrowseFolder(QWidget* frm, const QString& sTitle, bool bTrailingSeparator)
{
    const QString chosen = prompt().existingDirectory(frm, sTitle, programFolder());
    if (chosen.isEmpty()) return {};
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(chosen));
    const bool root = QDir(path).isRoot();
    if (bTrailingSeparator && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    if (!bTrailingSeparator && !root && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return QDir::toNativeSeparators(path);
}

QString noPrinterText()
{
    return QStringLiteral("Nessuna stampante installata. Installare una stampante e riprovare.");
}

void fnPrinterSetup(QWidget* frm)
{
    clsCommonDialog cdl;
    cdl.Parent = frm;
    cdl.CancelError = true;
    try {
        cdl.ShowPrinter();
    } catch (const CommonDialogError& e) {
        if (e.number == clsCommonDialog::cdlNoPrinter)
            prompt().message(MsgIcon::Critical, MsgButtons::Ok, QString::fromUtf8(kProgramTitle),
                             e.description, frm);
    }
}

QPrinter& programPrinter()
{
    // Lives as long as the program; never destroyed after the application object.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

QString fnDialString(const QString& sNumber)
{
    static const QString dial = QStringLiteral("0123456789*#+,");
    QString out;
    for (const QChar c : sNumber)
        if (dial.contains(c)) out.append(c);
    return out;
}

bool fnDialNumber(const QString& sNumber)
{
    const QString number = fnDialString(sNumber);
    if (number.isEmpty()) return false;
    QSerialPort port(config().sSerialPort);
    if (!port.open(QIODevice::WriteOnly)) return false;
    const QByteArray command = "ATDT" + number.toLatin1() + '\r';
    bool ok = port.write(command) == command.size();
    while (ok && port.bytesToWrite() > 0)
        ok = port.waitForBytesWritten(3000);
    port.close();
    return ok;
}

void fnSetFormIcons(QWidget* frm)
{
    if (frm) frm->setWindowIcon(t4Icon(IconRole::Program));
}

void setHelpWindow(HelpWindow window)
{
    g_helpWindow = std::move(window);
}

bool fnShowHelp(QWidget* frm, const QString& page)
{
    const QPointer<QWidget> owner(frm);
    const QString title = frm ? frm->windowTitle() : QString();
    // A help button that does nothing would leave the user guessing: say that it did not work.
    const auto notDone = [title] { fnShowMessage(Msg::NonRiuscita, title); };
    const QUrl url = fnShellTarget(programPath(QStringLiteral("HELP/") + page));
    if (url.isEmpty()) {
        notDone();
        return false;
    }
    const auto inProgram = [owner, url, notDone] {
        if (g_helpWindow && g_helpWindow(owner.data(), url)) return true;
        notDone();
        return false;
    };
    return urlOpener().openUrl(url, [inProgram] { inProgram(); }) || inProgram();
}
