// The save of a document: its effects by type, exactly once, all or nothing, the number of a series and
// year never repeated; the delete; the one-time recalculation of the totals.
#include "BareDocumentShop.h"
#include "DocumentTypes.h"
#include "LegacyTexts.h"
#include "ProfileFile.h"

#include <QThread>
#include <atomic>
#include <type_traits>

// The header-only check of an edit is chosen by name, never reached by converting a bare header.
static_assert(!std::is_convertible_v<DocumentHeader, DocumentAsRead>);
// saveAttempt() is also called with an empty optional, for a new document. A header that turned
// into a filled optional by itself would choose the weaker check without the caller writing
// headerOnly().
static_assert(!std::is_convertible_v<DocumentHeader, std::optional<DocumentAsRead>>);

namespace {
// Reads the header back from the archive. A key that cannot be loaded gives a default header, so a
// comparison with it fails in the test instead of dereferencing an empty optional.
DocumentHeader stored(qint64 key)
{
    const std::optional<Document> d = DocumentStore::load(Archive::archive(), key);
    return d ? d->header : DocumentHeader();
}

// An edit of the stored document with that key, begun now, as a window begins one.
struct Editor
{
    // Takes the header as it stands now. When the document cannot be loaded, edited stays false
    // and asRead is a default header, so callers check edited before going on. Two editors built
    // one after the other on the same key act as two windows that both read the same state.
    explicit Editor(qint64 key)
    {
        if (const std::optional<Document> d = DocumentStore::load(Archive::archive(), key)) {
            asRead = d->header;
            edited = true;
        }
    }
    // Saves the given rows with the header as it was read, now final. The flags are set on a copy,
    // so asRead stays the state to compare with and the same editor can try again after a failure.
    // Only the header is given for the comparison, not the rows.
    DbError makeFinal(const std::vector<DocRow>& rows, bool till = true)
    {
        Document doc{asRead, rows};
        doc.header.bDefinitivo = true;
        doc.header.bMovCassa = till;
        return DocumentStore::saveAttempt(doc, DocumentAsRead::headerOnly(asRead), &outcome);
    }
    // Serves twice in makeFinal(): as the source of the header to write and as the state the
    // archive must still be in. Changing it after the constructor would make an honest edit look
    // like someone else's change.
    DocumentHeader asRead;
    bool edited = false;
    // Filled by the latest makeFinal(); read it after the call it belongs to.
    SaveOutcome outcome;
};
} // namespace

// The tests save through DocumentStore and then look at the tables themselves: header, rows, stock
// card, stock log and till. Where nothing may change, a dump of the archive taken before is
// compared with one taken after, which also catches a write to a table the test does not name.
class TestDocumentStore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again for each data row, so every case
    // starts from a new archive, with 10 pieces available in a warehouse and no documents. Keys
    // and numbers expected as 1, 2 and so on rely on it.
    void init() { m_shop = std::make_unique<BareDocumentShop>(); }
    void cleanup() { m_shop.reset(); }

    // One final document of one row per case. In dare and avere an empty text means that the till
    // row exists with that amount NULL, and a dash in dare means that there is no till row at all.
    // The price carries 0 % VAT, so quantity times price less the deposit is the amount due.
    void effects_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price"); // with VAT, at 0 %
        QTest::addColumn<QString>("deposit");
        // Stock of warehouse 2 after: available, committed, ordered (10, 0, 0 before).
        QTest::addColumn<QList<double>>("after");
        QTest::addColumn<int>("logRows");
        QTest::addColumn<QString>("dare"); // "" when no till row
        QTest::addColumn<QString>("avere");

        QTest::newRow("invoice 1") << 1 << true << "3"
                                   << "10"
                                   << "0" << QList<double>{7, 0, 0} << 1 << ""
                                   << "30";
        // The stock card stops at 0 where 10 - 12 would give -2. The log and the till still work
        // with the whole quantity: 12 pieces out and 12 x 10 = 120.
        QTest::newRow("invoice 2, q above stock") << 2 << true << "12"
                                                  << "10"
                                                  << "0" << QList<double>{0, 0, 0} << 1 << ""
                                                  << "120";
        // Type 3 shares its number series with types 1 and 2 but not their effect on the stock:
        // the card stays at 10 and nothing is logged, while the 30 still reach the till.
        QTest::newRow("invoice 3: till only") << 3 << true << "3"
                                              << "10"
                                              << "0" << QList<double>{10, 0, 0} << 0 << ""
                                              << "30";
        QTest::newRow("pro-forma 4: nothing") << 4 << true << "3"
                                              << "10"
                                              << "0" << QList<double>{10, 0, 0} << 0 << "-"
                                              << "-";
        QTest::newRow("receipt 5") << 5 << true << "2,5"
                                   << "10"
                                   << "0" << QList<double>{7.5, 0, 0} << 1 << ""
                                   << "25";
        // An order moves no goods yet: the committed quantity rises from 0 to 3, the available one
        // stays at 10 and the stock log gets no row. The till row is written all the same.
        QTest::newRow("customer order 6") << 6 << true << "3"
                                          << "10"
                                          << "0" << QList<double>{10, 3, 0} << 0 << ""
                                          << "30";
        // The counterpart for a supplier raises the ordered quantity instead, 0 to 4. Its amount
        // lands in the same till column as that of a sale.
        QTest::newRow("supplier order 7") << 7 << true << "4"
                                          << "10"
                                          << "0" << QList<double>{10, 0, 4} << 0 << ""
                                          << "40";
        QTest::newRow("transport doc 8") << 8 << true << "1"
                                         << "10"
                                         << "0" << QList<double>{9, 0, 0} << 1 << ""
                                         << "10";
        QTest::newRow("quote 9: nothing") << 9 << true << "3"
                                          << "10"
                                          << "0" << QList<double>{10, 0, 0} << 0 << "-"
                                          << "-";
        QTest::newRow("counter sale 10, due 50") << 10 << true << "2"
                                                 << "25"
                                                 << "0" << QList<double>{8, 0, 0} << 1 << ""
                                                 << "50";
        // 10 less a deposit of 15 leaves -5. The till shows it as a positive 5 in the other column
        // and leaves avere NULL, so neither column holds a negative amount.
        QTest::newRow("counter sale, due -5") << 10 << true << "1"
                                              << "10"
                                              << "15" << QList<double>{9, 0, 0} << 1 << "5"
                                              << "";
        // Nothing is due, yet the till row is written, with 0 in avere rather than NULL. A zero
        // counts on the side of the positive amounts.
        QTest::newRow("counter sale, due 0") << 10 << true << "1"
                                             << "10"
                                             << "10" << QList<double>{9, 0, 0} << 1 << ""
                                             << "0";
        // The list of stock figures is empty because there is no card to read them from. The log
        // row and the till row are expected as for an article that has one.
        QTest::newRow("invoice without a card") << 1 << false << "3"
                                                << "10"
                                                << "0" << QList<double>{} << 1 << ""
                                                << "30";
    }

    // Saves one final document and follows it through the stock card of warehouse 2, the stock log
    // and the till, in that order. The till comes last because the cases without a till row return
    // before its checks.
    void effects()
    {
        QFETCH(int, type);
        QFETCH(bool, card);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, deposit);
        QFETCH(QList<double>, after);
        QFETCH(int, logRows);
        QFETCH(QString, dare);
        QFETCH(QString, avere);
        // The day of the save, 2 April, differs from the document's date, 15 March. The stock log
        // must carry the first and the till row the second, and with equal dates a mix-up would
        // pass.
        Clock::Fixed today(QDate(2026, 4, 2), QTime(10, 30));
        const qint64 article = card ? 2 : 9;
        if (!card) BareDocumentShop::addArticle(article, 0, false);
        Document doc =
            BareDocumentShop::document(type, 12,
                                       {BareDocumentShop::row(article, qPrintable(quantity),
                                                              qPrintable(price), BareDocumentShop::kIva0, 2)},
                                       true, true);
        doc.header.curAccontoE = *Decimal::parse(deposit);
        SaveOutcome out;
        QCOMPARE(DocumentStore::save(doc, &out), DbError::None);
        QVERIFY(out.becameFinal);

        if (card) {
            QCOMPARE(BareDocumentShop::stock("iQtaDisp2", article), after.at(0));
            QCOMPARE(BareDocumentShop::stock("iQtaImp2", article), after.at(1));
            QCOMPARE(BareDocumentShop::stock("iQtaOrd2", article), after.at(2));
            // Other warehouses are untouched.
            QCOMPARE(BareDocumentShop::stock("iQtaDisp1", article), 10.0);
        } else {
            // The save must not create a card for an article that lacks one.
            QCOMPARE(BareDocumentShop::count("tblMagazzino WHERE IDArticolo = 9"), 0);
        }
        // Counted over the whole table, which is empty before the save, so an extra row for any
        // article would show.
        QCOMPARE(BareDocumentShop::count("tblMovMagazzino"), logRows);
        if (logRows) {
            QSqlQuery q =
                sqlExec(Archive::archive(),
                        "SELECT IDArticolo, dtData, iQtaOut, iQtaIn, sDescrizione FROM tblMovMagazzino");
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toLongLong(), article);
            // The day of the save without its time, as every stock-log row.
            QCOMPARE(q.value(1).toString(), QStringLiteral("2026-04-02 00:00:00"));
            QCOMPARE(q.value(2).toDouble(), Decimal::parse(quantity)->toDouble()); // the full quantity
            QCOMPARE(q.value(3).toDouble(), 0.0);
            QCOMPARE(q.value(4).toString(),
                     "Scarico " + DocumentStore::typeName(Archive::archive(), type) + " n. 12");
        }
        // The dash has to be dealt with before the query below, which expects a till row to read.
        if (dare == "-") {
            QCOMPARE(BareDocumentShop::count("tblMovCassa"), 0);
            return;
        }
        QCOMPARE(BareDocumentShop::count("tblMovCassa"), 1);
        QSqlQuery till = sqlExec(Archive::archive(),
                                 "SELECT IDDocFiscale, dtData, IDAnagrafica, sDescrizione, curImportoDareE, "
                                 "curImportoAvereE, sNote FROM tblMovCassa");
        QVERIFY(till.next());
        QCOMPARE(till.value(0).toLongLong(), doc.header.IDDocFiscale);
        QCOMPARE(till.value(1).toString(), QStringLiteral("2026-03-15")); // the document's date
        QCOMPARE(till.value(2).toLongLong(), BareDocumentShop::kCustomer);
        QCOMPARE(till.value(3).toString(),
                 DocumentStore::typeName(Archive::archive(), type) + " n. 12 del 15/03/2026");
        // Turns a till amount into the text the data rows use. NULL becomes an empty text, which
        // keeps it apart from a stored 0. Amounts are stored as whole numbers of 1/100000, so
        // 3000000 reads as "30".
        const auto amount = [&](int column) {
            return till.value(column).isNull()
                       ? QString()
                       : Decimal::fromRaw(till.value(column).toLongLong()).toShortString();
        };
        QCOMPARE(amount(4), dare);
        QCOMPARE(amount(5), avere);
        QVERIFY(till.value(6).isNull());
    }

    // Follows one invoice through three saves: as a draft, made final, and once more after that.
    // The effects belong to the step from draft to final, so they appear at the second save and at
    // no other.
    void notFinalHasNoEffectAndFinalLaterActsOnce()
    {
        // The till flag is set although the document is a draft, to show that the flag alone
        // writes no till row.
        Document doc =
            BareDocumentShop::document(tdFattura1, 1, {BareDocumentShop::row(1, "4")}, false, true);
        SaveOutcome out;
        QCOMPARE(DocumentStore::save(doc, &out), DbError::None);
        QVERIFY(!out.becameFinal);
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 1), 10.0);
        QCOMPARE(BareDocumentShop::count("tblMovMagazzino"), 0);
        QCOMPARE(BareDocumentShop::count("tblMovCassa"), 0);
        QCOMPARE(BareDocumentShop::count("tblRighe"), 1);

        Editor later(doc.header.IDDocFiscale);
        QVERIFY(later.edited);
        QCOMPARE(later.makeFinal(doc.rows), DbError::None);
        QVERIFY(later.outcome.becameFinal);
        // 10 - 4, taken once, although the document has been saved twice by now.
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 1), 6.0);
        QCOMPARE(BareDocumentShop::count("tblMovMagazzino"), 1);
        QCOMPARE(BareDocumentShop::count("tblMovCassa"), 1);
        QVERIFY(stored(doc.header.IDDocFiscale).bDefinitivo);

        // A final document is never written again: a further save changes nothing.
        const QString before = BareDocumentShop::dump();
        // Read afresh, so the refusal that follows cannot come from an outdated copy. It comes
        // from the document being final, and it is reported as ChangedByOther too.
        doc = *DocumentStore::load(Archive::archive(), doc.header.IDDocFiscale);
        doc.header.sNote = QStringLiteral("ancora");
        QCOMPARE(DocumentStore::save(doc), DbError::ChangedByOther);
        QCOMPARE(BareDocumentShop::dump(), before);
    }

    // Both editors read the draft before either one writes. The first save changes the stored
    // header, so the second no longer finds what it read and is refused. Without that check the
    // stock would drop to 4 and the till would get a second row.
    void secondWindowMakingTheSameDocumentFinalGetsChanged()
    {
        Document doc = BareDocumentShop::document(tdVenditaBanco, 1, {BareDocumentShop::row(1, "3")});
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        Editor first(doc.header.IDDocFiscale);
        Editor second(doc.header.IDDocFiscale);
        QVERIFY(first.edited && second.edited);
        QCOMPARE(first.makeFinal(doc.rows), DbError::None);
        // Taken between the two attempts: the refused one must leave the first one's result
        // exactly as it is.
        const QString before = BareDocumentShop::dump();
        QCOMPARE(second.makeFinal(doc.rows), DbError::ChangedByOther);
        QVERIFY(!second.outcome.becameFinal);
        QCOMPARE(BareDocumentShop::dump(), before);
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 1), 7.0);
        QCOMPARE(BareDocumentShop::count("tblMovCassa"), 1);
    }

    // An edit is written only over the document as it was read: what another user did in between makes
    // it ChangedByOther and leaves the archive as that user left it.
    void anEditOfAChangedDocumentIsRefused_data()
    {
        QTest::addColumn<QString>("meanwhile"); // empty: nobody
        QTest::newRow("nobody") << "";
        QTest::newRow("note") << "UPDATE tblDocumentiFiscali SET sNote = 'altrui'";
        QTest::newRow("deposit") << "UPDATE tblDocumentiFiscali SET curAccontoE = 5";
        QTest::newRow("made final") << "UPDATE tblDocumentiFiscali SET bDefinitivo = 1";
        QTest::newRow("deleted") << "DELETE FROM tblDocumentiFiscali";
    }

    // The edit changes both the note and a row, so a save that was refused but half written would
    // show in either table.
    void anEditOfAChangedDocumentIsRefused()
    {
        QFETCH(QString, meanwhile);
        Document doc = BareDocumentShop::document(tdFattura1, 1, {BareDocumentShop::row(1, "1")});
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        Editor editor(doc.header.IDDocFiscale);
        QVERIFY(editor.edited);
        if (!meanwhile.isEmpty()) BareDocumentShop::run(meanwhile);
        // Taken after the other user's change, since it is that user's version that has to
        // survive, not the one the edit began with.
        const QString before = BareDocumentShop::dump();
        Document edited{editor.asRead, {BareDocumentShop::row(1, "4")}};
        edited.header.sNote = QStringLiteral("mia");
        SaveOutcome out;
        // The header is compared and not the rows, which is enough here because each change in the
        // data touches or removes the header.
        const DbError err =
            DocumentStore::saveAttempt(edited, DocumentAsRead::headerOnly(editor.asRead), &out);
        if (meanwhile.isEmpty()) {
            QCOMPARE(err, DbError::None);
            QCOMPARE(out.key, doc.header.IDDocFiscale);
            QCOMPARE(out.number, qint64(1));
            QCOMPARE(stored(doc.header.IDDocFiscale).sNote, QStringLiteral("mia"));
            QCOMPARE(DocumentStore::loadRows(Archive::archive(), doc.header.IDDocFiscale).at(0).iQuantita,
                     BareDocumentShop::row(1, "4").iQuantita);
        } else {
            // A document that has been deleted meanwhile gives the same answer as a changed one,
            // and the save does not bring it back.
            QCOMPARE(err, DbError::ChangedByOther);
            QCOMPARE(BareDocumentShop::dump(), before);
        }
    }

    // Row texts and a header text that another tool stored in Latin-1 or Windows-1252, not valid UTF-8:
    // each read as meant; an edit that changes another box stores every row with its letters in UTF-8;
    // another user's rewrite of a row's or the header's text in UTF-8 (the same text read, other bytes)
    // refuses the save; a row corrected and a row deleted are stored once the rows are as read again.
    void textsStoredByOtherTools()
    {
        // Each entry has a name, the bytes as the other tool stored them and the text they are
        // meant to be. The list holds valid UTF-8 as well, which the second half of the test
        // treats as a case of its own.
        const QList<LegacyText> texts = legacyTexts();
        // Reads the row texts as BLOB, so that the stored bytes arrive untouched. Read as text
        // they would already be decoded, and a Latin-1 row could not be told from a UTF-8 one.
        const auto descriptions = [](qint64 document) {
            QList<QByteArray> stored;
            QSqlQuery q = sqlExec(Archive::archive(),
                                  "SELECT CAST(sDescrizione AS BLOB) FROM tblRighe WHERE IDDocFiscale = ? "
                                  "ORDER BY IDRiga",
                                  {document});
            while (q.next())
                stored << q.value(0).toByteArray();
            return stored;
        };
        // A byte array is bound as a BLOB. The cast makes it TEXT for SQLite without altering a
        // byte, so the column ends up with text that is not valid UTF-8.
        const auto setNote = [](const QByteArray& bytes, qint64 key) {
            BareDocumentShop::run(
                "UPDATE tblDocumentiFiscali SET sNote = CAST(? AS TEXT) WHERE IDDocFiscale = ?",
                {bytes, key});
        };
        // Every text in a row of one document, and the note in Latin-1.
        std::vector<DocRow> rows(size_t(texts.size()), BareDocumentShop::row(1, "1"));
        Document doc = BareDocumentShop::document(tdPreventivo, 1, rows);
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        const qint64 key = doc.header.IDDocFiscale;
        // The keys come back in the order of the rows, which ties text n to row n here, when it is
        // stored, and again when the rows are read.
        std::vector<qint64> rowKeys;
        DbError err = DbError::None;
        DocumentStore::loadRows(Archive::archive(), key, &err, &rowKeys);
        QCOMPARE(rowKeys.size(), size_t(texts.size()));
        for (int n = 0; n < texts.size(); ++n)
            BareDocumentShop::run("UPDATE tblRighe SET sDescrizione = CAST(? AS TEXT) WHERE IDRiga = ?",
                                  {texts.at(n).stored, rowKeys[size_t(n)]});
        // The byte E0 is the letter à in Latin-1. In UTF-8 the same letter takes two bytes, C3 A0,
        // so the two forms read alike and compare as different bytes.
        setNote("citt\xe0", key);
        const std::optional<Document> loaded = DocumentStore::load(Archive::archive(), key);
        QVERIFY(loaded);
        QCOMPARE(loaded->header.sNote, QStringLiteral("città"));
        for (int n = 0; n < texts.size(); ++n)
            QVERIFY2(loaded->rows[size_t(n)].sDescrizione == texts.at(n).meant, qPrintable(texts.at(n).name));

        // Another user writes the note in UTF-8: the same text read, other bytes.
        const std::optional<DocumentAsRead> asRead = DocumentStore::readAsRead(Archive::archive(), key, &err);
        // Unlike headerOnly(), this keeps the stored bytes beside the decoded header. They are
        // what tells a rewrite of the same text from no change at all.
        QVERIFY(asRead);
        QCOMPARE(asRead->headerBytes.value(QStringLiteral("sNote")), QByteArray("citt\xe0"));
        // Built from the decoded header and rows with nothing but the destination altered; the
        // note and the row texts go back just as they were understood.
        Document edited{asRead->header, loaded->rows};
        edited.header.sDestinazione = QStringLiteral("Magazzino");
        BareDocumentShop::run("UPDATE tblDocumentiFiscali SET sNote = 'città'");
        SaveOutcome out;
        // Comparing the decoded notes would find no difference, "città" on both sides. The refusal
        // shows that the bytes are compared.
        QCOMPARE(DocumentStore::saveAttempt(edited, asRead, &out), DbError::ChangedByOther);
        // Puts back the bytes that asRead holds. The refused attempt wrote nothing, so the same
        // asRead fits the archive again and the next attempt goes through.
        setNote("citt\xe0", key);
        // As read again: stored, every letter kept, in UTF-8.
        QCOMPARE(DocumentStore::saveAttempt(edited, asRead, &out), DbError::None);
        QCOMPARE(storedBytes("tblDocumentiFiscali", "IDDocFiscale", "sNote", key),
                 QStringLiteral("città").toUtf8());
        // The rows were not edited, yet their bytes change: the save writes all rows anew, and
        // each text goes out in UTF-8.
        const QList<QByteArray> saved = descriptions(key);
        QCOMPARE(saved.size(), texts.size());
        for (int n = 0; n < texts.size(); ++n)
            QVERIFY2(saved.at(n) == texts.at(n).meant.toUtf8(), qPrintable(texts.at(n).name));

        // Each text in the two rows of a document: one corrected, one deleted, over another user's rewrite.
        for (const LegacyText& t : texts) {
            // Number 2 and the key are used again for each text, which works because the document
            // is removed at the end of each turn.
            Document two = BareDocumentShop::document(
                tdPreventivo, 2, {BareDocumentShop::row(1, "1"), BareDocumentShop::row(2, "1")});
            QCOMPARE(DocumentStore::save(two), DbError::None);
            const qint64 document = two.header.IDDocFiscale;
            // Selects by document and not by row, so both rows hold the same foreign bytes.
            BareDocumentShop::run("UPDATE tblRighe SET sDescrizione = CAST(? AS TEXT) WHERE IDDocFiscale = ?",
                                  {t.stored, document});
            const std::optional<DocumentAsRead> begun =
                DocumentStore::readAsRead(Archive::archive(), document, &err);
            QVERIFY(begun);
            const std::vector<DocRow> shown = DocumentStore::loadRows(Archive::archive(), document);
            QCOMPARE(shown.at(1).sDescrizione, t.meant);
            // Holds the first row alone, which is how a deleted row is expressed: a save replaces
            // the stored rows with the ones it is given.
            Document change{begun->header, {shown.at(0)}};
            change.rows.at(0).sDescrizione = t.meant + QStringLiteral(" bis");
            const qint64 firstRow =
                sqlScalar(Archive::archive(), "SELECT MIN(IDRiga) FROM tblRighe WHERE IDDocFiscale = ?",
                          {document})
                    .toLongLong();
            // Rewrites the first row in UTF-8 and leaves the second as it was. The text read does
            // not change, so only the bytes can give the rewrite away.
            BareDocumentShop::run("UPDATE tblRighe SET sDescrizione = ? WHERE IDRiga = ?",
                                  {t.meant, firstRow});
            const DbError refused = DocumentStore::saveAttempt(change, begun, &out);
            // For a text that was valid UTF-8 from the start the rewrite stores the very same
            // bytes. There is nothing to refuse and the first attempt already saves.
            if (t.stored == t.meant.toUtf8()) {
                QCOMPARE(refused, DbError::None); // the same bytes: nothing changed
            } else {
                QVERIFY2(refused == DbError::ChangedByOther, qPrintable(t.name));
                // Both rows are still there after the refusal: the first with the other user's
                // bytes and the second, which the edit deletes, with its old ones.
                QCOMPARE(descriptions(document), (QList<QByteArray>{t.meant.toUtf8(), t.stored}));
                BareDocumentShop::run("UPDATE tblRighe SET sDescrizione = CAST(? AS TEXT) WHERE IDRiga = ?",
                                      {t.stored, firstRow});
                QVERIFY2(DocumentStore::saveAttempt(change, begun, &out) == DbError::None,
                         qPrintable(t.name));
            }
            // One row is left, the corrected one, whichever of the two paths was taken.
            QCOMPARE(descriptions(document), QList<QByteArray>{(t.meant + QStringLiteral(" bis")).toUtf8()});
            // Frees number 2 of the quotes for the next text. With this document still stored, the
            // next save would be refused because its number is taken.
            QCOMPARE(DocumentStore::remove(document), DbError::None);
        }
    }

    // A document edit begun before another till's start-up added a field to the rows' table is stored for
    // a user alone on it, and another user's change of a row is still refused across the new field.
    void anEditAcrossAFieldAddedByAnotherStartUp_data()
    {
        QTest::addColumn<bool>("rowChanged");
        QTest::newRow("alone") << false;
        QTest::newRow("a row changed by another user") << true;
    }

    // The edit keeps what it read before the table grew by a field. The comparison has to bear
    // with the new field and still notice a changed value in the old ones.
    void anEditAcrossAFieldAddedByAnotherStartUp()
    {
        QFETCH(bool, rowChanged);
        Document doc = BareDocumentShop::document(
            tdPreventivo, 1, {BareDocumentShop::row(1, "1"), BareDocumentShop::row(2, "3")});
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        const qint64 key = doc.header.IDDocFiscale;
        DbError err = DbError::None;
        const std::optional<DocumentAsRead> asRead = DocumentStore::readAsRead(Archive::archive(), key, &err);
        QVERIFY(asRead);
        const std::vector<DocRow> rows = DocumentStore::loadRows(Archive::archive(), key);
        {
            OtherUser startUp;
            // With a default, SQLite gives the existing rows 'L1' in the new field at once.
            // Comparing whole rows would therefore find every row changed, though nobody has
            // edited one.
            QVERIFY(startUp.exec("ALTER TABLE tblRighe ADD COLUMN sLotto TEXT DEFAULT 'L1'"));
            // Changes the second row, while the edit below alters the first. A change in a row
            // that the edit itself leaves alone must stop it too.
            if (rowChanged) QVERIFY(startUp.exec("UPDATE tblRighe SET iQuantita = 5 WHERE iQuantita = 3"));
        }
        // Makes sure that the test's own connection sees the new field before the save, otherwise
        // the case would prove nothing.
        QVERIFY(Archive::archive().record("tblRighe").contains("sLotto"));
        // Taken after both of the other user's statements, so a refused save has to keep the new
        // field and the changed quantity.
        const QString before = BareDocumentShop::dump();
        Document edited{asRead->header, rows};
        edited.header.sNote = QStringLiteral("mia");
        edited.rows.at(0).iQuantita = Decimal::fromInt(2);
        SaveOutcome out;
        const DbError saved = DocumentStore::saveAttempt(edited, asRead, &out);
        if (rowChanged) {
            QCOMPARE(saved, DbError::ChangedByOther);
            QCOMPARE(BareDocumentShop::dump(), before);
            return;
        }
        QCOMPARE(saved, DbError::None);
        const std::optional<Document> now = DocumentStore::load(Archive::archive(), key);
        QVERIFY(now);
        QCOMPARE(now->header.sNote, QStringLiteral("mia"));
        QCOMPARE(now->rows.size(), size_t(2));
        QCOMPARE(now->rows.at(0).iQuantita, Decimal::fromInt(2));
    }

    // A new document keeps the key its header holds while that key is free, else it takes the smallest
    // free key; the key and the number come back.
    void aNewDocumentKeepsItsKeyWhileFree_data()
    {
        QTest::addColumn<qint64>("wanted");
        QTest::addColumn<qint64>("key");
        // Key 1 belongs to the first document, so a header without a key gets 2.
        QTest::newRow("none") << qint64(0) << qint64(2);
        // 7 is kept even though the smaller 2 is free: the search for a free key starts only when
        // the wanted one cannot be used.
        QTest::newRow("free") << qint64(7) << qint64(7);
        // The wanted key belongs to the first document. The new one moves on to 2 and must not
        // overwrite it.
        QTest::newRow("taken") << qint64(1) << qint64(2);
    }

    void aNewDocumentKeepsItsKeyWhileFree()
    {
        QFETCH(qint64, wanted);
        QFETCH(qint64, key);
        Document first = BareDocumentShop::document(tdPreventivo, 1, {BareDocumentShop::row(1, "1")});
        QCOMPARE(DocumentStore::save(first), DbError::None);
        QCOMPARE(first.header.IDDocFiscale, qint64(1));
        Document doc = BareDocumentShop::document(tdPreventivo, 2, {BareDocumentShop::row(1, "1")});
        doc.header.IDDocFiscale = wanted;
        SaveOutcome out;
        // The empty optional marks the document as new, whatever key its header holds. A key in
        // the header is here a wish and not a reference to a stored document.
        QCOMPARE(DocumentStore::saveAttempt(doc, std::nullopt, &out), DbError::None);
        QCOMPARE(out.key, key);
        QCOMPARE(out.number, qint64(2));
        QVERIFY(out.wasNew);
        QCOMPARE(stored(key).lNumero, qint64(2));
        QCOMPARE(stored(first.header.IDDocFiscale).lNumero, qint64(1));
        QCOMPARE(DocumentStore::loadRows(Archive::archive(), key).size(), size_t(1));
    }

    // Each case makes one table refuse a write, so the save breaks off at a different step.
    // Whatever had been written before that step has to be gone afterwards.
    void failureLeavesTheArchiveUnchanged_data()
    {
        QTest::addColumn<QStringList>("events");
        // Both statements are blocked because the test saves a new document as well as an edit of
        // a stored one.
        QTest::newRow("header") << QStringList{"INSERT ON tblDocumentiFiscali",
                                               "UPDATE ON tblDocumentiFiscali"};
        QTest::newRow("stock card") << QStringList{"UPDATE ON tblMagazzino"};
        QTest::newRow("stock log") << QStringList{"INSERT ON tblMovMagazzino"};
        QTest::newRow("row") << QStringList{"INSERT ON tblRighe"};
        QTest::newRow("till row") << QStringList{"INSERT ON tblMovCassa"};
    }

    // Tries two saves against the failing table, a new final document and a draft being made
    // final, then takes the obstacle away and repeats both. The repeat shows that the failure left
    // nothing behind that stands in the way.
    void failureLeavesTheArchiveUnchanged()
    {
        QFETCH(QStringList, events);
        // A document already stored, so that the failing save that makes it final replaces its rows.
        Document earlier = BareDocumentShop::document(tdFattura1, 1, {BareDocumentShop::row(3, "1")});
        QCOMPARE(DocumentStore::save(earlier), DbError::None);
        const QString before = BareDocumentShop::dump();
        // RAISE(ABORT) undoes the failing statement alone and leaves the transaction open with its
        // earlier writes. Those have to be rolled back by the save itself, which is what the dumps
        // check.
        for (int i = 0; i < events.size(); ++i)
            BareDocumentShop::run(
                QStringLiteral("CREATE TRIGGER injected%1 BEFORE %2 BEGIN SELECT RAISE(ABORT, "
                               "'injected'); END")
                    .arg(i)
                    .arg(events.at(i)));
        Document doc = BareDocumentShop::document(
            tdFattura1, 2, {BareDocumentShop::row(1, "2"), BareDocumentShop::row(2, "1")}, true, true);
        // Asks for any error, since what matters is the state of the archive and not how the
        // injected failure is reported.
        QVERIFY(DocumentStore::save(doc) != DbError::None);
        QCOMPARE(BareDocumentShop::dump(), before);
        // Read while the triggers are in place and used again once they are gone. Its header is
        // still current then, because the failed attempt changed nothing.
        Editor editor(earlier.header.IDDocFiscale);
        QVERIFY(editor.makeFinal(earlier.rows) != DbError::None);
        QCOMPARE(BareDocumentShop::dump(), before);

        for (int i = 0; i < events.size(); ++i)
            BareDocumentShop::run(QStringLiteral("DROP TRIGGER injected%1").arg(i));
        QCOMPARE(editor.makeFinal(earlier.rows), DbError::None);
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        // 10 - 2 from the new invoice. An effect left over from the failed attempt would show here
        // as 6.
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 1), 8.0);
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 3), 9.0);
    }

    // The rule compares with the highest number of the series and year and not with the exact one,
    // so a gap cannot be filled later. The 4 is refused although no invoice has it, because 5
    // exists.
    void numberOfASeriesAndYearNeverRepeats_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("number");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("refused");
        // Stored: invoice 5 of type 1 in 2026, quote 3 in 2026.
        QTest::newRow("equal number, shared series") << 2 << 5 << QDate(2026, 6, 1) << true;
        QTest::newRow("lower number") << 3 << 4 << QDate(2026, 6, 1) << true;
        QTest::newRow("next number") << 3 << 6 << QDate(2026, 6, 1) << false;
        // The stored invoice is of 2026. In 2025 the series is empty, so the same 5 is free there,
        // even on the last day of the year.
        QTest::newRow("another year") << 1 << 5 << QDate(2025, 12, 31) << false;
        // The quotes have reached 3, so 4 is free for them, while for the invoices it would be
        // below the 5.
        QTest::newRow("another series") << 9 << 4 << QDate(2026, 6, 1) << false;
        QTest::newRow("quote equal") << 9 << 3 << QDate(2026, 1, 1) << true;
    }

    void numberOfASeriesAndYearNeverRepeats()
    {
        QFETCH(int, type);
        QFETCH(int, number);
        QFETCH(QDate, date);
        QFETCH(bool, refused);
        Document invoice = BareDocumentShop::document(tdFattura1, 5, {BareDocumentShop::row(1, "1")});
        Document quote = BareDocumentShop::document(tdPreventivo, 3, {BareDocumentShop::row(1, "1")});
        QCOMPARE(DocumentStore::save(invoice), DbError::None);
        QCOMPARE(DocumentStore::save(quote), DbError::None);
        const QString before = BareDocumentShop::dump();
        // Final and with the till flag set, so a refusal that came too late would leave traces in
        // the stock and the till for the dump to find.
        Document doc =
            BareDocumentShop::document(type, number, {BareDocumentShop::row(2, "1")}, true, true, date);
        SaveOutcome out;
        const DbError err = DocumentStore::save(doc, &out);
        // Compares the two truth values, so an unexpected refusal fails here just as a missing one
        // does.
        QCOMPARE(err == DbError::RuleRefused, refused);
        if (refused) {
            QCOMPARE(out.refusal, SaveRefusal::NumberTaken);
            QCOMPARE(BareDocumentShop::dump(), before);
        } else {
            QCOMPARE(err, DbError::None);
        }
    }

    // An edit through the store is checked whenever it changes the type, the number or the year of the
    // stored document; a refused edit leaves the stored one as it was.
    void anEditIsCheckedWhenTypeNumberOrYearChange_data()
    {
        // An index into the list that the test builds, whose first two entries must therefore stay
        // where they are.
        QTest::addColumn<int>("edited"); // 0 the invoice 4 of 2025, 1 the quote 2 of 2025
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("number");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("refused");
        // Stored besides: invoices 7 of 2025 and 4 of 2026.
        QTest::newRow("date within its year") << 0 << 1 << 4 << QDate(2025, 12, 1) << false;
        // In 2025 the invoice 4 stands, but 2026 already has a 4, of type 2. The change of the
        // year alone brings the collision about.
        QTest::newRow("into a year where its number is taken") << 0 << 1 << 4 << QDate(2026, 1, 10) << true;
        QTest::newRow("renumbered to a number of the series") << 0 << 1 << 7 << QDate(2025, 5, 1) << true;
        QTest::newRow("renumbered past the highest") << 0 << 1 << 8 << QDate(2025, 5, 1) << false;
        // 2 was fine among the quotes. Among the invoices of 2025 the highest is 7, so the type
        // alone, with the number unchanged, makes it collide.
        QTest::newRow("quote retyped into the invoices") << 1 << 1 << 2 << QDate(2025, 5, 1) << true;
        QTest::newRow("quote retyped with a free number") << 1 << 3 << 8 << QDate(2025, 5, 1) << false;
    }

    // The case that stays within its year shows why the check depends on what changes: invoice 4
    // lies below the 7 of the same year and would be refused if every edit were checked. An old
    // document could then never be corrected.
    void anEditIsCheckedWhenTypeNumberOrYearChange()
    {
        QFETCH(int, edited);
        QFETCH(int, type);
        QFETCH(int, number);
        QFETCH(QDate, date);
        QFETCH(bool, refused);
        const QDate may2025(2025, 5, 1);
        // The order counts: invoice 4 of 2025 has to be saved before the 7, since afterwards it
        // would be refused as a lower number.
        std::vector<Document> docs{
            BareDocumentShop::document(tdFattura1, 4, {BareDocumentShop::row(1, "1")}, false, false, may2025),
            BareDocumentShop::document(tdPreventivo, 2, {BareDocumentShop::row(1, "1")}, false, false,
                                       may2025),
            BareDocumentShop::document(tdFattura1, 7, {BareDocumentShop::row(1, "1")}, false, false, may2025),
            BareDocumentShop::document(tdFattura2, 4, {BareDocumentShop::row(1, "1")}, false, false,
                                       QDate(2026, 5, 1))};
        // By reference, because the save puts the new key into the header, and that key is what
        // turns the later save into an edit.
        for (Document& d : docs)
            QCOMPARE(DocumentStore::save(d), DbError::None);
        Document& doc = docs[size_t(edited)];
        // Read from the archive and not copied from doc, so that the comparison after a refusal is
        // between two stored states.
        const DocumentHeader before = stored(doc.header.IDDocFiscale);
        doc.header.IDTipoDocFiscale = type;
        doc.header.lNumero = number;
        doc.header.dtData = date;
        SaveOutcome out;
        const DbError err = DocumentStore::save(doc, &out);
        if (refused) {
            QCOMPARE(err, DbError::RuleRefused);
            QCOMPARE(out.refusal, SaveRefusal::NumberTaken);
            QCOMPARE(stored(doc.header.IDDocFiscale), before);
        } else {
            QCOMPARE(err, DbError::None);
            QCOMPARE(stored(doc.header.IDDocFiscale).lNumero, qint64(number));
        }
    }

    // The first row is in order and the second names warehouse 4. The document is refused as a
    // whole: neither the good row nor its stock effect may be written.
    void warehouseOutsideOneToThreeRefusesTheSave()
    {
        const QString before = BareDocumentShop::dump();
        Document doc =
            BareDocumentShop::document(tdFattura1, 1,
                                       {BareDocumentShop::row(1, "1"),
                                        BareDocumentShop::row(2, "1", "12,2", BareDocumentShop::kIva22, 4)},
                                       true, true);
        SaveOutcome out;
        QCOMPARE(DocumentStore::save(doc, &out), DbError::RuleRefused);
        QCOMPARE(out.refusal, SaveRefusal::Warehouse);
        QCOMPARE(BareDocumentShop::dump(), before);
    }

    void newDocumentSetsTheSeriesKey()
    {
        // Saving number 41 as a new document sets the key in the settings to the number that
        // follows, 42.
        Document doc = BareDocumentShop::document(tdFattura2, 41, {BareDocumentShop::row(1, "1")});
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        QCOMPARE(fnReadINI("FISCALI", "Fattura", "", config().sIniFile), QStringLiteral("42"));
        // An edit leaves it.
        fnWriteINI("FISCALI", "Fattura", "7", config().sIniFile);
        // The first save gave doc its key, so this one is an edit. The 7 written in between would
        // turn into 42 again if edits set the key too.
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        QCOMPARE(fnReadINI("FISCALI", "Fattura", "", config().sIniFile), QStringLiteral("7"));
    }

    // Keys are handed out in the order of the rows, each the smallest one free, after the
    // document's old rows are gone. Reading by key therefore gives the rows in the order of the
    // list, even when they use up gaps left by another document.
    void rowsKeepTheirOrderUnderTheSmallestFreeKeys()
    {
        Document other = BareDocumentShop::document(
            tdPreventivo, 1, {BareDocumentShop::row(1, "1"), BareDocumentShop::row(2, "1")});
        QCOMPARE(DocumentStore::save(other), DbError::None); // rows 1 and 2
        Document doc = BareDocumentShop::document(
            tdPreventivo, 2,
            {BareDocumentShop::row(3, "1"), BareDocumentShop::row(1, "2"), BareDocumentShop::row(2, "3")});
        QCOMPARE(DocumentStore::save(doc), DbError::None); // rows 3, 4, 5
        other.rows.pop_back();
        QCOMPARE(DocumentStore::save(other), DbError::None); // row 1; 2 is free
        // Its own 3, 4 and 5 are deleted first, and 2 is free since the other document shrank, so
        // the three rows get 2, 3 and 4. Choosing keys before the deletion would give 2, 6 and 7.
        QCOMPARE(DocumentStore::save(doc), DbError::None);   // 2, 3, 4 after its own were deleted
        QSqlQuery q =
            sqlExec(Archive::archive(),
                    "SELECT IDRiga, IDArticolo FROM tblRighe WHERE IDDocFiscale = ? ORDER BY IDRiga",
                    {doc.header.IDDocFiscale});
        QStringList got;
        while (q.next())
            got << q.value(0).toString() + ":" + q.value(1).toString();
        // Each entry is key and article. The articles come back as 3, 1, 2, the order they were
        // listed in and not that of their keys.
        QCOMPARE(got, (QStringList{"2:3", "3:1", "4:2"}));
        const std::optional<Document> loaded =
            DocumentStore::load(Archive::archive(), doc.header.IDDocFiscale);
        QVERIFY(loaded);
        QCOMPARE(loaded->rows.size(), size_t(3));
        QCOMPARE(loaded->rows.at(1).iQuantita, Decimal::fromInt(2));
        QCOMPARE(loaded->rows.at(1).curPrzIVAInclusaE, *Decimal::parse("12,2"));
    }

    // The rows give 3 x 12,2 = 36,6 with VAT, 30 without. Transport adds 10 and 2,2 of VAT, which
    // makes 48,8. The discount of 10 % takes 4,88 off that sum, transport included, and 43,92
    // remain due.
    void saveStoresTheTotalsOfItsRows()
    {
        Document doc = BareDocumentShop::document(tdFattura1, 1, {BareDocumentShop::row(1, "3")});
        doc.header.curPrzTraspE = Decimal::fromInt(10);
        doc.header.IDAlqTrasp = BareDocumentShop::kIva22;
        doc.header.IDSconto = 1; // 10 %
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        const DocumentHeader h = stored(doc.header.IDDocFiscale);
        QCOMPARE(h.curTotRigheE, Decimal::fromInt(30));
        QCOMPARE(h.curIVATraspE, *Decimal::parse("2,2"));
        QCOMPARE(h.curTotNettoE, *Decimal::parse("48,8"));
        QCOMPARE(h.curTotScontoE, *Decimal::parse("4,88"));
        QCOMPARE(h.curImpDovutoE, *Decimal::parse("43,92"));
    }

    // Quantities with a fourth decimal, as a caller may still pass them: the till row, the stock card, the
    // stock log and the stored rows all work with the quantities as stored (2 and 0), and the rates and the
    // discount (none: 0 %) the document was issued with are kept with it.
    void aFinalDocumentWorksWithTheQuantitiesItStores()
    {
        // 2,0005 lies halfway between two storable quantities and becomes 2, not 2,001; 0,0004
        // becomes 0. If one step used the quantity as passed and another the stored one, the till
        // and the rows would disagree.
        Document doc =
            BareDocumentShop::document(tdFattura1, 1,
                                       {BareDocumentShop::row(1, "2,0005", "100"),
                                        BareDocumentShop::row(2, "0,0004", "50", BareDocumentShop::kIva10)},
                                       true, true);
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        // In units of 1/100000 this is 200: 2 x 100, and nothing from the second row, whose
        // quantity is stored as 0.
        QCOMPARE(BareDocumentShop::scalar("SELECT curImportoAvereE FROM tblMovCassa").toLongLong(), 20000000);
        const std::optional<Document> loaded =
            DocumentStore::load(Archive::archive(), doc.header.IDDocFiscale);
        QVERIFY(loaded);
        // Works the totals out again from what was stored. They have to match the amount due in
        // the header, which was written at the save.
        const TotalsInput input =
            DocumentStore::totalsInput(Archive::archive(), loaded->header, loaded->rows);
        QCOMPARE(computeTotals(input).impDovuto, Decimal::fromInt(200));
        QCOMPARE(loaded->header.curImpDovutoE, Decimal::fromInt(200));
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 1), 8.0);
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 2), 10.0);
        QCOMPARE(BareDocumentShop::scalar("SELECT SUM(iQtaOut) FROM tblMovMagazzino").toDouble(), 2.0);
        const std::optional<IssuedPercentages> issued =
            DocumentStore::issuedPercentages(Archive::archive(), doc.header.IDDocFiscale);
        QVERIFY(issued);
        QCOMPARE(issued->rows.size(), 2);
        QCOMPARE(issued->transport, Decimal());
        // The optional is filled and holds 0: issued without a discount. That is a different
        // statement from an empty one, where no percentage was kept.
        QCOMPARE(issued->discount, std::optional(Decimal()));
        // A draft keeps none of the issued percentages; its rows keep the discount they were priced with.
        Document draft = BareDocumentShop::document(tdFattura1, 2, {BareDocumentShop::row(1, "1")});
        // Key and percentage are set separately: the key points into the discount table, the
        // percentage is the one the row was priced with.
        draft.rows[0].IDSconto = 1;
        draft.rows[0].dSconto = Decimal::fromInt(10);
        draft.header.IDSconto = 1;
        QCOMPARE(DocumentStore::save(draft), DbError::None);
        QVERIFY(!DocumentStore::issuedPercentages(Archive::archive(), draft.header.IDDocFiscale));
        // The header does name a discount, with its key, but for a draft the percentage beside it
        // stays NULL until the document is issued.
        QVERIFY(BareDocumentShop::scalar("SELECT dSconto FROM tblDocumentiFiscali WHERE IDDocFiscale = ?",
                                         {draft.header.IDDocFiscale})
                    .isNull());
        QCOMPARE(BareDocumentShop::scalar("SELECT dSconto FROM tblRighe WHERE IDDocFiscale = ?",
                                          {draft.header.IDDocFiscale})
                     .toDouble(),
                 10.0);
    }

    // Deleting takes away the header and its rows but not what the document has caused: the till
    // row, the stock log and the lowered stock all remain.
    void deleteKeepsTheTillRowNamingNoDocument()
    {
        Document doc = BareDocumentShop::document(
            tdFattura1, 1, {BareDocumentShop::row(1, "2"), BareDocumentShop::row(2, "1")}, true, true);
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        QCOMPARE(DocumentStore::remove(doc.header.IDDocFiscale), DbError::None);
        QCOMPARE(BareDocumentShop::count("tblDocumentiFiscali"), 0);
        QCOMPARE(BareDocumentShop::count("tblRighe"), 0);
        QCOMPARE(BareDocumentShop::count("tblMovCassa"), 1);
        // toLongLong() gives 0 for NULL as well as for 0, so this asks just that the till row no
        // longer names a document.
        QCOMPARE(BareDocumentShop::scalar("SELECT IDDocFiscale FROM tblMovCassa").toLongLong(), 0);
        // Effects are never reversed.
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 1), 8.0);
        QCOMPARE(BareDocumentShop::count("tblMovMagazzino"), 2);
        // The second delete finds no document, which counts as someone else having changed it and
        // not as success.
        QCOMPARE(DocumentStore::remove(doc.header.IDDocFiscale), DbError::ChangedByOther);
    }

    // Drafts are worked out again from their rows and today's rates; a final document keeps the amounts
    // it was issued with, even stored ones that its rows no longer give.
    void recalculationRewritesDraftsAndKeepsFinalDocuments()
    {
        // Final but without the till flag, and worth 36,6. It stands for the documents that the
        // recalculation has to pass over.
        Document a = BareDocumentShop::document(tdFattura1, 1, {BareDocumentShop::row(1, "3")}, true);
        Document b = BareDocumentShop::document(
            tdPreventivo, 1, {BareDocumentShop::row(1, "1", "10,4", BareDocumentShop::kIva4)});
        QCOMPARE(DocumentStore::save(a), DbError::None);
        QCOMPARE(DocumentStore::save(b), DbError::None);
        // Spoils two totals of both documents behind the store's back. The draft must get them
        // right again and the final document must keep the zeros, which no calculation from its
        // rows would give.
        BareDocumentShop::run("UPDATE tblDocumentiFiscali SET curTotRigheE = 0, curImpDovutoE = 0");
        // Changes the rate of the draft's row from 4 to 0 %. Its 10,4 with VAT then hold no VAT,
        // so the rows' total becomes 10,4 instead of 10.
        BareDocumentShop::run("UPDATE tblAliquoteIVA SET dAliquota = 0 WHERE IDAliquota = 2");
        // Starts at a value no count can have, so the 1 below must have been written by the call.
        int finalsKept = -1;
        QCOMPARE(DocumentStore::recalculateAll(Archive::archive(), &finalsKept), DbError::None);
        QCOMPARE(finalsKept, 1);
        QCOMPARE(stored(a.header.IDDocFiscale).curTotRigheE, Decimal());
        QCOMPARE(stored(a.header.IDDocFiscale).curImpDovutoE, Decimal());
        QCOMPARE(stored(a.header.IDDocFiscale).curTotNettoE, *Decimal::parse("36,6"));
        QCOMPARE(stored(b.header.IDDocFiscale).curTotRigheE, *Decimal::parse("10,4"));
        QCOMPARE(stored(b.header.IDDocFiscale).curImpDovutoE, *Decimal::parse("10,4"));
        // 10 - 3 from the save of the final invoice; a recalculation that repeated its effects
        // would leave 4.
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 1), 7.0); // no effect again
    }

    // Two users save final invoices of the shared series on the same articles at once: numbers never
    // repeat, stock drops by exactly what the saved documents hold, refused saves write nothing.
    void concurrentSaves()
    {
        constexpr int kSaves = 30; // each user's
        // Far more than the 60 saves can take, at most 120 pieces of an article. Stock that
        // reached 0 would stop falling, and the exact differences below would no longer hold.
        BareDocumentShop::run("UPDATE tblMagazzino SET iQtaDisp1 = 100000");
        const QString path = config().sDatabase;
        // Counted by the two threads and read by the test, hence atomic.
        std::atomic<int> saved[2] = {0, 0};
        std::atomic<int> refused{0};
        std::atomic<int> failed{0};
        const auto user = [&](int who) {
            // The thread opens its own connection on first use, as a Qt database connection may be
            // used only in the thread that created it. For the same reason it closes it itself at
            // its end.
            return QThread::create([&, who] {
                // Lets a save wait up to ten seconds for the other user's lock. Without the wait,
                // a locked archive would end up among the failed saves, which must be 0.
                Archive::setBusyTimeout(10000);
                for (int i = 0; i < kSaves; ++i) {
                    // The two users are one step apart, 1, 2, 3 against 2, 3, 1, so different
                    // types of the shared series compete for the same numbers.
                    const int type = 1 + (i + who) % 3;
                    // Read before the save and outside its transaction, so both users may arrive
                    // at the same number. The save has to notice it, and whoever comes second is
                    // refused.
                    const qint64 number =
                        sqlScalar(Archive::database(path),
                                  "SELECT COALESCE(MAX(lNumero), 0) + 1 FROM tblDocumentiFiscali WHERE "
                                  "IDTipoDocFiscale < 4")
                            .toLongLong();
                    Document doc = BareDocumentShop::document(
                        type, number, {BareDocumentShop::row(1, "1"), BareDocumentShop::row(2, "2")}, true,
                        true);
                    SaveOutcome out;
                    const DbError err = DocumentStore::save(doc, &out);
                    if (err == DbError::None)
                        ++saved[who];
                    else if (err == DbError::RuleRefused && out.refusal == SaveRefusal::NumberTaken)
                        ++refused;
                    else
                        ++failed;
                }
                Archive::closeAll();
            });
        };
        std::unique_ptr<QThread> a(user(0));
        std::unique_ptr<QThread> b(user(1));
        a->start();
        b->start();
        // Both threads must have ended before the counters and the tables are read. The limit of
        // 100 seconds turns a deadlock into a failed test instead of one that hangs.
        QVERIFY(a->wait(100000));
        QVERIFY(b->wait(100000));
        QCOMPARE(failed.load(), 0);
        const int total = saved[0] + saved[1];
        // Each of the 60 attempts ended either saved or refused for its number, with none left
        // over.
        QCOMPARE(total + refused.load(), 2 * kSaves);
        QCOMPARE(BareDocumentShop::count("tblDocumentiFiscali"), total);
        // The documents all have the same date and belong to one series, so a number that occurs
        // twice is an error whatever the types.
        QCOMPARE(
            BareDocumentShop::scalar("SELECT COUNT(*) FROM (SELECT lNumero FROM tblDocumentiFiscali GROUP BY "
                                     "lNumero HAVING COUNT(*) > 1)")
                .toInt(),
            0);
        QCOMPARE(BareDocumentShop::count("tblRighe"), 2 * total);
        QCOMPARE(BareDocumentShop::count("tblMovCassa"), total);
        // Types 1 and 2 take stock and log it; type 3 does neither.
        const qint64 moving = BareDocumentShop::count("tblDocumentiFiscali WHERE IDTipoDocFiscale < 3");
        // Guards the checks below: with none of the stock-taking types saved, or with nothing
        // else, they would not tell the two kinds apart.
        QVERIFY(moving > 0 && moving < total);
        QCOMPARE(BareDocumentShop::count("tblMovMagazzino"), 2 * moving);
        // Each document of type 1 or 2 takes 1 of article 1 and 2 of article 2. A lost update
        // between the users would leave more stock than this.
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 1), 100000.0 - moving);
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 2), 100000.0 - 2 * moving);
    }

private:
    // Held by pointer so that init() and cleanup() can build and destroy it around each case. As a
    // plain member it would live as long as the test object, and the cases would share one
    // archive.
    std::unique_ptr<BareDocumentShop> m_shop;
};

QTEST_GUILESS_MAIN(TestDocumentStore)
#include "test_documentstore.moc"
