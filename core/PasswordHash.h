// Stored login passwords: salted slow hashes (PBKDF2-HMAC-SHA256), never the clear text.
// Passwords are compared without regard to case, so the hash is of the case-folded password.
#pragma once

#include <QString>

// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>" of the case-folded password, with a new salt.
QString fnHashPassword(const QString& password);
// True when typed (case-folded) matches the stored hash. False for an empty or malformed stored value.
bool fnVerifyPassword(const QString& stored, const QString& typed);
