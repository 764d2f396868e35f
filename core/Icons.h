// The program's own icon set: one icon for each role a window asks for, drawn as SVG and compiled in.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

class QAction;
class QToolButton;

// The numbers in the comments are the picture numbers the windows' designs refer to.
enum class IconRole {
    // Record tool bar, in the order the buttons stand (201-212).
    Nuovo,
    Modifica,
    Annulla,
    Salva,
    Elimina,
    Stampa,
    Primo,
    Precedente,
    Successivo,
    Ultimo,
    Aiuto,
    Chiudi,
    Invia,         // 213, 226: send, in the e-mail window's tool bar
    Lookup,        // 241: lookup button; its icon rests in the LookupResting look until hovered
    LookupResting, // 242
    Scan,          // 243, 244
    LabelPrint,    // 245, 246
    StatusNew,     // 301
    StatusEdit,    // 302
    Carico,        // 303
    Scarico,       // 304
    // Lock-retry animation, ten frames (501-510).
    LockRetry1,
    LockRetry2,
    LockRetry3,
    LockRetry4,
    LockRetry5,
    LockRetry6,
    LockRetry7,
    LockRetry8,
    LockRetry9,
    LockRetry10,
    // Web browser tools (401-407).
    BrowserIndietro,
    BrowserAvanti,
    BrowserStop,
    BrowserHome,
    BrowserAggiorna,
    BrowserPreferiti,
    BrowserChiudi,
    // Date picker and spinner buttons (701-704).
    CalendarPrevious,
    CalendarNext,
    SpinUp,
    SpinDown,
    // Main menu and tool bar, and the dialogs that share their pictures (201-236).
    PrinterSetup,        // 201
    Login,               // 203: log off tool, login dialog
    Find,                // 204: find dialogs
    Anagrafiche,         // 205: party register, recipient picker
    CodiciComuni,        // 206
    TitoliAnagrafici,    // 207
    DocFiscali,          // 208: documents, order posting, duplication
    AnagraficaDitta,     // 209
    PreferenzeGenerali,  // 210
    Utenti,              // 211
    Agenda,              // 212
    Cassa,               // 214
    EMailer,             // 215
    Rubrica,             // 216
    Sommario,            // 217
    Guida,               // 218
    AliquoteIVA,         // 219
    Aspetti,             // 220
    Pagamenti,           // 221
    Sconti,              // 222
    ClassiArticoli,      // 223
    GruppiArticoli,      // 224
    UnitaDiMisura,       // 225
    Articoli,            // 226
    CaricoScarico,       // 227
    OperazioniMagazzino, // 228
    Statistiche,         // 229
    Promemoria,          // 230
    Banche,              // 231
    Promozioni,          // 232
    LiveUpdate,          // 233
    WebBrowser,          // 234
    Sottoscorta,         // 235
    CarScarDaOrdine,     // 236
    // Tree and list items (main image list 1, 2, 7, 8).
    ListParty,
    ListArticle,
    TreeGroup,
    ListArticleAlarm,
    // The program itself.
    Program, // window icon
    Splash,  // start-up picture, 400 x 263
    About,   // about-box picture
    Count
};

QIcon t4Icon(IconRole role);
// The role drawn at size (the splash at its own size when size is empty).
QPixmap t4Pixmap(IconRole role, QSize size = {});
// The resource path of the role's picture.
QString t4IconPath(IconRole role);
// One of the ten lock-retry frames, frame 1 to 10.
IconRole lockRetryFrame(int frame);

// Makes button a picture button: flat until hovered, with the hand cursor. Its action (returned, owned by
// the button) carries the role's icon and the tool tip; the action is what a click triggers, and what
// enables the button.
QAction* fnPictureButton(QToolButton* button, IconRole role, const QString& toolTip);
