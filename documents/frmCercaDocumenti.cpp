/*
 * Searches the documents by type, number and year and passes the chosen one to another window.
 * fnCerca turns the boxes into a parameterised query through fnDocumentSearch and fills the list;
 * fnApri takes the key from the list's hidden first column, gives it to a RecordFinder and closes
 * the dialog. The event filter and the queued selection keep the current row and the selected row
 * the same, because fnApri goes by the current row. fnInit has to run before a search, since the
 * list takes the type names from the combo it fills.
 */
#include "frmCercaDocumenti.h"

#include "BoxOptions.h"
#include "DialogFrame.h"
#include "DocNumbering.h"
#include "Icons.h"
#include "ItemKeys.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Numbers.h"
#include "Platform.h"
#include "RecordFinder.h"
#include "WindowManager.h"
#include "mdlDatabase.h"

#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Each condition is added together with its values, so the question marks and the values stay in
// the same order. Type 1, number "25" and year "2024" give four parameters: 1, 25, the first day
// of 2024 and the first day of 2025. With type 0 and both texts blank there is no WHERE, and the
// query returns all documents.
DocumentSearch fnDocumentSearch(qint64 type, const QString& number, const QString& year)
{
    QStringList criteria;
    DocumentSearch s;
    // The type names that one type: an invoice of type 1 is not found under type 2.
    if (type != 0) {
        criteria << QStringLiteral("IDTipoDocFiscale = ?");
        s.values << type;
    }
    if (!number.trimmed().isEmpty()) {
        criteria << QStringLiteral("lNumero = ?");
        s.values << qint64(fnNumVal(number));
    }
    if (!year.trimmed().isEmpty()) {
        const int y = int(fnNumVal(year));
        // The end of the range is excluded, so a date stored with a time on 31 December still
        // belongs to its year.
        criteria << QStringLiteral("dtData >= ? AND dtData < ?");
        s.values << fnSQLDate(QDate(y, 1, 1)) << fnSQLDate(QDate(y + 1, 1, 1));
    }
    s.sql = QStringLiteral("SELECT IDDocFiscale, IDTipoDocFiscale, lNumero, dtData FROM tblDocumentiFiscali");
    if (!criteria.isEmpty()) s.sql += QStringLiteral(" WHERE ") + criteria.join(QStringLiteral(" AND "));
    s.sql += QStringLiteral(" ORDER BY IDDocFiscale");
    return s;
}

frmCercaDocumenti::frmCercaDocumenti(QWidget* parent) : QDialog(parent)
{
    namespace K = Lng::CercaDocumentiFiscali;
    setObjectName(QStringLiteral("frmCercaDocumenti"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(lng(K::Titolo));
    DialogFrame frame(this);
    QVBoxLayout* top = frame.body;
    frame.imgIcona->setPixmap(t4Pixmap(IconRole::Find, QSize(32, 32)));
    frame.lblFrmTitle->setText(lng(K::Titolo));

    auto* grid = new QGridLayout;
    cmbTipoDocumento =
        makeBox<QComboBox>(this, {.name = QStringLiteral("cmbTipoDocumento"), .minWidth = 240});
    // Number and year share one kind of box; just the name and the count of digits differ.
    const auto number = [this](const QString& name, int digits) {
        return makeBox<QLineEdit>(this, {.name = name,
                                         .tag = QStringLiteral("Integer"),
                                         .maxLength = digits,
                                         .maxWidth = 90,
                                         .align = Qt::AlignCenter});
    };
    txtNumero = number(QStringLiteral("txtNumero"), DocNumbering::kNumberDigits);
    txtAnno = number(QStringLiteral("txtAnno"), 4);
    grid->addWidget(new QLabel(lng(K::TipoDocumento), this), 0, 0);
    grid->addWidget(cmbTipoDocumento, 0, 1, 1, 3);
    grid->addWidget(new QLabel(lng(K::Numero), this), 1, 0);
    grid->addWidget(txtNumero, 1, 1);
    grid->addWidget(new QLabel(lng(K::Anno), this), 1, 2);
    grid->addWidget(txtAnno, 1, 3);
    top->addLayout(grid);

    lvwMain = new QTreeWidget(this);
    lvwMain->setObjectName(QStringLiteral("lvwMain"));
    lvwMain->setRootIsDecorated(false);
    lvwMain->setColumnCount(4);
    lvwMain->setHeaderLabels(
        {QString(), lng(K::TipoDocumento), lng(K::Numero), lng(Lng::DocumentiFiscali::Data)});
    // The hidden column holds the document key as text, which fnApri reads back; the columns the
    // user sees start at 1.
    lvwMain->setColumnHidden(0, true);
    lvwMain->setColumnWidth(1, 230);
    lvwMain->setColumnWidth(2, 80);
    lvwMain->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    lvwMain->headerItem()->setTextAlignment(3, Qt::AlignCenter);
    top->addWidget(lvwMain, 1);

    frame.buttons->addStretch(1);
    cmdCerca = frame.addButton("cmdCerca", lng(Lng::Pulsanti::Cerca));
    // As the default button, Cerca answers Enter pressed in the boxes above the list.
    cmdCerca->setDefault(true);
    cmdApri = frame.addButton("cmdApri", lng(Lng::Pulsanti::Apri));
    cmdAnnulla = frame.addButton("cmdAnnulla", lng(Lng::Pulsanti::Annulla));
    resize(520, 420);

    connect(cmdCerca, &QPushButton::clicked, this, [this] { fnCerca(); });
    connect(cmdApri, &QPushButton::clicked, this, [this] { fnApri(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { fnCallUnload(); });
    connect(lvwMain, &QTreeWidget::itemClicked, this,
            [this] { cmdApri->setEnabled(lvwMain->topLevelItemCount() > 0); });
    connect(lvwMain, &QTreeWidget::itemDoubleClicked, this, [this] { fnApri(); });
    // The row the keyboard marks is the chosen one, shown selected once the view has moved to it.
    connect(lvwMain, &QTreeWidget::currentItemChanged, this, [this] {
        // Queued, so that it runs after the view has finished its own move. Setting the same item
        // current again selects it without a new currentItemChanged, so this does not loop.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QTreeWidgetItem* current = lvwMain->currentItem(); current && !current->isSelected())
                    lvwMain->setCurrentItem(current);
            },
            Qt::QueuedConnection);
    });
    lvwMain->installEventFilter(this);
}

bool frmCercaDocumenti::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lvwMain) return QDialog::eventFilter(watched, event);
    // Focus that comes from a mouse click is left out, because the click itself chooses the row
    // under it.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason &&
        lvwMain->topLevelItemCount() > 0) {
        // Tabbed into: the current row, or the first, is marked and chosen.
        QTreeWidgetItem* current = lvwMain->currentItem();
        lvwMain->setCurrentItem(current ? current : lvwMain->topLevelItem(0));
        lvwMain->currentItem()->setSelected(true);
    }
    if (event->type() == QEvent::KeyPress) {
        // Enter on a row opens it; without a row it goes on to the default button, Cerca.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the numeric keypad carries KeypadModifier, which is masked out here; with
        // Shift, Ctrl or Alt held the key is not taken as a request to open.
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (enter && lvwMain->currentItem()) {
            fnApri();
            // The key is used up here; passed on, it would also reach the dialog and its default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

frmCercaDocumenti::~frmCercaDocumenti() = default;

void frmCercaDocumenti::fnInit()
{
    fnSetFormIcons(this);
    m_keyFilter.install(this);
    fnFillCombo(cmbTipoDocumento, Archive::archive(), QStringLiteral("SELECT * FROM tblTipoDocFiscali"),
                QStringLiteral("IDTipoDocFiscale"), QStringLiteral("sDescrizione"), {.addEmpty = true});
    fnSortItems(cmbTipoDocumento);
    cmbTipoDocumento->setCurrentIndex(0);
    // The list is still empty; fnCerca enables the button again when it finds rows.
    cmdApri->setEnabled(false);
}

void frmCercaDocumenti::fnCerca()
{
    const DocumentSearch s =
        fnDocumentSearch(fnGetComboID(cmbTipoDocumento), txtNumero->text(), txtAnno->text());
    // Cleared before the query runs, so rows of an earlier search do not remain under new
    // criteria, even when the query fails.
    lvwMain->clear();
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(Archive::archive(), s.sql, s.values, &err);
    ItemKeyMaker keys(lvwMain);
    // A search that fails leaves the list empty.
    while (err == DbError::None && q.next()) {
        const qint64 key = q.value(0).toLongLong();
        const QString itemKey = keys.make(QStringLiteral("ITM"), QStringLiteral("01"), key, key);
        auto* item = new QTreeWidgetItem(lvwMain);
        item->setData(0, kItemKeyRole, itemKey);
        item->setText(0, QString::number(key));
        // The type's name is looked up in the combo by its key, so the query needs no join with
        // the table of types.
        item->setText(1, fnGetComboText(cmbTipoDocumento, q.value(1).toLongLong()));
        item->setText(2, q.value(2).toString());
        // The first ten characters are the date without its time: "2024-03-05 00:00:00" is shown
        // as 05/03/2024. A text that is not an ISO date gives an empty cell.
        item->setText(3, QDate::fromString(q.value(3).toString().left(10), Qt::ISODate)
                             .toString(QStringLiteral("dd/MM/yyyy")));
        item->setTextAlignment(2, Qt::AlignCenter);
        item->setTextAlignment(3, Qt::AlignCenter);
    }
    cmdApri->setEnabled(lvwMain->topLevelItemCount() > 0);
}

void frmCercaDocumenti::fnApri()
{
    // The row marked, by the mouse or the keyboard; none before one is chosen.
    const QTreeWidgetItem* item = lvwMain->currentItem();
    if (!item) return;
    // A form given by setSourceForm comes first; otherwise the window found as frmDocFiscali is
    // used, provided it is a RecordFinder. With neither, nothing is shown and the dialog closes
    // all the same.
    RecordFinder* source =
        m_source ? m_source : dynamic_cast<RecordFinder*>(fnFindForm(QStringLiteral("frmDocFiscali")));
    if (source) source->fnCallFindRecord(item->text(0).toLongLong());
    fnCallUnload();
}

void frmCercaDocumenti::fnCallUnload()
{
    // The dialog ends as rejected after Apri too, so its result does not tell a caller whether a
    // document was chosen.
    QDialog::reject();
}
