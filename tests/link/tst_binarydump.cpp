/*
 * Builds small memory images with chosen blocks or pages written, and checks how the dump routines
 * find the alarm and interval areas, step through the interval ring and decode single values. The
 * area tests compare the first address, last address and state, the state telling whether the data
 * is absent, linear or wrapped. The page-stepping tests call the same routine repeatedly with the
 * same variables, since it keeps its place in the arguments it changes. The last test works on
 * real files in a temporary directory.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "imagebuilder/MemoryImage.h"
#include "link/modBinaryDump.h"

using namespace DumpLayout;

namespace {
// Marks a block or page written; a header (EE EE .. .. 00) at offset when header is set.
void written(MemoryImage &image, qint32 offset, bool header = false)
{
    // The explicit lengths matter: the header holds zero bytes, and a QByteArray built from the
    // bare literal would stop at the first one.
    image.write(offset, header ? QByteArray("\xEE\xEE\x00\x01\x00", 5) : QByteArray("\x01\x02\x03\x04", 4));
}
}  // namespace

class TestBinaryDump : public QObject {
    Q_OBJECT
private slots:
    void alarmArea_data()
    {
        QTest::addColumn<QList<int>>("writtenBlocks");  // block numbers 0..9
        QTest::addColumn<int>("headerBlock");           // -1: none
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("state");
        QTest::newRow("blank") << QList<int>{} << -1 << 0x10000 << 0x10000 << 0;
        QTest::newRow("0-3 written") << QList<int>{0, 1, 2, 3} << 0 << 0x10000 << 0x19000 << 1;
        QTest::newRow("nine written") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << 0 << 0x10000 << 0x28000 << 1;
        // With block 0 erased the start is the header block, 0x10000 + 2 * 0x3000 = 0x16000, and
        // the end is block 9 at 0x2B000, although blocks 4 to 9 are not written.
        QTest::newRow("block 0 erased") << QList<int>{1, 2, 3} << 2 << 0x16000 << 0x2B000 << 2;
        // The gap at block 3 splits the ring: the oldest data starts at the header after it, block
        // 5 at 0x1F000, and the newest ends just before it, block 2 at 0x16000.
        QTest::newRow("wrapped inside") << QList<int>{0, 1, 2, 4, 5, 6, 7, 8, 9} << 5 << 0x1F000 << 0x16000 << 3;
        // The end is still found without a header, at block 1, but the start is reported as -1.
        QTest::newRow("no header in block 0") << QList<int>{0, 1} << -1 << -1 << 0x13000 << 1;
    }
    void alarmArea()
    {
        QFETCH(QList<int>, writtenBlocks);
        QFETCH(int, headerBlock);
        MemoryImage image;
        for (int b : writtenBlocks)
            written(image, AlarmAreaStart + b * AlarmBlockSize, b == headerBlock);
        // 7 is no valid result, so an output that the search leaves untouched shows up as a
        // mismatch.
        qint32 first = 7, last = 7;
        qint16 state = 7;
        FindAlarmArea(image.bytes(), first, last, state);
        QTEST(int(first), "first");
        QTEST(int(last), "last");
        QTEST(int(state), "state");
    }
    // With no erased block there is no gap to tell the oldest data from the newest. Only first is
    // set, to -1, even though every block carries a header; last and state keep the caller's
    // values, so a caller must initialise them.
    void alarmAreaAllWrittenLeavesOutputs()
    {
        MemoryImage image;
        for (int b = 0; b < 10; ++b)
            written(image, AlarmAreaStart + b * AlarmBlockSize, true);
        qint32 first = 7, last = 7;
        qint16 state = 7;
        FindAlarmArea(image.bytes(), first, last, state);
        QCOMPARE(first, -1);
        QCOMPARE(last, 7);
        QCOMPARE(state, qint16(7));
    }
    void intervalArea_data()
    {
        QTest::addColumn<int>("writtenFrom");  // pages [from, to) written, page numbers 0..287
        QTest::addColumn<int>("writtenTo");
        QTest::addColumn<int>("headerPage");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("state");
        QTest::newRow("blank") << 0 << 0 << -1 << 0x3E000 << 0x3E000 << 0;
        // 0x4FE00 is page 286, since 0x3E000 + 286 * 0x100 = 0x4FE00; the next row, with page 287
        // erased, expects the same end.
        QTest::newRow("full") << 0 << 288 << -1 << 0x3E000 << 0x4FE00 << 1;
        QTest::newRow("last page erased") << 0 << 287 << 3 << 0x3E300 << 0x4FE00 << 1;
        QTest::newRow("linear") << 0 << 10 << 0 << 0x3E000 << 0x3E900 << 1;
        // Unlike the alarm area, a missing header does not give -1 here: the start falls back to
        // the first page of the area.
        QTest::newRow("linear, no header in page 0") << 0 << 10 << -1 << 0x3E000 << 0x3E900 << 1;
        // In state 2 the end is the last byte of the area, 0x4FFFF, and not the start of a page as
        // in the other rows.
        QTest::newRow("start erased") << 5 << 20 << 5 << 0x3E500 << 0x4FFFF << 2;
    }
    void intervalArea()
    {
        QFETCH(int, writtenFrom);
        QFETCH(int, writtenTo);
        QFETCH(int, headerPage);
        MemoryImage image;
        for (int p = writtenFrom; p < writtenTo; ++p)
            written(image, IntervalAreaStart + p * PageSize, p == headerPage);
        qint32 first = 0, last = 0;
        qint16 state = 0;
        FindIntervalArea(image.bytes(), first, last, state);
        QTEST(int(first), "first");
        QTEST(int(last), "last");
        QTEST(int(state), "state");
    }
    void intervalAreaWrapped()
    {
        MemoryImage image;
        for (int p = 0; p < 288; ++p)
            if (p < 100 || p > 101)
                written(image, IntervalAreaStart + p * PageSize, p == 150);
        qint32 first = 0, last = 0;
        qint16 state = 0;
        FindIntervalArea(image.bytes(), first, last, state);
        QCOMPARE(first, IntervalAreaStart + 150 * PageSize);
        QCOMPARE(last, IntervalAreaStart + 99 * PageSize);
        QCOMPARE(state, qint16(3));
    }
    void findLogHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("found");
        // The pair at 0 fails because its kind byte, four bytes on, is 0x12. A pair also begins at
        // 1 with a valid kind byte of 0x00 at 5, but the search resumes at 2 and misses it.
        QTest::newRow("failed pair is used up") << QByteArray("\xEE\xEE\xEE\x00\x12\x00", 6) << 5 << -1;
        QTest::newRow("kind 0x40") << QByteArray("\xEE\xEE\x12\x34\x40", 5) << 4 << 0;
        QTest::newRow("later header") << QByteArray("\x01\xEE\x02\xEE\xEE\x00\x00\x00", 8) << 7 << 3;
        // The end is inclusive, so an end of 0 leaves only the first marker byte inside the span.
        QTest::newRow("second marker past end") << QByteArray("\xEE\xEE\x00\x00\x00", 5) << 0 << -1;
        // A header cut off by the end of the data counts as not found; the kind byte is not read
        // and nothing is thrown.
        QTest::newRow("kind byte beyond the span") << QByteArray("\xEE\xEE\x00", 3) << 2 << -1;
    }
    void findLogHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, end);
        QTEST(int(FindLogHeader(bytes, 0, end)), "found");
    }
    void nextIntervalPageWrapsOnceInState3()
    {
        MemoryImage image;
        written(image, IntervalAreaStart);
        written(image, IntervalAreaStart + PageSize);
        qint16 state = 3;
        // Starting on the last page of the ring forces the first call to wrap. It sets state to
        // -1, so that a second wrap cannot follow, and resets position from 9 to 0 for the new
        // page.
        qint32 page = IntervalLastPage;
        int position = 9, erased = 0;
        QByteArray buffer;
        QVERIFY(NextIntervalPage(state, image.bytes(), IntervalAreaStart + PageSize, page, position, PageSize, buffer, erased));
        QCOMPARE(page, IntervalAreaStart);
        QCOMPARE(state, qint16(-1));
        QCOMPARE(position, 0);
        QCOMPARE(buffer.size(), PageSize);
        QVERIFY(NextIntervalPage(state, image.bytes(), IntervalAreaStart + PageSize, page, position, PageSize, buffer, erased));
        QCOMPARE(page, IntervalAreaStart + PageSize);
        // The limit now lies before the current page, so the call fails and leaves page where it
        // was.
        QVERIFY(!NextIntervalPage(state, image.bytes(), IntervalAreaStart, page, position, PageSize, buffer, erased));
        QCOMPARE(page, IntervalAreaStart + PageSize);
    }
    void nextIntervalPageNeverLeavesTheRing()
    {
        MemoryImage image;
        qint16 state = 2;
        qint32 page = IntervalLastPage;
        int position = 0, erased = 0;
        QByteArray buffer;
        // The limit is beyond the last page, so only the end of the ring can stop the step; state
        // 2 does not allow a wrap.
        QVERIFY(!NextIntervalPage(state, image.bytes(), IntervalAreaEnd, page, position, PageSize, buffer, erased));
        QCOMPARE(page, IntervalLastPage);
    }
    void nextIntervalPageCountsErasedPages()
    {
        MemoryImage image;
        written(image, IntervalAreaStart + 2 * PageSize);  // pages 1, 3, 4, 5 erased
        qint16 state = 1;
        qint32 page = IntervalAreaStart;
        // The count of erased pages is carried from call to call through this variable and must
        // not be reset between them.
        int position = 0, erased = 0;
        QByteArray buffer;
        const qint32 last = IntervalAreaStart + 20 * PageSize;
        QVERIFY(NextIntervalPage(state, image.bytes(), last, page, position, PageSize, buffer, erased));
        QCOMPARE(erased, 1);
        // Page 2 is written, which sets the count back to 0; only consecutive erased pages add up.
        QVERIFY(NextIntervalPage(state, image.bytes(), last, page, position, PageSize, buffer, erased));
        QCOMPARE(erased, 0);
        QVERIFY(NextIntervalPage(state, image.bytes(), last, page, position, PageSize, buffer, erased));
        QVERIFY(NextIntervalPage(state, image.bytes(), last, page, position, PageSize, buffer, erased));
        // Pages 3 and 4 were still delivered. Page 5 is the third erased page in a row and ends
        // the walk, long before the limit at page 20.
        QVERIFY(!NextIntervalPage(state, image.bytes(), last, page, position, PageSize, buffer, erased));
        QCOMPARE(erased, 3);
    }
    void dumpDate_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("iso");
        QTest::newRow("end of 2023") << QByteArray("\x17\x0C\x1F\x17\x3B\x3B", 6) << "2023-12-31 23:59:59";
        QTest::newRow("month 0") << QByteArray("\x17\x00\x1F\x17\x3B\x3B", 6) << "1900-01-01 00:00:00";
        QTest::newRow("month 13") << QByteArray("\x17\x0D\x01\x00\x00\x00", 6) << "1900-01-01 00:00:00";
        // A year byte of 123 counts from 1900, giving 2023, whereas 0x17 (23) in the first row
        // counts from 2000 and gives the same year.
        QTest::newRow("year byte 123") << QByteArray("\x7B\x01\x02\x03\x04\x05", 6) << "2023-01-02 03:04:05";
        // Erased bytes give month 255, which takes the same fallback date as months 0 and 13.
        QTest::newRow("erased") << QByteArray(6, char(0xFF)) << "1900-01-01 00:00:00";
    }
    void dumpDate()
    {
        QFETCH(QByteArray, bytes);
        QTEST(DumpDate(bytes, 0).toIso(), "iso");
    }
    void readsOutsideThrow()
    {
        const QByteArray five("\x41\x42\x00\x00\x43", 5);
        // Zero bytes inside a text become spaces, so the result keeps the requested length.
        QCOMPARE(DumpText(five, 0, 4), QStringLiteral("AB  "));
        // Each of these reads has at least one byte outside the five: this one needs bytes 2 to 5,
        // the date needs six bytes, and the word at 4 needs byte 5.
        QVERIFY_THROWS_EXCEPTION(DumpRangeError, DumpText(five, 2, 4));
        QVERIFY_THROWS_EXCEPTION(DumpRangeError, DumpDate(five, 0));
        QVERIFY_THROWS_EXCEPTION(DumpRangeError, DumpWord(five, 4));
        QVERIFY_THROWS_EXCEPTION(DumpRangeError, DumpByte(five, -1));
        QVERIFY_THROWS_EXCEPTION(DumpRangeError, ReadDumpBytes(five, 3, 3));
        // Words are stored high byte first: 0x41, 0x42 gives 0x4142.
        QCOMPARE(DumpWord(five, 0), quint16(0x4142));
    }
    void specialCode_data()
    {
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("code");
        QTest::newRow("DD DD") << 0xDD << 0xDD << -121;
        QTest::newRow("FE FE") << 0xFE << 0xFE << -118;
        QTest::newRow("FF FF") << 0xFF << 0xFF << -101;
        // Both bytes must hold the same marker; a mixed pair yields 0, meaning no special code.
        QTest::newRow("FF FE") << 0xFF << 0xFE << 0;
        QTest::newRow("00 00") << 0x00 << 0x00 << 0;
    }
    void specialCode()
    {
        QFETCH(int, high);
        QFETCH(int, low);
        QTEST(int(SpecialCode(quint8(high), quint8(low))), "code");
    }
    void imageFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QM7T.DAT"));
        {
            // The inner scope closes the file, which flushes the 300 bytes before CreateBlankDump
            // opens the same path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(300, 'x'));
        }
        // Only the first 100 bytes are blanked. The file is not truncated, so bytes 100 to 299
        // keep their old content, as the checks below show.
        QVERIFY(CreateBlankDump(path, 100));
        QByteArray image;
        QVERIFY(LoadDumpImage(path, image));
        QCOMPARE(image.size(), ImageSize);  // a short file reads as never-read bytes beyond its end
        QCOMPARE(image.left(100), QByteArray(100, char(0xFF)));
        QCOMPARE(image.mid(100, 200), QByteArray(200, 'x'));
        // char may be signed, in which case 0xFF would read as -1; both sides are cast to uchar to
        // compare the raw byte.
        QCOMPARE(uchar(image.at(300)), uchar(0xFF));
        QString error;
        QVERIFY(!LoadDumpImage(dir.filePath(QStringLiteral("missing.dat")), image, &error));
        QVERIFY(!error.isEmpty());
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestBinaryDump)
#include "tst_binarydump.moc"
