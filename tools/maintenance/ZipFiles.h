// libzip's handles owned by std::unique_ptr, and their errors as MaintenanceError values.
#pragma once

#include "ArchiveMaintenance.h"

#include <memory>
#include <zip.h>

struct ZipDiscard
{
    void operator()(zip_t* za) const { zip_discard(za); }
};
struct ZipEntryClose
{
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
// A zip file open in libzip; discarded (nothing written back) when it goes, unless closed first.
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;
// One entry being read.
using ZipEntryHandle = std::unique_ptr<zip_file_t, ZipEntryClose>;

namespace ZipFiles {

// The zip file at path opened with libzip's flags; empty, with the error, when it cannot be.
ZipHandle open(const QString& path, int flags, MaintenanceError* error);
// "what: " and libzip's description of the error, as a failure.
bool fail(MaintenanceError* error, zip_error_t* ze, const QString& what);
bool fail(MaintenanceError* error, zip_t* za, const QString& what);

} // namespace ZipFiles
