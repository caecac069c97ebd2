/*
 * Checks the snapshot path end to end: page specs are encoded into a memory image, the image is
 * walked into records, the records are stored in a database, and stored logs are loaded again. The
 * readers are fed either the image bytes directly or a saved file, and results are checked through
 * the record accessors or by plain SQL on the same database. Before each test function or data
 * row, init builds new data folders and an empty schema, so sequence numbers and row counts can be
 * stated as exact values. The mode given to a page decides which kind of log it becomes, and so
 * which tables its rows go to.
 */
#include <QFile>
#include <QJsonArray>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/HistoryImageBytes.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/MemoryImage.h"
#include "instrument/clsInstrument.h"
#include "logs/snapshot/SnapShotImport.h"
#include "logs/snapshot/clsLeak.h"
#include "logs/snapshot/clsSnapShots.h"
#include "support/DataFolders.h"

namespace {
// The one base time of the tests. Pages are placed at whole-second offsets from it, so expected
// period bounds, row order and the folder text 06/24 all follow from this date.
const VbDate kNoon = VbDate::fromParts(2024, 6, 10, 12, 0, 0);

// Builds a page whose six readings differ in both value and status, so a reading that lands in the
// wrong channel shows up as a wrong number. Tests change single fields of the result before
// encoding it.
SnapShotPageSpec snapPage(const VbDate &date, quint8 mode, const QByteArray &serial = "SN0001")
{
    SnapShotPageSpec p;
    p.header = FourGasHeader(date, serial);
    // The mode travels in the header's lunchBreak field. It selects the kind of log: in these
    // tests 0 and 1 are stored as Types 11, 4 and 5 as Types 16, 2 and 3 as Types 13.
    p.header.lunchBreak = mode;
    // Raw values run 10, 20 to 60 with statuses 0 to 5. A channel with one decimal divides by ten,
    // so the second reading, raw 20, is expected as 2.0, and the sixth, raw 60, as 6.0.
    for (int k = 0; k < 6; ++k)
        p.readings[size_t(k)] = SnapReadingSpec{quint16(10 * (k + 1)), quint8(k)};
    return p;
}

// Returns the first column of the first row. A failed query and an empty result both give an
// invalid QVariant, which is null just as a stored NULL is, so a caller cannot tell the three
// apart.
QVariant scalar(const QString &path, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(Database::connection(path));
    if (!DbSelect(q, sql, binds) || !q.next())
        return QVariant();
    return q.value(0);
}
}  // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after it, and repeats
// a test for every row of its _data slot. One object serves the whole run, so members keep their
// values between tests unless init sets them again.
class TestSnapShot : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the current test's database, taken from gDatabasePath in init, so the SQL checks
    // look at the file that the import writes to.
    QString m_db;
    // Where import saves the image; each call writes over the previous one.
    QString m_image;
    clsInstrument m_instrument;

    // Through scalar, a failed query or an empty result reads as 0, the same as a true count of
    // zero.
    qint32 count(const QString &sql, const QVariantList &binds = {}) { return scalar(m_db, sql, binds).toInt(); }

    // Takes the full file route: saves the image, then imports it under the given model. A failed
    // save skips the import. The model is a parameter because the same pages stored under another
    // model count as separate logs.
    bool import(const MemoryImage &image, const QString &model = QStringLiteral("QM-7T"))
    {
        QString error;
        const bool ok = image.save(m_image) && ImportSnapShots(m_image, model, &m_instrument, &error);
        // The text goes out as a warning, which a test expecting a refusal has to announce with
        // ignoreMessage.
        if (!ok)
            qWarning() << error;
        return ok;
    }

    // A stored power-on and power-off of the instrument (a power-event log of Types 7).
    void storePowerEvents(const QList<QPair<VbDate, bool>> &events, const QString &serial = QStringLiteral("SN0001"),
                          const QString &model = QStringLiteral("QM-7T"))
    {
        // The QVERIFY calls below return from this helper only. A failure is recorded, but the
        // calling test carries on.
        QSqlDatabase db = Database::connection(m_db);
        // The next free sequence number: on an empty table Max gives NULL, Coalesce turns it into
        // 0, and the first head gets 1. It is read before the insert because the event rows need
        // it as their RelNo.
        const qint32 head = count(QStringLiteral("Select Coalesce(Max(SeqNo), 0) + 1 From Log_head"));
        QVERIFY(DbExec(db, QStringLiteral("Insert Into Log_head (SeqNo, Types, SerialNo, Model) Values (?, 7, ?, ?)"),
                       {head, serial, model}));
        for (const auto &e : events)
            QVERIFY(DbExec(db,
                           QStringLiteral("Insert Into Power_Event (SeqNo, RelNo, Dates, Power_Type) "
                                          "Values ((Select Coalesce(Max(SeqNo), 0) + 1 From Power_Event), ?, ?, ?)"),
                           {head, DbDate(e.first), DbBool(e.second)}));
    }

    // Finds a stored log by kind and time, since one moment can hold logs of several kinds. Gives
    // 0 when there is none.
    qint32 headOf(qint32 types, const VbDate &date)
    {
        return count(QStringLiteral("Select SeqNo From Log_head Where Types = ? And Dates = ?"), {types, DbDate(date)});
    }

private slots:
    void init()
    {
        // A fresh random subfolder keeps each test away from the database and image file of the
        // one before, although all share one temporary directory.
        QVERIFY(m_dir.isValid());
        const QString base = m_dir.path() + QStringLiteral("/") + QString::number(QRandomGenerator::global()->generate());
        TestSupport::useDataFolders(base);
        gDebugMode = false;
        // Read after useDataFolders, which sets up the folders for this base; the schema is then
        // created at that path.
        m_db = gDatabasePath;
        m_image = base + QStringLiteral("/QM7T.DAT");
        QString error;
        QVERIFY2(CreateDatabaseFile(m_db, &error), qPrintable(error));
        // A recognisable number that storesEachKindOnce looks for in the RomNum column of the head
        // row.
        m_instrument.setRomNumber(77);
    }
    // Connections are closed between tests, as the next init moves to another database file.
    void cleanup() { Database::closeAll(); }

    // Fixes what a new record reads as. Gas channels start cleared at -101 while the temperature
    // channel, index 5, starts at 0. A list item of a channel outside 0 to 5 comes back empty, but
    // a negative row or a channel of 6 in GasValue throws std::out_of_range.
    void newRecordAndAccessors()
    {
        clsSnapShot s;
        QCOMPARE(s.GasBaseInfo(1).toDouble(), 0.0);
        QCOMPARE(s.GasBaseInfo(2).toDate(), VbDate::emptyDate());
        QCOMPARE(s.GasBaseInfo(8).toString(), QString(20, u'-'));
        QVERIFY(s.GasBaseInfo(13).isNull());
        QVERIFY(s.GasBaseInfo(9).isNull());
        QCOMPARE(s.SnapCount(), 0);
        QCOMPARE(s.GasValue(0, 0), -101.0f);
        QCOMPARE(s.GasValue(5, 0), 0.0f);
        QVERIFY(s.GasListInfo(0, 16).isNull());
        QVERIFY(s.GasListInfo(0, 24).isNull());
        QVERIFY(s.GasListInfo(-1, 0).isEmpty());
        QVERIFY(s.GasListInfo(6, 0).isEmpty());
        // Item 3 cannot be set: the call returns false and the date stays empty. Item 4 takes the
        // same value.
        QVERIFY(!s.setGasBaseInfo(3, kNoon));
        QCOMPARE(s.GasBaseInfo(3).toDate(), VbDate::emptyDate());
        QVERIFY(s.setGasBaseInfo(4, kNoon));
        QCOMPARE(s.GasBaseInfo(4).toDate(), kNoon);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.GasValue(0, -1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.GasDate(-1));
        QCOMPARE(s.GasValue(0, 257), -101.0f);  // a row never written reads as cleared
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.GasValue(6, 0));

        clsLeak leak;
        QVERIFY(leak.GasListInfo(6, 0).isEmpty());
        QVERIFY(leak.GasBaseInfo(13).isNull());
        // clsLeak takes the row first and the channel second, the reverse of clsSnapShot, so this
        // 6 is a channel past the last one, 5.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, leak.GasValue(0, 6));
        QCOMPARE(leak.LeakCount(), 0);
    }

    void identityLinesAndAnnouncements()
    {
        // The three fields are padded with blanks to widths 12, 10 and 10: AB gets 10 blanks, S
        // and U get 9 each. A longer text is cut, so twenty sevens leave twelve, and the blank
        // after them already belongs to the next field.
        const QString line = clsSnapShots::IdentityLine(QStringLiteral("AB"), QStringLiteral("S"), QStringLiteral("U"));
        QCOMPARE(line, QStringLiteral("AB") + QString(10, u' ') + QStringLiteral("S") + QString(9, u' ')
                           + QStringLiteral("U") + QString(9, u' '));
        QCOMPARE(clsSnapShots::IdentityLine(QString(20, u'7'), QString(), QString()).left(13), QString(12, u'7') + u' ');
        clsSnapShots s;
        // The list holds 100 lines, 0 to 99. The next one is dropped without replacing an older
        // line, and the lookup ignores blanks around the text.
        for (int i = 0; i < 100; ++i)
            s.AddAnnouncedLine(QString::number(i));
        s.AddAnnouncedLine(QStringLiteral("extra"));
        QVERIFY(s.IsAnnouncedLine(QStringLiteral(" 99 ")));
        QVERIFY(!s.IsAnnouncedLine(QStringLiteral("extra")));
        s.Clear();
        QVERIFY(!s.IsAnnouncedLine(QStringLiteral("1")));
    }

    // Covers how the mode steers the readings into channels, with one page each for modes 1, 3, 4
    // and 7. Pages lie 256 bytes apart, and the walk gives them one-based item numbers in address
    // order.
    void walksThePagesOfTheSnapshotArea()
    {
        MemoryImage image;
        image.write(0x30000, EncodeSnapShotPage(snapPage(kNoon, 1)));
        SnapShotPageSpec leak = snapPage(kNoon.addSeconds(60), 3);
        image.write(0x30100, EncodeSnapShotPage(leak));
        SnapShotPageSpec benzene = snapPage(kNoon.addSeconds(120), 4);
        // The first channel has no name here. The first reading, raw 10, is then expected in
        // channel 1 with one decimal, as 1.0, and channel 0 stays at -101.
        benzene.header.channels[0].name.clear();
        image.write(0x30200, EncodeSnapShotPage(benzene));
        image.write(0x30300, EncodeSnapShotPage(snapPage(kNoon.addSeconds(180), 7)));
        // A valid page at an address beyond the snapshot area. The count of 4 below shows that the
        // walk does not take it up.
        image.write(0x3E000, EncodeSnapShotPage(snapPage(kNoon.addSeconds(240), 1)));  // interval ring
        // Left switched on at the end; init sets it back to false for the next test.
        gDebugMode = true;
        clsSnapShots snaps;
        QVERIFY(snaps.ReadImage(image.bytes()));
        QCOMPARE(snaps.Count(), 4);
        QCOMPARE(snaps.MessageString(), QStringLiteral("New Data! Name - SnapShot"));

        // Items can be reached by key as well as by number. The key starts with the page's address
        // in decimal: 0x30000 is 196608.
        clsSnapShot *normal = snaps.Item(QStringLiteral("196608 L"));
        QVERIFY(normal && normal->HeaderAccepted());
        QCOMPARE(normal->GasValue(0, 0), 10.0f);
        QCOMPARE(normal->GasValue(1, 0), 2.0f);   // O2, one decimal
        QCOMPARE(normal->GasValue(5, 0), 6.0f);   // temperature, one decimal
        QCOMPARE(normal->GasEvent(5, 0), 5.0f);
        QCOMPARE(normal->GasListInfo(5, 0).toString(), QStringLiteral("TEMP"));
        QCOMPARE(normal->GasBaseInfo(0).toString(), QStringLiteral("iv10120000_SN0001"));

        clsSnapShot *leakRecord = snaps.Item(2);
        QCOMPARE(leakRecord->GasValue(0, 0), 10.0f);
        QCOMPARE(leakRecord->GasValue(3, 0), 40.0f);  // the fourth triplet, CO without decimals
        // A leak page fills only some of the channels, and one it does not fill keeps the cleared
        // value.
        QCOMPARE(leakRecord->GasValue(1, 0), -101.0f);

        clsSnapShot *benzeneRecord = snaps.Item(3);
        QCOMPARE(benzeneRecord->GasValue(1, 0), 1.0f);
        QCOMPARE(benzeneRecord->GasValue(0, 0), -101.0f);

        clsSnapShot *other = snaps.Item(4);
        // A page of mode 7 still counts as an item, but its reading is not taken over.
        QCOMPARE(other->GasValue(0, 0), -101.0f);
    }

    // The mode byte has no fixed place: it follows the channel blocks and moves with the end code.
    // With two blocks it sits at 123 for end code 0x09 and at 136 for 0x08, 13 bytes further on.
    void headerLayoutAndScaling()
    {
        SnapShotPageSpec p = snapPage(kNoon, 1);
        p.header.channels = p.header.channels.mid(0, 2);
        QByteArray page = EncodeSnapShotPage(p);
        QCOMPARE(quint8(page[123]), quint8(1));  // mode byte after two blocks and end code 0x09
        p.header.endCode = 0x08;
        page = EncodeSnapShotPage(p);
        QCOMPARE(quint8(page[136]), quint8(1));
        // 0x0123 is 291, which one decimal turns into 29.1. The raw value 0xFFFF stands for no
        // reading and gives -101, yet its status is kept: 0x42 reads as 66.
        p.readings[1] = SnapReadingSpec{0x0123, 0x00};
        p.readings[0] = SnapReadingSpec{0xFFFF, 0x42};
        p.readings[2] = SnapReadingSpec{0x0123, 0x40};  // low range, but the page gives no low-range decimals
        MemoryImage image;
        image.write(0x30000, EncodeSnapShotPage(p));
        clsSnapShots snaps;
        QVERIFY(snaps.ReadImage(image.bytes()));
        clsSnapShot *s = snaps.Item(1);
        QCOMPARE(s->GasValue(1, 0), 29.1f);
        QCOMPARE(s->GasValue(0, 0), -101.0f);
        QCOMPARE(s->GasEvent(0, 0), 66.0f);
        QCOMPARE(s->GasValue(2, 0), -101.0f);  // no block for H2S here: no decimals, no value
    }

    // A refused page stays in the collection, named by the walk, and is never stored: its Update
    // fails with the same line, while the pages around it are stored.
    void refusedHeadersAreKeptNamedAndNeverStored()
    {
        MemoryImage image;
        SnapShotPageSpec fifteen = snapPage(kNoon, 1);
        // Two different grounds for refusal: this page has an interval of 15, the next a serial
        // number with a brace in it. The third page is valid, to show that it is still stored.
        fifteen.header.interval = 15;
        image.write(0x30000, EncodeSnapShotPage(fifteen));
        SnapShotPageSpec wide = snapPage(kNoon, 1, QByteArray("SN{1"));
        image.write(0x30100, EncodeSnapShotPage(wide));
        image.write(0x30200, EncodeSnapShotPage(snapPage(kNoon.addSeconds(1), 1)));
        clsSnapShots snaps;
        // The return value reports that some page was refused, not that nothing was read: all
        // three pages are in the collection, and the refused one still shows its interval of 15.
        QVERIFY(!snaps.ReadImage(image.bytes()));
        QCOMPARE(snaps.FailLine(), QStringLiteral("Snap Shot page 1 is refused: its readings are not stored\r\n"
                                                  "Snap Shot page 2 is refused: its readings are not stored"));
        QCOMPARE(snaps.Count(), 3);
        QVERIFY(!snaps.Item(1)->HeaderAccepted());
        QCOMPARE(snaps.Item(1)->GasBaseInfo(11).toDouble(), 15.0);
        QString why;
        QVERIFY(!snaps.Item(1)->Update(&why));
        QCOMPARE(why, snaps.Item(1)->RefusalLine());
        // ignoreMessage is also a check, since Qt fails the test if the announced warning does not
        // come. It must be set up before import prints the text.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("page 1 is refused")));
        QVERIFY(!import(image));
        // Import reports failure because of the two refused pages, although the third has been
        // stored: one head row and one reading row.
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head")), 1);
        QCOMPARE(count(QStringLiteral("Select Count(*) From SnapShot")), 1);
    }

    // Six channel blocks push the reading block to the page's end: the readings that lie whole in the
    // page are read, those that run past it have no value, and the page is stored with a note that
    // names it and the channels, one reading or several.
    void readingsPastThePagesEndHaveNoValue_data()
    {
        QTest::addColumn<int>("endCode");
        QTest::addColumn<QList<float>>("values");
        QTest::addColumn<QString>("said");
        // A reading takes three bytes, the value and then its status. Here only the last status
        // byte falls outside the 256-byte page, so the six readings begin at 256 - 17 = 239, and
        // the fifth ends at 253.
        QTest::newRow("the temperature's status byte past it")
            << 0x09 << QList<float>{10, 2, 3, 40, 50, -101} << QStringLiteral("the TEMP reading runs past the end of its page in the "
                                                                              "instrument's memory; it is stored as no value");
        // End code 0x08 moves the readings 13 bytes on, from 239 to 252. The first fills 252 to
        // 254 and is whole; the second would need 255 to 257, so it and the four after it have no
        // value.
        QTest::newRow("limits before the date: five readings past it")
            << 0x08 << QList<float>{10, -101, -101, -101, -101, -101}
            << QStringLiteral("the O2, H2S, CO, NH3, TEMP readings run past the end of its page in the instrument's memory; "
                              "they are stored as no value");
    }
    void readingsPastThePagesEndHaveNoValue()
    {
        QFETCH(int, endCode);
        QFETCH(QList<float>, values);
        QFETCH(QString, said);
        SnapShotPageSpec p = snapPage(kNoon, 1);
        // Statuses are set to 0 so that a status that was read, 0, differs clearly from one that
        // was not, -101.
        for (int k = 0; k < 6; ++k)
            p.readings[size_t(k)].status = 0;
        // Two more blocks join the four of the standard header. They lengthen the header, and that
        // pushes the readings to the end of the page.
        p.header.channels << GasChannelBlock(4, "NH3", 0x20, 100) << GasChannelBlock(5, "TEMP", 0x01, 600);
        p.header.endCode = quint8(endCode);
        MemoryImage image;
        image.write(0x30000, EncodeSnapShotPage(p));
        clsSnapShots snaps;
        // The model has to be known before the store, as the note names it together with the
        // serial number and the time.
        snaps.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(snaps.ReadImage(image.bytes()));
        // A cut-off reading does not refuse the page: FailLine stays empty, and the message comes
        // later, from StoreNote after Update.
        QCOMPARE(snaps.FailLine(), QString());
        clsSnapShot *s = snaps.Item(1);
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(s->GasValue(c, 0), values.at(c));
            QCOMPARE(s->GasEvent(c, 0), values.at(c) == -101 ? -101.0f : 0.0f);
        }
        s->setInstrument(&m_instrument);
        QVERIFY(s->Update());
        QCOMPARE(s->StoreNote(), QStringLiteral("Snap Shot of QM-7T SN0001 taken %1: %2").arg(FormatGeneralDate(kNoon), said));
        QCOMPARE(count(QStringLiteral("Select Count(*) From SnapShot Where Gas6val = -101 And Gas6sts = -101")), 1);
        QVERIFY(s->Update());  // stored already: nothing more to say
        QCOMPARE(s->StoreNote(), QString());
    }

    // The first three pages share serial number and time but differ in kind, and all three are
    // stored: kind is part of what makes a log distinct. Mode 6 leaves no row, so five pages give
    // four heads, two with a SnapShot row and two with a Leak row.
    void storesEachKindOnce()
    {
        MemoryImage image;
        image.write(0x30000, EncodeSnapShotPage(snapPage(kNoon, 0)));
        image.write(0x30100, EncodeSnapShotPage(snapPage(kNoon, 5)));
        image.write(0x30200, EncodeSnapShotPage(snapPage(kNoon, 2)));
        image.write(0x30300, EncodeSnapShotPage(snapPage(kNoon.addSeconds(1), 3)));
        image.write(0x30400, EncodeSnapShotPage(snapPage(kNoon.addSeconds(2), 6)));
        QVERIFY(import(image));
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head")), 4);
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head Where Types = 11 And Dcount = 1 And LunchBreak = 0")), 1);
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head Where Types = 16 And LunchBreak = 5")), 1);
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head Where Types = 13")), 2);
        QCOMPARE(count(QStringLiteral("Select RomNum From Log_head Where SeqNo = 1")), 77);
        QCOMPARE(scalar(m_db, QStringLiteral("Select Gas6Name From Log_head Where SeqNo = 1")).toString(), QStringLiteral("TEMP"));
        // A channel that the page does not describe gets a single blank as its name, not an empty
        // text or NULL.
        QCOMPARE(scalar(m_db, QStringLiteral("Select Gas5Name From Log_head Where SeqNo = 1")).toString(), QStringLiteral(" "));
        QVERIFY(scalar(m_db, QStringLiteral("Select Gas1UpperLimit From Log_head Where SeqNo = 1")).isNull());
        QCOMPARE(count(QStringLiteral("Select Count(*) From SnapShot")), 2);
        // RelNo in the row table points at SeqNo in Log_head; the row's own SeqNo is counted
        // separately.
        QCOMPARE(count(QStringLiteral("Select RelNo From SnapShot Where SeqNo = 1")), 1);
        QCOMPARE(scalar(m_db, QStringLiteral("Select Gas6val From SnapShot Where SeqNo = 1")).toDouble(), 6.0);
        // Mode 2 is stored as PEAK and mode 3 as BASE. The folder is month and two-digit year, so
        // 10 June 2024 gives 06/24.
        QCOMPARE(scalar(m_db, QStringLiteral("Select Mode From Leak Where SeqNo = 1")).toString(), QStringLiteral("PEAK"));
        QCOMPARE(scalar(m_db, QStringLiteral("Select Mode From Leak Where SeqNo = 2")).toString(), QStringLiteral("BASE"));
        QCOMPARE(scalar(m_db, QStringLiteral("Select FolderID From Leak Where SeqNo = 1")).toString(), QStringLiteral("06/24"));

        // Importing the same image again finds the logs already stored and adds none, but still
        // succeeds. Under another model name the same pages are new, so the count doubles to 8.
        QVERIFY(import(image));
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head")), 4);
        QVERIFY(import(image, QStringLiteral("QM-7TPro")));
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head")), 8);
    }

    // The temperature channel of a head row: what the page sets, and for every other field what a new
    // record starts with (zero, false or empty), since ClearDatas never touches it.
    void temperatureChannelOfTheHeadRow_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("name") << "Gas6Name" << QVariant(QStringLiteral("TEMP"));
        QTest::newRow("full scale") << "Gas6Full" << QVariant(60.0);
        QTest::newRow("resolution") << "Gas6Desit" << QVariant(0.1);
        QTest::newRow("decimals") << "Gas6Point" << QVariant(1.0);
        QTest::newRow("unit") << "Gas6Unit" << QVariant(QStringLiteral("\u00B0C"));
        QTest::newRow("enabled") << "Gas6Enable" << QVariant(1.0);
        QTest::newRow("alarm point") << "Gas6Alarm" << QVariant(-121.0);
        QTest::newRow("TWA") << "Gas6TWA" << QVariant(-121.0);
        // These columns are expected as 0, either because nothing sets them or because they are
        // flags left at false.
        for (const char *column : {"Gas6Avr", "Gas6Max", "Gas6Min", "Gas6Ratio", "Gas6Change", "Gas6Factor",
                                   "Gas6Full_l", "Gas6Desit_l", "Gas6Point_l", "Gas6LoFlag", "Gas6Third"})
            QTest::newRow(column) << QString::fromLatin1(column) << QVariant(0.0);
        QTest::newRow("date of the maximum") << "Gas6MaxDate" << QVariant(QStringLiteral("1899-12-30 00:00:00"));
        QTest::newRow("date of the minimum") << "Gas6MinDate" << QVariant(QStringLiteral("1899-12-30 00:00:00"));
        // An empty text is stored as one blank, while a cleared gas channel has the text -101 in
        // the same column, as the last row of this table shows.
        QTest::newRow("low-range unit, empty") << "Gas6Unit_l" << QVariant(QStringLiteral(" "));
        // An invalid QVariant stands for an expected NULL; the test checks isNull for it instead
        // of comparing values.
        QTest::newRow("upper limit stays empty") << "Gas6UpperLimit" << QVariant();
        QTest::newRow("gas channel cleared") << "Gas5Unit_l" << QVariant(QStringLiteral("-101"));
    }

    void temperatureChannelOfTheHeadRow()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        MemoryImage image;
        image.write(0x30000, EncodeSnapShotPage(snapPage(kNoon, 1)));
        image.write(0x30100, EncodeSnapShotPage(snapPage(kNoon.addSeconds(60), 2)));
        QVERIFY(import(image));
        // Snapshot and leak logs share the columns of Log_head, so one table of expectations
        // serves both kinds: Types 11 from the first page, 13 from the second.
        for (int types : {11, 13}) {
            const QVariant stored = scalar(m_db, QStringLiteral("Select %1 From Log_head Where Types = ?").arg(column), {types});
            if (!value.isValid())
                QVERIFY2(stored.isNull(), qPrintable(stored.toString()));
            else if (value.typeId() == QMetaType::Double)
                QCOMPARE(stored.toDouble(), value.toDouble());
            else
                QCOMPARE(stored.toString(), value.toString());
        }
    }

    // Texts of the image (the IDs) and the temperature unit read in the code page of the interface
    // language: Windows-1252 in English, code page 932 in Japanese.
    void imageTextsInTheInterfaceCodePage_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("unit");
        // The same four bytes give four characters in Windows-1252, but only two in code page 932,
        // which reads them in pairs. The expected unit differs for the same reason.
        QTest::newRow("English") << false << QStringLiteral("\u201Cc\u2019\u2020") << QStringLiteral("\u00B0C");
        QTest::newRow("Japanese") << true << QStringLiteral("\u7530\u4E2D") << QStringLiteral("\uFF70C");
    }

    void imageTextsInTheInterfaceCodePage()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, user);
        QFETCH(QString, unit);
        QByteArray page = EncodeSnapShotPage(snapPage(kNoon, 1));
        // The new text is filled up with zeros to the 16 bytes it replaces, so the offsets of
        // everything behind it stay the same.
        page.replace(5, 16, QByteArray("\x93\x63\x92\x86").leftJustified(16, '\0'));  // the user ID
        MemoryImage image;
        image.write(0x30000, page);
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        // The language is global. The guard puts English back even when a failed check leaves the
        // function early, so later tests do not read texts in the wrong code page.
        const auto english = qScopeGuard([] { SetResLanguage(ResLanguage::English); });
        clsSnapShots snaps;
        QVERIFY(snaps.ReadImage(image.bytes()));
        QCOMPARE(snaps.Item(1)->GasBaseInfo(BaseInfo::UserID).toString(), user);
        QCOMPARE(snaps.Item(1)->channel(5).Unit, unit);
        QVERIFY(import(image));
        QCOMPARE(scalar(m_db, QStringLiteral("Select UserID From Log_head")).toString(), user);
        QCOMPARE(scalar(m_db, QStringLiteral("Select Gas6Unit From Log_head")).toString(), unit);
    }

    // The scenario builds the image and also returns what should be stored. Stored heads are
    // looked up by LunchBreak, which therefore has to be different for each expected entry.
    void theSnapshotsScenarioStoresWhatItPromises()
    {
        const ImageScenario *scenario = FindImageScenario(QStringLiteral("snapshots"));
        QVERIFY(scenario);
        MemoryImage image;
        const QJsonArray expected = scenario->build(image).value(QStringLiteral("snapshot")).toArray();
        QVERIFY(import(image));
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head")), expected.size());
        for (const QJsonValue &v : expected) {
            const QJsonObject e = v.toObject();
            const int mode = e.value(QStringLiteral("LunchBreak")).toInt();
            QCOMPARE(count(QStringLiteral("Select Types From Log_head Where LunchBreak = ?"), {mode}),
                     e.value(QStringLiteral("Types")).toInt());
            // Only entries for leak logs carry Mode. It is read from Leak through the head row,
            // joined by RelNo.
            if (e.contains(QStringLiteral("Mode")))
                QCOMPARE(scalar(m_db, QStringLiteral("Select l.Mode From Leak l, Log_head h Where l.RelNo = h.SeqNo "
                                                     "And h.LunchBreak = ?"), {mode}).toString(),
                         e.value(QStringLiteral("Mode")).toString());
        }
        QCOMPARE(count(QStringLiteral("Select Count(*) From SnapShot")), 2);
        QCOMPARE(count(QStringLiteral("Select Count(*) From Leak")), 2);
    }

    void aStoreIsAllOrNothing()
    {
        MemoryImage image;
        image.write(0x30000, EncodeSnapShotPage(snapPage(kNoon, 0)));
        // Log_head is still there but the row table is gone, so the store cannot be completed. A
        // count of 0 heads shows that no head is left behind without its row.
        QVERIFY(DbExec(Database::connection(m_db), QStringLiteral("Drop Table SnapShot")));
        QVERIFY(image.save(m_image));
        QString error;
        QVERIFY(!ImportSnapShots(m_image, QStringLiteral("QM-7T"), &m_instrument, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head")), 0);
        QVERIFY(!ImportSnapShots(m_image + QStringLiteral(".missing"), QStringLiteral("QM-7T"), &m_instrument, &error));
        // Importing from a path that does not exist must fail without creating an empty file
        // there.
        QVERIFY(!QFile::exists(m_image + QStringLiteral(".missing")));
    }

    // Update has to look the log up in Log_head before it can store. If that lookup fails, the
    // record is flagged, because whether it is already stored is then unknown.
    void aFailedLookupFlagsTheRecordAndStoresNothing()
    {
        MemoryImage image;
        image.write(0x30000, EncodeSnapShotPage(snapPage(kNoon, 0)));
        QVERIFY(image.save(m_image));
        clsSnapShots snaps;
        snaps.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(snaps.ReadBinaryLog(m_image));
        clsSnapShot *s = snaps.Item(1);
        QVERIFY(s);
        s->setInstrument(&m_instrument);
        QSqlDatabase db = Database::connection(m_db);
        // Renaming makes the lookup fail while the table and its columns survive, so the second
        // half of the test can put it back.
        QVERIFY(DbExec(db, QStringLiteral("Alter Table Log_head Rename To Log_head_away")));
        QString error;
        QVERIFY(!s->Update(&error));
        QVERIFY(s->Error());
        // The flagged record stays unsaved, and says so, once the table is back.
        QVERIFY(DbExec(db, QStringLiteral("Alter Table Log_head_away Rename To Log_head")));
        // Cleared so that the text checked below can only come from the second Update.
        error.clear();
        QVERIFY(!s->Update(&error));
        QVERIFY(!error.isEmpty());
        // Adds the rows of both tables in one query, so 0 means that neither holds any.
        QCOMPARE(count(QStringLiteral("Select (Select Count(*) From Log_head) + (Select Count(*) From SnapShot)")), 0);
    }

    void reloadsTheSnapshotsOfOnePowerOnPeriod()
    {
        // The period runs from one hour before noon to one hour after. Pages exactly on both
        // bounds belong to it; the one a single second later, at 3601, does not.
        storePowerEvents({{kNoon.addSeconds(-3600), true}, {kNoon.addSeconds(3600), false}});
        MemoryImage image;
        image.write(0x30000, EncodeSnapShotPage(snapPage(kNoon.addSeconds(-3600), 0)));  // at power-on
        image.write(0x30100, EncodeSnapShotPage(snapPage(kNoon, 1)));
        image.write(0x30200, EncodeSnapShotPage(snapPage(kNoon.addSeconds(3600), 0)));   // at power-off
        image.write(0x30300, EncodeSnapShotPage(snapPage(kNoon.addSeconds(3601), 0)));   // after it
        image.write(0x30400, EncodeSnapShotPage(snapPage(kNoon.addSeconds(60), 4)));     // benzene select
        image.write(0x30500, EncodeSnapShotPage(snapPage(kNoon.addSeconds(120), 2)));    // leak check
        QVERIFY(import(image));
        // Every page is now stored under two models. Results of three rows and one leak therefore
        // also show that ReLoad keeps to the model set on the record.
        QVERIFY(import(image, QStringLiteral("QM-7TPro")));

        // The rows the instrument took in the period for logs of the opened log's own kind and model, in
        // time order, each with the mode of its own log: what deleting the log's row takes.
        const auto checkPeriod = [](const clsSnapShot &r, const QList<VbDate> &dates, const QList<qint16> &modes) {
            QCOMPARE(r.GasBaseInfo(4).toDate(), kNoon.addSeconds(-3600));
            QCOMPARE(r.GasBaseInfo(5).toDate(), kNoon.addSeconds(3600));
            // Compared before the loop: a mismatch makes QCOMPARE leave the lambda, so no row is
            // asked for that was not loaded.
            QCOMPARE(r.SnapCount(), dates.size());
            for (int i = 0; i < dates.size(); ++i) {
                QCOMPARE(r.GasDate(i), dates.at(i));
                QCOMPARE(r.LunchBreak(i), modes.at(i));
            }
        };
        clsSnapShot s;
        // ReLoad needs both the sequence number of the log to open and the model name, so each
        // record is given them first.
        s.setSeqNo(headOf(11, kNoon));
        s.setModelName(QStringLiteral("QM-7T"));
        QString error;
        QVERIFY2(s.ReLoad(&error), qPrintable(error));
        checkPeriod(s, {kNoon.addSeconds(-3600), kNoon, kNoon.addSeconds(3600)}, {0, 1, 0});
        QCOMPARE(s.GasValue(5, 1), 6.0f);
        QCOMPARE(s.UserID(1), QStringLiteral("USER1"));
        QCOMPARE(s.GasListInfo(1, 0).toString(), QStringLiteral("O2"));
        QCOMPARE(s.GasListInfo(5, 0).toString(), QStringLiteral("TEMP"));
        QCOMPARE(s.GasBaseInfo(10).toString(), QStringLiteral("06/24"));

        clsSnapShot benzene;
        benzene.setSeqNo(headOf(16, kNoon.addSeconds(60)));
        benzene.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(benzene.ReLoad(&error));
        checkPeriod(benzene, {kNoon.addSeconds(60)}, {4});

        clsLeak leak;
        leak.setSeqNo(headOf(13, kNoon.addSeconds(120)));
        leak.setModelName(QStringLiteral("QM-7T"));
        QVERIFY2(leak.ReLoad(&error), qPrintable(error));
        QCOMPARE(leak.LeakCount(), 1);  // not the one stored under the other model
        QCOMPARE(leak.GasMode(0), QStringLiteral("PEAK"));
        // Row 0, channel 3: the fourth reading, raw 40, without decimals.
        QCOMPARE(leak.GasValue(0, 3), 40.0f);
        QCOMPARE(leak.GasUnit(0, 3), QStringLiteral("ppm"));
        QCOMPARE(leak.GasFullScale(0, 0), 100.0f);
        QCOMPARE(leak.GasDesit(0, 0), qint16(1));
        // GasListInfo takes the channel first even in clsLeak. Item 10 is true for channel 3,
        // which the leak page fills, and false for channel 1, which it does not.
        QVERIFY(leak.GasListInfo(3, 10).toBool());
        QVERIFY(!leak.GasListInfo(1, 10).toBool());
        QCOMPARE(leak.GasBaseInfo(14).toDouble(), 2.0);
    }

    // Serial numbers compare exactly, as the power window and the log tree compare them: the period of
    // "AB'C" holds no snapshot of "ab'c".
    void anotherInstrumentsSnapshotsStayOut()
    {
        // The apostrophe also shows that a quote in a serial number gets through both the store
        // and the reload queries.
        storePowerEvents({{kNoon.addSeconds(-3600), true}, {kNoon.addSeconds(3600), false}}, QStringLiteral("AB'C"));
        MemoryImage image;
        image.write(0x30000, EncodeSnapShotPage(snapPage(kNoon, 1, "AB'C")));
        // One minute after noon is well inside the period, so only the letter case of the serial
        // number keeps this page out.
        image.write(0x30100, EncodeSnapShotPage(snapPage(kNoon.addSeconds(60), 1, "ab'c")));
        QVERIFY(import(image));
        clsSnapShot s;
        s.setSeqNo(headOf(11, kNoon));
        s.setModelName(QStringLiteral("QM-7T"));
        QString error;
        QVERIFY2(s.ReLoad(&error), qPrintable(error));
        QCOMPARE(s.GasBaseInfo(8).toString(), QStringLiteral("AB'C"));
        QCOMPARE(s.SnapCount(), 1);
        QCOMPARE(s.GasDate(0), kNoon);
    }

    // Without power events, start and end both fall on the log's own time, so a page just one
    // second later is left out.
    void withoutPowerEventsThePeriodIsTheLogsOwnTime()
    {
        MemoryImage image;
        image.write(0x30000, EncodeSnapShotPage(snapPage(kNoon, 0)));
        image.write(0x30100, EncodeSnapShotPage(snapPage(kNoon.addSeconds(1), 0)));
        QVERIFY(import(image));
        clsSnapShot s;
        s.setSeqNo(headOf(11, kNoon));
        s.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(s.ReLoad());
        QCOMPARE(s.SnapCount(), 1);
        QCOMPARE(s.GasBaseInfo(4).toDate(), kNoon);
        QCOMPARE(s.GasBaseInfo(5).toDate(), kNoon);

        // With a database path that does not exist and sequence number 0, ReLoad still reports
        // success and leaves the row loaded earlier in place.
        s.setDatabasePath(m_db + QStringLiteral(".missing"));
        s.setSeqNo(0);
        QVERIFY(s.ReLoad());
        QCOMPARE(s.SnapCount(), 1);
    }

    void aLongPeriodShowsEveryRow()
    {
        // Only a power-on is stored, so the period has no closing event and its end has to come
        // from the last snapshot.
        storePowerEvents({{kNoon.addDays(-1), true}});
        MemoryImage image;
        QVERIFY(image.save(m_image));
        for (int batch = 0; batch < 2; ++batch) {
            MemoryImage pages;
            // Two images are used because 300 pages would not fit: 150 pages of 256 bytes end at
            // 0x39600, but 300 would reach 0x42C00, beyond the interval ring at 0x3E000. The batch
            // number shifts the times, giving seconds 0 to 299 without a gap.
            for (int i = 0; i < 150; ++i)
                pages.write(0x30000 + 256 * i, EncodeSnapShotPage(snapPage(kNoon.addSeconds(150 * batch + i), 0)));
            QVERIFY(import(pages));
        }
        QCOMPARE(count(QStringLiteral("Select Count(*) From SnapShot")), 300);
        clsSnapShot s;
        s.setSeqNo(headOf(11, kNoon.addSeconds(299)));
        s.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(s.ReLoad());
        QCOMPARE(s.SnapCount(), 300);
        QCOMPARE(s.GasDate(0), kNoon);
        QCOMPARE(s.GasDate(299), kNoon.addSeconds(299));
        // opened on its first snapshot, the period still open: it runs to the last
        s.ClearDatas();
        // The same object is used again, so it is cleared first and then given its number and
        // model anew. A count of 300, not 600, shows that no rows remain from the first load.
        s.setSeqNo(headOf(11, kNoon));
        s.setModelName(QStringLiteral("QM-7T"));
        QVERIFY(s.ReLoad());
        QCOMPARE(s.SnapCount(), 300);
        QCOMPARE(s.GasBaseInfo(5).toDate(), kNoon.addSeconds(299));
        s.ClearDatas();
        QCOMPARE(s.SnapCount(), 0);
        // A row that held a value before ClearDatas reads as cleared afterwards and does not
        // throw.
        QCOMPARE(s.GasValue(0, 299), -101.0f);
    }
};

// Runs the tests with a core application, so no display is needed. The moc file is included after
// the class because Q_OBJECT is used in a source file, and the generated code needs the full class
// definition.
QTEST_GUILESS_MAIN(TestSnapShot)
#include "tst_snapshot.moc"
