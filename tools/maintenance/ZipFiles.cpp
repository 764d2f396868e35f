/*
 * Opens zip files and turns libzip's errors into MaintenanceError values.
 */
#include "ZipFiles.h"

#include "MaintenanceSupport.h"

#include <QDir>
#include <QFile>

namespace ZipFiles {

ZipHandle open(const QString& path, int flags, MaintenanceError* error)
{
    int code = 0;
    ZipHandle za(zip_open(QFile::encodeName(path).constData(), flags, &code));
    if (!za) {
        // With no archive handle to ask, the error is rebuilt from the code; it is released only
        // after fail() has copied its text.
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        fail(error, &ze, QDir::toNativeSeparators(path));
        zip_error_fini(&ze);
    }
    return za;
}

bool fail(MaintenanceError* error, zip_error_t* ze, const QString& what)
{
    return MaintenanceSupport::fail(error, zip_error_code_zip(ze),
                                    what + QStringLiteral(": ") +
                                        QString::fromLocal8Bit(zip_error_strerror(ze)));
}

bool fail(MaintenanceError* error, zip_t* za, const QString& what)
{
    // The error belongs to za, so za must still be open here.
    return fail(error, zip_get_error(za), what);
}

} // namespace ZipFiles
