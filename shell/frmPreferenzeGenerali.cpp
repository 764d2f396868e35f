/*
 * Builds the preferences dialog, fills its boxes from the settings file and writes them back on
 * OK. The constructor makes the widgets, most of them without a caption, and gathers them with
 * their caption keys in m_captions; fnInit then sets the texts, loads the settings and shows the
 * first section, so it has to run before the dialog is used. The frames share one place and
 * fnShowSection keeps one of them visible. On OK the values pass from fromBoxes through
 * checkedDataFolder to the save, and a refusal at either of the last two steps leaves the dialog
 * open with what was typed.
 */
#include "frmPreferenzeGenerali.h"

#include "ArchiveChecks.h"
#include "BoxOptions.h"
#include "Config.h"
#include "Icons.h"
#include "Language.h"
#include "Platform.h"
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "PromptService.h"
#include "SqlLike.h"
#include "cKeyValidator.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

namespace K = Lng::PreferenzeGenerali;

// The word that reveals the Live Update box when typed as the user name, in any case.
const QString kCodeWord = QStringLiteral("MORBIKSQUALE");

QCheckBox* check(QWidget* parent, const char* name)
{
    auto* c = new QCheckBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QFrame* frame(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

} // namespace

frmPreferenzeGenerali::frmPreferenzeGenerali(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPreferenzeGenerali"));

    // The title band.
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("picTitolo"));
    band->setAutoFillBackground(true);
    band->setStyleSheet(QStringLiteral("#picTitolo { background: #808080; }"));
    imgIcona = new QLabel(band);
    imgIcona->setObjectName(QStringLiteral("imgIcona"));
    imgIcona->setPixmap(t4Pixmap(IconRole::PreferenzeGenerali, QSize(32, 32)));
    lblFrmTitle = new QLabel(band);
    lblFrmTitle->setObjectName(QStringLiteral("lblFrmTitle"));
    lblFrmTitle->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; color: white;"));
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->addWidget(imgIcona);
    bandLayout->addWidget(lblFrmTitle, 1);

    tbsSezioni = new QTabBar(this);
    tbsSezioni->setObjectName(QStringLiteral("tbsSezioni"));
    // The number of tabs has to match m_frames: tab i shows m_frames[i], and applyLanguage sets
    // the texts by the same index.
    for (int i = 0; i < 3; ++i)
        tbsSezioni->addTab(QString());

    // A labelled row of a frame's grid.
    const auto row = [this](QGridLayout* grid, const LngKey& caption, QWidget* w, const char* labelName) {
        // Created on the dialog, but adding it to the grid moves it to the frame that owns the
        // grid, so it is hidden together with that frame.
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        label->setBuddy(w);
        m_captions.append({label, caption});
        // The next free row. With the title in row 0 the first call gets 1; in the start-up frame
        // the four check boxes take rows 1 to 4, so the user name lands in 5 and the password in
        // 6.
        const int r = grid->rowCount();
        grid->addWidget(label, r, 0);
        grid->addWidget(w, r, 1);
    };
    const auto frameTitle = [this](QGridLayout* grid, const LngKey& caption, const char* name) {
        auto* title = new QLabel(this);
        title->setObjectName(QLatin1String(name));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        m_captions.append({title, caption});
        grid->addWidget(title, 0, 0, 1, 2);
    };

    // Start-up.
    fraAvvio = frame(this, "fraAvvio");
    auto* avvio = new QGridLayout(fraAvvio);
    frameTitle(avvio, K::AvvioTitolo, "lblAVVTitolo");
    chkAVVApplicazione = check(fraAvvio, "chkAVVApplicazione");
    chkAVVAgenda = check(fraAvvio, "chkAVVAgenda");
    chkAVVDocFiscali = check(fraAvvio, "chkAVVDocFiscali");
    chkAVVCollegati = check(fraAvvio, "chkAVVCollegati");
    for (const auto& [c, caption] :
         {std::pair{chkAVVApplicazione, K::AvvioApplicazione}, std::pair{chkAVVAgenda, K::AvvioAgenda},
          std::pair{chkAVVDocFiscali, K::AvvioDocumentiFiscali},
          std::pair{chkAVVCollegati, K::AvvioCollegati}}) {
        m_captions.append({c, caption});
        avvio->addWidget(c, avvio->rowCount(), 0, 1, 2);
    }
    txtAVVUserName = makeBox<QLineEdit>(
        fraAvvio,
        {.name = QStringLiteral("txtAVVUserName"), .tag = QStringLiteral("Serial"), .maxLength = 20});
    row(avvio, K::AvvioUserName, txtAVVUserName, "lblAVVUserName");
    txtAVVPassword = makeBox<QLineEdit>(
        fraAvvio,
        {.name = QStringLiteral("txtAVVPassword"), .tag = QStringLiteral("Serial"), .maxLength = 20});
    txtAVVPassword->setEchoMode(QLineEdit::Password);
    row(avvio, K::AvvioPassword, txtAVVPassword, "lblAVVPassword");
    lblAVVPasswordNota = new QLabel(fraAvvio);
    lblAVVPasswordNota->setObjectName(QStringLiteral("lblAVVPasswordNota"));
    lblAVVPasswordNota->setWordWrap(true);
    QFont small = lblAVVPasswordNota->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    lblAVVPasswordNota->setFont(small);
    avvio->addWidget(lblAVVPasswordNota, avvio->rowCount(), 1);
    // Hidden, yet loaded and read back like the other boxes, so pressing OK without revealing it
    // keeps the stored choice. Its caption is fixed and is not in m_captions.
    chkLiveUpdate = check(fraAvvio, "chkLiveUpdate");
    chkLiveUpdate->setText(QStringLiteral("Abilita menù Live Update"));
    chkLiveUpdate->hide();
    avvio->addWidget(chkLiveUpdate, avvio->rowCount(), 0, 1, 2);
    avvio->setRowStretch(avvio->rowCount(), 1);

    // Data folder.
    fraPercorsi = frame(this, "fraPercorsi");
    auto* percorsi = new QGridLayout(fraPercorsi);
    frameTitle(percorsi, K::DatiTitolo, "lblDATTitolo");
    txtDATDatabase = makeBox<QLineEdit>(
        fraPercorsi,
        {.name = QStringLiteral("txtDATDatabase"), .tag = QStringLiteral("Dir"), .maxLength = 255});
    imgEXEDatabase = new QToolButton(fraPercorsi);
    imgEXEDatabase->setObjectName(QStringLiteral("imgEXEDatabase"));
    imgEXEDatabase->setIcon(t4Icon(IconRole::Lookup));
    imgEXEDatabase->setAutoRaise(true);
    imgEXEDatabase->setCursor(Qt::PointingHandCursor);
    auto* folderRow = new QWidget(fraPercorsi);
    auto* folderLayout = new QHBoxLayout(folderRow);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->addWidget(txtDATDatabase, 1);
    folderLayout->addWidget(imgEXEDatabase);
    txtDATDatabase->setMinimumWidth(320);
    row(percorsi, K::DatiDatabase, folderRow, "lblDATDatabase");
    percorsi->setRowStretch(percorsi->rowCount(), 1);

    // E-mail sender.
    fraEMail = frame(this, "fraEMail");
    auto* email = new QGridLayout(fraEMail);
    frameTitle(email, K::EMailTitolo, "lblEMLTitolo");
    txtEMLIntestazione = makeBox<QLineEdit>(
        fraEMail,
        {.name = QStringLiteral("txtEMLIntestazione"), .tag = QStringLiteral("Standard"), .maxLength = 120});
    row(email, K::EMailIntestazione, txtEMLIntestazione, "lblEMLIntestazione");
    txtEMLIndirizzo = makeBox<QLineEdit>(
        fraEMail,
        {.name = QStringLiteral("txtEMLIndirizzo"), .tag = QStringLiteral("EMail"), .maxLength = 70});
    row(email, K::EMailIndirizzo, txtEMLIndirizzo, "lblEMLIndirizzo");
    txtEMLServer = makeBox<QLineEdit>(
        fraEMail, {.name = QStringLiteral("txtEMLServer"), .tag = QStringLiteral("EMail"), .maxLength = 70});
    row(email, K::EMailServer, txtEMLServer, "lblEMLServer");
    email->setRowStretch(email->rowCount(), 1);

    // The next numbers: read and written back, on no tab.
    fraFiscali = frame(this, "fraFiscali");
    auto* fiscali = new QGridLayout(fraFiscali);
    frameTitle(fiscali, K::ProgressiviTitolo, "lblPROTitolo");
    const std::array<std::pair<const char*, LngKey>, 8> numbers{
        {{"txtPROFattura", K::ProgressiviFattura},
         {"txtPROProforma", K::ProgressiviProforma},
         {"txtPRORicFiscale", K::ProgressiviRicFiscale},
         {"txtPRODDT", K::ProgressiviDDT},
         {"txtPROOrdCliente", K::ProgressiviOrdCliente},
         {"txtPROOrdFornitore", K::ProgressiviOrdFornitore},
         {"txtPROPreventivo", K::ProgressiviPreventivo},
         {"txtPROVenBanco", K::ProgressiviVenBanco}}};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The position is the link: txtPRO[i] is loaded from and stored to fiscal[i], so changing
        // the order of the table above would swap the numbers.
        txtPRO[i] = makeBox<QLineEdit>(
            fraFiscali,
            {.name = QLatin1String(numbers[i].first), .tag = QStringLiteral("Integer"), .maxLength = 5});
        txtPRO[i]->setAlignment(Qt::AlignCenter);
        const QByteArray label = QByteArray("lbl") + QByteArray(numbers[i].first).mid(3);
        row(fiscali, numbers[i].second, txtPRO[i], label.constData());
    }
    // An explicit hide is needed, since a child left alone would appear with the dialog. Its boxes
    // still carry the numbers from load to save.
    fraFiscali->hide();

    // The frames share one place.
    auto* place = new QGridLayout;
    // Leaves out fraFiscali, so no section number leads to it, though it shares the place and is
    // hidden with the others.
    m_frames = {fraAvvio, fraPercorsi, fraEMail};
    for (QFrame* f : {fraAvvio, fraPercorsi, fraEMail, fraFiscali})
        place->addWidget(f, 0, 0);

    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdAnnulla = new QPushButton(this); // Esc rejects the dialog
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setAutoDefault(false);
    cmdAiuto = new QPushButton(QStringLiteral("?"), this);
    cmdAiuto->setObjectName(QStringLiteral("cmdAiuto"));
    cmdAiuto->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnulla);
    buttons->addWidget(cmdAiuto);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(band);
    layout->addWidget(tbsSezioni);
    layout->addLayout(place, 1);
    layout->addLayout(buttons);
    // The window is held at its size hint. Hidden frames do not count in the layout, so its size
    // follows the section shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_keyFilter = new cKeyValidator(this);

    // Tabs count from 0 and sections from 1; a click beside the tabs gives -1 and is dropped.
    // fnShowSection moves the current tab itself with signals blocked, so currentChanged below
    // serves the changes made without a click, such as with the arrow keys.
    connect(tbsSezioni, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0) fnShowSection(index + 1);
    });
    connect(tbsSezioni, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0) fnShowSection(index + 1);
    });
    connect(txtAVVUserName, &QLineEdit::textChanged, this, &frmPreferenzeGenerali::userNameChanged);
    connect(imgEXEDatabase, &QToolButton::clicked, this, &frmPreferenzeGenerali::imgEXEDatabase_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPreferenzeGenerali::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAiuto, &QPushButton::clicked, this,
            [this] { fnShowHelp(this, QStringLiteral("preferenze.html")); });
}

// Has to be called after construction and before the dialog is shown. The first section can be
// asked for like any other because m_section starts at 0, which matches no tab.
void frmPreferenzeGenerali::fnInit()
{
    // Opened by name it has no owner: it takes the main window, so that it stands centred over it and
    // out of the task bar.
    if (!parentWidget())
        if (QWidget* main = QApplication::activeWindow(); main && main != this)
            setParent(main, windowFlags());
    applyLanguage();
    setWindowIcon(t4Icon(IconRole::Program));
    m_keyFilter->install(this);
    fnLoadSettings();
    fnShowSection(1);
}

void frmPreferenzeGenerali::fnCallUnload()
{
    reject();
}

void frmPreferenzeGenerali::applyLanguage()
{
    const QString title = lng(K::Titolo);
    setWindowTitle(title);
    lblFrmTitle->setText(title);
    tbsSezioni->setTabText(0, lng(K::TabAvvio));
    tbsSezioni->setTabText(1, lng(K::TabPercorsi));
    tbsSezioni->setTabText(2, lng(K::TabEMail));
    // The list holds labels and check boxes together as plain widgets; a cast that does not fit
    // gives null, so each entry gets its text from just one of the two tests.
    for (const auto& [w, caption] : std::as_const(m_captions)) {
        if (auto* label = qobject_cast<QLabel*>(w)) label->setText(lng(caption));
        if (auto* c = qobject_cast<QCheckBox*>(w)) c->setText(lng(caption));
    }
    cmdOK->setText(lng(Lng::Pulsanti::OK));
    cmdAnnulla->setText(lng(Lng::Pulsanti::Annulla));
    imgEXEDatabase->setToolTip(lng(Lng::Pulsanti::Seleziona) + QStringLiteral(" [") + lng(K::DatiDatabase) +
                               QLatin1Char(']'));
    lblAVVPasswordNota->setText(
        GeneralPreferences::passwordInStore()
            ? QStringLiteral("La password è conservata nel portachiavi del sistema.")
            : QStringLiteral(
                  "Nessun portachiavi disponibile: la password è conservata cifrata nel file delle "
                  "impostazioni, leggibile solo dal suo proprietario."));
}

// Sections run from 1 to 3; with 0 or 4 nothing happens, and neither does asking again for the
// section already shown. The tab bar, fnInit and checkedDataFolder all come through here, so
// m_section, the visible frame and the current tab change together.
void frmPreferenzeGenerali::fnShowSection(int index)
{
    if (index < 1 || index > int(m_frames.size())) return;
    if (m_section == index) return;
    m_section = index;
    QFrame* shown = m_frames[index - 1];
    for (QFrame* f : {fraAvvio, fraPercorsi, fraEMail, fraFiscali})
        if (f != shown) f->hide();
    shown->raise();
    shown->show();
    if (tbsSezioni->currentIndex() != index - 1) {
        // Without the blocker, moving the tab would emit currentChanged and call this method
        // again; m_section, already set above, would end that call.
        const QSignalBlocker quiet(tbsSezioni);
        tbsSezioni->setCurrentIndex(index - 1);
    }
}

// Puts the loaded values in their boxes, the hidden ones included, because fromBoxes builds the
// next save from the boxes alone: a value left out here would be saved as empty or unticked.
void frmPreferenzeGenerali::fnLoadSettings()
{
    const GeneralPreferences p = GeneralPreferences::load(config().sIniFile);
    txtDATDatabase->setText(p.database);
    chkAVVApplicazione->setChecked(p.startAtLogin);
    chkAVVAgenda->setChecked(p.agenda);
    chkAVVDocFiscali->setChecked(p.docFiscali);
    chkAVVCollegati->setChecked(p.collegati);
    txtAVVUserName->setText(p.userName);
    txtAVVPassword->setText(p.password);
    chkLiveUpdate->setChecked(p.liveUpdate);
    for (std::size_t i = 0; i < txtPRO.size(); ++i)
        txtPRO[i]->setText(p.fiscal[i]);
    txtEMLIntestazione->setText(p.emlIntestazione);
    txtEMLIndirizzo->setText(p.emlIndirizzo);
    txtEMLServer->setText(p.emlServer);
}

// Compares with the case folded on both sides, so morbiksquale matches once its twelfth letter is
// typed. The check box then stays visible as long as the dialog lives; a near miss changes
// nothing.
void frmPreferenzeGenerali::userNameChanged(const QString& text)
{
    if (fnCaseFold(text) != fnCaseFold(kCodeWord)) return;
    chkLiveUpdate->show();
    // Puts the stored name back, so the code word is not saved in its place. The setText emits
    // textChanged again, and that call ends at the first test or, if the stored name is the code
    // word itself, at a setText that no longer changes anything.
    txtAVVUserName->setText(GeneralPreferences::storedUserName(config().sIniFile));
}

void frmPreferenzeGenerali::imgEXEDatabase_Click()
{
    const QString folder = fnBrowseFolder(this, QStringLiteral("Seleziona\nLa cartella"));
    // A cancelled dialog keeps the folder: an empty one would lose the archive at the next start.
    if (!folder.isEmpty()) txtDATDatabase->setText(folder);
}

// Trims the boxes themselves and not just the values, so it has to run before checkedDataFolder,
// which reads txtDATDatabase again. The loop reaches all the line edits of the dialog, so the
// password and the hidden numbers are trimmed too.
GeneralPreferences frmPreferenzeGenerali::fromBoxes()
{
    for (QLineEdit* b : findChildren<QLineEdit*>())
        b->setText(b->text().trimmed());
    GeneralPreferences p;
    p.database = txtDATDatabase->text();
    p.startAtLogin = chkAVVApplicazione->checkState() == Qt::Checked;
    p.agenda = chkAVVAgenda->isChecked();
    p.docFiscali = chkAVVDocFiscali->isChecked();
    p.collegati = chkAVVCollegati->isChecked();
    p.userName = txtAVVUserName->text();
    p.password = txtAVVPassword->text();
    p.liveUpdate = chkLiveUpdate->isChecked();
    for (std::size_t i = 0; i < txtPRO.size(); ++i)
        p.fiscal[i] = txtPRO[i]->text();
    p.emlIntestazione = txtEMLIntestazione->text();
    p.emlIndirizzo = txtEMLIndirizzo->text();
    p.emlServer = txtEMLServer->text();
    return p;
}

// Builds the absolute folder first and then tests it in order: length, folder, archive file, kind
// of archive. Just the first failure is reported, since the later tests count on the earlier ones.
// For example, with the program in C:/Prog, a typed dati becomes C:/Prog/dati/ and is returned in
// that form.
std::optional<QString> frmPreferenzeGenerali::checkedDataFolder(QString* note)
{
    const QString typed = QDir::fromNativeSeparators(txtDATDatabase->text());
    const QString program = programFolder();
    // An empty folder is the Data folder: kept empty, so that it follows the program folder.
    const QString folder = typed.isEmpty()
                               ? program + QStringLiteral("/Data/")
                               : QDir::cleanPath(QDir(program).absoluteFilePath(typed)) + QLatin1Char('/');
    if (typed.isEmpty()) *note = lng(K::CartellaPredefinita).arg(QDir::toNativeSeparators(folder));
    const QString archive = folder + QLatin1String(kArchiveFileName);
    const QString relative =
        QDir::isRelativePath(typed)
            ? QLatin1Char(' ') + lng(K::PercorsoRelativo).arg(QDir::toNativeSeparators(program))
            : QString();
    QString problem;
    // The start-up reads the setting cut to what a profile value holds: a longer folder would be looked
    // for under a name it does not have, and no start would reach this window again.
    if (!typed.isEmpty() && folder.size() > kProfileValueLength) {
        // The length counts the finished path with its final slash, not the typed text: ten typed
        // characters below a long program folder may already be too many. An empty box is not
        // tested, as its path is not stored.
        problem = lng(K::PercorsoLungo)
                      .arg(QDir::toNativeSeparators(folder))
                      .arg(folder.size())
                      .arg(kProfileValueLength) +
                  relative;
    } else if (!QFileInfo(folder).isDir()) {
        problem = lng(K::CartellaInesistente).arg(QDir::toNativeSeparators(folder)) + relative;
    } else if (const QFileInfo file(archive); !file.exists() && !file.isSymLink()) {
        // A link whose target is missing does not end here: exists() is false for it but
        // isSymLink() is true, so it goes on to the test of the archive kind.
        problem =
            lng(K::ArchivioAssente).arg(QDir::toNativeSeparators(folder), QLatin1String(kArchiveFileName));
    } else if (const ArchiveKind kind = fnArchiveKindOfFile(archive, kArchiveVersion);
               kind.kind != ArchiveKind::Current && kind.kind != ArchiveKind::Older) {
        problem = lng(K::ArchivioInutilizzabile).arg(QDir::toNativeSeparators(archive), kind.problem);
    }
    // An empty string is a good answer and means the default folder; only nullopt means refusal,
    // so the caller has to test the optional and not the text.
    if (problem.isEmpty()) return typed.isEmpty() ? QString() : folder;
    QStringList text;
    if (!note->isEmpty()) text << *note;
    text << problem << lng(K::NonSalvate);
    prompt().message(MsgIcon::Exclamation, MsgButtons::Ok, windowTitle(), text.join(QStringLiteral("\n\n")));
    fnShowSection(2);
    txtDATDatabase->setFocus();
    return std::nullopt;
}

// A refused folder or a failed write returns with the dialog still open, so the user can correct
// the values and press OK again. accept is reached only after the save has succeeded.
void frmPreferenzeGenerali::cmdOK_Click()
{
    GeneralPreferences p = fromBoxes();
    // A folder without the archive would end every later start, and this window could not be reached
    // to put it right.
    QString note;
    const std::optional<QString> folder = checkedDataFolder(&note);
    if (!folder) return;
    // Replaces the typed text with the checked folder, so a relative path is saved as absolute.
    p.database = *folder;
    // The grey state of the start box leaves the autostart entry as it is.
    if (!p.save(config().sIniFile, chkAVVApplicazione->checkState() != Qt::PartiallyChecked)) {
        fnShowMessage(Msg::NonRiuscita, windowTitle());
        return;
    }
    // The note is empty unless the default folder was taken, in which case it names that folder.
    fnShowMessage(Msg::Riavviare, {}, note);
    accept();
}
