/*
 * Checks that a report layout survives being saved and loaded, that faulty files are refused with
 * a readable reason, and that the counts of rows and labels follow from the page geometry. Files
 * are written into a test folder and read back through ReportLayout::load, or a JSON object goes
 * straight to fromJson. The later tests feed extreme numbers through the same path and expect them
 * to be held in range on reading, so that the calculations on the layout give usable counts. No
 * job, painter or window is involved.
 */
#include "ReportLayout.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <cmath>
#include <limits>

class TestReportLayout : public QObject
{
    Q_OBJECT

    static ReportLayout sampleList()
    {
        // The sample gives its items values of different kinds, such as a bold font, a fill, a
        // colour, a pen width and word wrap, so that a property lost in the file shows up when the
        // layouts are compared. The rows test also relies on its heights and margins.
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
        // Must stay at or above the item's own decimals to have an effect, as a smaller value is
        // overruled when the price is formatted.
        price.maxDecimals = 5; // up to 5 decimals when the price has them
        price.alignment = Qt::AlignRight | Qt::AlignVCenter;
        ReportItem rule;
        rule.kind = ItemKind::Line;
        // With a height of 0 the line runs level across the 190 mm between the side margins.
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
        // The names come in band order. The box, the line and the page number refer to no data and
        // add nothing.
        QCOMPARE(back->referencedNames(), QStringList({"INT_CognomeRS", "ART_PrezzoIVAInclusa1E"}));
    }

    void labelProjectSurvivesSaveAndLoad()
    {
        TestProgramFolder home;
        ReportLayout l;
        l.type = ProjectType::Label;
        // Both gaps and both counts differ from each other, so two values swapped in the file
        // would make the comparison fail.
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
        // The type alone is not enough: without the format mark the file is not taken for a print
        // project.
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
        // Each kind of band may appear only once in a layout, and the message uses the name shown
        // to the user, "Righe", rather than the "row" of the file.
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
        // Margins of 60 + 60 = 120 mm on a page 100 mm wide leave no room for content.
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
        // Only a part of the message is compared, so the wording around the reason is free. For
        // the missing file below, the whole text has to match, and it must replace the message
        // left from the first load.
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(!ReportLayout::load(home.file("missing.lst"), &error));
        QCOMPARE(error, QStringLiteral("il file non si può leggere"));
    }

    void rowsPerPageFollowBandsAndLimit()
    {
        ReportLayout l = sampleList(); // content 297 - 24 = 273; bands 20 + 8 leave 245 for rows of 6
        // 245 / 6 is 40.8, and only whole rows count: 40 rows take 240 mm.
        QCOMPARE(l.itemsPerTable(), 40);
        l.rowsPerPage = 3;
        QCOMPARE(l.itemsPerTable(), 3);
        l.rowsPerPage = 500; // never more than fit
        QCOMPARE(l.itemsPerTable(), 40);
        // A row without height gives 0 instead of a division by zero, and so does a layout with no
        // row band at all.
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
        // Three labels of 70 mm fill the 210 mm exactly, and eight of 37 mm take 296 of 297 mm, so
        // the full grid of 24 fits.
        l.label = LabelSetup{{70, 37}, 3, 8, 0, 0};
        QCOMPARE(l.itemsPerPage(), 24);
        // Labels are numbered along the row first: index 4 with 3 columns is the second column of
        // the second row.
        QCOMPARE(l.labelRect(4), QRectF(70, 37, 70, 37));
        QCOMPARE(l.labelRect(24), l.labelRect(0)); // the next page starts again at the top
        l.label.columns = 5;                       // only 3 fit across 210 mm
        // The gap counts only between labels. Three would need 3 * 70 + 2 * 2 = 214 mm, so two
        // columns remain, and index 2 already starts the second row.
        l.label.columnGap = 2;
        QCOMPARE(l.itemsPerPage(), 2 * 8);
        QCOMPARE(l.labelRect(2), QRectF(0, 37, 70, 37));
    }

    // Lengths and counts of a damaged or hostile file are held to what a page can hold when the layout
    // is read, so that the counts of a job are sane (-1: the layout is refused).
    void hostileLayoutsGiveSaneCounts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count"); // labels a page (label) or rows a page (list)
        // The first piece is a QByteArray so that + joins the pieces; two plain character pointers
        // cannot be added.
        const auto label = [](const char* labelJson, const char* pageJson = "{}") {
            return QByteArray(R"({"format":"tavendo4-report","version":1,"type":"label","page":)") +
                   pageJson + R"(,"label":)" + labelJson + "}";
        };
        // The extra text goes in front of the bands and has to bring its own comma at the end, or
        // the JSON is broken and the file is refused for the wrong reason.
        const auto list = [](const char* bands, const char* extra = "") {
            return QByteArray(R"({"format":"tavendo4-report","version":1,"type":"list",)") + extra +
                   R"("bands":)" + bands + "}";
        };
        // A4 inside margins of 15 mm: 180 x 267 mm.
        QTest::newRow("counts beyond int, tiny labels")
            << label(R"({"width":0.01,"height":0.01,"columns":1e12,"rows":1e12})") << 999 * 999;
        QTest::newRow("counts beyond int, labels of 1e-300 mm")
            << label(R"({"width":1e-300,"height":1e-300,"columns":1e12,"rows":1e12})") << 0;
        // Negative counts are raised to 1, so one label is left. A negative size, in contrast,
        // gives no labels at all.
        QTest::newRow("negative counts") << label(R"({"columns":-7,"rows":-2147483648})") << 1;
        QTest::newRow("huge label") << label(R"({"width":1e308,"height":37})") << 0;
        QTest::newRow("negative label") << label(R"({"width":-70,"height":-37})") << 0;
        // The first label needs no gap and still fits; any further one would lie beyond the page.
        QTest::newRow("huge gaps") << label(R"({"columnGap":1e308,"rowGap":1e308})") << 1;
        // Negative gaps must not let labels overlap to gain room: the count stays at the 2 by 7
        // that fit of the default grid of 3 by 8.
        QTest::newRow("negative gaps") << label(R"({"columnGap":-1e308,"rowGap":-50})") << 2 * 7;
        QTest::newRow("huge page") << label("{}", R"({"width":1e308,"height":1e308})") << 3 * 8;
        // A page that leaves no room for content is refused as a whole, while an oversized one is
        // accepted and holds the full default grid.
        QTest::newRow("negative page") << label("{}", R"({"width":-210,"height":297})") << -1;
        QTest::newRow("huge margins")
            << label("{}", R"({"margins":{"left":1e308,"top":1e308,"right":1e308,"bottom":1e308}})") << -1;
        QTest::newRow("negative margins")
            << label("{}", R"({"margins":{"left":-1e308,"top":-1e308,"right":-1e308,"bottom":-1e308}})")
            << 3 * 8;
        QTest::newRow("rows of 1e-300 mm") << list(R"([{"kind":"row","height":1e-300}])") << 0;
        // 267 / 0.01 = 26700, so the limit of 999 for labels does not apply to rows.
        QTest::newRow("rows of 0.01 mm") << list(R"([{"kind":"row","height":0.01}])") << 26700;
        // 267 / 6 is 44.5, so 44 rows fit. A limit far too high changes nothing, and a negative
        // one in the next row counts as no limit.
        QTest::newRow("rows per page beyond int")
            << list(R"([{"kind":"row","height":6}])", R"("rowsPerPage":1e12,)") << 44;
        QTest::newRow("negative rows per page")
            << list(R"([{"kind":"row","height":6}])", R"("rowsPerPage":-1e12,)") << 44;
        QTest::newRow("huge header")
            << list(R"([{"kind":"pageHeader","height":1e308},{"kind":"row","height":6}])") << 0;
        QTest::newRow("negative row") << list(R"([{"kind":"row","height":-6}])") << 0;
    }

    void hostileLayoutsGiveSaneCounts()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        TestProgramFolder home;
        // The type is read from the JSON, so the same file name serves lists and labels.
        home.writeFile("x.prj", json);
        QString error;
        const auto l = ReportLayout::load(home.file("x.prj"), &error);
        if (count < 0) {
            QVERIFY(!l);
            QCOMPARE(error, QStringLiteral("formato della pagina o margini non validi"));
            return;
        }
        QVERIFY2(l, qPrintable(error));
        QCOMPARE(l->type == ProjectType::Label ? l->itemsPerPage() : l->itemsPerTable(), count);
        if (l->type == ProjectType::Label && count > 0) {
            // The last label lies furthest to the right and down, so if it is inside the content
            // area the others are too. The 0.01 mm allows for rounding in the sums.
            const QRectF last = l->labelRect(count - 1);
            QVERIFY(l->page.contentRect().adjusted(-0.01, -0.01, 0.01, 0.01).contains(last));
        }
    }

    // Values that are no numbers at all count as missing, and the items of a hostile file keep lengths
    // a page can hold.
    void nonFiniteValuesAndItemsAreHeldInRange()
    {
        const double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
        for (const double v : odd) {
            // JSON text cannot express NaN or infinity, so the object is built in memory and given
            // to fromJson without passing through a file.
            QJsonObject o{{"format", "tavendo4-report"}, {"version", 1}, {"type", "label"}};
            o["page"] = QJsonObject{{"width", v}, {"height", v}, {"margins", QJsonObject{{"left", v}}}};
            o["label"] = QJsonObject{{"width", v}, {"height", v},    {"columns", v},
                                     {"rows", v},  {"columnGap", v}, {"rowGap", v}};
            o["items"] = QJsonArray{QJsonObject{{"kind", "text"},
                                                {"x", v},
                                                {"y", v},
                                                {"width", v},
                                                {"height", v},
                                                {"pen", v},
                                                {"font", QJsonObject{{"size", v}}}}};
            const auto l = ReportLayout::fromJson(o);
            QVERIFY(l);
            // Every length and count falls back to its default, so the label and page setups equal
            // fresh ones and the count is again 2 by 7.
            QCOMPARE(l->label, LabelSetup{});
            QCOMPARE(l->page, PageSetup{});
            QCOMPARE(l->itemsPerPage(), 2 * 7);
            QCOMPARE(l->labelItems.front().rect, QRectF());
            QCOMPARE(l->labelItems.front().penWidth, 0.2);
            QCOMPARE(l->labelItems.front().font.pointSize, 9.0);
        }
        const QJsonObject huge{{"format", "tavendo4-report"},
                               {"version", 1},
                               {"type", "label"},
                               {"items", QJsonArray{QJsonObject{{"kind", "text"},
                                                                {"x", 1e308},
                                                                {"y", -1e308},
                                                                {"width", 1e308},
                                                                {"height", -1e308},
                                                                {"pen", 1e308},
                                                                {"font", QJsonObject{{"size", 1e308}}}}}}};
        const ReportItem it = ReportLayout::fromJson(huge)->labelItems.front();
        // Positions and sizes of items are held between -5000 and 5000 mm. The sign is kept, so a
        // negative height stays negative here, unlike a label's size, where it leaves no labels.
        QCOMPARE(it.rect, QRectF(5000, -5000, 5000, -5000));
        QCOMPARE(it.penWidth, 100.0);
        QCOMPARE(it.font.pointSize, 500.0);
    }
};

// Layouts are plain data, so an application without a GUI is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestReportLayout)
#include "test_reportlayout.moc"
