// The real message box on a 1366 × 768 screen: the start-up's box for a data folder that cannot be reached
// shows its whole text, with long folders too (a path longer than a line wraps inside itself); a text taller
// than the screen scrolls in a box that stays on the screen; Escape answers as the box's way out.
#include "Config.h"
#include "PromptMessageBox.h"
#include "Startup.h"
#include "TestSupport.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Once the box is up, hands it to look and closes it with Escape.
void whenTheBoxIsUp(std::function<void(PromptMessageBox*)> look)
{
    QTimer::singleShot(0, [look] {
        auto* box = qobject_cast<PromptMessageBox*>(QApplication::activeModalWidget());
        if (!box) return whenTheBoxIsUp(look); // not shown yet
        look(box);
        QTest::keyClick(box, Qt::Key_Escape);
    });
}

// Whether the part of the text from `from` (characters) is on the screen whole: its lines, laid out as
// the box must (at word boundaries, a word longer than the line anywhere), inside the visible part of the
// text and no wider than it. Empty when it is; else what is cut.
QString cutText(const MessageText* view, qsizetype from)
{
    QString text = view->text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, view->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(view->width());
        line.setPosition({0, y});
        y += line.height();
    }
    layout.endLayout();
    const QRect visible = view->visibleRegion().boundingRect();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (line.textStart() + line.textLength() <= from) continue;
        const QRectF drawn(line.position(), QSizeF(line.naturalTextWidth(), line.height()));
        if (!QRectF(visible).adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn))
            return view->text().mid(line.textStart(), line.textLength());
    }
    return {};
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void theScreenIsALaptops()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    }

    void unreachableFolderBoxShowsItsWholeText_data()
    {
        QTest::addColumn<QString>("data");    // the data folder that cannot be reached
        QTest::addColumn<QString>("program"); // the program folder
        const QString longName =
            QStringLiteral("Archivio del negozio di via Roma ") + QString(120, QChar('x'));
        QTest::newRow("short folders") << "/mnt/nas/negozio/"
                                       << "/opt/Tavendo4";
        QTest::newRow("long program folder") << "/mnt/nas/negozio/"
                                             << "/srv/" + longName + "/Tavendo4";
        QTest::newRow("long data folder") << "/mnt/nas/" + longName + "/"
                                          << "/opt/Tavendo4";
        QTest::newRow("both long") << "/mnt/nas/" + longName + "/" + longName + "/"
                                   << "/srv/" + longName + "/" + longName;
    }
    void unreachableFolderBoxShowsItsWholeText()
    {
        QFETCH(QString, data);
        QFETCH(QString, program);
        TestProgramFolder folder;
        config().sDataPath = data;
        config().sDatabase = data + QStringLiteral("dbTavendo4.db");
        config().sIniFile = program + QStringLiteral("/Tavendo4.ini");
        QString text, cut = QStringLiteral("<not looked at>");
        QRect box, room;
        whenTheBoxIsUp([&](PromptMessageBox* shown) {
            text = shown->messageText()->text();
            cut = cutText(shown->messageText(), text.indexOf(QStringLiteral("voce Database.")));
            box = shown->frameGeometry();
            room = shown->screen()->availableGeometry();
        });
        QVERIFY(!fnCheckDatabase());
        QVERIFY2(text.endsWith(QStringLiteral("Tavendo4.ini, sezione [PERCORSI], voce Database.")),
                 qPrintable(text));
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("cut: ") + cut));
        QVERIFY2(room.contains(box), qPrintable(QStringLiteral("%1 %2").arg(box.width()).arg(box.height())));
    }

    void aTextTallerThanTheScreenScrolls()
    {
        QStringList lines;
        for (int i = 1; i <= 80; ++i)
            lines << QStringLiteral("Riga %1 del messaggio.").arg(i);
        bool scrolls = false;
        QString cut = QStringLiteral("<not looked at>");
        QRect box, room;
        whenTheBoxIsUp([&](PromptMessageBox* shown) {
            const auto* area = shown->findChild<QScrollArea*>();
            scrolls = area && area->verticalScrollBar()->isVisible();
            box = shown->frameGeometry();
            room = shown->screen()->availableGeometry();
            cut = cutText(shown->messageText(), 0);
        });
        QtPromptService service;
        QCOMPARE(service.message(MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Avviso"),
                                 lines.join(QLatin1Char('\n'))),
                 int(vbOK));
        QVERIFY(scrolls);
        QVERIFY(!cut.isEmpty()); // the last lines are scrolled out of sight, not lost
        QVERIFY2(room.contains(box), qPrintable(QStringLiteral("%1 %2").arg(box.width()).arg(box.height())));
    }

    void escapeTakesTheWayOut_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        QTest::newRow("notice") << int(MsgButtons::Ok) << int(vbOK);
        QTest::newRow("ok or cancel") << int(MsgButtons::OkCancel) << int(vbCancel);
        QTest::newRow("question") << int(MsgButtons::YesNo) << int(vbNo);
        QTest::newRow("question, no by default") << int(MsgButtons::YesNoDefaultNo) << int(vbNo);
        QTest::newRow("question with cancel") << int(MsgButtons::YesNoCancel) << int(vbCancel);
    }
    void escapeTakesTheWayOut()
    {
        QFETCH(int, buttons);
        QFETCH(int, answer);
        whenTheBoxIsUp([](PromptMessageBox*) {});
        QtPromptService service;
        QCOMPARE(service.message(MsgIcon::Question, MsgButtons(buttons), QStringLiteral("Articoli"),
                                 QStringLiteral("Salvare le modifiche?")),
                 answer);
    }
};

int main(int argc, char** argv)
{
    // The offscreen screen of a 1366 × 768 laptop.
    QTemporaryDir place;
    const QString screens = place.filePath(QStringLiteral("screens.json"));
    QFile file(screens);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
        return 2;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    QApplication app(argc, argv);
    TestMessageBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_messagebox.moc"
