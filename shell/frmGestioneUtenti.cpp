#include "frmGestioneUtenti.h"

#include "Archive.h"
#include "BoxOptions.h"
#include "CodeTableKeys.h"
#include "ContactColumns.h"
#include "DataSourceBackend.h"
#include "Language.h"
#include "ListHelpers.h"
#include "PasswordHash.h"
#include "SqlLike.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

const QString kTable = QStringLiteral("tblUtenti");
const QString kKey = QStringLiteral("IDUtente");

void makeBold(QLineEdit* box)
{
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
}

} // namespace

frmGestioneUtenti::frmGestioneUtenti(QWidget* parent)
    : frmCardListForm(std::make_unique<DataSourceBackend>(kTable, kKey, QString()),
                      {QStringLiteral("GESTIONE UTENTI"), kTable, kKey, QStringLiteral("utenti.html")},
                      QStringLiteral("sCognomeRS"), contactSortOrders(Lng::GestioneUtenti::Section), parent)
{
    setObjectName(QStringLiteral("frmGestioneUtenti"));
    imgEXECodice = button(RecordButton::EXECodice);
    const QString standard = QStringLiteral("Standard");

    // Above both pages: the key, the internal code, the title and the names.
    fieldsAbovePages(true);
    txtCodInterno = addLineField(QStringLiteral("txtCodInterno"), QStringLiteral("Codice Interno"),
                                 QStringLiteral("sCodInterno"), QStringLiteral("Serial"));
    txtCodInterno->setAlignment(Qt::AlignCenter);
    txtCodInterno->setMaximumWidth(160);
    cmbTitolo = addChoiceField(QStringLiteral("cmbTitolo"), QStringLiteral("Titolo Anagrafica"),
                               QStringLiteral("IDTitolo"));
    txtCognomeRS = addLineField(QStringLiteral("txtCognomeRS"), QStringLiteral("Cognome o Ragione Sociale"),
                                QStringLiteral("sCognomeRS"), standard);
    txtNome =
        addLineField(QStringLiteral("txtNome"), QStringLiteral("Nome"), QStringLiteral("sNome"), standard);
    makeBold(txtCognomeRS);
    makeBold(txtNome);
    setDescriptionBox(txtCognomeRS);

    // The card: address and contacts on the left, login and rights on the right.
    fieldsAbovePages(false);
    static_cast<CardFields::Address&>(*this) = addAddress(false); // the town typed whole, in any case
    static_cast<CardFields::Contacts&>(*this) = fields().addContacts();

    fieldsInCardColumn(1);
    txtUserName = addLoginBox(QStringLiteral("txtUserName"), QStringLiteral("Username"));
    fields().bind(QStringLiteral("sUserName"), txtUserName, FieldKind::Text);
    // The password boxes are bound to no field: the stored hash is never shown, and a typed password
    // is stored hashed (writeFields).
    txtPassword = addLoginBox(QStringLiteral("txtPassword"), QStringLiteral("Password"));
    txtConferma = addLoginBox(QStringLiteral("txtConferma"), QStringLiteral("Conferma"));
    for (QLineEdit* box : {txtPassword, txtConferma})
        box->setEchoMode(QLineEdit::Password);

    const struct
    {
        QCheckBox** box;
        const char* name;
        const char* key;
        const char* field;
    } rightBoxes[] = {{&chkLettura, "chkLettura", "Lettura", "bLettura"},
                      {&chkScrittura, "chkScrittura", "Scrittura", "bScrittura"},
                      {&chkStampa, "chkStampa", "Stampa", "bStampa"},
                      {&chkDocumenti, "chkDocumenti", "Documenti", "bDocumenti"},
                      {&chkPreferenze, "chkPreferenze", "Preferenze", "bPreferenze"},
                      {&chkGestioneUtenti, "chkGestioneUtenti", "Gestione Utenti", "bGestioneUtenti"}};
    for (const auto& r : rightBoxes) {
        QCheckBox* box =
            fields().addCheck(QLatin1String(r.name), QLatin1String(r.key), QLatin1String(r.field));
        fields().addRow(static_cast<QWidget*>(nullptr), box);
        *r.box = box;
        // A click of the user, not the boxes shown for a row.
        connect(box, &QCheckBox::clicked, this, [this, box](bool ticked) {
            if (!ticked) rightUnticked(box);
        });
    }
    chkAdmin = new QCheckBox(QStringLiteral("Amministratore"), this);
    chkAdmin->setObjectName(QStringLiteral("chkAdmin"));
    chkAdmin->hide();
    fields().bind(QStringLiteral("bAmministratore"), chkAdmin, FieldKind::YesNo);
    fieldsInCardColumn(0);

    setGridColumns(&dataBackend().source(), contactGridColumns(QStringLiteral("Cognome")));
    // The user's card as variables, the password left out of the print table.
    setReport(QStringLiteral("utenti.lst"), QStringLiteral("tblAnagrafiche"), QStringLiteral("ANA"), true);

    // The rules on the accounts run again where the row is stored or deleted, so that another window
    // or another user cannot slip a duplicate name or a lock-out between the checks and the write.
    DataSourceBackend* data = &dataBackend();
    data->setSaveGuard(
        [this](const QSqlDatabase& db) { return UserAccountRules::saveAllowed(db, accountToStore()); });
    data->setDeleteGuard(
        [data](const QSqlDatabase& db) { return UserAccountRules::deleteAllowed(db, data->shownKey()); });
}

QLineEdit* frmGestioneUtenti::addLoginBox(const QString& name, const QString& caption)
{
    auto* box = makeBox<QLineEdit>(this, {.name = name, .tag = QStringLiteral("Serial"), .maxLength = 20});
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("lbl") + name.mid(3));
    label->setBuddy(box);
    fields().addRow(label, box);
    return box;
}

void frmGestioneUtenti::fnFillControls()
{
    // The titles by their descriptions, as the party register's list sorts them.
    const CodeTableKeys& titles = codeTableKeys(CodeTable::TitoliAnagrafici);
    fnFillCombo(cmbTitolo, Archive::archive(),
                QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
                    .arg(titles.keyField, titles.listField(), titles.table,
                         sqlOrderBy(titles.table, titles.listField())),
                titles.keyField, titles.listField(), {.addEmpty = true});
    frmCardListForm::fnFillControls();
}

QList<QCheckBox*> frmGestioneUtenti::rights() const
{
    return {chkLettura, chkScrittura, chkStampa, chkDocumenti, chkPreferenze, chkGestioneUtenti};
}

void frmGestioneUtenti::rightUnticked(QCheckBox* box)
{
    if (Operation() == opBrowse) return;
    if (chkAdmin->isChecked()) {
        box->setChecked(true); // an administrator keeps every right
        return;
    }
    // No right without the read right.
    if (box == chkLettura)
        for (QCheckBox* right : rights())
            right->setChecked(false);
}

bool frmGestioneUtenti::checkMember()
{
    for (QLineEdit* box : {txtPassword, txtConferma})
        box->setText(box->text().trimmed());
    const CardFields& f = fields();
    if (!f.checkRequired(txtCognomeRS, QStringLiteral("Cognome o Ragione Sociale")) ||
        !f.checkNumber(txtNazione, QStringLiteral("Nazione")) ||
        !f.checkFullLength(txtCap, QStringLiteral("Cap")) ||
        !f.checkRequired(txtUserName, QStringLiteral("UserName")))
        return false;
    // A stored user keeps the password when both boxes are left empty; a new one must type it.
    const bool newPassword =
        backend().isAddingNew() || !txtPassword->text().isEmpty() || !txtConferma->text().isEmpty();
    if (newPassword) {
        if (!f.checkRequired(txtPassword, QStringLiteral("Password")) ||
            !f.checkRequired(txtConferma, QStringLiteral("Conferma")))
            return false;
        if (txtConferma->text() != txtPassword->text()) {
            fnShowOwnError(errConfronto, labelText(QStringLiteral("Password")),
                           labelText(QStringLiteral("Conferma")));
            return false;
        }
    }
    // Another user's name in any case; a look-up that cannot run leaves it to the save's own check.
    const std::optional<qint64> taken = UserAccountRules::nameTakenBy(Archive::archive(), txtUserName->text(),
                                                                      txtCodice->text().toLongLong());
    if (taken && *taken != 0) {
        fnShowOwnError(errDuplicato, labelText(QStringLiteral("UserName")), {}, true);
        return false;
    }
    return true;
}

void frmGestioneUtenti::showButtons(const ButtonStates& states)
{
    ButtonStates s = states;
    // An administrator cannot be deleted.
    if (Operation() == opBrowse) s[RecordButton::Elimina] = recordShown() && !chkAdmin->isChecked();
    frmCardListForm::showButtons(s);
}

void frmGestioneUtenti::lockControls(bool editing)
{
    frmCardListForm::lockControls(editing);
    for (QLineEdit* box : {txtPassword, txtConferma})
        box->setReadOnly(!editing);
}

void frmGestioneUtenti::showFields()
{
    frmCardListForm::showFields();
    txtPassword->clear();
    txtConferma->clear();
}

void frmGestioneUtenti::writeFields()
{
    frmCardListForm::writeFields();
    if (!txtPassword->text().isEmpty())
        backend().setValue(QStringLiteral("sPassword"), fnHashPassword(txtPassword->text()));
    backend().setValue(QStringLiteral("sConferma"), QVariant(QMetaType::fromType<QString>()));
}

UserAccountRules::Account frmGestioneUtenti::accountToStore() const
{
    const RecordBackend& b = backend();
    const auto flag = [&b](const char* field) { return b.value(QLatin1String(field)).toLongLong() != 0; };
    UserAccountRules::Account a;
    a.id = b.value(kKey).toLongLong();
    a.userName = b.value(QStringLiteral("sUserName")).toString();
    a.lettura = flag("bLettura");
    a.scrittura = flag("bScrittura");
    a.stampa = flag("bStampa");
    a.documenti = flag("bDocumenti");
    a.preferenze = flag("bPreferenze");
    a.gestioneUtenti = flag("bGestioneUtenti");
    a.amministratore = flag("bAmministratore");
    return a;
}

void frmGestioneUtenti::printRow(const QSqlRecord&, PrintRow& print)
{
    const qint64 key = txtCodice->text().toLongLong();
    print.set(QStringLiteral("ID"), key)
        .set(QStringLiteral("Codice"), key)
        .set(QStringLiteral("Titolo"), cmbTitolo->currentText());
    // The boxes as shown; the nation is not printed, nor is the password, neither here nor in the print
    // database.
    const std::pair<const char*, const QLineEdit*> texts[] = {{"CodiceInterno", txtCodInterno},
                                                              {"CognomeRS", txtCognomeRS},
                                                              {"Nome", txtNome},
                                                              {"UserName", txtUserName}};
    for (const auto& [column, box] : texts)
        print.set(QLatin1String(column), box->text());
    printAddress(print);
    printContacts(print);
    const std::pair<const char*, const QCheckBox*> flags[] = {
        {"Lettura", chkLettura},     {"Scrittura", chkScrittura},   {"Stampa", chkStampa},
        {"Documenti", chkDocumenti}, {"Preferenze", chkPreferenze}, {"GestioneUtenti", chkGestioneUtenti},
        {"Amministratore", chkAdmin}};
    for (const auto& [column, box] : flags)
        print.set(QLatin1String(column), box->isChecked() ? QStringLiteral("Si") : QStringLiteral("No"));
}
