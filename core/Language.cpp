/*
 * Shows the program's standard messages from one policy table that fixes the icon, the buttons,
 * the form of the title and the language entry of each. The public functions find a row by its Msg
 * value or by its text and hand it to show(), which builds title and body and returns the prompt's
 * answer. The program's own error numbers are first turned into Msg values and then take the same
 * path. Texts are read from the language table at each call, so the policy table holds only their
 * keys.
 */
#include "Language.h"

#include "Config.h"
#include "PromptService.h"

namespace {
// How a message is shown, by its group in the policy table.
enum class TitleRule { Base, ErrorBase, ErrorPair, ErrorAlone };

// One row per message. A new Msg value needs a row here too, or showing it does nothing and
// returns 0.
struct Policy
{
    Msg message;
    // The key of the text, looked up when the message is shown or compared.
    LngKey entry;
    MsgIcon icon;
    MsgButtons buttons;
    TitleRule title;
    bool appendConfirm; // the text gets a blank and [MESSAGGI DI CONFEMA] "Confermi"
};

namespace Confema = Lng::MessaggiDiConfema;
namespace Informativi = Lng::MessaggiInformativi;
namespace Errore = Lng::MessaggiDiErrore;
constexpr MsgIcon kExcl = MsgIcon::Exclamation, kInfo = MsgIcon::Information, kCrit = MsgIcon::Critical;
constexpr MsgButtons kYesNo = MsgButtons::YesNo, kOk = MsgButtons::Ok;
// The question that drops pending work: Enter alone must not throw a document away.
constexpr MsgButtons kYesNoKeep = MsgButtons::YesNoDefaultNo;

// In the order in which a message text is recognised: the first equal entry decides.
const Policy kPolicies[] = {
    {Msg::Annulla, Confema::Annulla, kExcl, kYesNoKeep, TitleRule::Base, false},
    {Msg::Confermi, Confema::Confermi, kExcl, kYesNo, TitleRule::Base, false},
    {Msg::Elimina, Confema::Elimina, kExcl, kYesNo, TitleRule::Base, false},
    {Msg::Esci, Confema::Esci, kExcl, kYesNo, TitleRule::Base, false},
    {Msg::Salva, Confema::Salva, kExcl, kYesNo, TitleRule::Base, false},
    {Msg::DocumentoDefinitivo, Confema::DocumentoDefinitivo, kExcl, kYesNo, TitleRule::Base, true},
    {Msg::Sottoscorta, Confema::Sottoscorta, kExcl, kYesNo, TitleRule::Base, true},
    {Msg::Riavviare, Informativi::Riavviare, kInfo, kOk, TitleRule::Base, false},
    {Msg::Riuscita, Informativi::Riuscita, kInfo, kOk, TitleRule::Base, false},
    {Msg::CampoOmesso, Errore::CampoOmesso, kCrit, kOk, TitleRule::ErrorBase, false},
    {Msg::FormatoDati, Errore::FormatoDati, kCrit, kOk, TitleRule::ErrorBase, false},
    {Msg::LunghezzaDati, Errore::LunghezzaDati, kCrit, kOk, TitleRule::ErrorBase, false},
    {Msg::RecordDuplicato, Errore::RecordDuplicato, kCrit, kOk, TitleRule::ErrorBase, false},
    {Msg::RisoluzioneVideo, Errore::RisoluzioneVideo, kCrit, kOk, TitleRule::ErrorBase, false},
    {Msg::UsrInesistente, Errore::UsrInesistente, kCrit, kOk, TitleRule::ErrorBase, false},
    {Msg::UsrNonAbilitato, Errore::UsrNonAbilitato, kCrit, kOk, TitleRule::ErrorBase, false},
    {Msg::Confronto, Errore::Confronto, kCrit, kOk, TitleRule::ErrorPair, false},
    {Msg::DocumentoDuplicato, Errore::DocumentoDuplicato, kCrit, kOk, TitleRule::ErrorPair, false},
    {Msg::FileNonTrovato, Errore::FileNonTrovato, kCrit, kOk, TitleRule::Base, false},
    {Msg::Interrotta, Errore::Interrotta, kCrit, kOk, TitleRule::Base, false},
    {Msg::NonRiuscita, Errore::NonRiuscita, kCrit, kOk, TitleRule::Base, false},
    {Msg::NonTrovato, Errore::NonTrovato, kCrit, kOk, TitleRule::Base, false},
    {Msg::PwdDiverse, Errore::PwdDiverse, kCrit, kOk, TitleRule::ErrorAlone, false},
    {Msg::PwdErrata, Errore::PwdErrata, kCrit, kOk, TitleRule::ErrorAlone, false},
};

// Titles may be control captions, where an ampersand marks the shortcut letter: "&Salva" becomes
// "Salva". The argument is a copy because remove() changes the string in place.
QString withoutAmpersands(QString s)
{
    return s.remove(QLatin1Char('&'));
}
} // namespace

namespace {
int show(const Policy& p, const QString& sMessage, const QString& sTitle, const QString& sExtra)
{
    const QString baseTitle =
        sTitle.isEmpty() ? QString::fromLatin1(kProgramShortTitle) : withoutAmpersands(sTitle);
    const QString errorTitle = lng(Errore::Titolo);
    QString title;
    // With T for the error title and "&Articoli" as sTitle, Base gives "Articoli", ErrorBase "T
    // [Articoli]" and ErrorAlone just "T". An empty sTitle puts the program's short title in the
    // first two.
    switch (p.title) {
    case TitleRule::Base:
        title = baseTitle;
        break;
    case TitleRule::ErrorBase:
        title = errorTitle + QStringLiteral(" [") + baseTitle + QLatin1Char(']');
        break;
    case TitleRule::ErrorPair:
        // The pair form uses sTitle itself, without falling back to the program's title, and takes
        // sExtra as it comes, ampersands included: "Da" and "A" give "T [Da - A]".
        title = errorTitle + QStringLiteral(" [") + withoutAmpersands(sTitle) + QStringLiteral(" - ") +
                sExtra + QLatin1Char(']');
        break;
    case TitleRule::ErrorAlone:
        title = errorTitle;
        break;
    }
    // The order is fixed: message text, then the confirming question on the same line, then the
    // extra text after a blank line.
    QString body = sMessage;
    if (p.appendConfirm) body += QLatin1Char(' ') + lng(Confema::Confermi);
    // Beside a single title the extra text says more of the failure (the engine's description).
    if (p.title != TitleRule::ErrorPair && !sExtra.isEmpty()) body += QStringLiteral("\n\n") + sExtra;
    return prompt().message(p.icon, p.buttons, title, body);
}
} // namespace

int fnShowMessage(Msg message, const QString& sTitle, const QString& sExtra)
{
    for (const Policy& p : kPolicies)
        if (p.message == message) return show(p, lng(p.entry), sTitle, sExtra);
    return 0;
}

int fnShowMessageDetail(Msg message, const QString& sTitle, const QString& sDetail)
{
    for (const Policy& p : kPolicies)
        if (p.message == message) {
            const QString text = lng(p.entry);
            // The detail is joined to the text here and not passed as sExtra, because show() would
            // put sExtra in the title of a pair message. As a result, the confirming question of
            // an appendConfirm row follows the detail.
            return show(p, sDetail.isEmpty() ? text : text + QStringLiteral("\n\n") + sDetail, sTitle, {});
        }
    return 0;
}

int fnShowMessage(const QString& sMessage, const QString& sTitle, const QString& sExtra)
{
    // The comparison is exact, case included, and against the texts of the current language. A
    // text with anything added to it matches no row.
    for (const Policy& p : kPolicies)
        if (sMessage == lng(p.entry)) return show(p, sMessage, sTitle, sExtra);
    return 0;
}

// The labels become the titles of the message. label2 matters only for the two pair messages,
// Confronto and DocumentoDuplicato; the other cases ignore it.
int fnShowOwnError(int number, const QString& label, const QString& label2, bool recordDuplicate)
{
    switch (number) {
    case errCampoOmesso:
        return fnShowMessage(Msg::CampoOmesso, label);
    case errConfronto:
        return fnShowMessage(Msg::Confronto, label, label2);
    case errFileNonTrovato:
        return fnShowMessage(Msg::FileNonTrovato, label);
    case errFormatoDati:
        return fnShowMessage(Msg::FormatoDati, label);
    case errLunghezzaDati:
        return fnShowMessage(Msg::LunghezzaDati, label);
    case errDuplicato:
        // One number serves two messages: with recordDuplicate the title carries label alone,
        // without it both labels.
        if (recordDuplicate) return fnShowMessage(Msg::RecordDuplicato, label);
        return fnShowMessage(Msg::DocumentoDuplicato, label, label2);
    case errUsrInesistente:
        return fnShowMessage(Msg::UsrInesistente, label);
    case errUsrNonAbilitato:
        return fnShowMessage(Msg::UsrNonAbilitato, label);
    default:
        return 0; // errSoggettoNonTrovato and unknown numbers show nothing
    }
}
