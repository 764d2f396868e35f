// Names from beyond Italy, and from beyond the Latin alphabet, are each listed under exactly one initial:
// one tab of the address book, one letter of the party register's filter, one entry of the recipient
// picker; those without a Latin letter or digit under "0-9" and "0".
#include "PartiesShop.h"
#include "SoggettiHost.h"
#include "frmAnagrafiche.h"
#include "frmRubrica.h"
#include "frmSELSoggetti.h"

#include <QComboBox>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Holds three windows to one table of names and expected captions. Before each test a new shop is
// filled with every name; the test then walks the window's captions one at a time and notes, for
// each name found, the caption that listed it. listedUnder and expected write the found and the
// wanted captions as lists in the table's order, so a single comparison covers all the names and a
// failure shows the name concerned.
struct Party
{
    const char* name;
    const char* tab;    // the address book's
    const char* letter; // the register's filter and the picker's
};

// The names are the keys of the tests' maps, so each must be unique. The two columns differ where
// a tab covers several initials: "Ħabel" is under "H-K" but "H", "3M Italia" under "0-9" but "3".
const Party kParties[] = {
    {"Øster", "O", "O"},  {"Łukasz", "L", "L"},      {"Þór", "T", "T"},     {"'Ndrina", "N", "N"},
    {"Ærø", "A", "A"},    {"Œuvre", "O", "O"},       {"Đorđe", "D", "D"},   {"Ħabel", "H-K", "H"},
    {"Ŀuís", "L", "L"},   {"Ḿario", "M", "M"},       {"Ελένη", "0-9", "0"}, {"Дмитрий", "0-9", "0"},
    {"«Zeta»", "Z", "Z"}, {"3M Italia", "0-9", "3"}, {" Blank", "B", "B"},  {"Rossi", "R", "R"},
};

// Each party as "name: the captions it is listed under".
QStringList expected(bool tab)
{
    QStringList out;
    for (const Party& p : kParties)
        out << QString::fromUtf8(p.name) + QStringLiteral(": ") + QString::fromUtf8(tab ? p.tab : p.letter);
    return out;
}

// A name found nowhere gives "Rossi: " and one found twice "Rossi: R,S"; neither equals the
// expected "Rossi: R".
QStringList listedUnder(const QMap<QString, QStringList>& captionsOf)
{
    QStringList out;
    for (const Party& p : kParties) {
        const QString name = QString::fromUtf8(p.name);
        out << name + QStringLiteral(": ") + captionsOf.value(name).join(QLatin1Char(','));
    }
    return out;
}

class NoRecipients : public QObject, public SoggettiHost
{
public:
    QList<qint64> soggetti() const override { return {}; }
    int setSoggetti(const QList<qint64>&) override { return 0; }
};

} // namespace

class TestPartyInitials : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_shop = std::make_unique<PartiesShop>();
        qint64 key = 0;
        // The braces evaluate from left to right, so ++key comes before arg(key): the first party
        // gets key 1 and an e-mail beginning with p1.
        for (const Party& p : kParties)
            m_shop->exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, sEMail) VALUES (?, ?, ?)",
                         {++key, QString::fromUtf8(p.name), QStringLiteral("p%1@example.com").arg(key)});
    }
    // Without this, init would build the next shop while the old one still existed.
    void cleanup() { m_shop.reset(); }

    void addressBookTabs()
    {
        frmRubrica w;
        w.fnInit();
        QMap<QString, QStringList> captionsOf;
        for (const QString& tab : frmRubrica::tabCaptions()) {
            w.lblSel->setCurrentIndex(frmRubrica::tabCaptions().indexOf(tab));
            w.backend().forEachRow([&](const QSqlRecord& r) {
                captionsOf[r.value(QStringLiteral("sCognomeRS")).toString()] << tab;
            });
        }
        QCOMPARE(listedUnder(captionsOf), expected(true));
    }

    void registerLetterFilter()
    {
        frmAnagrafiche w;
        w.fnInit();
        QMap<QString, QStringList> captionsOf;
        // Starts at 1, so whatever item 0 lists does not count as a second caption.
        for (int i = 1; i < w.cmbSelezione->count(); ++i) {
            w.cmbSelezione->setCurrentIndex(i);
            // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test
            // sends it.
            emit w.cmbSelezione->activated(i);
            w.backend().forEachRow([&](const QSqlRecord& r) {
                captionsOf[r.value(QStringLiteral("sCognomeRS")).toString()] << w.cmbSelezione->itemText(i);
            });
        }
        QCOMPARE(listedUnder(captionsOf), expected(false));
    }

    void recipientPickerEntries()
    {
        NoRecipients caller;
        frmSELSoggetti w;
        w.setSourceForm(&caller);
        w.fnInit();
        QMap<QString, QStringList> captionsOf;
        for (int i = 0; i < w.cmbSelezione->count(); ++i) {
            w.cmbSelezione->setCurrentIndex(i);
            emit w.cmbSelezione->activated(i);
            // Column 0 must give the name exactly as stored, the leading blank of " Blank"
            // included, or listedUnder will not find it.
            for (int row = 0; row < w.lvwSoggetti->topLevelItemCount(); ++row)
                captionsOf[w.lvwSoggetti->topLevelItem(row)->text(0)] << w.cmbSelezione->itemText(i);
        }
        QCOMPARE(listedUnder(captionsOf), expected(false));
    }

private:
    std::unique_ptr<PartiesShop> m_shop;
};

QTEST_MAIN(TestPartyInitials)
#include "test_partyinitials.moc"
