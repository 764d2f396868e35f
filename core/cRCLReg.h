// Per-user values of the program (what the registry held), kept in the user's settings store
// under the program title. Key paths use "\" or "/" between their parts.
#pragma once

#include <QString>

class QSettings;

class cRCLReg
{
public:
    enum RootKey { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS };

    RootKey MasterKey = HKEY_CURRENT_USER;
    QString Key;       // path of the key under MasterKey ("AVVIO")
    QString NameValue; // name of the value
    QString STRValue;  // the text read or to write

    // Reads NameValue into STRValue (up to its first NUL); false when it is missing or not text.
    bool RGetString();
    // Writes STRValue as NameValue; false when the store cannot be written.
    bool RSetString();
    // Deletes NameValue; false when it was not there or the store cannot be written.
    bool RDelValue();

private:
    QString valuePath() const;
};
