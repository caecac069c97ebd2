/*
 * Checks the way of calibration and bump-test histories from an instrument's memory image into the
 * database and back. Synthetic blocks are written into a MemoryImage, clsHistorys walks them into
 * clsHistory records, HistoryUpdate stores a record as a Log_head row with its entries in cHistory
 * or Bump, and ReLoad reads them again. A record must be given its instrument before HistoryUpdate
 * will store it. init() points the global paths at a new folder and database before a test, and
 * cleanup() closes the connections after it. One test runs the whole program against a simulator
 * instead of calling the classes directly.
 */
#include <QFile>
#include <QJsonArray>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "imagebuilder/HistoryImageBytes.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/MemoryImage.h"
#include "instrument/clsInstrument.h"
#include "logs/history/clsHistorys.h"
#include "support/AutoRun.h"
#include "support/DataFolders.h"
#include "support/WorkProgress.h"

namespace {
// The base date of nearly all blocks here. Its name and file-name forms are checked below, so the
// day 3 and the hour 10 turn up in expected texts such as "al03100000_SN0001"; other days are made
// from it with addDays.
const VbDate kMay3 = VbDate::fromParts(2024, 5, 3, 10, 0, 0);

// Builds bump-test blocks as well, in spite of its name: the code in an entry decides the kind,
// 0x6n for a calibration and 0x7n for a bump test, with n the channel counted from 0. An entry
// lists code, reading before, reading after, judgement and sign, so {0x60, 0x0032, 0x0064, 1, 0}
// is a passed calibration of channel 0 from 50 to 100.
HistoryBlockSpec calibrationBlock(const VbDate &date, QList<HistoryEntrySpec> entries)
{
    HistoryBlockSpec b;
    b.header = FourGasHeader(date);
    b.entries = std::move(entries);
    return b;
}

// Gives the first column of the first row. A query that fails and one that finds no row both give
// an invalid QVariant, which isNull() reports as null and toInt() turns into 0; where that
// difference matters, a test needs a second check on a value that must be there.
QVariant scalar(const QString &path, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(Database::connection(path));
    if (!DbSelect(q, sql, binds) || !q.next())
        return QVariant();
    return q.value(0);
}
}  // namespace

// Qt Test calls init() before a private slot and cleanup() after it, and runs a slot once per row
// of its _data function. The object itself lives through the whole run, so what init() does not
// set again is carried from one test to the next.
class TestHistory : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Copied from gDatabasePath in init(), so that the checks here query the same file the records
    // write to by default.
    QString m_db;
    // Only a path: init() does not create the file, which missingOrBlankImage relies on.
    QString m_image;
    // Records are handed its address, so it has to outlive their HistoryUpdate calls; as a member
    // it does.
    clsInstrument m_instrument;

    // Walks a synthetic image and stores every record that took entries, as the download does.
    bool importImage(const MemoryImage &image, const QString &model = QStringLiteral("QM-7T"))
    {
        if (!image.save(m_image))
            return false;
        clsHistorys histories;
        histories.setModelName(model);
        // A false walk does not stop the stores below: a refused block leaves the records of the
        // other blocks usable, and they are stored as usual.
        const bool walked = histories.ReadBinaryLog(m_image);
        for (clsHistory *h : histories) {
            h->setInstrument(&m_instrument);
            // Blocks that were refused, or whose entries joined an earlier record, leave a record
            // with no dates behind. Storing those would bring heads without entries into the
            // counts.
            if (h->Dcount() > 0) {
                QString error;
                // A failed store is only printed. The return value speaks of the walk alone, so
                // callers prove the store by querying the tables.
                if (!h->HistoryUpdate(&error))
                    qWarning() << error;
            }
        }
        return walked;
    }

    // Also used to read one whole number, such as a judgement or Max(SeqNo). A Null, a missing row
    // and a failed query all come out as 0.
    qint32 count(const QString &sql, const QVariantList &binds = {}) { return scalar(m_db, sql, binds).toInt(); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // A random subfolder keeps the database and log of one test away from the next, although
        // they share one temporary directory for the whole run.
        const QString base = m_dir.path() + QStringLiteral("/") + QString::number(QRandomGenerator::global()->generate());
        TestSupport::useDataFolders(base);
        // Read after useDataFolders has been called, so that m_db follows this test's folders and
        // not those of the test before.
        m_db = gDatabasePath;
        m_image = base + QStringLiteral("/QM7T.DAT");
        QString error;
        QVERIFY2(CreateDatabaseFile(m_db, &error), qPrintable(error));
        // The number storesOneHeadPerInstrumentAndOnlyNewEntries expects to find again in
        // Log_head.RomNum.
        m_instrument.setRomNumber(4321);
    }
    // The next init() changes to another database file, and on Windows the temporary directory
    // could not be deleted while a connection still held a file in it.
    void cleanup() { Database::closeAll(); }

    void clearedRecordAndAccessors()
    {
        // -101 is the placeholder for no value throughout these classes. In a fresh record it
        // appears as text, as a 16-bit number and as a float, depending on the type of the field
        // asked for.
        clsHistory h;
        QCOMPARE(h.GasListInfo(0, 23).toString(), QStringLiteral("-101"));
        QVERIFY(h.GasListInfo(0, 3).is<qint16>());
        QCOMPARE(h.GasListInfo(0, 3).toDouble(), -101.0);
        QCOMPARE(h.GasBaseInfo(8).toString(), QString(20, u'-'));
        // An index that names no header field gives a null value instead of throwing, below the
        // range (-1), inside a gap (3) and above the fields (22).
        QVERIFY(h.GasBaseInfo(3).isNull());
        QVERIFY(h.GasBaseInfo(22).isNull());
        QVERIFY(h.GasBaseInfo(-1).isNull());
        // A channel out of reach gives an empty value, a field index without a field a null one.
        // The header list ends at channel 4 here, while the entries checked further down have a
        // channel 5 as well.
        QVERIFY(h.GasListInfo(5, 0).isEmpty());
        QVERIFY(h.GasListInfo(0, 16).isNull());

        // Texts are trimmed on the way in. One that holds nothing but blanks is replaced by the
        // dashes of a cleared field, so a reader sees 20 dashes and not an empty text.
        QVERIFY(h.setGasBaseInfo(9, QStringLiteral("  DOCK7 ")));
        QCOMPARE(h.GasBaseInfo(9).toString(), QStringLiteral("DOCK7"));
        h.setGasBaseInfo(9, QStringLiteral("   "));
        QCOMPARE(h.GasBaseInfo(9).toString(), QString(20, u'-'));
        QCOMPARE(h.GasBaseInfo(8).toString(), QString(20, u'-'));

        // Index 1 is limited to 16 bits although a qint32 is passed: 32768 is refused and reported
        // by false, 32767 is the highest taken.
        QVERIFY(!h.setGasBaseInfo(1, qint32(32768)));
        QVERIFY(h.setGasBaseInfo(1, qint32(32767)));
        QCOMPARE(h.GasBaseInfo(1).toDouble(), 32767.0);

        // A judgement is given as a float and rounded to a whole number, 1.5 to 2.
        h.setJudge(0, 0, 1.5f);
        QCOMPARE(h.entry(0, 0).Judge, qint16(2));
        // Unlike the Info accessors, entry() throws for a channel above 5 or a negative position,
        // so callers must check their indexes first.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, h.entry(6, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, h.entry(0, -1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, h.Dates(-1));
        // Dates() is uneven at its ends: a negative position throws, while one past the stored
        // dates gives a default VbDate.
        QCOMPARE(h.Dates(301), VbDate());
        // The placeholder reaches only part of the entry store. Position 10 was cleared to -101,
        // whereas position 512 answers with 0, so a 0 there does not mean a measured reading.
        QCOMPARE(h.entry(0, 10).Before, -101.0f);
        QCOMPARE(h.entry(0, 512).Before, 0.0f);
        QCOMPARE(h.DataCount(), 0);
    }

    void addHistoryMergesDatesUpTo300()
    {
        clsHistory h;
        // A channel out of range is refused by an exception before anything is added; channels run
        // from 0 to 5.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, h.AddHistory(6, kMay3, 0, 0, QString()));
        // Two channels with the same date share one position: Dcount counts dates, not readings.
        // Channel 1 is therefore found at position 0, beside channel 0.
        h.AddHistory(0, kMay3, 1, 2, QStringLiteral("CH4"));
        h.AddHistory(1, kMay3, 3, 4, QStringLiteral("O2"));
        QCOMPARE(h.Dcount(), qint16(1));
        QCOMPARE(h.entry(1, 0).After, 4.0f);
        // The loop adds 299 new dates to the one already held, which makes exactly 300.
        for (int i = 1; i < 300; ++i)
            h.AddHistory(0, kMay3.addDays(i), 0, 0, QString());
        QCOMPARE(h.Dcount(), qint16(300));
        // The 301st date is dropped without an exception or an error, and Dcount stays at 300.
        // Whoever adds entries this way cannot tell from the call that one was left out.
        h.AddHistory(0, kMay3.addDays(400), 9, 9, QString());
        QCOMPARE(h.Dcount(), qint16(300));
    }

    void walksCalibrationAndBumpAreas()
    {
        MemoryImage image;
        // The readings are raw counts. Channel 0 has no decimals, so 0x0032 is 50; channel 1 has
        // one, so 0x00FA, which is 250, becomes 25.0 and 0x00F0 becomes 24.0.
        image.write(0x70000, EncodeHistoryBlock(calibrationBlock(kMay3, {{0x60, 0x0032, 0x0064, 1, 0},
                                                                         {0x61, 0x00FA, 0x00F0, 1, 0}})));
        image.write(0x90000, EncodeHistoryBlock(calibrationBlock(kMay3.addDays(1), {{0x70, 50, 48, 1, 0},
                                                                                    {0x71, 250, 200, 0, 0}})));
        // Blocks lie 0x100 bytes apart. This one sits in the bump area but carries a calibration
        // code, to show that the code and not the address sets the kind.
        image.write(0x90100, EncodeHistoryBlock(calibrationBlock(kMay3.addDays(2), {{0x62, 10, 11, 1, 0}})));
        QVERIFY(image.save(m_image));
        clsHistorys histories;
        QVERIFY(histories.ReadBinaryLog(m_image));
        QCOMPARE(histories.Count(), 3);

        // A record's key is the decimal address of its block followed by " L": 0x70000 is 458752.
        clsHistory *cal = histories.Item(QStringLiteral("458752 L"));
        QVERIFY(cal);
        // Index 12 tells the kind of the history: 0 for a calibration, 1 for a bump test.
        QCOMPARE(cal->GasBaseInfo(12).toDouble(), 0.0);
        QCOMPARE(cal->Dcount(), qint16(1));
        QCOMPARE(cal->Dates(0), kMay3);
        QCOMPARE(cal->entry(0, 0).Before, 50.0f);
        QCOMPARE(cal->entry(0, 0).After, 100.0f);
        QCOMPARE(cal->entry(1, 0).Before, 25.0f);
        QCOMPARE(cal->entry(1, 0).After, 24.0f);
        QCOMPARE(cal->entry(1, 0).gasName, QStringLiteral("O2"));
        // The judgement in the image is 0 or 1, the one in the record 1 or 2. The 1 of this
        // calibration becomes 2, and the 0 of the bump entry on the same channel below becomes 1.
        QCOMPARE(cal->entry(1, 0).Judge, qint16(2));
        QCOMPARE(cal->GasBaseInfo(9).toString(), QStringLiteral("DOCK01"));
        // The name is put together from "al", the day, hour, minute and second of the block's
        // date, and the serial number: 03, 10, 00, 00 and SN0001.
        QCOMPARE(cal->GasBaseInfo(0).toString(), QStringLiteral("al03100000_SN0001"));
        QVERIFY(!QDir(gDataFolder + QStringLiteral("/24/05")).exists());  // only trend logs need a month folder

        clsHistory *bump = histories.Item(QString::number(0x90000) + QStringLiteral(" L"));
        QCOMPARE(bump->GasBaseInfo(12).toDouble(), 1.0);
        QCOMPARE(bump->entry(1, 0).Judge, qint16(1));
        QCOMPARE(histories.Item(3)->GasBaseInfo(12).toDouble(), 0.0);  // a calibration in the bump area
    }

    void entryReadings_data()
    {
        // The columns are the fields of one encoded entry and the reading expected from it. The
        // rows cover three steps in turn: marker counts, the sign, and counts above the plain
        // range.
        QTest::addColumn<quint8>("code");
        QTest::addColumn<quint16>("before");
        QTest::addColumn<quint8>("judge");
        QTest::addColumn<quint8>("sign");
        QTest::addColumn<float>("expected");
        // O2 is channel 1 with one decimal.
        QTest::newRow("no value") << quint8(0x71) << quint16(0xFFFF) << quint8(1) << quint8(1) << -101.0f;
        // The markers are recognised before decimals and sign are applied. Sign and one decimal
        // are set in this row, and still the result is -118 and not 11.8 or its like.
        QTest::newRow("out of range") << quint8(0x71) << quint16(0xFEFE) << quint8(1) << quint8(1) << -118.0f;
        QTest::newRow("no data") << quint8(0x61) << quint16(0xDDDD) << quint8(0) << quint8(1) << -121.0f;
        // 0x0064 is 100, or 10.0 with one decimal. A bump test takes the sign even though its
        // judgement is a pass.
        QTest::newRow("bump, signed") << quint8(0x71) << quint16(0x0064) << quint8(1) << quint8(1) << -10.0f;
        // For a calibration the sign counts only when the judgement is 0. This row and the next
        // differ in nothing but that judgement, and the result changes from -10.0 to 10.0.
        QTest::newRow("calibration failed, signed") << quint8(0x61) << quint16(0x0064) << quint8(0) << quint8(1) << -10.0f;
        QTest::newRow("calibration passed, sign ignored") << quint8(0x61) << quint16(0x0064) << quint8(1) << quint8(1)
                                                          << 10.0f;
        // Large counts are packed in steps of 100: 0xD001 is one step above 50000, which gives
        // 50100. Channel 3 has no decimals here, so the value stays as it is.
        QTest::newRow("extended count") << quint8(0x63) << quint16(0xD001) << quint8(1) << quint8(0) << 50100.0f;
    }
    void entryReadings()
    {
        QFETCH(quint8, code);
        QFETCH(quint16, before);
        QFETCH(quint8, judge);
        QFETCH(quint8, sign);
        QFETCH(float, expected);
        MemoryImage image;
        image.write(0x70000, EncodeHistoryBlock(calibrationBlock(kMay3, {{code, before, 0, judge, sign}})));
        clsHistorys histories;
        // ReadImage works on the bytes in memory, so this test needs no image file.
        QVERIFY(histories.ReadImage(image.bytes()));
        // The low four bits of the code are the channel, the same split the entries themselves
        // use: 0x71 is looked up at channel 1.
        QCOMPARE(histories.Item(1)->entry(code & 0x0F, 0).Before, expected);
    }

    // Which entries a record takes: those of a channel its header defined and those of the sixth
    // channel, which a new record holds with decimals 0; a gas channel without a block is passed over.
    void entryChannels_data()
    {
        // All rows encode the same counts, 250 before and 240 after, so a difference between rows
        // comes from the channel's decimals or from the entry not being taken.
        QTest::addColumn<quint8>("code");
        QTest::addColumn<int>("dcount");
        QTest::addColumn<float>("before");
        QTest::addColumn<float>("after");
        QTest::newRow("defined channel, one decimal") << quint8(0x61) << 1 << 25.0f << 24.0f;
        // The entry is skipped without refusing the block: the walk still succeeds, no date is
        // added and both readings keep their placeholder.
        QTest::newRow("gas channel without a block") << quint8(0x64) << 0 << -101.0f << -101.0f;
        QTest::newRow("sixth channel, calibration") << quint8(0x65) << 1 << 250.0f << 240.0f;
        QTest::newRow("sixth channel, bump test") << quint8(0x75) << 1 << 250.0f << 240.0f;
        // The two zeros are fillers. The test returns before it compares them, since there is no
        // channel 6 to ask for.
        QTest::newRow("no seventh channel") << quint8(0x66) << 0 << 0.0f << 0.0f;
    }
    void entryChannels()
    {
        QFETCH(quint8, code);
        QFETCH(int, dcount);
        QFETCH(float, before);
        QFETCH(float, after);
        MemoryImage image;
        image.write(0x70000, EncodeHistoryBlock(calibrationBlock(kMay3, {{code, 250, 240, 1, 0}})));
        clsHistorys histories;
        QVERIFY(histories.ReadImage(image.bytes()));
        clsHistory *h = histories.Item(1);
        QCOMPARE(h->Dcount(), qint16(dcount));
        QCOMPARE(h->GasBaseInfo(12).toDouble(), code >= 0x70 ? 1.0 : 0.0);
        const int gasNo = code & 0x0F;
        // entry() would throw for channel 6; that the entry was not taken is already proven by
        // Dcount.
        if (gasNo > 5)
            return;
        QCOMPARE(h->entry(gasNo, 0).Before, before);
        QCOMPARE(h->entry(gasNo, 0).After, after);
    }

    // ClearDatas keeps the record number, AH1 and the six range values; the rest of the header goes.
    void clearDatasKeepsNumberAH1AndRanges()
    {
        clsHistory h;
        // Values differ from field to field, 8 at index 1 up to 28 at index 21, so two fields
        // mixed up by ClearDatas would show as well as one lost.
        for (int i : {1, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21})
            QVERIFY(h.setGasBaseInfo(i, 7 + i));
        h.ClearDatas();
        for (int i : {1, 15, 16, 17, 18, 19, 20, 21})
            QCOMPARE(h.GasBaseInfo(i).toDouble(), 7.0 + i);
        // These go back to 0 and not to -101: the placeholder is for channel fields, and these
        // header numbers have no such mark.
        for (int i : {11, 12, 13, 14})
            QCOMPARE(h.GasBaseInfo(i).toDouble(), 0.0);
        QCOMPARE(h.GasListInfo(0, ListInfo::Point).toDouble(), -101.0);
    }

    void overRangeOfAFullScaleOf100000()
    {
        // The same count is used for both readings because it is read in two ways. Before takes
        // 0x8704 as over range and shows full scale plus one step, 100000 + 5 = 100005; After
        // takes it as a plain count, 34564.
        HistoryBlockSpec block = calibrationBlock(kMay3, {{0x60, 0x8704, 0x8704, 1, 0}});
        block.header.channels[0].full = 0xD1F4;  // decodes to 100000
        block.header.channels[0].desit = 5;
        MemoryImage image;
        image.write(0x70000, EncodeHistoryBlock(block));
        clsHistorys histories;
        QVERIFY(histories.ReadImage(image.bytes()));
        QCOMPARE(histories.Item(1)->entry(0, 0).Before, 100005.0f);
        QCOMPARE(histories.Item(1)->entry(0, 0).After, 34564.0f);
    }

    void continuationAndRejectedBlocks()
    {
        MemoryImage image;
        image.write(0x70000, EncodeHistoryBlock(calibrationBlock(kMay3, {{0x60, 1, 2, 1, 0}})));
        // Same header, date and kind as the block before it, so its entry continues the first
        // record. Its own record stays in the collection with no dates, and so positions in the
        // collection still match the blocks.
        image.write(0x70100, EncodeHistoryBlock(calibrationBlock(kMay3, {{0x61, 3, 4, 1, 0}})));
        image.write(0x70200, EncodeHistoryBlock(calibrationBlock(kMay3, {{0x70, 5, 6, 1, 0}})));
        // A refused block keeps a record too, with the header that was read but without its entry.
        HistoryBlockSpec bad = calibrationBlock(kMay3.addDays(1), {{0x60, 7, 8, 1, 0}});
        bad.header.serial = ".BAD";
        image.write(0x70300, EncodeHistoryBlock(bad));
        clsHistorys histories;
        // One refused block makes the whole walk answer false, yet the records read before it
        // remain. FailLine names the block by decimal address: 0x70300 is 459520.
        QVERIFY(!histories.ReadImage(image.bytes()));
        QCOMPARE(histories.FailLine(), QStringLiteral("History block at 459520 is refused: its entries are not stored"));
        QCOMPARE(histories.Count(), 4);
        clsHistory *first = histories.Item(1);
        // Two readings but one date, hence 1. The continued reading is the raw 4 of channel 1,
        // shown as 0.4.
        QCOMPARE(first->Dcount(), qint16(1));
        QCOMPARE(first->entry(1, 0).After, 0.4f);
        QCOMPARE(histories.Item(2)->Dcount(), qint16(0));
        QCOMPARE(histories.Item(3)->Dcount(), qint16(1));  // the other kind starts a record of its own
        QCOMPARE(histories.Item(4)->Dcount(), qint16(0));
        QCOMPARE(histories.Item(4)->GasBaseInfo(8).toString(), QStringLiteral(".BAD"));
    }

    void anEntryPastTheBlockEndsOnlyItsBlock()
    {
        // Entries of a channel without a block, then one of a defined channel that starts after byte 249.
        HistoryBlockSpec block = calibrationBlock(kMay3, {});
        LogHeaderSpec header = block.header;
        header.upperLimits = false;
        // The position of the first entry is taken from the encoded header without its upper
        // limits, so the test follows the encoder when the header's length changes.
        const int firstEntry = int(EncodeLogHeader(header).size()) + 22;
        // Entries are 7 bytes long. The division rounds up to the fewest skipped entries that push
        // the next one to byte 250 or beyond: from a first entry at 200 it gives 8, which ends at
        // 256, while 7 would end at 249.
        const int skipped = (250 - firstEntry + 6) / 7;
        QVERIFY(firstEntry + 7 * skipped >= 250);
        // Channel 4 has no block in this header, so these entries are passed over. They fill the
        // space without adding dates or causing a refusal of their own.
        for (int i = 0; i < skipped; ++i)
            block.entries << HistoryEntrySpec{0x64, 0, 0, 0, 0};
        block.entries << HistoryEntrySpec{0x60, 1, 1, 1, 0};
        MemoryImage image;
        image.write(0x70000, EncodeHistoryBlock(block));
        // A second, sound block shows that the walk goes on after the refusal and still takes its
        // entry.
        image.write(0x70100, EncodeHistoryBlock(calibrationBlock(kMay3.addDays(1), {{0x60, 1, 2, 1, 0}})));
        clsHistorys histories;
        QVERIFY(!histories.ReadImage(image.bytes()));
        QVERIFY(histories.FailLine().contains(QStringLiteral("458752")));
        QCOMPARE(histories.Item(2)->Dcount(), qint16(1));
    }

    void missingOrBlankImage()
    {
        clsHistorys histories;
        // No file was written yet. The read has to fail, and must not create the file merely by
        // trying to open it.
        QVERIFY(!histories.ReadBinaryLog(m_image));
        QVERIFY(!QFile::exists(m_image));
        QVERIFY(MemoryImage().save(m_image));
        // A blank memory is a valid download with no histories: true with a count of 0, unlike the
        // missing file above.
        QVERIFY(histories.ReadBinaryLog(m_image));
        QCOMPARE(histories.Count(), 0);
    }

    void storesOneHeadPerInstrumentAndOnlyNewEntries()
    {
        MemoryImage image;
        image.write(0x70000, EncodeHistoryBlock(calibrationBlock(kMay3, {{0x60, 50, 100, 1, 0}})));
        QVERIFY(importImage(image));
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head")), 1);
        QCOMPARE(scalar(m_db, QStringLiteral("Select Names From Log_head Where Types = 3")).toString(),
                 QStringLiteral("Calibration Histories"));
        // Histories belong to no month folder, so the head carries dashes in that column.
        QCOMPARE(scalar(m_db, QStringLiteral("Select FolderID From Log_head")).toString(), QStringLiteral("-----"));
        QCOMPARE(scalar(m_db, QStringLiteral("Select RomNum From Log_head")).toInt(), 4321);
        // The head row treats channels past the fourth differently: the fifth has a single blank
        // as its name, the sixth is left Null.
        QCOMPARE(scalar(m_db, QStringLiteral("Select Gas5Name From Log_head")).toString(), QStringLiteral(" "));
        QVERIFY(scalar(m_db, QStringLiteral("Select Gas6Name From Log_head")).isNull());
        QVERIFY(scalar(m_db, QStringLiteral("Select Gas1Factor From Log_head")).isNull());
        // RelNo points to the SeqNo of the head row, while SeqNo is the entry's own key within
        // cHistory.
        QCOMPARE(count(QStringLiteral("Select Count(*) From cHistory Where RelNo = 1 And SeqNo = 1")), 1);
        QCOMPARE(scalar(m_db, QStringLiteral("Select Gas1After From cHistory")).toDouble(), 100.0);
        // the unused fifth channel: empty texts in the entry rows (not Null), Third as the record left it
        for (const char *column : {"Gas5Name", "Gas5Unit"}) {
            const QVariant v = scalar(m_db, QStringLiteral("Select %1 From cHistory").arg(QLatin1String(column)));
            QVERIFY2(!v.isNull() && v.toString().isEmpty(), column);
        }
        const QVariant third = scalar(m_db, QStringLiteral("Select Gas5Third From Log_head"));
        QVERIFY(!third.isNull());
        QCOMPARE(third.toDouble(), 0.0);
        QCOMPARE(scalar(m_db, QStringLiteral("Select DockSerialNo From cHistory")).toString(), QStringLiteral("DOCK01"));

        // The stored dates are compared as text. That works because they are written from year
        // down to second with fixed widths, so text order is time order.
        const QString firstSave = scalar(m_db, QStringLiteral("Select Dates From Log_head")).toString();
        // stamps have whole seconds: the next save comes in a later one
        const VbDate saved = VbDate::now();
        QVERIFY(QTest::qWaitFor([&] { return VbDate::now().toSeconds() > saved.toSeconds(); }));
        // The same image again: the head is updated in place under its number with a later date,
        // and the entry, already stored, is not added twice.
        QVERIFY(importImage(image));
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head")), 1);
        QCOMPARE(count(QStringLiteral("Select Count(*) From cHistory")), 1);
        QVERIFY(scalar(m_db, QStringLiteral("Select Dates From Log_head Where SeqNo = 1")).toString() > firstSave);

        // The image still holds the first block, so this download offers one old and one new
        // entry, and just the new one becomes a row.
        image.write(0x70100, EncodeHistoryBlock(calibrationBlock(kMay3.addDays(7), {{0x60, 51, 100, 1, 0}})));
        QVERIFY(importImage(image));
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head")), 1);
        QCOMPARE(count(QStringLiteral("Select Count(*) From cHistory")), 2);
        QCOMPARE(count(QStringLiteral("Select Max(SeqNo) From cHistory")), 2);

        // Another model name makes another history: a second head appears, and both entries are
        // stored again under RelNo 2 although the first head has them.
        QVERIFY(importImage(image, QStringLiteral("QM-7TPro")));
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head")), 2);
        QCOMPARE(count(QStringLiteral("Select Count(*) From cHistory Where RelNo = 2")), 2);
    }

    // A history downloaded again adds no entry and takes no key: with one key left below the highest
    // of its table it is stored again (its head row's date moves on) with the entries it had.
    void aHistoryStoredAgainTakesNoKeys_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("sampling");
        QTest::newRow("calibration") << "cHistory" << 0;
        QTest::newRow("bump test") << "Bump" << 1;
    }
    void aHistoryStoredAgainTakesNoKeys()
    {
        QFETCH(QString, table);
        QFETCH(int, sampling);
        clsHistory h;
        h.setModelName(QStringLiteral("QM-7T"));
        h.setInstrument(&m_instrument);
        // The kind picks the table: 0 stores to cHistory, 1 to Bump.
        h.header().Sampling = qint16(sampling);
        for (int day = 0; day < 3; ++day)
            h.AddHistory(0, kMay3.addDays(day), 50, 48 + day, QStringLiteral("CH4"));
        QString error;
        QVERIFY2(h.HistoryUpdate(&error), qPrintable(error));
        QCOMPARE(count(QStringLiteral("Select Count(*) From ") + table), 3);
        // The highest key becomes INT32_MAX - 1, which leaves room for a single new row. A store
        // that reserved keys for its three entries before looking for them would be refused here.
        QVERIFY(DbExec(Database::connection(m_db), QStringLiteral("Insert Into %1 (SeqNo) Values (?)").arg(table),
                       {INT32_MAX - 1}));
        const QString before = scalar(m_db, QStringLiteral("Select Dates From Log_head")).toString();
        const VbDate saved = VbDate::now();
        QVERIFY(QTest::qWaitFor([&] { return VbDate::now().toSeconds() > saved.toSeconds(); }));
        QVERIFY2(h.HistoryUpdate(&error), qPrintable(error));
        QVERIFY(scalar(m_db, QStringLiteral("Select Dates From Log_head")).toString() > before);
        // The three entries and the row inserted by hand; a fourth entry would make it 5.
        QCOMPARE(count(QStringLiteral("Select Count(*) From ") + table), 4);
    }

    // The instrument names its model "QM-7TPro" at one docking and "QM-7TPRO" at the next: one model,
    // so the second download replaces the history's head row (same number, the model as read now),
    // adds no entry, and clears the instrument.
    void aModelReadInAnotherLetterCaseReplacesTheHistory()
    {
        // Runs the real program as a process of its own with a simulated instrument, so the
        // database is the one in run's folder and not m_db.
        AutoRun run;
        QVERIFY(run.prepare(QStringLiteral("True\tTrue\tFalse"), QStringLiteral("histories")));
        const QString db = run.file(QStringLiteral("QM7T.mdb"));
        // Lists the heads as "kind number model", ordered by kind so that two downloads can be
        // compared as lists. The connections are closed afterwards because the program opens the
        // same file in its next run.
        const auto heads = [&] {
            QStringList rows;
            QSqlQuery q(Database::connection(db));
            if (q.exec(QStringLiteral("Select Types, SeqNo, Model From Log_head Order By Types")))
                while (q.next())
                    rows << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
            Database::closeAll();
            return rows;
        };
        const auto download = [&](const QString &model, const QString &record) {
            // The wait below looks for a line in this log; one left from the first download would
            // end the second wait at once.
            QFile::remove(run.file(QStringLiteral("SerialLog.log")));
            run.simulatorFaults = {QStringLiteral("--model"), model};
            if (!run.restartSimulator(record))
                return false;
            run.startProgram();
            // The -1 waits for the start without a time limit. The result is only kept here, so
            // that the program is stopped in either case.
            const bool ended = run.program.waitForStarted(-1) && run.waitForLogLine("---Automatic Mode");
            run.program.terminate();
            // The wait for the end stands first in the expression: with ended in front, a failed
            // download would skip it and leave the program running.
            return TestSupport::waitForEndWhileWorking(run.program, run.workFiles()) && ended;
        };
        QVERIFY(download(QStringLiteral("QM-7TPro"), QStringLiteral("first.txt")));
        QStringList first = heads();
        // One head for the calibration and one for the bump test.
        QCOMPARE(first.size(), 2);

        QVERIFY(download(QStringLiteral("QM-7TPRO"), QStringLiteral("second.txt")));
        const QString log = run.serialLog();
        QVERIFY2(!log.contains(QLatin1String("Failed")), qPrintable(log));
        QVERIFY(log.contains(QLatin1String("---Automatic Mode Camplate Finished---")));
        // Kind and number must be the same as before and only the model's letters changed. A
        // second history would add rows to the list and a replaced one would change its number.
        QCOMPARE(heads(), first.replaceInStrings(QStringLiteral("QM-7TPro"), QStringLiteral("QM-7TPRO")));
        QCOMPARE(scalar(db, QStringLiteral("Select (Select Count(*) From cHistory) || ' ' || (Select Count(*) From Bump)"))
                     .toString(),
                 QStringLiteral("1 1"));
        Database::closeAll();
        QVERIFY(run.received(QStringLiteral("second.txt")).contains(QLatin1String("XC,W,")));
    }

    void theHistoriesScenarioStoresWhatItPromises()
    {
        const ImageScenario *scenario = FindImageScenario(QStringLiteral("histories"));
        QVERIFY(scenario);
        MemoryImage image;
        // build() fills the image and returns what a store of it should give, so the expected rows
        // come from the scenario itself and are not repeated here.
        const QJsonArray expected = scenario->build(image).value(QStringLiteral("history")).toArray();
        QVERIFY(importImage(image));
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head")), expected.size());
        for (const QJsonValue &v : expected) {
            const QJsonObject e = v.toObject();
            const qint32 types = e.value(QStringLiteral("Types")).toInt();
            QCOMPARE(scalar(m_db, QStringLiteral("Select Names From Log_head Where Types = ?"), {types}).toString(),
                     e.value(QStringLiteral("Names")).toString());
            // The scenario's histories are of two kinds, 3 for calibrations and 10 for bump tests.
            const QString table = types == 3 ? QStringLiteral("cHistory") : QStringLiteral("Bump");
            QCOMPARE(count(QStringLiteral("Select Count(*) From %1 Where Dates = ?").arg(table),
                           {e.value(QStringLiteral("Dates")).toString()}),
                     e.value(QStringLiteral("entries")).toInt());
        }
    }

    void bumpHistoryGoesToBumpWithJudgements()
    {
        MemoryImage image;
        // Two channels tested at one moment: they share a date and so end up in one Bump row, in
        // the Gas1 and Gas4 columns.
        image.write(0x90000, EncodeHistoryBlock(calibrationBlock(kMay3, {{0x70, 50, 48, 1, 0}, {0x73, 250, 0, 0, 0}})));
        QVERIFY(importImage(image));
        QCOMPARE(scalar(m_db, QStringLiteral("Select Names From Log_head Where Types = 10")).toString(),
                 QStringLiteral("Bump Test"));
        QCOMPARE(count(QStringLiteral("Select Count(*) From Bump")), 1);
        // The image's pass, 1, is stored as 2 and its failure, 0, as 1, the same shift the record
        // makes.
        QCOMPARE(count(QStringLiteral("Select Gas1Judge From Bump")), 2);
        QCOMPARE(count(QStringLiteral("Select Gas4Judge From Bump")), 1);
        QCOMPARE(count(QStringLiteral("Select Count(*) From cHistory")), 0);
        const QVariant unused = scalar(m_db, QStringLiteral("Select Gas5Name From Bump"));
        QVERIFY(!unused.isNull() && unused.toString().isEmpty());
    }

    void idsWithApostrophesAreStoredAndFound()
    {
        HistoryBlockSpec block = calibrationBlock(kMay3, {{0x60, 50, 100, 1, 0}});
        block.header.userId = QStringLiteral("O'Hara");
        block.header.stationId = QStringLiteral("Pit \"7\"");
        MemoryImage image;
        image.write(0x70000, EncodeHistoryBlock(block));
        QVERIFY(importImage(image));
        // Stored twice on purpose. The first store shows that the quotes can be written, the
        // second that the lookup finds them; otherwise there would be two heads and two entries.
        QVERIFY(importImage(image));
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head Where UserID = ?"), {QStringLiteral("O'Hara")}), 1);
        QCOMPARE(count(QStringLiteral("Select Count(*) From cHistory")), 1);
    }

    void aStoreIsAllOrNothing()
    {
        clsHistory h;
        h.AddHistory(0, kMay3, 1, 2, QStringLiteral("CH4"));
        h.setModelName(QStringLiteral("QM-7T"));
        QString error;
        QVERIFY(!h.HistoryUpdate(&error));  // no instrument
        h.setInstrument(&m_instrument);
        // Without the entry table the store fails after the point where a head could have been
        // written. The count of 0 shows that no head stays behind.
        QVERIFY(DbExec(Database::connection(m_db), QStringLiteral("Drop Table cHistory")));
        QVERIFY(!h.HistoryUpdate(&error));
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head")), 0);
        // A failed store alone does not set the record's error flag; the caller learns of it from
        // the return value and the text.
        QVERIFY(!h.Error());

        h.setDatabasePath(m_db + QStringLiteral(".missing"));
        QVERIFY(!h.HistoryUpdate(&error));
        // A wrong path must not leave an empty database behind.
        QVERIFY(!QFile::exists(m_db + QStringLiteral(".missing")));
    }

    void aFailedHeadLookupStoresNothing()
    {
        MemoryImage image;
        image.write(0x70000, EncodeHistoryBlock(calibrationBlock(kMay3, {{0x60, 50, 100, 1, 0}})));
        QVERIFY(image.save(m_image));
        clsHistorys histories;
        histories.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(histories.ReadBinaryLog(m_image));
        clsHistory *h = histories.Item(1);
        QVERIFY(h && h->Dcount() == 1);
        h->setInstrument(&m_instrument);
        // A lookup that fails is not the same as a head that is not found: taken for the latter,
        // the history would be stored as new. Here the error flag is set too, and cHistory stays
        // empty.
        QVERIFY(DbExec(Database::connection(m_db), QStringLiteral("Alter Table Log_head Rename To Log_head_away")));
        QString error;
        QVERIFY(!h->HistoryUpdate(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(h->Error());
        QCOMPARE(count(QStringLiteral("Select Count(*) From cHistory")), 0);
    }

    void reloadsNewestFirst()
    {
        MemoryImage image;
        // The dates are written in the order 1, 3, 2 so that neither the stored order nor its
        // reverse gives the expected 3, 2, 1.
        image.write(0x70000, EncodeHistoryBlock(calibrationBlock(VbDate::fromParts(2024, 5, 1), {{0x60, 1, 10, 1, 0}})));
        image.write(0x70100, EncodeHistoryBlock(calibrationBlock(VbDate::fromParts(2024, 5, 3), {{0x60, 3, 30, 1, 0}})));
        image.write(0x70200, EncodeHistoryBlock(calibrationBlock(VbDate::fromParts(2024, 5, 2), {{0x61, 2, 20, 1, 0}})));
        QVERIFY(importImage(image));
        const qint32 seqNo = count(QStringLiteral("Select SeqNo From Log_head"));
        // The factor was stored with two decimals (Gas1Point_l) and is shown with the channel's
        // one (Gas1Point): 50 becomes 5.0. The Like pattern finds the day whatever its time.
        QVERIFY(DbExec(Database::connection(m_db), QStringLiteral("Update cHistory Set Gas1Factor = 50, Gas1Point = 1, "
                                                                  "Gas1Point_l = 2 Where Dates Like '2024-05-03%'")));

        clsHistory h;
        h.setSeqNo(seqNo);
        h.setModelName(QStringLiteral("QM-7T"));
        QString error;
        QVERIFY2(h.ReLoad(&error), qPrintable(error));
        QCOMPARE(h.DataCount(), 3);
        QCOMPARE(h.Dates(0), VbDate::fromParts(2024, 5, 3));
        QCOMPARE(h.Dates(1), VbDate::fromParts(2024, 5, 2));
        QCOMPARE(h.Dates(2), VbDate::fromParts(2024, 5, 1));
        QCOMPARE(h.entry(0, 0).After, 30.0f);
        // Position 1 is May 2, which has a reading for channel 1 only: the raw 20 with one
        // decimal.
        QCOMPARE(h.entry(1, 1).After, 2.0f);
        QCOMPARE(h.entry(0, 0).Factor_l, 5.0f);
        QCOMPARE(h.entry(0, 1).Factor_l, -101.0f);
        // The full scale in the name is written with the decimals of that row, so the changed row
        // shows 100.0 and the untouched one 100.
        QCOMPARE(h.entry(0, 0).gasName, QStringLiteral("CH4(100.0%LEL)"));
        QCOMPARE(h.entry(0, 2).gasName, QStringLiteral("CH4(100%LEL)"));
        QCOMPARE(h.entry(1, 0).gasName, QStringLiteral("O2(25.0vol%)"));
        QCOMPARE(h.entry(5, 0).gasName, QStringLiteral("---(---)"));
        QCOMPARE(h.entry(5, 0).unit, QString());  // no unit stored: none, never "True"
        QCOMPARE(h.entry(0, 0).Ratio, -1.0f);
        // Positions follow the date, RealSeqNo keeps the table's key: May 1 comes last here but
        // was stored first.
        QCOMPARE(h.entry(0, 2).RealSeqNo, 1);
        QCOMPARE(h.GasBaseInfo(10).toString(), QStringLiteral("-----"));
        QCOMPARE(h.GasBaseInfo(6).toString(), QStringLiteral("USER1"));

        // A load without entries says so; a missing database changes nothing.
        h.ClearDatas();
        h.setSeqNo(99);
        h.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(h.ReLoad(&error));
        QCOMPARE(h.DataCount(), 0);
        h.setSeqNo(seqNo);
        h.setDatabasePath(m_db + QStringLiteral(".missing"));
        QVERIFY(h.ReLoad(&error));
        QCOMPARE(h.DataCount(), 0);
    }

    void reloadOfABumpHistoryKeepsEveryEntry()
    {
        // Head and entries are inserted directly, because AddHistory would stop at 300 dates.
        QSqlDatabase db = Database::connection(m_db);
        QVERIFY(DbExec(db, QStringLiteral("Insert Into Log_head (SeqNo, Types, Model, UserID, FolderID, Dates, AH1) "
                                          "Values (5, 10, 'QM-7T', '', '-----', '2024-05-03 00:00:00', 0)")));
        // the first gas named in every entry but the newest, with every value a named gas shows
        for (int i = 0; i < 320; ++i)
            QVERIFY(DbExec(db, QStringLiteral("Insert Into Bump (SeqNo, RelNo, Dates, LunchBreak, Gas1Name, Gas1Judge, "
                                              "Gas1Full, Gas1Desit, Gas1Point, Gas1Unit, Gas1Change, Gas1Factor, Gas1Full_l, "
                                              "Gas1Desit_l, Gas1Point_l, Gas1Unit_l, Gas1Before, Gas1After, Gas1LoFlag) "
                                              "Values (?, 5, ?, 0, ?, ?, 100, 1, 0, 'ppm', 0, 1, 100, 1, 0, 'ppm', 50, 49, 0)"),
                           {i + 1, DbDate(kMay3.addDays(i)), i == 319 ? QVariant(QLatin1String("")) : QVariant(QStringLiteral("CO")),
                            i % 2 ? 2 : 1}));
        // 320 entries are loaded, more than the 300 that can be added one by one, and none is
        // dropped. Position p holds day 319 - p.
        clsHistory h;
        h.setSeqNo(5);
        h.setModelName(QStringLiteral("QM-7T"));
        QString error;
        QVERIFY2(h.ReLoad(&error), qPrintable(error));
        QCOMPARE(h.DataCount(), 320);
        QCOMPARE(h.Dates(0), kMay3.addDays(319));
        QCOMPARE(h.Dates(319), kMay3);
        QCOMPARE(h.entry(0, 319).Judge, qint16(1));
        // The newest row has an empty gas name, so position 0 shows the dashes of an unnamed gas,
        // while its neighbour is not affected.
        QCOMPARE(h.entry(0, 0).gasName, QStringLiteral("---(---)"));
        // Position 1 is day 318; even days were given judgement 1, odd ones 2.
        QCOMPARE(h.entry(0, 1).Judge, qint16(1));
        QCOMPARE(h.entry(1, 1).Judge, qint16(-101));
        QCOMPARE(h.GasBaseInfo(6).toString(), QString(16, u'-'));
    }

    void legacyTextLines()
    {
        clsHistorys histories;
        QVERIFY(!histories.SetDatas(2, QStringLiteral("12345678901234567890"), false));
        // Fixed columns: two characters passed over, twelve of date and time from the two-digit
        // year down, five for the reading before, five for the reading after, then the gas name.
        // The first argument is the channel.
        QVERIFY(histories.SetDatas(2, QStringLiteral("xx240305140709 12.5 10.0CO"), false));
        clsHistory *h = histories.Item(QStringLiteral("01 L"));
        QVERIFY(h);
        QCOMPARE(h->Dcount(), qint16(1));
        QCOMPARE(h->Dates(0), VbDate::fromParts(2024, 3, 5, 14, 7, 9));
        QCOMPARE(h->entry(2, 0).Before, 12.5f);
        QCOMPARE(h->entry(2, 0).After, 10.0f);
        QCOMPARE(h->entry(2, 0).gasName, QStringLiteral("CO"));
        QVERIFY(!h->Error());

        // The hour 25 cannot be read. The entry is still added, with the day alone as its date,
        // and the record is marked with an error and the line logged.
        QVERIFY(histories.SetDatas(2, QStringLiteral("xx240306250709 12.5 10.0CO"), false));
        QCOMPARE(h->Dates(1), VbDate::fromParts(2024, 3, 6));
        QVERIFY(h->Error());
        QFile log(gStartFolder + QStringLiteral("/SerialLog.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().startsWith("<<< improper date in clsHistory.SetDatas() >>> xx240306250709"));
    }
};

// A core application without a GUI is enough, and it supplies the event processing that qWaitFor
// needs.
QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
