// Ordalin's backup (compaction and zip, with its progress) of an archive of about 1 GB, against the
// sqlite3 shell's VACUUM INTO followed by zip -1 on the same archive: both times, their ratio and the
// sizes. Needs about 4 GB free in the temporary folder; removes its files.
#include "Archive.h"
#include "ArchiveMaintenance.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr qint64 kArchiveBytes = qint64(1) << 30;
constexpr qint64 kNeededBytes = qint64(4) << 30;

bool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

double mb(qint64 bytes)
{
    return bytes / 1048576.0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::printf("bench_backup: no temporary folder\n");
        return 1;
    }
    const qint64 free = QStorageInfo(dir.path()).bytesAvailable();
    if (free < kNeededBytes) {
        std::printf("bench_backup: skipped, %.0f MB free in %s where about 4096 MB are needed\n", mb(free),
                    qPrintable(QDir::tempPath()));
        return 0;
    }
    const QString archive = dir.filePath(QStringLiteral("dbTavendo4.db"));
    QElapsedTimer timer;
    timer.start();
    {
        QSqlDatabase db = Archive::create(archive);
        if (!growStockLog(db, archive, kArchiveBytes)) {
            std::printf("bench_backup: the archive could not be generated\n");
            return 1;
        }
        // A tenth of the rows deleted, as a year of work leaves free pages behind.
        sqlExec(db, QStringLiteral("DELETE FROM tblMovMagazzino WHERE IDMovMagazzino % 10 = 0"));
    }
    Archive::closeAll();
    const qint64 archiveSize = QFileInfo(archive).size();
    std::printf("archive of %.0f MB generated in %.1f s\n", mb(archiveSize), ms(timer) / 1000);

    // The shell's way first, on a copy made by the engine from the same file.
    const QString reference = dir.filePath(QStringLiteral("riferimento.db"));
    const QString referenceZip = dir.filePath(QStringLiteral("riferimento.zip"));
    timer.restart();
    if (!run(QStringLiteral("sqlite3"), {archive, QStringLiteral("VACUUM INTO '%1'").arg(reference)}) ||
        !run(QStringLiteral("zip"),
             {QStringLiteral("-1"), QStringLiteral("-j"), QStringLiteral("-q"), referenceZip, reference})) {
        std::printf("bench_backup: sqlite3 or zip failed\n");
        return 1;
    }
    const double shellMs = ms(timer);
    const qint64 compacted = QFileInfo(reference).size();
    const qint64 shellZip = QFileInfo(referenceZip).size();
    QFile::remove(reference);
    QFile::remove(referenceZip);

    const QString zip = dir.filePath(QStringLiteral("copia.zip"));
    int lastPercent = -1;
    int calls = 0;
    MaintenanceError error;
    timer.restart();
    const bool ok = ArchiveMaintenance::backup(
        archive, zip,
        [&](int percent) {
            lastPercent = percent;
            ++calls;
        },
        &error);
    const double oursMs = ms(timer);
    if (!ok) {
        std::printf("bench_backup: the backup failed: %s\n", qPrintable(error.description));
        return 1;
    }
    std::printf("sqlite3 VACUUM INTO + zip -1: %8.1f s  (compacted %.0f MB, zip %.0f MB)\n", shellMs / 1000,
                mb(compacted), mb(shellZip));
    std::printf(
        "Ordalin backup:               %8.1f s  (compacted %.0f MB, zip %.0f MB, %d progress reports, "
        "last %d %%)\n",
        oursMs / 1000, mb(QFileInfo(archive).size()), mb(QFileInfo(zip).size()), calls, lastPercent);
    const double ratio = oursMs / shellMs;
    std::printf("ratio Ordalin / shell: %.2f %s\n", ratio,
                qPrintable(benchTargetNote(ratio, atMost(1.5), "")));
    return benchExitCode();
}
