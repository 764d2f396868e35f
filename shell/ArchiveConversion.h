// The conversion of an archive of an older layout into the current one, in place: a new archive is built
// beside it, the old data copied in, the rows and amounts of the documents converted as the upgrade tool
// converts them (fnConvertOlderDocuments), the stock cards' prices without VAT worked out from their prices
// with VAT, the old file kept as ".bak" (a ".bak" already there moved aside under the moment of the run)
// and the new one renamed over the archive's name. No widget: the conversion window shows its log.
#pragma once

#include <QString>
#include <functional>

class ArchiveConversion
{
public:
    explicit ArchiveConversion(const QString& archivePath);

    // Called in the converting thread. onLine: a line of the log (ticked: its box is set; select: it
    // becomes the current line); onTick: the last line's box is set; onProgress: 0 to 100.
    std::function<void(const QString& line, bool ticked, bool select)> onLine;
    std::function<void()> onTick;
    std::function<void(int percent)> onProgress;

    // Runs every step; true only when the archive's name holds the converted archive. On any failure the
    // log's last line is "[n] description", the archive keeps its name and content and the new archive is
    // gone. Every connection of the calling thread to the archive is closed at the end; other threads
    // must have closed theirs before. The archive lock is held exclusive while it runs (the process's own
    // lock upgraded, when it holds one) and given back as it was; while another program holds it, nothing
    // changes.
    bool run();

    int errorNumber() const { return m_errorNumber; }
    QString errorString() const { return m_errorString; }

private:
    bool steps();
    bool fail(int number, const QString& description);
    void line(const QString& text, bool ticked = false, bool select = false);
    void tick();

    QString m_archive;
    int m_errorNumber = 0;
    QString m_errorString;
};
