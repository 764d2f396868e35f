// The mode, owner and group that a file keeps when a new file takes its place: a restore, a compaction
// or a conversion run by another system user (root) must not leave the shop's archive to that user.
#pragma once

#include <QString>
#include <sys/types.h>

struct FileOwnership
{
    mode_t mode = 0600;
    uid_t owner = uid_t(-1); // -1: not known, left as the new file has it
    gid_t group = gid_t(-1);
};

// The ownership of the file at path; false (with errno) when it cannot be read.
bool fnReadOwnership(const QString& path, FileOwnership* ownership);

// Gives the open file fd the mode of ownership, and its owner and group where this process may set them
// (root may set both, an ordinary user a group it belongs to; what it may not set stays as it is). False,
// with errno, when the mode cannot be set or the system refuses for another reason than permission.
bool fnKeepModeAndOwner(int fd, const FileOwnership& ownership);

// The same for the file at path, taking the ownership of the file at like; false with *error ("<path>:
// <the system's reason>").
bool fnKeepModeAndOwner(const QString& like, const QString& path, QString* error = nullptr);
