#include "ArchiveConversion.h"
#include "CommandTable.h"
#include "DocumentStore.h"
#include "Login.h"
#include "Session.h"
#include "UpgradeFixture.h"
#include "UpgradeProcedure.h"

#include <QSqlRecord>
#include <QStandardPaths>

namespace {

// The fixtures of an archive of the older layout, with the articles Schemora reprices.
const QStringList kOlderArchive{QStringLiteral("archive-v0.sql"), QStringLiteral("upgrade-articles.sql")};

// Runs SQL on a file with the sqlite3 shell, as someone repairing an archive by hand would.
bool runShell(const QString& file, const QString& sql, QString* output)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {QStringLiteral("-bail"), file});
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(30000);
    *output = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Every document row, every document's amounts and every stock card, one line each.
QStringList books(const QString& file)
{
    QStringList lines;
    for (const char* sql :
         {"SELECT * FROM tblRighe ORDER BY IDRiga", "SELECT * FROM tblDocumentiFiscali ORDER BY IDDocFiscale",
          "SELECT * FROM tblMagazzino ORDER BY IDMagArticolo"}) {
        QSqlQuery q = sqlExec(Archive::database(file), QString::fromLatin1(sql));
        while (q.next()) {
            QStringList values;
            const QSqlRecord record = q.record();
            for (int i = 0; i < record.count(); ++i)
                values << record.fieldName(i) + QLatin1Char('=') + q.value(i).toString();
            lines << values.join(QLatin1Char(' '));
        }
    }
    Archive::closeAll();
    return lines;
}

} // namespace

// Older archives of every kind through both ways of carrying them into the current layout: Schemora's
// procedure and the conversion of the main program. What is no archive, or holds what its fields cannot
// hold, is refused before the files change names, with a message naming the cause; what can be carried
// leaves an administrator who opens the user accounts.
class TestOlderArchives : public QObject
{
    Q_OBJECT

    // The archive of the row: fixtures, then the row's SQL, in the rollback-journal mode of an archive
    // that never met write-ahead logging; or the row's bytes.
    void prepare(const QString& archive)
    {
        QFETCH(QStringList, fixtures);
        QFETCH(QString, sql);
        QFETCH(QByteArray, bytes);
        if (fixtures.isEmpty() && sql.isEmpty()) {
            QFile f(archive);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            return;
        }
        for (const QString& fixture : fixtures) {
            QString error;
            QVERIFY2(loadSqlFixture(fixture, archive, &error), qPrintable(error));
        }
        QString error;
        QVERIFY2(runShell(archive, sql + QStringLiteral("\nPRAGMA journal_mode = DELETE;\n"), &error),
                 qPrintable(error));
        QVERIFY(!QFileInfo::exists(archive + QStringLiteral("-wal")));
    }

    void checkCause(const QString& message)
    {
        QFETCH(QStringList, cause);
        for (const QString& part : std::as_const(cause))
            QVERIFY2(message.contains(part), qPrintable(message));
    }

    // The administrator of the older archive logs in and may open the user accounts; the cashier may not.
    void checkAdministrator()
    {
        Session user;
        QCOMPARE(fnLookupUser(QStringLiteral("MARIO"), QStringLiteral("SEGRETO"), user), LoginLookup::Found);
        QVERIFY(fnHasRights(*fnFindCommand(QStringLiteral("mnuPFUtenti")), user));
        QCOMPARE(fnLookupUser(QStringLiteral("ANNA"), QStringLiteral("cassa-2"), user), LoginLookup::Found);
        QVERIFY(!fnHasRights(*fnFindCommand(QStringLiteral("mnuPFUtenti")), user));
        Archive::closeAll();
    }

private slots:
    void upgradeOrRefuse_data()
    {
        QTest::addColumn<QStringList>("fixtures");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("cause"); // parts of the refusal; none when the archive is carried

        const QStringList v0{QStringLiteral("archive-v0.sql")};
        const QStringList none;
        QTest::newRow("empty file") << none << QString() << QByteArray() << QStringList{"tblAliquoteIVA"};
        QTest::newRow("text file") << none << QString() << QByteArray("Clienti;Fornitori\n").repeated(200)
                                   << QStringList{"non è un archivio leggibile"};
        QTest::newRow("another program's file")
            << none
            << "CREATE TABLE clienti (id INTEGER, nome TEXT); INSERT INTO clienti VALUES (1, 'Rossi');"
            << QByteArray() << QStringList{"tblAliquoteIVA"};
        QTest::newRow("users only")
            << none
            << "CREATE TABLE tblUtenti (IDUtente INTEGER, sUserName TEXT, sPassword TEXT, bLettura INTEGER, "
               "bGestioneUtenti INTEGER); INSERT INTO tblUtenti VALUES (1, 'ADMIN', 'PROVA', 1, 1);"
            << QByteArray() << QStringList{"tblAliquoteIVA"};
        QTest::newRow("articles with foreign columns")
            << v0
            << "CREATE TABLE tblArticoli (codice TEXT, nome TEXT); INSERT INTO tblArticoli VALUES ('A1', "
               "'Penne');"
            << QByteArray() << QStringList{"tblArticoli", "IDArticolo"};
        QTest::newRow("text in a quantity")
            << v0 << "UPDATE tblRighe SET iQuantita = 'tre' WHERE IDRiga = 10;" << QByteArray()
            << QStringList{"tblRighe, IDRiga 10", "iQuantita", "\"tre\""};
        QTest::newRow("text in a key")
            << kOlderArchive << "INSERT INTO tblArticoli VALUES ('A1', 'GOM', 'Gomma', 1);" << QByteArray()
            << QStringList{"tblArticoli, IDArticolo A1", "campo IDArticolo"};
        QTest::newRow("text in a reference")
            << v0 << "UPDATE tblRighe SET IDArticolo = 'A1' WHERE IDRiga = 11;" << QByteArray()
            << QStringList{"tblRighe, IDRiga 11", "campo IDArticolo", "\"A1\""};
        QTest::newRow("text in a date")
            << v0 << "UPDATE tblDocumentiFiscali SET dtData = '12 maggio' WHERE IDDocFiscale = 2;"
            << QByteArray() << QStringList{"tblDocumentiFiscali, IDDocFiscale 2", "dtData"};
        QTest::newRow("a fraction in an amount")
            << v0 << "UPDATE tblRighe SET curPrzIVAInclusaE = 1200000.5 WHERE IDRiga = 10;" << QByteArray()
            << QStringList{"tblRighe, IDRiga 10", "curPrzIVAInclusaE"};
        // 90 000 000 000 000 € twice: a total past the range of amounts.
        QTest::newRow("huge amounts")
            << v0 << "UPDATE tblRighe SET curPrzIVAInclusaE = 9000000000000000000 WHERE IDRiga = 11;"
            << QByteArray() << QStringList{"tblRighe, IDRiga 11", "troppo grandi"};
        // Rates and discounts are divided by: outside 0 to 100 they are refused before anything else.
        QTest::newRow("negative VAT rate")
            << v0 << "UPDATE tblAliquoteIVA SET dAliquota = -100 WHERE IDAliquota = 2;" << QByteArray()
            << QStringList{"tblAliquoteIVA, IDAliquota 2", "dAliquota", "-100", "da 0 a 100"};
        // An empty rate would take the VAT off every row of that rate.
        QTest::newRow("empty VAT rate")
            << v0 << "UPDATE tblAliquoteIVA SET dAliquota = NULL WHERE IDAliquota = 2;" << QByteArray()
            << QStringList{"tblAliquoteIVA, IDAliquota 2", "campo dAliquota", "non valido (vuoto)"};
        QTest::newRow("blank VAT rate")
            << v0 << "UPDATE tblAliquoteIVA SET dAliquota = ' ' WHERE IDAliquota = 1;" << QByteArray()
            << QStringList{"tblAliquoteIVA, IDAliquota 1", "campo dAliquota", "non valido (vuoto)"};
        QTest::newRow("discount over 100")
            << v0 << "UPDATE tblSconti SET dSconto = '100,5' WHERE IDSconto = 1;" << QByteArray()
            << QStringList{"tblSconti, IDSconto 1", "dSconto", "100,5"};
        QTest::newRow("rate out of range and a row field missing")
            << v0
            << "UPDATE tblAliquoteIVA SET dAliquota = 250 WHERE IDAliquota = 1; "
               "ALTER TABLE tblRighe DROP COLUMN iQuantita;"
            << QByteArray() << QStringList{"tblAliquoteIVA, IDAliquota 1", "dAliquota"};
        // Without a field its amounts come from, every row and total would be 0,00.
        for (const char* field : {"curPrzIVAInclusaE", "iQuantita", "IDAliquota"})
            QTest::addRow("rows without %s", field)
                << v0 << QStringLiteral("ALTER TABLE tblRighe DROP COLUMN %1;").arg(QLatin1String(field))
                << QByteArray()
                << QStringList{"tabella tblRighe", QStringLiteral("campo %1").arg(QLatin1String(field))};
        QTest::newRow("no users") << v0 << "DELETE FROM TBLUTENTI;" << QByteArray()
                                  << QStringList{"non contiene alcun utente"};
        QTest::newRow("nobody manages the users") << v0 << "UPDATE TBLUTENTI SET bAmministratore = 0;"
                                                  << QByteArray() << QStringList{"gestione degli utenti"};
        QTest::newRow("no user-management right yet")
            << kOlderArchive << QString() << QByteArray() << QStringList{};
    }

    void upgradeOrRefuse()
    {
        QFETCH(QStringList, cause);
        const QStringList leftAfterRefusal{QStringLiteral("dbTavendo4.db"),
                                           QStringLiteral("dbTavendo4.db.lock"),
                                           QStringLiteral("dbTavendo4.db.upg")};
        // Schemora.
        {
            UpgradeFolder folder(QStringList{});
            prepare(folder.archive());
            const QByteArray before = fileBytes(folder.archive());
            UpgradeProcedure run(folder.archive(), folder.target(), PriceBase::Gross);
            const bool upgraded = run.run();
            Archive::closeAll();
            if (cause.isEmpty()) {
                QVERIFY2(upgraded, qPrintable(run.failure().description));
                // The old archive as it was, byte for byte: not even its journal mode changed.
                QCOMPARE(fileBytes(folder.backup()), before);
                checkAdministrator();
            } else {
                QVERIFY(!upgraded);
                checkCause(run.failure().description);
                QCOMPARE(fileBytes(folder.archive()), before);
                QCOMPARE(folder.dataFiles(), leftAfterRefusal);
            }
        }
        // The conversion of the main program.
        {
            UpgradeFolder folder(QStringList{});
            QFile::remove(folder.target());
            prepare(folder.archive());
            const QByteArray before = fileBytes(folder.archive());
            ArchiveConversion conversion(folder.archive());
            QStringList log;
            conversion.onLine = [&log](const QString& text, bool, bool) { log << text; };
            const bool converted = conversion.run();
            Archive::closeAll();
            if (cause.isEmpty()) {
                QVERIFY2(converted, qPrintable(conversion.errorString()));
                QCOMPARE(fileBytes(folder.backup()), before);
                checkAdministrator();
            } else {
                QVERIFY(!converted);
                checkCause(conversion.errorString());
                checkCause(log.last());
                QCOMPARE(fileBytes(folder.archive()), before);
                QCOMPARE(folder.dataFiles(), leftAfterRefusal.mid(0, 2));
            }
        }
    }

    // The older archive of the fixtures by both roads: Schemora on a new archive made by Tavendo4 (which
    // asks for no administrator there) and the conversion of the main program. Both give the same
    // document rows, totals and stock cards; the one-time recalculation of the main program then leaves
    // them as they are.
    void bothRoadsGiveTheSameBooks()
    {
        UpgradeFolder schemora(kOlderArchive);
        QVERIFY(QFile::remove(schemora.target()));
        QProcess tavendo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TAVENDO4_ADMIN_USER"));
        env.remove(QStringLiteral("TAVENDO4_ADMIN_PASSWORD"));
        tavendo.setProcessEnvironment(env);
        tavendo.setStandardInputFile(QProcess::nullDevice());
        tavendo.start(qEnvironmentVariable("T4_PROGRAM_DIR") + QStringLiteral("/Tavendo4"),
                      {QStringLiteral("--new-archive"), schemora.target()});
        QVERIFY(tavendo.waitForFinished(60000));
        QVERIFY2(tavendo.exitCode() == 0, tavendo.readAllStandardError().constData());
        UpgradeProcedure upgrade(schemora.archive(), schemora.target(), PriceBase::Gross);
        QVERIFY2(upgrade.run(), qPrintable(upgrade.failure().description));
        Archive::closeAll();
        const QStringList byUpgrade = books(schemora.archive());

        UpgradeFolder converted(kOlderArchive);
        QFile::remove(converted.target());
        ArchiveConversion conversion(converted.archive());
        QVERIFY2(conversion.run(), qPrintable(conversion.errorString()));
        Archive::closeAll();
        QCOMPARE(books(converted.archive()), byUpgrade);

        // In the meaning of today's fields: 12,00 with VAT, 10 % off, three pieces at 20 % is 10,80 a
        // piece and 32,40 in all; the invoice, with 5,00 twice at a rate that is gone, is 42,40.
        const auto value = [&](const QString& sql) {
            const QVariant v = sqlScalar(Archive::database(schemora.archive()), sql);
            Archive::closeAll();
            return Decimal::fromRaw(v.toLongLong()).toPlainString(2);
        };
        QCOMPARE(value(QStringLiteral("SELECT curPrzIVAInclusaE FROM tblRighe WHERE IDRiga = 10")),
                 QStringLiteral("10.80"));
        QCOMPARE(value(QStringLiteral("SELECT curTotaleE FROM tblRighe WHERE IDRiga = 10")),
                 QStringLiteral("32.40"));
        QCOMPARE(
            value(QStringLiteral("SELECT curImpDovutoE FROM tblDocumentiFiscali WHERE IDDocFiscale = 1")),
            QStringLiteral("42.40"));
        // The stock cards' prices without VAT come from their prices with VAT: "Penne" is 10,00 + 20 %.
        QCOMPARE(value(QStringLiteral("SELECT curPrzIVAEsclusa1E FROM tblMagazzino WHERE IDArticolo = 1")),
                 QStringLiteral("10.00"));

        int finalsKept = 0;
        QCOMPARE(DocumentStore::recalculateAll(Archive::database(schemora.archive()), &finalsKept),
                 DbError::None);
        Archive::closeAll();
        QCOMPARE(finalsKept, 1);
        QCOMPARE(books(schemora.archive()), byUpgrade);
    }
};

QTEST_MAIN(TestOlderArchives)
#include "test_olderarchives.moc"
