// The names of the code tables, which the code-table windows and the lists of other windows read, against
// the archive layout: a table, key or value that the layout does not have would leave a list empty.
#include "CodeTableKeys.h"
#include "Schema.h"

#include <QSet>
#include <QtTest>

class TestCodeTableKeys : public QObject
{
    Q_OBJECT

private slots:
    void namesAreTheLayouts_data()
    {
        QTest::addColumn<int>("table");
        for (CodeTable t : {CodeTable::AliquoteIVA, CodeTable::UnitaDiMisura, CodeTable::Sconti,
                            CodeTable::GruppiArticoli, CodeTable::ClassiArticoli, CodeTable::Aspetti,
                            CodeTable::Pagamenti, CodeTable::TitoliAnagrafici})
            QTest::newRow(qPrintable(codeTableKeys(t).table)) << int(t);
    }
    void namesAreTheLayouts()
    {
        QFETCH(int, table);
        const CodeTableKeys& keys = codeTableKeys(CodeTable(table));
        const TableDef* def = archiveTable(keys.table);
        QVERIFY(def);
        QCOMPARE(def->name, keys.table); // the layout's own spelling
        QCOMPARE(keys.keyField, def->keyField);
        QVERIFY(def->field(QStringLiteral("sDescrizione")));
        if (!keys.valueField.isEmpty()) {
            const FieldDef* value = def->field(keys.valueField);
            QVERIFY(value);
            QCOMPARE(value->name, keys.valueField);
        }
        QVERIFY(def->field(keys.listField()));
    }

    // A list shows a table's value where it has one (a rate, an abbreviation), else its description.
    void listsShowTheValueElseTheDescription()
    {
        QCOMPARE(codeTableKeys(CodeTable::AliquoteIVA).listField(), QStringLiteral("dAliquota"));
        QCOMPARE(codeTableKeys(CodeTable::UnitaDiMisura).listField(), QStringLiteral("sAbbreviazione"));
        QCOMPARE(codeTableKeys(CodeTable::Sconti).listField(), QStringLiteral("dSconto"));
        QCOMPARE(codeTableKeys(CodeTable::TitoliAnagrafici).listField(), QStringLiteral("sDescrizione"));
    }

    void eachTableOnce()
    {
        QSet<QString> tables;
        for (int t = 0; t <= int(CodeTable::TitoliAnagrafici); ++t)
            tables.insert(codeTableKeys(CodeTable(t)).table);
        QCOMPARE(tables.size(), 8);
    }
};

QTEST_MAIN(TestCodeTableKeys)
#include "test_codetablekeys.moc"
