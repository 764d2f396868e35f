// Ordalin's restore of zip files of many small entries (1 000, 4 000 and 20 000 files of 100 bytes),
// into an empty folder and again over the files it wrote: the time must grow with the number of entries,
// not with its square (target: 20 000 entries in under 10 s). Removes its files.
#include "ArchiveMaintenance.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <zip.h>

namespace {

bool makeZip(const QString& path, int entries)
{
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) return false;
    static const QByteArray body(100, 'x');
    for (int i = 0; i < entries; ++i) {
        zip_source_t* src = zip_source_buffer(za, body.constData(), zip_uint64_t(body.size()), 0);
        const QByteArray name = QStringLiteral("voce%1.txt").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        if (!src || zip_file_add(za, name.constData(), src, 0) < 0) {
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
    }
    return zip_close(za) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::printf("bench_restore: no temporary folder\n");
        return 1;
    }
    for (const int entries : {1000, 4000, 20000}) {
        const QString zip = dir.filePath(QStringLiteral("voci%1.zip").arg(entries));
        const QString folder = dir.filePath(QStringLiteral("cartella%1").arg(entries));
        if (!makeZip(zip, entries) || !QDir().mkpath(folder)) {
            std::printf("bench_restore: the zip of %d entries could not be made\n", entries);
            return 1;
        }
        for (const char* round : {"new files", "replacing them"}) {
            QElapsedTimer timer;
            timer.start();
            MaintenanceError error;
            if (!ArchiveMaintenance::unzipArchive(zip, folder, {}, &error)) {
                std::printf("bench_restore: %s\n", qPrintable(error.description));
                return 1;
            }
            const double seconds = timer.elapsed() / 1000.0;
            std::printf("@ restore of %d entries, %s = %.2f s %s\n", entries, round, seconds,
                        entries == 20000 ? qPrintable(benchTargetNote(seconds, under(10), "s"))
                                         : "(grows with the entries)");
        }
        QDir(folder).removeRecursively();
    }
    return benchExitCode();
}
