/*
 * Runs pdftotext and returns its standard output as normalised text.
 */
#include "PdfText.h"

#include <QProcess>
#include <QStringList>

QString pdfText(const QString& pdf, bool layout)
{
    QStringList args;
    if (layout) args << QStringLiteral("-layout");
    // The dash makes the tool write to standard output instead of a file.
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // The wait also returns false when the tool can't start.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("pdftotext %s: %s %s", qPrintable(pdf), qPrintable(p.errorString()),
                 p.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}
