#include "ReportLayout.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <QTest>

class TestReportLayout : public QObject
{
    Q_OBJECT

    static ReportLayout sampleList()
    {
        ReportLayout l;
        l.type = ProjectType::List;
        l.title = QStringLiteral("Aliquote IVA");
        l.page.margins = QMarginsF(10, 12, 10, 12);
        ReportItem title;
        title.kind = ItemKind::Variable;
        title.rect = QRectF(0, 0, 120, 8);
        title.name = QStringLiteral("INT_CognomeRS");
        title.font.bold = true;
        title.font.pointSize = 14;
        ReportItem price;
        price.kind = ItemKind::Field;
        price.rect = QRectF(100, 0, 30, 5);
        price.name = QStringLiteral("ART_PrezzoIVAInclusa1E");
        price.format = ValueFormat::Euro;
        price.alignment = Qt::AlignRight | Qt::AlignVCenter;
        ReportItem rule;
        rule.kind = ItemKind::Line;
        rule.rect = QRectF(0, 5, 190, 0);
        rule.penWidth = 0.5;
        rule.color = QColor(QStringLiteral("#336699"));
        ReportItem box;
        box.kind = ItemKind::Rectangle;
        box.rect = QRectF(0, 0, 190, 6);
        box.fill = QColor(QStringLiteral("#eeeeee"));
        ReportItem page;
        page.kind = ItemKind::PageNumber;
        page.text = QStringLiteral("Pagina {page} di {pages}");
        page.rect = QRectF(150, 0, 40, 5);
        page.wordWrap = true;
        l.bands = {{BandKind::PageHeader, 20, {title, box}},
                   {BandKind::Row, 6, {price, rule}},
                   {BandKind::PageFooter, 8, {page}}};
        return l;
    }

private slots:
    void listProjectSurvivesSaveAndLoad()
    {
        TestProgramFolder home;
        const ReportLayout l = sampleList();
        QString error;
        QVERIFY2(l.save(home.file("a.lst"), &error), qPrintable(error));
        const auto back = ReportLayout::load(home.file("a.lst"), &error);
        QVERIFY2(back, qPrintable(error));
        QVERIFY(*back == l);
        QCOMPARE(back->referencedNames(), QStringList({"INT_CognomeRS", "ART_PrezzoIVAInclusa1E"}));
    }

    void labelProjectSurvivesSaveAndLoad()
    {
        TestProgramFolder home;
        ReportLayout l;
        l.type = ProjectType::Label;
        l.label = LabelSetup{{60, 30}, 3, 9, 2.5, 1};
        ReportItem it;
        it.kind = ItemKind::Variable;
        it.name = QStringLiteral("ART_Descrizione");
        it.rect = QRectF(2, 2, 56, 6);
        l.labelItems = {it};
        QVERIFY(l.save(home.file("a.lbl")));
        const auto back = ReportLayout::load(home.file("a.lbl"));
        QVERIFY(back);
        QVERIFY(*back == l);
    }

    void brokenProjectsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not json") << QByteArray("{ nope") << "il file è danneggiato";
        QTest::newRow("json but no object") << QByteArray("[1, 2]") << "il file non è un progetto di stampa";
        QTest::newRow("foreign json")
            << QByteArray(R"({"type":"list"})") << "il file non è un progetto di stampa";
        QTest::newRow("newer version")
            << QByteArray(R"({"format":"tavendo4-report","version":99,"type":"list"})")
            << "versione più recente";
        QTest::newRow("unknown type")
            << QByteArray(R"({"format":"tavendo4-report","version":1,"type":"chart"})")
            << "tipo di progetto sconosciuto \"chart\"";
        QTest::newRow("unknown band")
            << QByteArray(
                   R"({"format":"tavendo4-report","version":1,"type":"list","bands":[{"kind":"side"}]})")
            << "tipo di banda sconosciuto \"side\"";
        QTest::newRow("band twice")
            << QByteArray(
                   R"({"format":"tavendo4-report","version":1,"type":"list","bands":[{"kind":"row"},{"kind":"row"}]})")
            << "la banda \"Righe\" compare due volte";
        QTest::newRow("unknown item")
            << QByteArray(
                   R"({"format":"tavendo4-report","version":1,"type":"label","items":[{"kind":"chart"}]})")
            << "tipo di elemento sconosciuto \"chart\"";
        QTest::newRow("unknown format")
            << QByteArray(R"({"format":"tavendo4-report","version":1,"type":"label",)"
                          R"("items":[{"kind":"field","format":"roman"}]})")
            << "formato sconosciuto \"roman\"";
        QTest::newRow("margins eat the page")
            << QByteArray(
                   R"({"format":"tavendo4-report","version":1,"type":"list","page":{"width":100,"height":100,"margins":{"left":60,"right":60}}})")
            << "formato della pagina o margini non validi";
    }

    void brokenProjectsAreRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);
        TestProgramFolder home;
        home.writeFile("x.lst", json);
        QString error;
        QVERIFY(!ReportLayout::load(home.file("x.lst"), &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(!ReportLayout::load(home.file("missing.lst"), &error));
        QCOMPARE(error, QStringLiteral("il file non si può leggere"));
    }

    void rowsPerPageFollowBandsAndLimit()
    {
        ReportLayout l = sampleList(); // content 297 - 24 = 273; bands 20 + 8 leave 245 for rows of 6
        QCOMPARE(l.itemsPerTable(), 40);
        l.rowsPerPage = 3;
        QCOMPARE(l.itemsPerTable(), 3);
        l.rowsPerPage = 500; // never more than fit
        QCOMPARE(l.itemsPerTable(), 40);
        l.ensureBand(BandKind::Row).height = 0;
        QCOMPARE(l.itemsPerTable(), 0);
        l.bands.clear();
        QCOMPARE(l.itemsPerTable(), 0);
    }

    void labelGridIsClippedToThePage()
    {
        ReportLayout l;
        l.type = ProjectType::Label;
        l.page.margins = QMarginsF(0, 0, 0, 0);
        l.label = LabelSetup{{70, 37}, 3, 8, 0, 0};
        QCOMPARE(l.itemsPerPage(), 24);
        QCOMPARE(l.labelRect(4), QRectF(70, 37, 70, 37));
        QCOMPARE(l.labelRect(24), l.labelRect(0)); // the next page starts again at the top
        l.label.columns = 5;                       // only 3 fit across 210 mm
        l.label.columnGap = 2;
        QCOMPARE(l.itemsPerPage(), 2 * 8);
        QCOMPARE(l.labelRect(2), QRectF(0, 37, 70, 37));
    }
};

QTEST_GUILESS_MAIN(TestReportLayout)
#include "test_reportlayout.moc"
