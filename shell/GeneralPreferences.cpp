/*
 * Gathers the preferences into one value object and writes them back, with the password as the
 * delicate part. It has two possible homes, the credential store or a scrambled entry in the file,
 * and loading looks in the file first. Saving therefore has to remove the file entry whenever the
 * store is used. Failures while saving are folded into one result and do not stop the later
 * writes.
 */
#include "GeneralPreferences.h"

#include "Autostart.h"
#include "Config.h"
#include "CredentialStore.h"
#include "Numbers.h"
#include "ProfileFile.h"
#include "Scrambler.h"
#include "cRCLReg.h"

#include <QFile>

namespace {

const QString kAvvio = QStringLiteral("AVVIO");
const QString kFiscali = QStringLiteral("FISCALI");
const QString kEmail = QStringLiteral("EMAIL");
const QString kPassword = QStringLiteral("Password");

// load and save both get the entry from here, so they cannot drift apart on its key or name.
cRCLReg liveUpdateValue()
{
    cRCLReg reg;
    reg.Key = kAvvio;
    reg.NameValue = QStringLiteral("LiveUpdate");
    return reg;
}

// The automatic-login password as the start-up finds it: a scrambled one left in the file first, then
// the credential store.
QString storedPassword(const ProfileReader& ini)
{
    const QString scrambled = ini.value(kAvvio, kPassword, QString());
    // Must use the same archive password as the fnEnCrypt call in save, or the text cannot be
    // turned back.
    if (!scrambled.isEmpty()) return fnDeCrypt(scrambled, config().sArchivePassword);
    CredentialStore& store = credentialStore();
    if (!store.available()) return {};
    return store.read(QString::fromLatin1(kAutoLoginKey)).value_or(QString());
}

} // namespace

QString GeneralPreferences::numberText(const QString& value)
{
    // The cast to an integer drops any fraction: a parsed 7.9 would give "7".
    return QString::number(static_cast<qint64>(fnNumVal(value.trimmed())));
}

bool GeneralPreferences::passwordInStore()
{
    return credentialStore().available();
}

QString GeneralPreferences::storedUserName(const QString& iniFile)
{
    return fnReadINI(kAvvio, QStringLiteral("UserName"), QString(), iniFile);
}

GeneralPreferences GeneralPreferences::load(const QString& iniFile)
{
    const ProfileReader ini(iniFile);
    GeneralPreferences p;
    p.database = ini.value(QStringLiteral("PERCORSI"), QStringLiteral("Database"), config().sDataPath);
    p.startAtLogin = fnStartsAtLogin();
    p.agenda = fnReadTruth(kAvvio, QStringLiteral("Agenda"), true, iniFile);
    p.docFiscali = fnReadTruth(kAvvio, QStringLiteral("Doc Fiscali"), false, iniFile);
    p.collegati = fnReadTruth(kAvvio, QStringLiteral("Collegati"), false, iniFile);
    p.userName = ini.value(kAvvio, QStringLiteral("UserName"), QString());
    p.password = storedPassword(ini);
    cRCLReg live = liveUpdateValue();
    // Off only when a value is read and it parses to 0: "0" gives off, "1" gives on, and a failed
    // read gives on.
    p.liveUpdate = !live.RGetString() || fnNumVal(live.STRValue) != 0;
    // A missing number starts at "1". Values are normalised here only; save writes the texts of
    // fiscal as they stand.
    for (std::size_t i = 0; i < kFiscalKeys.size(); ++i)
        p.fiscal[i] = numberText(ini.value(kFiscali, QLatin1String(kFiscalKeys[i]), QStringLiteral("1")));
    p.emlIntestazione = ini.value(kEmail, QStringLiteral("Intestazione"), QLatin1String(kProgramTitle));
    p.emlIndirizzo = ini.value(kEmail, QStringLiteral("E-Mail"), QString());
    p.emlServer = ini.value(kEmail, QStringLiteral("SMTP"), QString());
    return p;
}

bool GeneralPreferences::save(const QString& iniFile, bool setStartAtLogin) const
{
    bool ok = true;
    const auto write = [&](const QString& section, const QString& key, const QString& value) {
        // The write stands to the left of &&, so it runs even after ok has turned false. Swapped
        // round, the first failure would skip all later writes.
        ok = fnWriteINI(section, key, value, iniFile) && ok;
    };
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };

    write(QStringLiteral("PERCORSI"), QStringLiteral("Database"), database);
    if (setStartAtLogin) ok = fnSetStartAtLogin(startAtLogin) && ok;
    cRCLReg live = liveUpdateValue();
    live.STRValue = flag(liveUpdate);
    ok = live.RSetString() && ok;
    write(kAvvio, QStringLiteral("Agenda"), flag(agenda));
    write(kAvvio, QStringLiteral("Doc Fiscali"), flag(docFiscali));
    write(kAvvio, QStringLiteral("Collegati"), flag(collegati));
    write(kAvvio, QStringLiteral("UserName"), userName);
    CredentialStore& store = credentialStore();
    // Asked once, so that the branch below and the permission step at the end act on the same
    // answer.
    const bool inStore = store.available();
    if (inStore) {
        // A scrambled copy left in the file would win over the store at the next start.
        ok = store.write(QString::fromLatin1(kAutoLoginKey), password) && ok;
        ok = fnDeleteINIKey(kAvvio, kPassword, iniFile) && ok;
    } else if (!password.isEmpty()) {
        // Readable by its owner only before the scrambled password goes in, and after the last write.
        if (QFile::exists(iniFile))
            ok = QFile::setPermissions(iniFile, QFile::ReadOwner | QFile::WriteOwner) && ok;
        write(kAvvio, kPassword, fnEnCrypt(password, config().sArchivePassword));
    } else {
        // No password, nothing to hide: the file keeps the mode it has.
        write(kAvvio, kPassword, QString());
    }
    for (std::size_t i = 0; i < kFiscalKeys.size(); ++i)
        write(kFiscali, QLatin1String(kFiscalKeys[i]), fiscal[i]);
    write(kEmail, QStringLiteral("Intestazione"), emlIntestazione);
    write(kEmail, QStringLiteral("E-Mail"), emlIndirizzo);
    write(kEmail, QStringLiteral("SMTP"), emlServer);
    // Same condition as the branch that stored the scrambled text; in the other cases the file's
    // mode is left alone.
    if (!inStore && !password.isEmpty())
        ok = QFile::setPermissions(iniFile, QFile::ReadOwner | QFile::WriteOwner) && ok;
    return ok;
}
