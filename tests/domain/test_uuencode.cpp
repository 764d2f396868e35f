// The attachment's block: the lines of a few sizes as uuencode writes them, and a byte-for-byte round
// trip through the system's uudecode and through Python's strict decoder, line by line, for the sizes
// around a full line.
#include "mdlUUEncode.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray bytes(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 37 + 11) & 0xff); // every value of a byte turns up, blanks and zeros too
    return data;
}

} // namespace

class TestUUEncode : public QObject
{
    Q_OBJECT

private slots:
    void goldenLines_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::newRow("abc") << QByteArray("abc") << QByteArrayList{"begin 664 f.bin", "#86)C", "`", "end"};
        QTest::newRow("empty") << QByteArray() << QByteArrayList{"begin 664 f.bin", "`", "end"};
        QTest::newRow("one byte padded with zeros")
            << QByteArray("a") << QByteArrayList{"begin 664 f.bin", "!80``", "`", "end"};
        QTest::newRow("two bytes padded with a zero")
            << QByteArray("ab") << QByteArrayList{"begin 664 f.bin", "\"86(`", "`", "end"};
    }
    void goldenLines()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArrayList, lines);
        QCOMPARE(uuEncode(data, QStringLiteral("f.bin")), lines.join('\n') + '\n');
    }

    void lineLengths()
    {
        const QByteArrayList fourteen = uuEncode(bytes(14), QStringLiteral("x")).split('\n');
        QCOMPARE(fourteen.size(), 5); // begin, one line, "`", "end", and the final break
        QVERIFY(fourteen.at(1).startsWith('.'));
        QCOMPARE(fourteen.at(1).size(), 1 + 20);

        // A full line and no empty line for the empty last group: uudecode would stop there.
        const QByteArrayList full = uuEncode(bytes(45), QStringLiteral("x")).split('\n');
        QCOMPARE(full.size(), 5);
        QVERIFY(full.at(1).startsWith('M'));
        QCOMPARE(full.at(1).size(), 61);
        QCOMPARE(full.mid(2), (QByteArrayList{"`", "end", ""}));
        const QByteArray ninety = uuEncode(bytes(90), QStringLiteral("x"));
        QVERIFY(!ninety.mid(ninety.indexOf('\n')).contains(' ')); // blanks are written as "`"
    }

    void roundTripThroughUudecode_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {0, 1, 3, 14, 44, 45, 46, 90, 1000})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void roundTripThroughUudecode()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("allegato prova.bin"));
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes(size));
        f.close();

        const std::optional<QByteArray> block = uuEncodeFile(source);
        QVERIFY(block);
        // The begin line names the file without its folder.
        QVERIFY(block->startsWith("begin 664 allegato prova.bin\n"));
        QCOMPARE(fnUUEncode(source), QString::fromUtf8(*block));

        const QString decoded = dir.filePath(QStringLiteral("decoded.bin"));
        QProcess uudecode;
        uudecode.start(QStringLiteral("uudecode"), {QStringLiteral("-o"), decoded});
        QVERIFY2(uudecode.waitForStarted(), "uudecode (sharutils) is needed");
        uudecode.write(*block);
        uudecode.closeWriteChannel();
        QVERIFY(uudecode.waitForFinished());
        QVERIFY2(uudecode.exitCode() == 0, uudecode.readAllStandardError().constData());
        QFile out(decoded);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), bytes(size));

        // binascii.a2b_uu refuses a line whose padding is not zero ("Trailing garbage").
        QProcess python;
        const QString python3 = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QVERIFY2(!python3.isEmpty(), "python3 is needed");
        python.start(python3, {QStringLiteral("-c"),
                               QStringLiteral("import binascii, sys\n"
                                              "lines = sys.stdin.buffer.read().split(b'\\n')\n"
                                              "end = lines.index(b'end')\n"
                                              "for line in lines[1:end]:\n"
                                              "    sys.stdout.buffer.write(binascii.a2b_uu(line))\n")});
        QVERIFY(python.waitForStarted());
        python.write(*block);
        python.closeWriteChannel();
        QVERIFY(python.waitForFinished());
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        QCOMPARE(python.readAllStandardOutput(), bytes(size));
    }

    void noFileNoBlock()
    {
        QTemporaryDir dir;
        QVERIFY(!uuEncodeFile(QString()));
        QVERIFY(!uuEncodeFile(dir.filePath(QStringLiteral("missing.txt"))));
        QVERIFY(!uuEncodeFile(dir.path())); // a folder is no file
        QCOMPARE(fnUUEncode(dir.filePath(QStringLiteral("missing.txt"))), QString());
    }
};

QTEST_GUILESS_MAIN(TestUUEncode)
#include "test_uuencode.moc"
