// Two users editing one draft: an edit is written only over the header and the rows it began from, as the
// archive stores them; whatever another user stored in between makes the save ChangedByOther and leaves
// that user's document, stock and till as they were.
#include "DraftRace.h"

namespace {
// An edit of the stored document as the window begins one: the rows it loaded and shows, decoded and as
// stored, and the header read again as the edit begins.
struct Edit
{
    explicit Edit(qint64 key) : key(key) { readRows(); }
    void readRows()
    {
        DbError err = DbError::None;
        stored.clear();
        rows = DocumentStore::loadRows(Archive::archive(), key, &err, nullptr, &stored);
        QCOMPARE(err, DbError::None);
    }
    void begin()
    {
        const std::optional<Document> d = DocumentStore::load(Archive::archive(), key);
        QVERIFY(d);
        header = d->header;
    }
    // The user's own change, a note or the final flag, saved over what the edit began from.
    DbError save(bool final, SaveOutcome* outcome = nullptr)
    {
        Document doc{header, rows};
        doc.header.sNote = QStringLiteral("mia");
        doc.header.bDefinitivo = final;
        SaveOutcome out;
        const DbError err = DocumentStore::saveAttempt(doc, DocumentAsRead(header, stored), &out);
        if (outcome) *outcome = out;
        return err;
    }
    qint64 key;
    DocumentHeader header;
    std::vector<DocRow> rows;
    StoredRows stored;
};
} // namespace

class TestDraftRace : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_shop = std::make_unique<BareDocumentShop>(); }
    void cleanup() { m_shop.reset(); }

    // The first user changes the draft and saves; the second, whose window showed the draft before that
    // save, began the edit before or after it and saves a note or makes the draft final. An edit begun
    // after a change of the header itself starts from that header (the window's edit refuses to begin
    // when the header changed since it was shown: see the window's tests), so it is not among these.
    void theSecondSaveIsRefused_data()
    {
        QTest::addColumn<DraftRace::Change>("change");
        QTest::addColumn<bool>("after");
        QTest::addColumn<bool>("final");
        DraftRace::addRows([](const char* name, DraftRace::Change change, bool after) {
            if (after && change == DraftRace::Change::Header) return;
            for (bool final : {false, true})
                QTest::addRow("%s, edit begun %s, %s", name, after ? "after" : "before",
                              final ? "made final" : "a note")
                    << change << after << final;
        });
    }

    void theSecondSaveIsRefused()
    {
        QFETCH(DraftRace::Change, change);
        QFETCH(bool, after);
        QFETCH(bool, final);
        Document draft = DraftRace::draft();
        QCOMPARE(DocumentStore::save(draft), DbError::None);
        const qint64 key = draft.header.IDDocFiscale;
        Edit second(key);
        if (!after) second.begin();
        Document first;
        QCOMPARE(DraftRace::firstUserSaves(key, change, &first), DbError::None);
        if (after) second.begin();
        const QString stored = BareDocumentShop::dump();

        SaveOutcome out;
        QCOMPARE(second.save(final, &out), DbError::ChangedByOther);
        QVERIFY(!out.becameFinal);
        QCOMPARE(BareDocumentShop::dump(), stored);
        // The first user's document is the one stored, and the stock moved once, by its own save.
        const std::optional<Document> now = DocumentStore::load(Archive::archive(), key);
        QVERIFY(now);
        QCOMPARE(now->rows, first.rows);
        QCOMPARE(now->header.sDestinazione, first.header.sDestinazione);
        QCOMPARE(now->header.sNote, QString());
        const bool moved = change == DraftRace::Change::Final;
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 1), moved ? 8.0 : 10.0);
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 2), moved ? 9.0 : 10.0);
        QCOMPARE(BareDocumentShop::count("tblMovMagazzino"), moved ? 3 : 0); // a log row for each row
    }

    // With nobody in between, the same edit is stored, and a final one moves the stock once.
    void anEditOverTheDraftAsReadIsStored()
    {
        Document draft = DraftRace::draft();
        QCOMPARE(DocumentStore::save(draft), DbError::None);
        Edit edit(draft.header.IDDocFiscale);
        edit.begin();
        SaveOutcome out;
        QCOMPARE(edit.save(true, &out), DbError::None);
        QVERIFY(out.becameFinal);
        QCOMPARE(BareDocumentShop::stock("iQtaDisp1", 1), 8.0);
        QCOMPARE(BareDocumentShop::count("tblMovMagazzino"), 3);
    }

    // The rows are compared as the archive stores them: a text that is not valid UTF-8, or a quantity
    // that reads the same once rounded, changed by another user is a change; the same values left as
    // they were are none.
    void theRowsAreComparedAsStored_data()
    {
        QTest::addColumn<QString>("meanwhile"); // empty: nobody
        QTest::addColumn<bool>("refused");
        QTest::newRow("nobody") << "" << false;
        QTest::newRow("other bytes of a text that is not UTF-8")
            << "UPDATE tblRighe SET sDescrizione = CAST(X'43697474E1' AS TEXT) WHERE IDRiga = 1" << true;
        QTest::newRow("a quantity under its rounding")
            << "UPDATE tblRighe SET iQuantita = 2.0004 WHERE IDRiga = 1" << true;
        QTest::newRow("a field no window shows")
            << "UPDATE tblRighe SET dAliquota = 22 WHERE IDRiga = 2" << true;
        QTest::newRow("a text written as a blob")
            << "UPDATE tblRighe SET sCodInterno = X'4132' WHERE IDRiga = 2" << true;
        QTest::newRow("a row added")
            << "INSERT INTO tblRighe (IDRiga, IDDocFiscale, sDescrizione) VALUES (9, 1, 'Altrui')" << true;
        QTest::newRow("the rows written again as they were")
            << "UPDATE tblRighe SET sDescrizione = sDescrizione, iQuantita = iQuantita" << false;
    }

    void theRowsAreComparedAsStored()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, refused);
        Document draft = DraftRace::draft();
        QCOMPARE(DocumentStore::save(draft), DbError::None);
        QCOMPARE(draft.header.IDDocFiscale, qint64(1));
        // Written by another tool: Latin-1 bytes and a quantity with more decimals than the program keeps.
        BareDocumentShop::run("UPDATE tblRighe SET sDescrizione = CAST(X'43697474E0' AS TEXT), iQuantita = "
                              "2.0001 WHERE IDRiga = 1");
        Edit edit(1);
        edit.begin();
        if (!meanwhile.isEmpty()) BareDocumentShop::run(meanwhile);
        const QString stored = BareDocumentShop::dump();
        QCOMPARE(edit.save(false), refused ? DbError::ChangedByOther : DbError::None);
        if (!refused) {
            QCOMPARE(DocumentStore::load(Archive::archive(), 1)->header.sNote, QStringLiteral("mia"));
            // The Latin-1 text keeps its letter, written as the window shows it, in UTF-8.
            QCOMPARE(sqlScalar(Archive::archive(), "SELECT CAST(sDescrizione AS BLOB) FROM tblRighe "
                                                   "WHERE IDDocFiscale = 1 ORDER BY IDRiga LIMIT 1")
                         .toByteArray(),
                     QStringLiteral("Città").toUtf8());
        } else
            QCOMPARE(BareDocumentShop::dump(), stored);
    }

private:
    std::unique_ptr<BareDocumentShop> m_shop;
};

QTEST_GUILESS_MAIN(TestDraftRace)
#include "test_draftrace.moc"
