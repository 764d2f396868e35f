/*
 * Keeps the settings of the file and printer dialogs and turns each request into a call on
 * prompt() or the program's printer. The file dialogs build their request with requestFor(), which
 * converts Filter through qtFilter(), and both hand the resulting path to chosen(), where success
 * and cancellation are settled. The printer dialog checks for a printer first, then copies the
 * page range in and the user's choice back out.
 */
#include "clsCommonDialog.h"

#include "Platform.h"
#include "PromptService.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

void clsCommonDialog::setFromPage(int v)
{
    m_fromPage = qMaxZero(v);
    // A page above the maximum raises the maximum instead of being cut: with Max 0, setting 5
    // leaves both at 5.
    if (m_fromPage > m_max) m_max = m_fromPage;
}

void clsCommonDialog::setToPage(int v)
{
    m_toPage = qMaxZero(v);
    if (m_toPage > m_max) m_max = m_toPage;
}

void clsCommonDialog::setMin(int v)
{
    m_min = qMaxZero(v);
    if (m_min > m_max) m_max = m_min;
}

void clsCommonDialog::setMax(int v)
{
    m_max = qMaxZero(v);
    // Here the maximum wins: with ToPage 9, setting Max to 4 brings ToPage down to 4.
    if (m_toPage > m_max) m_toPage = m_max;
}

QString clsCommonDialog::qtFilter(const QString& sFilter)
{
    const QStringList parts = sFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Entries are taken in pairs; a last description without its pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*")) p = QStringLiteral("*"); // every file, with or without a dot
        }
        const QString list = patterns.join(QLatin1Char(' '));
        // Qt reads the patterns from the parentheses that end the text: the pattern half decides them.
        if (desc.endsWith(QLatin1Char(')')) && desc.contains(QLatin1Char('(')))
            desc = desc.left(desc.lastIndexOf(QLatin1Char('('))).trimmed();
        // "Images|*.jpg;*.png" becomes "Images (*.jpg *.png)", as Qt separates patterns with
        // spaces.
        filters << desc + QStringLiteral(" (") + list + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

bool clsCommonDialog::chosen(const QString& path, const char* source)
{
    // An empty path means no choice was made; FileName and FileTitle then keep their earlier
    // values.
    if (path.isEmpty()) {
        if (CancelError)
            throw CommonDialogError{cdlCancel, QString::fromLatin1(source), QStringLiteral("Cancel.")};
        return false;
    }
    FileName = QDir::toNativeSeparators(path);
    FileTitle = QFileInfo(path).fileName();
    return true;
}

namespace {
FileDialogRequest requestFor(const clsCommonDialog& d, bool mustExist)
{
    FileDialogRequest r;
    r.parent = d.Parent;
    r.title = d.DialogTitle;
    r.directory = d.InitDir;
    // QDir::filePath() returns an absolute FileName unchanged, so InitDir counts only for a
    // relative one.
    if (!d.FileName.isEmpty()) r.directory = QDir(d.InitDir).filePath(d.FileName);
    QStringList filters = clsCommonDialog::qtFilter(d.Filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    // The entry asked for is moved to the front, since the first is the one offered: index 3 of
    // three gives the order 3, 1, 2. An index out of range leaves the order alone.
    if (d.FilterIndex > 1 && d.FilterIndex <= filters.size()) filters.move(d.FilterIndex - 1, 0);
    r.filter = filters.join(QStringLiteral(";;"));
    r.mustExist = mustExist;
    return r;
}
} // namespace

bool clsCommonDialog::ShowOpen()
{
    const QString path = prompt().openFileName(requestFor(*this, (Flags & cdlOFNFileMustExist) != 0));
    return chosen(path, "FileOpenDialog");
}

bool clsCommonDialog::ShowSave()
{
    QString path = prompt().saveFileName(requestFor(*this, false));
    if (!path.isEmpty() && !DefaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + DefaultExt;
    // A missing folder empties the path, so chosen() handles it just like a cancelled dialog.
    if (!path.isEmpty() && (Flags & cdlOFNPathMustExist) && !QFileInfo(path).absoluteDir().exists())
        path.clear();
    return chosen(path, "FileSaveDialog");
}

bool clsCommonDialog::ShowPrinter()
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        throw CommonDialogError{cdlNoPrinter, QStringLiteral("PrintDialog"), noPrinterText()};
    QPrinter& printer = programPrinter();
    // The range is preset only when it starts at 1 or later and does not run backwards; otherwise
    // the printer keeps its own.
    if (m_fromPage > 0 && m_toPage >= m_fromPage) printer.setFromTo(m_fromPage, m_toPage);
    if (!prompt().printerSetup(Parent, printer)) {
        if (CancelError)
            throw CommonDialogError{cdlCancel, QStringLiteral("PrintDialog"), QStringLiteral("Cancel.")};
        return false;
    }
    m_copies = qMax(1, printer.copyCount());
    // QPrinter reports page 0 when no range is set; the stored pages then stay as they were. The
    // setters are used so that Max grows with the chosen range.
    if (printer.fromPage() > 0) {
        setFromPage(printer.fromPage());
        setToPage(printer.toPage());
    }
    return true;
}
