// The standard message box: the language table's messages, each with its icon, buttons and title.
#pragma once

#include "LanguageTable.h"

#include <QString>

// The standard messages, by their keys in the message sections.
enum class Msg {
    // [MESSAGGI DI CONFEMA]: questions
    Annulla,
    Confermi,
    Elimina,
    Esci,
    Salva,
    DocumentoDefinitivo,
    Sottoscorta,
    // [MESSAGGI INFORMATIVI]
    Riavviare,
    Riuscita,
    // [MESSAGGI DI ERRORE]
    CampoOmesso,
    Confronto,
    DocumentoDuplicato,
    FileNonTrovato,
    FormatoDati,
    Interrotta,
    LunghezzaDati,
    NonRiuscita,
    NonTrovato,
    PwdDiverse,
    PwdErrata,
    RecordDuplicato,
    RisoluzioneVideo,
    UsrInesistente,
    UsrNonAbilitato,
};

// Shows a standard message; returns the button (vbYes, vbNo, vbOK). The program's own callers name
// the message, so that a language file cannot make one message pass for another. sExtra is the second
// title of a pair message; for any other message it follows the text as its details.
int fnShowMessage(Msg message, const QString& sTitle = {}, const QString& sExtra = {});
// A standard message with a detail under its text, after a blank line (the engine's description of a failure,
// the archive that still uses a row); no detail shows the message alone.
int fnShowMessageDetail(Msg message, const QString& sTitle, const QString& sDetail);
// The same for a message given by its text: the first message entry equal to sMessage decides;
// 0 without showing anything when sMessage is no message entry.
int fnShowMessage(const QString& sMessage, const QString& sTitle = {}, const QString& sExtra = {});

// The program's own error numbers.
enum OwnError {
    errCampoOmesso = 10101,
    errConfronto = 10102,
    errFileNonTrovato = 10104,
    errFormatoDati = 10105,
    errLunghezzaDati = 10108,
    errSoggettoNonTrovato = 10110,
    errDuplicato = 10113,
    errUsrInesistente = 10114,
    errUsrNonAbilitato = 10115,
};

// Turns an own error number into its standard message; sDuplicateKey picks the "Record Duplicato"
// text for errDuplicato where the window says so (default: "Documento Duplicato").
// Returns the fnShowMessage result (0 for 10110 and unknown numbers).
int fnShowOwnError(int number, const QString& label = {}, const QString& label2 = {},
                   bool recordDuplicate = false);
