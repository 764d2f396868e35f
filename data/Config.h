// The configuration values: read once at start from the settings file and the installation settings.
#pragma once

#include <QString>

struct Config
{
    QString sIniFile;         // program folder/Tavendo4.ini
    QString sArchivePassword; // installation setting; key of the auto-login scrambler
    QString sConnect;         // ";PWD=" + sArchivePassword (kept for the tools that name it)
    QString sDefDataPath;     // program folder/Data/ (trailing separator)
    QString sDataPath;        // [PERCORSI] "Database", sDefDataPath when missing or blank (trailing /)
    QString sDatabase;        // sDataPath + "dbTavendo4.db"
    QString sPrintDatabase;   // sDefDataPath + "dbPrint.db", whatever the data folder
    bool bAvvioAgenda = true;
    bool bAvvioDocFiscali = false;
    bool bAvvioCollegati = false;
    QString sAvvioUserName;
    QString sAvvioPassword; // the credential store, or scrambled in the settings file without one
    QString sEmlIntestazione;
    QString sEmlIndirizzo;
    QString sEmlServer;
    QString sBuiltInLogin; // installation setting proposed by the preferences window
    QString sSerialPort;   // installation setting: the modem port, default /dev/ttyS1
    QString sHomePage;     // installation setting: the browser's home, default HELP/INDEX.HTML
};

// The values in force.
Config& config();

// File names of the program folder.
inline constexpr const char* kIniFileName = "Tavendo4.ini";
inline constexpr const char* kInstallFileName = "Tavendo4.install.ini";
inline constexpr const char* kArchiveFileName = "dbTavendo4.db";
inline constexpr const char* kPrintFileName = "dbPrint.db";
inline constexpr const char* kProgramTitle = "Progetto Vendaro 4";
inline constexpr const char* kProgramShortTitle = "Progetto Vendaro";

// A yes/no setting: "True"/"False" in any case or a number (0 false); a missing key or anything else
// gives def. The start-up and the preferences window read the start-up boxes alike.
bool fnReadTruth(const QString& section, const QString& key, bool def, const QString& file);

// Reads the settings into config(), in the documented order.
void fnLoadPreferences();

// The archive that the settings file iniFile names ([PERCORSI] "Database", the Data folder under the
// program folder when missing or blank), as fnLoadPreferences reads it.
QString fnArchiveNamedIn(const QString& iniFile);
