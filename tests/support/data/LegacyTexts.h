// Texts that another tool stored in Latin-1 or Windows-1252 (bytes that are not valid UTF-8), with the
// text each one means, and the record operations of a data source on a table that holds them: each is
// shown as meant, corrected and saved as UTF-8, deleted, and another user's change to it refused.
#pragma once

#include "DataSource.h"
#include "OtherUser.h"

#include <QList>
#include <QTest>
#include <iconv.h>

struct LegacyText
{
    QString name;
    QByteArray stored; // as the other tool wrote it
    QString meant;     // as the shop reads it
};

// Bytes in Windows-1252 as the system's converter reads them; the five codes it leaves undefined as
// Latin-1.
inline QString legacyMeaning(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
    if (cd == iconv_t(-1)) return {};
    QString text;
    for (const char b : bytes) {
        char in[1] = {b};
        char out[8] = {};
        char* from = in;
        char* to = out;
        size_t left = 1;
        size_t room = sizeof out;
        if (iconv(cd, &from, &left, &to, &room) == size_t(-1))
            text += QChar(uchar(b));
        else
            text += QString::fromUtf8(out, to - out);
    }
    iconv_close(cd);
    return text;
}

// Every byte 0x80-0xFF alone at the start, in the middle and at the end of a text; "città" in Latin-1,
// "D’Angelo" and "€ 5" in Windows-1252; and "N° 3" in valid UTF-8 among them.
inline QList<LegacyText> legacyTexts()
{
    QList<LegacyText> texts;
    for (int b = 0x80; b <= 0xff; ++b) {
        const QByteArray byte(1, char(b));
        const QString c = legacyMeaning(byte);
        const QString hex = QString::number(b, 16);
        texts << LegacyText{hex + QStringLiteral(" start"), byte + "Rossi", c + QStringLiteral("Rossi")}
              << LegacyText{hex + QStringLiteral(" middle"), "Ro" + byte + "ssi",
                            QStringLiteral("Ro") + c + "ssi"}
              << LegacyText{hex + QStringLiteral(" end"), "Rossi" + byte, QStringLiteral("Rossi") + c};
    }
    texts << LegacyText{QStringLiteral("città in Latin-1"), "citt\xe0", QStringLiteral("città")}
          << LegacyText{QStringLiteral("D’Angelo in Windows-1252"),
                        "D\x92"
                        "Angelo",
                        QStringLiteral("D’Angelo")}
          << LegacyText{QStringLiteral("€ 5 in Windows-1252"), "\x80 5", QStringLiteral("€ 5")}
          << LegacyText{QStringLiteral("N° 3 in UTF-8"), "N\xc2\xb0 3", QStringLiteral("N° 3")};
    return texts;
}

// The stored bytes of a text field.
inline QByteArray storedBytes(const QString& table, const QString& key, const QString& field, qint64 row)
{
    return sqlScalar(Archive::archive(),
                     QStringLiteral("SELECT CAST(%1 AS BLOB) FROM %2 WHERE %3 = ?").arg(field, table, key),
                     {row})
        .toByteArray();
}

// Two rows of table for each of legacyTexts(), field written by plain SQL as the other tool wrote it (key
// 2n + 1 and 2n + 2 for the text n), read by a data source bound to the whole table in key order (both
// readers): each row shows its text as meant; one of the two is saved with the text as shown, which is
// then stored in UTF-8, after another user's rewrite of it in UTF-8 (the same text shown, other bytes) was
// refused; the other, once another field (other) was saved beside it with the text kept as stored, is
// deleted after the same rewrite refused its delete.
inline void checkLegacyTexts(const QString& table, const QString& key, const QString& field,
                             const QString& other, bool keyset)
{
    const QList<LegacyText> texts = legacyTexts();
    QSqlDatabase db = Archive::archive();
    {
        Transaction tx(db);
        for (int n = 0; n < texts.size(); ++n)
            for (qint64 row : {2 * n + 1, 2 * n + 2}) {
                DbError err = DbError::None;
                sqlExec(db,
                        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, CAST(? AS TEXT))")
                            .arg(table, key, field),
                        {row, texts.at(n).stored}, &err);
                QCOMPARE(err, DbError::None);
            }
        QVERIFY(tx.commit());
    }
    DataSource::setKeysetThreshold(keyset ? 0 : 5000);
    DataSource ds;
    ds.setTable(table, key);
    QVERIFY(ds.bindRows({}, {}, key));
    QCOMPARE(ds.isKeyset(), keyset);
    OtherUser otherUser;
    QVERIFY(otherUser.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))); // as the program's connection
    for (int n = 0; n < texts.size(); ++n) {
        const LegacyText& t = texts.at(n);
        const qint64 saved = 2 * n + 1;
        const qint64 deleted = 2 * n + 2;
        QVERIFY2(ds.findLast(key, saved), qPrintable(t.name));
        QVERIFY2(ds.value(field).toString() == t.meant,
                 qPrintable(t.name + QStringLiteral(": ") + ds.value(field).toString()));

        // Another user rewrites it in UTF-8: the same text shown, other bytes; then writes it back.
        QCOMPARE(ds.edit(), DbError::None);
        QVERIFY(ds.setValue(field, t.meant));
        QVERIFY(otherUser.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, field, key),
                               {t.meant, saved}));
        const DbError refused = ds.update();
        if (t.stored == t.meant.toUtf8()) {
            // A valid text: rewritten with the same bytes, which changes nothing.
            QCOMPARE(refused, DbError::None);
        } else {
            QVERIFY2(refused == DbError::ChangedByOther, qPrintable(t.name));
            ds.cancelUpdate();
            QCOMPARE(storedBytes(table, key, field, saved), t.meant.toUtf8());
            QVERIFY(otherUser.exec(
                QStringLiteral("UPDATE %1 SET %2 = CAST(? AS TEXT) WHERE %3 = ?").arg(table, field, key),
                {t.stored, saved}));
            // Corrected: the text as shown, stored in UTF-8.
            QVERIFY(ds.findLast(key, saved));
            QCOMPARE(ds.edit(), DbError::None);
            QVERIFY(ds.setValue(field, t.meant + QStringLiteral(" bis")));
            QVERIFY2(ds.update() == DbError::None, qPrintable(t.name));
        }
        QCOMPARE(storedBytes(table, key, field, saved),
                 (t.stored == t.meant.toUtf8() ? t.meant : t.meant + QStringLiteral(" bis")).toUtf8());

        // Another field saved beside it: the text is kept as stored; then the row is deleted.
        QVERIFY(ds.findLast(key, deleted));
        QCOMPARE(ds.value(field).toString(), t.meant);
        QCOMPARE(ds.edit(), DbError::None);
        QVERIFY(ds.setValue(other, QStringLiteral("nota")));
        QVERIFY2(ds.update() == DbError::None, qPrintable(t.name));
        QCOMPARE(storedBytes(table, key, field, deleted), t.stored);
        if (t.stored != t.meant.toUtf8()) {
            QVERIFY(otherUser.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, field, key),
                                   {t.meant, deleted}));
            QVERIFY2(ds.deleteCurrent() == DbError::ChangedByOther, qPrintable(t.name));
            QVERIFY(otherUser.exec(
                QStringLiteral("UPDATE %1 SET %2 = CAST(? AS TEXT) WHERE %3 = ?").arg(table, field, key),
                {t.stored, deleted}));
        }
        QVERIFY2(ds.deleteCurrent() == DbError::None, qPrintable(t.name));
        QVERIFY(!sqlScalar(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, key), {deleted})
                     .isValid());
    }
    DataSource::setKeysetThreshold(5000);
}
