// The login: the look-up of a user by name and password, and the login window run that sets the
// logged user of the session.
#pragma once

#include <QString>

struct Session;

enum class LoginLookup { Found, NotFound, Failed };

// Looks up the user whose name equals sUserName in any case (Unicode case folding) and whose stored
// password hash matches sPassword; the first such user by key wins. On Found, user receives the
// identity, the display name and the six rights, and bLoginOK = -1. Failed: the archive could not be read.
LoginLookup fnLookupUser(const QString& sUserName, const QString& sPassword, Session& user);

// Clears the logged user, runs the login window modally and returns bLoginOK: -1 logged in, 0 not.
int fnLogin();
