// The recipient picker on a new archive: the parties with an e-mail address by initial and category,
// the caller's recipients checked, checks kept across initials and categories, the whole checked set
// handed over in one step, checked parties deleted meanwhile dropped with a message, a refused hand-over
// that keeps the dialog open, and Esc and double-click that change nothing.
#include "PartiesShop.h"
#include "PartiesWindows.h"
#include "SoggettiHost.h"
#include "WindowManager.h"
#include "frmSELSoggetti.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The window that opens the picker, as the picker sees it.
class Caller : public QObject, public SoggettiHost
{
public:
    // What the picker reads as the present recipients; a refused hand-over leaves it as it was.
    QList<qint64> current;
    // The code setSoggetti returns: 0 accepts the keys, anything else refuses them.
    int answer = 0;
    // One entry per call, refused ones included, so a test can tell an empty hand-over from none.
    QList<QList<qint64>> handedOver;

    QList<qint64> soggetti() const override { return current; }
    int setSoggetti(const QList<qint64>& keys) override
    {
        handedOver << keys;
        if (answer == 0) current = keys;
        return answer;
    }
};

struct Row
{
    qint64 id;
    const char* surname;
    const char* name;
    // A QVariant, so that a row can hold NULL (Arco) as well as an empty string (Aria).
    QVariant email;
    int category;
};

void addParties(PartiesShop& shop)
{
    // Each odd row serves a case: lower-case "amato" for sorting, Arco and Aria for the missing
    // address, Bassi for a NULL name, "3M Italia" for a digit as initial, "Ávila" for an accented
    // one.
    const Row rows[] = {
        {1, "Alfa", "Anna", "anna@alfa.it", 1}, {2, "amato", "", "amato@x.it", 2},
        {3, "Arco", "Ugo", QVariant(), 1},      {4, "Aria", "Eva", "", 1},
        {5, "Bianchi", "Bruno", "bb@x.it", 1},  {6, "Bassi", nullptr, "bassi@x.it", 2},
        {7, "3M Italia", "", "info@3m.it", 3},  {8, "Ávila", "Rosa", "rosa@avila.es", 1},
    };
    for (const Row& r : rows)
        shop.exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, sNome, sEMail, IDCategoria) "
                  "VALUES (?, ?, ?, ?, ?)",
                  {r.id, QString::fromUtf8(r.surname),
                   r.name ? QVariant(QString::fromUtf8(r.name)) : QVariant(), r.email, r.category});
}

QStringList texts(const frmSELSoggetti& w)
{
    QStringList out;
    for (int i = 0; i < w.lvwSoggetti->topLevelItemCount(); ++i)
        out << w.lvwSoggetti->topLevelItem(i)->text(0);
    return out;
}

QStringList checkedTexts(const frmSELSoggetti& w)
{
    QStringList out;
    for (int i = 0; i < w.lvwSoggetti->topLevelItemCount(); ++i)
        if (w.lvwSoggetti->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << w.lvwSoggetti->topLevelItem(i)->text(0);
    return out;
}

// A picker opened by a caller holding the parties current, on the parties above.
struct Picker
{
    // Members are destroyed in reverse order, so the dialog goes before the caller it points to
    // and before the shop. The tests also unpack them by position, so a new or moved member breaks
    // every such binding.
    PartiesShop shop;
    Caller caller;
    frmSELSoggetti w;
    explicit Picker(const QList<qint64>& current, int answer = 0)
    {
        addParties(shop);
        // The caller is filled before the picker gets hold of it, since the first list must
        // already show these parties checked.
        caller.current = current;
        caller.answer = answer;
        w.setSourceForm(&caller);
        w.fnInit();
    }
};

// Acts as a user's choice. A failed check returns from this helper but not from the calling test,
// which runs on with the old filter.
void choose(QComboBox* combo, const QString& text)
{
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for user action, so it is emitted by
    // hand, even when the index was already the current one.
    emit combo->activated(i);
}

void check(frmSELSoggetti& w, const QString& text, bool on)
{
    const auto items = w.lvwSoggetti->findItems(text, Qt::MatchExactly);
    // Also guards first() below: with no match the macro returns before the empty list is touched.
    QCOMPARE(items.size(), 1);
    items.first()->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// Test slots share no state: each builds its own shop, parties and caller, so one can be changed
// or run alone.
class TestRecipientPicker : public QObject
{
    Q_OBJECT

private slots:
    void opensOnAWithTheCallersRecipientsChecked()
    {
        // Party 5, Bianchi, is a recipient but not under A, so of the two only "amato" can show as
        // checked.
        Picker p({2, 5});
        auto& [shop, caller, w] = p;
        QCOMPARE(w.windowTitle(), QStringLiteral("Selezione Soggetti"));
        QCOMPARE(w.cmdInserisci->text(), QStringLiteral("Inserisci"));
        QCOMPARE(w.cmbSelezione->count(), 36);
        QCOMPARE(w.cmbSelezione->itemText(0), QStringLiteral("0"));
        QCOMPARE(w.cmbSelezione->currentText(), QStringLiteral("A"));
        QCOMPARE(w.cmbCategoria->itemText(0), QString());
        // The empty first entry means no category filter: Alfa is in category 1 and amato in 2,
        // yet both are listed.
        QCOMPARE(w.cmbCategoria->currentIndex(), 0);
        // "Arco" has no address, "Aria" an empty one; "Ávila" is under A as the other windows file it.
        QCOMPARE(texts(w), (QStringList{"Alfa Anna", "amato", "Ávila Rosa"}));
        QCOMPARE(checkedTexts(w), QStringList{"amato"});
        QVERIFY(w.cmdInserisci->isEnabled());
        QVERIFY(w.pbrMain->isHidden());
        QVERIFY(w.lvwSoggetti->topLevelItem(0)->data(0, Qt::UserRole).toString().startsWith("01SOG00000001"));
    }

    // By name whatever the case: "amato" between "Alfa" and "Azzurri".
    void listedByNameWhateverTheCase()
    {
        Picker p({});
        auto& [shop, caller, w] = p;
        // The row is added after the first fill, so choosing A again has to read the archive anew.
        shop.exec(
            "INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, sEMail) VALUES (9, 'Azzurri', 'a@z.it')");
        choose(w.cmbSelezione, QStringLiteral("A"));
        // An order by case would put "amato" after "Azzurri". The accented initial is filed under
        // A but sorts after the plain ones.
        QCOMPARE(texts(w), (QStringList{"Alfa Anna", "amato", "Azzurri", "Ávila Rosa"}));
    }

    // A dialog of fixed size: filling the list again shows its progress bar for a moment without the
    // dialog growing, and the user cannot pull it larger than its frame.
    void keepsItsSize()
    {
        Picker p({2, 5});
        p.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.w));
        const QSize before = p.w.size();
        // Shown by hand because a refill would have hidden it again before the size could be read;
        // processEvents then lets the layout react.
        p.w.pbrMain->show();
        QCoreApplication::processEvents();
        QCOMPARE(p.w.size(), before);
        p.w.pbrMain->hide();
        choose(p.w.cmbSelezione, QStringLiteral("B"));
        QCoreApplication::processEvents();
        QCOMPARE(p.w.size(), before);
        QCOMPARE(p.w.minimumSize(), p.w.maximumSize());
    }

    void checksKeptAcrossInitialsAndCategories()
    {
        // The set goes from {5} to {1, 5} with Alfa, to {1, 5, 6} with Bassi, and to {1, 6} once
        // Bianchi is unchecked.
        Picker p({5});
        auto& [shop, caller, w] = p;
        check(w, QStringLiteral("Alfa Anna"), true);
        choose(w.cmbSelezione, QStringLiteral("B"));
        QCOMPARE(texts(w), (QStringList{"Bassi", "Bianchi Bruno"}));
        QCOMPARE(checkedTexts(w), QStringList{"Bianchi Bruno"});
        check(w, QStringLiteral("Bassi"), true);
        check(w, QStringLiteral("Bianchi Bruno"), false);
        choose(w.cmbCategoria, QStringLiteral("Fornitori"));
        QCOMPARE(texts(w), QStringList{"Bassi"});
        QCOMPARE(checkedTexts(w), QStringList{"Bassi"});
        // The category is still Fornitori here, so Alfa comes back into view only when the next
        // line clears it.
        choose(w.cmbSelezione, QStringLiteral("A"));
        choose(w.cmbCategoria, QString());
        QCOMPARE(checkedTexts(w), QStringList{"Alfa Anna"});

        // The whole set goes over, also the party the filter does not show now.
        w.cmdInserisci->click();
        QCOMPARE(caller.handedOver, (QList<QList<qint64>>{{1, 6}}));
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    void noPartyWithoutAddressUnderAnyFilter()
    {
        Picker p({});
        auto& [shop, caller, w] = p;
        // A set, because a party turns up both under the empty category and under its own.
        QSet<QString> listed;
        for (int c = 0; c < w.cmbCategoria->count(); ++c) {
            choose(w.cmbCategoria, w.cmbCategoria->itemText(c));
            for (int i = 0; i < w.cmbSelezione->count(); ++i) {
                choose(w.cmbSelezione, w.cmbSelezione->itemText(i));
                for (const QString& t : texts(w))
                    listed.insert(t);
            }
        }
        QCOMPARE(listed,
                 (QSet<QString>{"Alfa Anna", "amato", "Bianchi Bruno", "Bassi", "3M Italia", "Ávila Rosa"}));
    }

    void emptyListOffersNothingToConfirm()
    {
        // The caller still holds party 1, so it is the empty list, not an empty selection, that
        // disables the button.
        Picker p({1});
        auto& [shop, caller, w] = p;
        choose(w.cmbSelezione, QStringLiteral("Z"));
        QVERIFY(texts(w).isEmpty());
        QVERIFY(!w.cmdInserisci->isEnabled());
        w.show();
        QTest::keyClick(&w, Qt::Key_Return);
        QVERIFY(caller.handedOver.isEmpty());
        QVERIFY(w.isVisible());
    }

    void nothingCheckedEmptiesTheRecipients()
    {
        Picker p({1});
        auto& [shop, caller, w] = p;
        check(w, QStringLiteral("Alfa Anna"), false);
        w.show();
        QTest::keyClick(w.lvwSoggetti, Qt::Key_Return); // Enter confirms
        // One call with an empty list, which differs from no call at all: unchecking everybody is
        // a valid choice.
        QCOMPARE(caller.handedOver, (QList<QList<qint64>>{{}}));
        QVERIFY(caller.current.isEmpty());
    }

    void escAndDoubleClickChangeNothing()
    {
        Picker p({1});
        auto& [shop, caller, w] = p;
        w.show();
        // A pending change, so that Esc has something to discard.
        check(w, QStringLiteral("amato"), true);
        // Row 1 is "amato". The signal is emitted directly, so this covers what the picker does on
        // it, not the mouse handling.
        emit w.lvwSoggetti->itemDoubleClicked(w.lvwSoggetti->topLevelItem(1), 0);
        QVERIFY(w.isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(caller.handedOver.isEmpty());
        QCOMPARE(caller.current, QList<qint64>{1});
    }

    // Both codes are refusals. For 10113 the picker shows a message itself; for 10110 it stays
    // silent.
    void refusedHandOverKeepsTheDialogOpen_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("messages");
        QTest::newRow("duplicate") << 10113 << 1;
        QTest::newRow("party gone") << 10110 << 0;
    }
    void refusedHandOverKeepsTheDialogOpen()
    {
        QFETCH(int, answer);
        QFETCH(int, messages);
        Picker p({1}, answer);
        auto& [shop, caller, w] = p;
        w.show();
        w.cmdInserisci->click();
        QVERIFY(w.isVisible());
        // Caller stores the keys only when its answer is 0, so the old recipient remains.
        QCOMPARE(caller.current, QList<qint64>{1});
        QCOMPARE(shop.prompt.shown.size(), messages);
        if (messages) {
            QCOMPARE(shop.prompt.shown.first().text,
                     QStringLiteral("Record già presente nell'archivio specificato!"));
            QVERIFY(shop.prompt.shown.first().title.contains(QStringLiteral("Selezione Soggetti")));
        }
    }

    // Checked parties that another user deleted meanwhile cannot be shown or unchecked: they leave the
    // set with a message naming how many, and the others go over.
    void partiesDeletedMeanwhileLeaveTheSet()
    {
        // With "amato" checked the set is {1, 2, 5, 6}; deleting 2 and 5 leaves {1, 6} and a count
        // of 2. Party 5 was not in view under A, so unlisted parties are verified too.
        Picker p({1, 5, 6});
        auto& [shop, caller, w] = p;
        check(w, QStringLiteral("amato"), true);
        // Deleted behind the picker's back with no refill, so the loss has to be noticed when
        // Inserisci is clicked.
        shop.exec("DELETE FROM tblAnagrafiche WHERE IDAnagrafica IN (2, 5)");
        w.show();
        w.cmdInserisci->click();
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(
            shop.prompt.shown.first().text,
            QStringLiteral("Soggetti selezionati non più presenti in archivio, tolti dalla selezione: 2"));
        QCOMPARE(shop.prompt.shown.first().title, QStringLiteral("Selezione Soggetti"));
        QCOMPARE(caller.handedOver, (QList<QList<qint64>>{{1, 6}}));
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    void shiftEnterFindsTheNameAndAClickShowsIt()
    {
        Picker p({});
        auto& [shop, caller, w] = p;
        w.show();
        // Under A the order is Alfa, amato, Ávila, hence row 2.
        QTreeWidgetItem* avila = w.lvwSoggetti->topLevelItem(2);
        emit w.lvwSoggetti->itemClicked(avila, 0);
        QCOMPARE(w.txtNominativo->text(), QStringLiteral("Ávila Rosa"));
        // Moves the current row away first, otherwise the search could pass without doing
        // anything.
        w.lvwSoggetti->setCurrentItem(w.lvwSoggetti->topLevelItem(0));
        QTest::keyClick(w.txtNominativo, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(w.lvwSoggetti->currentItem(), avila);
        QVERIFY(caller.handedOver.isEmpty()); // Shift+Enter in the box is no confirmation
    }

    void openedByNameForItsCaller()
    {
        // No Picker here, as fnOpenForm is to create the dialog itself from its registered name.
        PartiesShop shop;
        addParties(shop);
        registerPartiesWindows();
        Caller caller;
        caller.current = {6};
        QStringList shownChecked;
        // Queued before the opening, because the modal call returns only when the dialog is done.
        // The function plays the user and gives back the dialog's result.
        shop.prompt.dialogs.push_back([&](QDialog* d) {
            auto* w = qobject_cast<frmSELSoggetti*>(d);
            // Another kind of dialog is rejected, which leaves the caller at {6} and fails the
            // last comparison.
            if (!w) return int(QDialog::Rejected);
            check(*w, QStringLiteral("Alfa Anna"), true);
            w->cmdInserisci->click();
            return w->result();
        });
        QVERIFY(
            fnOpenForm(QStringLiteral("frmSELSoggetti"), fmModal, QVariant::fromValue<QObject*>(&caller)));
        // Party 6 was held first and 1 added later, yet the keys arrive in ascending order; the
        // comparison depends on that.
        QCOMPARE(caller.current, (QList<qint64>{1, 6}));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below.
QTEST_MAIN(TestRecipientPicker)
#include "test_recipientpicker.moc"
