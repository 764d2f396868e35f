// The party's address block under the document's party.
#include "AddressBlock.h"

#include <QtTest>

// Compares the exact text of addressBlock, line breaks included, for addresses with different
// fields left empty, so each case fixes which separators stay and which go. Qt Test pairs the two
// slots by name: block_data fills the table, then block runs once per row.
class TestAddressBlock : public QObject
{
    Q_OBJECT

private slots:
    void block_data()
    {
        QTest::addColumn<QStringList>("fields"); // street, postcode, town, province, VAT number, tax code
        QTest::addColumn<QString>("expected");
        QTest::newRow("everything") << QStringList{"Via Roma 1", "20100",       "Milano",
                                                   "MI",         "01234567890", "RSSMRA80A01F205X"}
                                    << "Via Roma 1\n20100 Milano (MI)\n01234567890 - RSSMRA80A01F205X";
        QTest::newRow("province alone") << QStringList{"", "", "", "MI", "", ""} << "(MI)";
        QTest::newRow("street and town, no postcode")
            << QStringList{"Via Roma 1", "", "Milano", "", "", ""} << "Via Roma 1\nMilano";
        // The town is empty, yet a single space still parts the postcode from the bracketed
        // province.
        QTest::newRow("postcode and province") << QStringList{"", "20100", "", "MI", "", ""} << "20100 (MI)";
        // The dash belongs between VAT number and tax code; either one alone stands without it.
        QTest::newRow("tax code alone")
            << QStringList{"", "", "", "", "", "RSSMRA80A01F205X"} << "RSSMRA80A01F205X";
        QTest::newRow("town and tax code")
            << QStringList{"", "", "Milano", "", "", "RSSMRA80A01F205X"} << "Milano\nRSSMRA80A01F205X";
        QTest::newRow("VAT number without tax code")
            << QStringList{"", "20100", "Milano", "", "01234567890", ""} << "20100 Milano\n01234567890";
        // The fiscal line follows the street without an empty line between them.
        QTest::newRow("street and VAT number")
            << QStringList{"Via Roma 1", "", "", "", "01234567890", ""} << "Via Roma 1\n01234567890";
        // A street with nothing after it keeps its line break, unlike a town or tax code ending
        // the block.
        QTest::newRow("street alone") << QStringList{"Via Roma 1", "", "", "", "", ""} << "Via Roma 1\n";
        QTest::newRow("nothing") << QStringList{"", "", "", "", "", ""} << "";
    }

    void block()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, expected);
        // Fields go by position, so a data row needs all six strings, empty ones included.
        QCOMPARE(addressBlock({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]}), expected);
    }
};

QTEST_GUILESS_MAIN(TestAddressBlock)
#include "test_addressblock.moc"
