#include "Language.h"

#include "Config.h"
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "PromptService.h"

#include <QHash>
#include <QList>
#include <QVector>
#include <iterator>

namespace {
struct LanguageEntry
{
    const char16_t* section;
    const char16_t* key;
    const char16_t* text;
};

#include "LanguageTable.inc"

constexpr int kEntryCount = int(std::size(kLanguageEntries));

QString entryKey(const QString& section, const QString& key)
{
    return section + QChar(0x1f) + key;
}

struct Table
{
    QVector<QString> texts;
    QHash<QString, QList<int>> index; // section+key -> entry positions, in reading order

    Table()
    {
        texts.reserve(kEntryCount);
        for (int i = 0; i < kEntryCount; ++i) {
            const auto& e = kLanguageEntries[i];
            texts.append(QString::fromUtf16(e.text));
            index[entryKey(QString::fromUtf16(e.section), QString::fromUtf16(e.key))].append(i);
        }
    }
};

Table& table()
{
    static Table t;
    return t;
}

const QString& text(int i)
{
    return table().texts.at(i);
}

int position(const QString& section, const QString& key, int occurrence = 1)
{
    const auto it = table().index.constFind(entryKey(section, key));
    if (it == table().index.constEnd() || occurrence < 1 || occurrence > it->size()) return -1;
    return it->at(occurrence - 1);
}

// How a message is shown, by its group in the policy table.
enum class TitleRule { Base, ErrorBase, ErrorPair, ErrorAlone };

struct Policy
{
    const char* section;
    const char* key;
    MsgIcon icon;
    MsgButtons buttons;
    TitleRule title;
    bool appendConfirm; // the text gets a blank and [MESSAGGI DI CONFEMA] "Confermi"
};

// In the order in which a message text is recognised: the first equal entry decides.
const Policy kPolicies[] = {
    {"MESSAGGI DI CONFEMA", "Annulla", MsgIcon::Exclamation, MsgButtons::YesNo, TitleRule::Base, false},
    {"MESSAGGI DI CONFEMA", "Confermi", MsgIcon::Exclamation, MsgButtons::YesNo, TitleRule::Base, false},
    {"MESSAGGI DI CONFEMA", "Elimina", MsgIcon::Exclamation, MsgButtons::YesNo, TitleRule::Base, false},
    {"MESSAGGI DI CONFEMA", "Esci", MsgIcon::Exclamation, MsgButtons::YesNo, TitleRule::Base, false},
    {"MESSAGGI DI CONFEMA", "Salva", MsgIcon::Exclamation, MsgButtons::YesNo, TitleRule::Base, false},
    {"MESSAGGI DI CONFEMA", "Documento Definitivo", MsgIcon::Exclamation, MsgButtons::YesNo, TitleRule::Base,
     true},
    {"MESSAGGI DI CONFEMA", "Sottoscorta", MsgIcon::Exclamation, MsgButtons::YesNo, TitleRule::Base, true},
    {"MESSAGGI INFORMATIVI", "Riavviare", MsgIcon::Information, MsgButtons::Ok, TitleRule::Base, false},
    {"MESSAGGI INFORMATIVI", "Riuscita", MsgIcon::Information, MsgButtons::Ok, TitleRule::Base, false},
    {"MESSAGGI DI ERRORE", "Campo Omesso", MsgIcon::Critical, MsgButtons::Ok, TitleRule::ErrorBase, false},
    {"MESSAGGI DI ERRORE", "Formato Dati", MsgIcon::Critical, MsgButtons::Ok, TitleRule::ErrorBase, false},
    {"MESSAGGI DI ERRORE", "Lunghezza Dati", MsgIcon::Critical, MsgButtons::Ok, TitleRule::ErrorBase, false},
    {"MESSAGGI DI ERRORE", "Record Duplicato", MsgIcon::Critical, MsgButtons::Ok, TitleRule::ErrorBase,
     false},
    {"MESSAGGI DI ERRORE", "Risoluzione Video", MsgIcon::Critical, MsgButtons::Ok, TitleRule::ErrorBase,
     false},
    {"MESSAGGI DI ERRORE", "Usr Inesistente", MsgIcon::Critical, MsgButtons::Ok, TitleRule::ErrorBase, false},
    {"MESSAGGI DI ERRORE", "Usr Non Abilitato", MsgIcon::Critical, MsgButtons::Ok, TitleRule::ErrorBase,
     false},
    {"MESSAGGI DI ERRORE", "Confronto", MsgIcon::Critical, MsgButtons::Ok, TitleRule::ErrorPair, false},
    {"MESSAGGI DI ERRORE", "Documento Duplicato", MsgIcon::Critical, MsgButtons::Ok, TitleRule::ErrorPair,
     false},
    {"MESSAGGI DI ERRORE", "File non trovato", MsgIcon::Critical, MsgButtons::Ok, TitleRule::Base, false},
    {"MESSAGGI DI ERRORE", "Interrotta", MsgIcon::Critical, MsgButtons::Ok, TitleRule::Base, false},
    {"MESSAGGI DI ERRORE", "Non Riuscita", MsgIcon::Critical, MsgButtons::Ok, TitleRule::Base, false},
    {"MESSAGGI DI ERRORE", "Non Trovato", MsgIcon::Critical, MsgButtons::Ok, TitleRule::Base, false},
    {"MESSAGGI DI ERRORE", "Pwd Diverse", MsgIcon::Critical, MsgButtons::Ok, TitleRule::ErrorAlone, false},
    {"MESSAGGI DI ERRORE", "Pwd Errata", MsgIcon::Critical, MsgButtons::Ok, TitleRule::ErrorAlone, false},
};

QString withoutAmpersands(QString s)
{
    return s.remove(QLatin1Char('&'));
}
} // namespace

void fnResetLanguage()
{
    Table& t = table();
    for (int i = 0; i < kEntryCount; ++i)
        t.texts[i] = QString::fromUtf16(kLanguageEntries[i].text);
}

void fnLoadLanguage()
{
    const ProfileReader file(programPath(QStringLiteral("Language.lng")));
    Table& t = table();
    for (int i = 0; i < kEntryCount; ++i) {
        const auto& e = kLanguageEntries[i];
        t.texts[i] =
            file.value(QString::fromUtf16(e.section), QString::fromUtf16(e.key), QString::fromUtf16(e.text));
    }
}

QString lng(const QString& section, const QString& key, int occurrence)
{
    const int i = position(section, key, occurrence);
    if (i < 0) {
        qWarning("Language table: no entry [%s] \"%s\"", qPrintable(section), qPrintable(key));
        return QString();
    }
    return text(i);
}

int fnShowMessage(const QString& sMessage, const QString& sTitle, const QString& sExtra)
{
    const QString baseTitle =
        sTitle.isEmpty() ? QString::fromLatin1(kProgramShortTitle) : withoutAmpersands(sTitle);
    const QString errorTitle = lng(QStringLiteral("MESSAGGI DI ERRORE"), QStringLiteral("Titolo"));
    for (const Policy& p : kPolicies) {
        if (sMessage != lng(QString::fromLatin1(p.section), QString::fromLatin1(p.key))) continue;
        QString title;
        switch (p.title) {
        case TitleRule::Base:
            title = baseTitle;
            break;
        case TitleRule::ErrorBase:
            title = errorTitle + QStringLiteral(" [") + baseTitle + QLatin1Char(']');
            break;
        case TitleRule::ErrorPair:
            title = errorTitle + QStringLiteral(" [") + withoutAmpersands(sTitle) + QStringLiteral(" - ") +
                    sExtra + QLatin1Char(']');
            break;
        case TitleRule::ErrorAlone:
            title = errorTitle;
            break;
        }
        QString body = sMessage;
        if (p.appendConfirm)
            body += QLatin1Char(' ') + lng(QStringLiteral("MESSAGGI DI CONFEMA"), QStringLiteral("Confermi"));
        return prompt().message(p.icon, p.buttons, title, body);
    }
    return 0;
}

int fnShowOwnError(int number, const QString& label, const QString& label2, bool recordDuplicate)
{
    const QString section = QStringLiteral("MESSAGGI DI ERRORE");
    switch (number) {
    case errCampoOmesso:
        return fnShowMessage(lng(section, QStringLiteral("Campo Omesso")), label);
    case errConfronto:
        return fnShowMessage(lng(section, QStringLiteral("Confronto")), label, label2);
    case errFileNonTrovato:
        return fnShowMessage(lng(section, QStringLiteral("File non trovato")), label);
    case errFormatoDati:
        return fnShowMessage(lng(section, QStringLiteral("Formato Dati")), label);
    case errLunghezzaDati:
        return fnShowMessage(lng(section, QStringLiteral("Lunghezza Dati")), label);
    case errDuplicato:
        if (recordDuplicate) return fnShowMessage(lng(section, QStringLiteral("Record Duplicato")), label);
        return fnShowMessage(lng(section, QStringLiteral("Documento Duplicato")), label, label2);
    case errUsrInesistente:
        return fnShowMessage(lng(section, QStringLiteral("Usr Inesistente")), label);
    case errUsrNonAbilitato:
        return fnShowMessage(lng(section, QStringLiteral("Usr Non Abilitato")), label);
    default:
        return 0; // errSoggettoNonTrovato and unknown numbers show nothing
    }
}
