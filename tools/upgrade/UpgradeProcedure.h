// The upgrade of an older archive, with no window: the copy into the new archive beside it, the
// recomputed prices, and the exchange of the two files.
#pragma once

#include "PriceUpdate.h"

#include <QString>
#include <atomic>

class ArchiveCopy;
#include <functional>

class UpgradeProcedure
{
public:
    struct Failure
    {
        int number = 0;
        QString description;
    };

    UpgradeProcedure(const QString& archive, const QString& target, PriceBase base);

    // Told on the working thread: the status line and the percentage of the current step.
    std::function<void(const QString&)> onStatus;
    std::function<void(int)> onProgress;
    // Callable from any thread: the run stops at its next row, leaving both files under their names.
    void stop();
    bool stopped() const { return m_stop; }

    // True when the archive's name holds the upgraded archive and ".bak" the old one as it was, readable
    // by its owner only (the last status line says so). The rows and documents of an archive of the older
    // layout are converted as the main program's conversion converts them (fnConvertOlderDocuments). On
    // failure both files keep their names (the new one may be partly filled) and failure() says why: a
    // ".bak" already there (found before anything is copied), an old archive that the copy refuses
    // (ArchiveCopy), amounts that leave their range, a file in use.
    bool run();
    const Failure& failure() const { return m_failure; }

    // Tests put a failing rename in place of the one that moves the new archive over the old one;
    // nullptr restores the system's.
    using Rename = std::function<bool(const QString& from, const QString& to)>;
    static void setRenameForTests(Rename rename);

private:
    bool fail(int number, const QString& description);
    bool copyTables(bool* olderLayout);
    bool closeArchives();
    bool exchangeFiles();

    QString m_archive;
    QString m_target;
    PriceBase m_base;
    Failure m_failure;
    std::atomic_bool m_stop{false};
    std::atomic<ArchiveCopy*> m_copy{nullptr};
};
