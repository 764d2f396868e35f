// Stored login passwords: salted slow hashes (PBKDF2-HMAC-SHA256), never the clear text.
// Passwords are compared without regard to case, so the hash is of the case-folded password.
#pragma once

#include <QString>

// The iterations of every new hash the program makes: about 0.4 s with Qt's digestor on a desktop of today.
inline constexpr int kPasswordHashIterations = 100000;

// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>" of the case-folded password, with a new salt.
QString fnHashPassword(const QString& password);
// True when typed (case-folded) matches the stored hash. False for an empty or malformed stored value.
// The stored value names its own iterations, so it verifies whatever the cost of new hashes is now.
bool fnVerifyPassword(const QString& stored, const QString& typed);

// True when stored has the form of a value of fnHashPassword (scheme, iterations, salt and hash); a
// password still in clear has not.
bool fnIsPasswordHash(const QString& stored);

// For tests only, which make dozens of archives: new hashes use `iterations` (at least 1) for the
// lifetime of the object, then the cost before it again. The program never makes one.
class PasswordHashCostForTests
{
public:
    explicit PasswordHashCostForTests(int iterations);
    ~PasswordHashCostForTests();
    PasswordHashCostForTests(const PasswordHashCostForTests&) = delete;
    PasswordHashCostForTests& operator=(const PasswordHashCostForTests&) = delete;

private:
    int m_previous;
};
