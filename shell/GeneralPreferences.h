// The settings of the installation that the preferences window edits: read from the settings file, the
// autostart entry, the credential store and the per-user settings, and written back in their order.
// The program takes them at its next start.
#pragma once

#include <QString>
#include <array>

class GeneralPreferences
{
public:
    // The [FISCALI] keys of the next numbers, in the window's order.
    static constexpr std::array<const char*, 8> kFiscalKeys{"Fattura",    "Proforma",    "Ric Fiscale",
                                                            "DDT",        "Ord Cliente", "Ord Fornitore",
                                                            "Preventivo", "Ven Banco"};

    QString database;              // [PERCORSI] "Database"
    bool startAtLogin = false;     // the autostart entry
    bool agenda = true;            // [AVVIO] "Agenda"
    bool docFiscali = false;       // [AVVIO] "Doc Fiscali"
    bool collegati = false;        // [AVVIO] "Collegati": the automatic login
    QString userName;              // [AVVIO] "UserName"
    QString password;              // the credential store, or scrambled in [AVVIO] "Password" without one
    bool liveUpdate = true;        // per-user "AVVIO"/"LiveUpdate"
    std::array<QString, 8> fiscal; // [FISCALI], each the text of its number
    QString emlIntestazione;       // [EMAIL] "Intestazione"
    QString emlIndirizzo;          // [EMAIL] "E-Mail"
    QString emlServer;             // [EMAIL] "SMTP", "host" or "host:port"

    // The settings of the settings file iniFile, with the defaults of the missing ones; the password is
    // never proposed from the installation.
    static GeneralPreferences load(const QString& iniFile);
    // [AVVIO] "UserName" as stored (empty when missing).
    static QString storedUserName(const QString& iniFile);
    // The text of the number a [FISCALI] value reads as ("0012" gives "12").
    static QString numberText(const QString& value);
    // Whether the password goes to the system's credential store (else into the settings file).
    static bool passwordInStore();

    // Writes everything in order; startAtLogin is written only when setStartAtLogin is true (the box's
    // grey state leaves the entry as it is). Every write is tried; false when any of them failed (a
    // settings file that cannot be written, an autostart entry that cannot be made or removed, a
    // credential store that refuses the password). The password never reaches the file in clear: with
    // no store it is kept scrambled, in a file readable by its owner only.
    bool save(const QString& iniFile, bool setStartAtLogin = true) const;
};
