// The address and contact boxes the record windows share: a stored row shown on the card of a bank, a
// party and a user goes into the card's print columns, the mobile only where the card has one and the
// nation never; the bank list's columns and sort orders by the same fields.
#include "PartiesShop.h"
#include "frmAnagrafiche.h"
#include "frmBanche.h"
#include "frmGestioneUtenti.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using B = RecordButton;

namespace {

// Every address and contact field, with the mobile last: not every table has it.
const QStringList kFields{"sIndirizzo", "sCitta",   "sCap",   "sProvincia", "sRegione",  "sNazione",
                          "sTelefono",  "sTelefax", "sEMail", "sSitoWeb",   "sCellulare"};
const QStringList kValues{"Via Roma 1",   "Lodi",     "26900",     "LO",       "LOM",    "380",
                          "0371 111 222", "0371 333", "info@x.it", "www.x.it", "333 444"};

// A record window shown in a work area like the main window's.
struct Shown
{
    QWidget host;
    frmRecordForm* w;

    explicit Shown(frmRecordForm* window) : w(window)
    {
        (new QVBoxLayout(&host))->addWidget(w);
        w->fnInit();
        host.resize(1100, 800);
        host.show();
        if (!QTest::qWaitForWindowExposed(&host)) qWarning("the window was never shown");
    }
};

frmRecordForm* windowOf(const QString& table)
{
    if (table == QLatin1String("tblBanche")) return new frmBanche;
    if (table == QLatin1String("tblAnagrafiche")) return new frmAnagrafiche;
    return new frmGestioneUtenti;
}

} // namespace

class TestAddressContacts : public QObject
{
    Q_OBJECT

private slots:
    void printedFromTheCard_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("insert"); // the row the window shows, key 1; empty: the archive has it
        QTest::addColumn<QString>("printTable");
        QTest::addColumn<bool>("mobile");
        QTest::newRow("bank") << "tblBanche"
                              << "IDBanca"
                              << "INSERT INTO tblBanche (IDBanca, sDenominazione) VALUES (1, 'Banca')"
                              << "tblBanche" << false;
        QTest::newRow("party") << "tblAnagrafiche"
                               << "IDAnagrafica"
                               << "INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS) VALUES (1, 'Rossi')"
                               << "tblAnagrafiche" << true;
        QTest::newRow("user (the administrator)") << "tblUtenti"
                                                  << "IDUtente" << QString() << "tblAnagrafiche" << true;
    }
    void printedFromTheCard()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, insert);
        QFETCH(QString, printTable);
        QFETCH(bool, mobile);
        PartiesShop shop;
        if (!insert.isEmpty()) shop.exec(insert);
        const int fields = mobile ? kFields.size() : kFields.size() - 1;
        QStringList assignments;
        for (int i = 0; i < fields; ++i)
            assignments << kFields[i] + QStringLiteral(" = '") + kValues[i] + QLatin1Char('\'');
        shop.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = 1").arg(table, assignments.join(u", "), key));
        QCOMPARE(shop.scalar(QStringLiteral("SELECT sCitta FROM %1 WHERE %2 = 1").arg(table, key)).toString(),
                 QStringLiteral("Lodi"));

        Shown s(windowOf(table));
        s.w->fnCallFindRecord(1);
        QCOMPARE(s.w->txtCodice->text(), QStringLiteral("1"));
        QStringList texts;
        shop.capturePreview(&texts);
        s.w->action(B::Stampa)->trigger();

        // The print table of a bank has no mobile column: setting one would refuse the whole row.
        QStringList columns{"Indirizzo", "Citta",   "Cap",   "Provincia", "Regione",
                            "Telefono",  "Telefax", "Email", "SitoWeb"};
        QString expected =
            QStringLiteral("Via Roma 1|Lodi|26900|LO|LOM|0371 111 222|0371 333|info@x.it|www.x.it");
        if (mobile) {
            columns << QStringLiteral("Cellulare");
            expected += QStringLiteral("|333 444");
        }
        QCOMPARE(PartiesShop::printed(printTable, columns), QStringList{expected});
        QVERIFY2(!texts.isEmpty(), "no preview");
    }

    // The bank list: the name, then the address and contacts without a mobile, each under its caption,
    // at its width and alignment; the sort orders by the same fields.
    void bankList()
    {
        PartiesShop shop;
        QStringList assignments;
        for (int i = 0; i < kFields.size() - 1; ++i)
            assignments << kFields[i] + QStringLiteral(" = '") + kValues[i] + QLatin1Char('\'');
        shop.exec(QStringLiteral("INSERT INTO tblBanche (IDBanca, sDenominazione) VALUES (1, 'Banca')"));
        shop.exec(QStringLiteral("UPDATE tblBanche SET %1 WHERE IDBanca = 1").arg(assignments.join(u", ")));
        auto* bank = new frmBanche;
        Shown s(bank);
        bank->showPage(1);

        const struct
        {
            const char* caption;
            const char* shown;
            int width;
            bool centred;
        } expected[] = {{"Denominazione", "Banca", 220, false},
                        {"Indirizzo", "Via Roma 1", 160, false},
                        {"Città", "Lodi", 120, false},
                        {"C.a.p.", "26900", 60, false},
                        {"Prov.", "LO", 45, true},
                        {"Regione", "LOM", 60, true},
                        {"Nazione", "380", 60, true},
                        {"Telefono", "0371 111 222", 100, false},
                        {"Telefax", "0371 333", 100, false},
                        {"E-Mail", "info@x.it", 150, false},
                        {"Sito Web", "www.x.it", -1, false}};
        QAbstractItemModel* model = bank->grdMainTable->model();
        QCOMPARE(model->columnCount(), int(std::size(expected)));
        QCOMPARE(model->rowCount(), 1);
        for (int c = 0; c < model->columnCount(); ++c) {
            const auto& e = expected[c];
            const QString at = QStringLiteral("column %1").arg(c);
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(e.caption));
            QCOMPARE(model->index(0, c).data().toString(), QString::fromUtf8(e.shown));
            if (e.width > 0) QVERIFY2(bank->grdMainTable->columnWidth(c) == e.width, qPrintable(at));
            const auto align = model->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            QVERIFY2(bool(align & Qt::AlignHCenter) == e.centred, qPrintable(at));
        }

        QStringList orders;
        for (int i = 0; i < bank->cmbOrdinamento->count(); ++i)
            orders << bank->cmbOrdinamento->itemText(i);
        QCOMPARE(orders, QStringList({"", "Denominazione", "Città", "Provincia", "Regione", "Nazione",
                                      "Telefono", "Telefax", "E-Mail", "Sito Web"}));
    }
};

QTEST_MAIN(TestAddressContacts)
#include "test_addresscontacts.moc"
