// A struct's field map: the statement texts it gives, the storage types it takes from the layout, the key
// kept out of a buffer, and the values on their way to and from a real archive.
#include "Archive.h"
#include "Config.h"
#include "FieldMap.h"
#include "TestSupport.h"

#include <QTest>

namespace {
// Two small structs over two tables of the layout, between them every kind of member.
struct Line
{
    qint64 IDRiga = 0;
    int IDMagazzino = 0;
    QString sDescrizione;
    Decimal curTotaleE;
    Decimal iQuantita;
    bool operator==(const Line&) const = default;
};

struct Due
{
    qint64 IDScadenza = 0;
    QDate dtData;
    QString sOra;
    bool bFatto = false;
    bool operator==(const Due&) const = default;
};

const FieldMap<Line>& lineMap()
{
    static const FieldMap<Line> map(QStringLiteral("tblRighe"), {{"IDRiga", &Line::IDRiga},
                                                                 {"IDMagazzino", &Line::IDMagazzino},
                                                                 {"sDescrizione", &Line::sDescrizione},
                                                                 {"curTotaleE", &Line::curTotaleE},
                                                                 {"iQuantita", &Line::iQuantita}});
    return map;
}

const FieldMap<Due>& dueMap()
{
    static const FieldMap<Due> map(QStringLiteral("tblScadenze"), {{"IDScadenza", &Due::IDScadenza},
                                                                   {"dtData", &Due::dtData},
                                                                   {"sOra", &Due::sOra},
                                                                   {"bFatto", &Due::bFatto}});
    return map;
}

Decimal d(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// A buffer that records what it is given, and gives back what it holds (null for the rest).
struct Buffer
{
    QVariantHash values;
    QStringList order;
    void setValue(const QString& name, const QVariant& v)
    {
        values.insert(name, v);
        order.append(name);
    }
    QVariant value(const QString& name) const { return values.value(name); }
};

template <class S> S roundTrip(const FieldMap<S>& map, const S& s)
{
    QSqlDatabase db = Archive::archive();
    DbError err = DbError::None;
    sqlExec(
        db,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(map.table(), map.columns(), map.placeholders()),
        map.storedValues(s), &err);
    if (err != DbError::None) qWarning() << "insert" << int(err);
    QSqlQuery q = sqlExec(db, QStringLiteral("SELECT * FROM %1").arg(map.table()), {}, &err);
    S back;
    if (q.next()) map.readStored(back, q);
    return back;
}
} // namespace

class TestFieldMap : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_home;

private slots:
    void init()
    {
        m_home = std::make_unique<TestProgramFolder>();
        QString error;
        QVERIFY2(fnCreateArchiveLayout(config().sDatabase, &error), qPrintable(error));
    }
    void cleanup()
    {
        Archive::close(config().sDatabase);
        m_home.reset();
    }

    void statementTexts()
    {
        QCOMPARE(lineMap().columns(),
                 QStringLiteral("IDRiga, IDMagazzino, sDescrizione, curTotaleE, iQuantita"));
        QCOMPARE(lineMap().placeholders(), QStringLiteral("?, ?, ?, ?, ?"));
        QCOMPARE(dueMap().assignments(), QStringLiteral("IDScadenza = ?, dtData = ?, sOra = ?, bFatto = ?"));
    }

    void typesComeFromTheLayout()
    {
        QList<FieldType> types;
        for (const auto& f : lineMap().fields())
            types << f.type;
        QCOMPARE(types, (QList<FieldType>{FieldType::Key, FieldType::Long, FieldType::Text,
                                          FieldType::Currency, FieldType::Quantity}));
    }

    // A buffer gets every field but the key, as program values: an amount as a Decimal, no date as null.
    void bufferTakesAllButTheKey()
    {
        Buffer buffer;
        lineMap().write(Line{7, 2, QStringLiteral("Vite"), d("12,5"), d("3")}, buffer);
        QCOMPARE(buffer.order, (QStringList{"IDMagazzino", "sDescrizione", "curTotaleE", "iQuantita"}));
        QCOMPARE(buffer.values.value("IDMagazzino").toInt(), 2);
        QCOMPARE(buffer.values.value("curTotaleE").value<Decimal>(), d("12,5"));

        Buffer due;
        dueMap().write(Due{3, QDate(), QStringLiteral("09:30"), true}, due);
        QVERIFY(due.values.contains("dtData"));
        QVERIFY(due.values.value("dtData").isNull());
        QCOMPARE(due.values.value("bFatto").toBool(), true);
    }

    // Reading a source of program values: what it holds, and null as 0, empty, no date and false; a
    // quantity may come as the double its column reads as.
    void readingProgramValues()
    {
        Buffer source;
        source.values = {{"IDRiga", qint64(4)},
                         {"IDMagazzino", qint64(3)},
                         {"sDescrizione", QStringLiteral("Dado")},
                         {"curTotaleE", QVariant::fromValue(d("0,01"))},
                         {"iQuantita", 2.5}};
        Line l;
        lineMap().read(l, source);
        QCOMPARE(l, (Line{4, 3, QStringLiteral("Dado"), d("0,01"), d("2,5")}));

        Due due{9, QDate(2024, 5, 1), QStringLiteral("10:00"), true};
        dueMap().read(due, Buffer());
        QCOMPARE(due, Due());
        QCOMPARE(FieldMap<Due>::value(due, dueMap().fields()[1]), QVariant());
    }

    // Through a real archive: the stored form and back, a quantity rounded to 3 decimals, an amount exact.
    void storedAndReadBack()
    {
        const Line line{5, 2, QStringLiteral("Bullone"), d("12,34567"), d("1,23456")};
        QCOMPARE(roundTrip(lineMap(), line),
                 (Line{5, 2, QStringLiteral("Bullone"), d("12,34567"), d("1,235")}));
        QCOMPARE(
            sqlScalar(Archive::archive(), QStringLiteral("SELECT curTotaleE FROM tblRighe")).toLongLong(),
            1234567);

        const Due due{1, QDate(2024, 2, 29), QString(), true};
        QCOMPARE(roundTrip(dueMap(), due), due);
        QCOMPARE(sqlScalar(Archive::archive(), QStringLiteral("SELECT dtData FROM tblScadenze")).toString(),
                 QStringLiteral("2024-02-29"));
        const Due undated{1, QDate(), QStringLiteral("08:00"), false};
        sqlExec(Archive::archive(), QStringLiteral("DELETE FROM tblScadenze"));
        QCOMPARE(roundTrip(dueMap(), undated), undated);
    }
};

QTEST_GUILESS_MAIN(TestFieldMap)
#include "test_fieldmap.moc"
