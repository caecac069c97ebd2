/*
 * Checks what the different kinds of log have in common: the record's fields and their
 * conversions, the keyed collection, the parsing of a binary header, and the head row with its
 * 32-bit keys in the database. FamilyRecord is a bare LogRecord whose traits and header options
 * can be chosen, so the shared code is tested without a real log kind. The later tests store whole
 * downloads of every kind to see how tables behave when their keys run out. The tests work through
 * the globals gDatabasePath, gDataFolder and gModelSwitch, which init() sets again before a test.
 */
#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/LogHeaderBytes.h"
#include "imagebuilder/MemoryImage.h"
#include "instrument/clsInstrument.h"
#include "logs/LogCollection.h"
#include "logs/LogHeadRow.h"
#include "logs/LogHeader.h"
#include "logs/LogRecord.h"
#include "support/ImageLogs.h"
#include "support/LogTables.h"

namespace {
// Six channels, the last of them the temperature. This kind has a last date, and ClearDatas resets
// its AH1 and third-alarm fields too.
LogRecordTraits trendTraits()
{
    LogRecordTraits t;
    t.channels = 6;
    t.hasLast = true;
    t.clearsAH1 = true;
    t.clearsThirdLoFlag = true;
    return t;
}

// Five channels, without the third-alarm and upper-limit fields. Asking for those gives a null
// value, and ClearDatas leaves the error flag as it is.
LogRecordTraits eventTraits()
{
    LogRecordTraits t;
    t.channels = 5;
    t.hasThird = false;
    t.hasUpperLimit = false;
    t.clearsErrorAndDuplicate = false;
    return t;
}

// The smallest record that can be created: storing and loading do nothing and report success, so
// what the tests see comes from the base class and the header parser.
class FamilyRecord : public LogRecord {
public:
    // ClearDatas is called here, after the base is built, so a new record already shows
    // placeholders. Fields that the traits exclude from clearing keep the zeros they were created
    // with.
    explicit FamilyRecord(const LogRecordTraits &traits = trendTraits()) : LogRecord(traits) { ClearDatas(); }
    qint32 DataCount() const override { return 0; }
    // st is the position in the bytes, both in and out: it moves past the header on success, and
    // by options.failureSkip when the header is refused.
    bool SetHeader(const QByteArray &vData, int &st) override { return ParseLogHeader(*this, vData, st, options); }
    bool Update(QString *) override { return true; }
    bool ReLoad(QString *) override { return true; }
    // Has to be filled in before SetHeader is called; it decides what the parser accepts and how
    // far it skips.
    LogHeaderOptions options;
};

// The options of an interval trend, the strictest set used here: the sampling interval is checked,
// the temperature channel is forced, and a refused header moves the position on by 96 bytes.
LogHeaderOptions intervalOptions()
{
    LogHeaderOptions o;
    o.namePrefix = QStringLiteral("iv");
    o.checkInterval = true;
    o.upperLimitsStopAtMarker = true;
    o.forceTemperature = true;
    o.failureSkip = 96;
    return o;
}

// The low four bits of the code less 2 give the channel's index: 0x44 lands in channel 2 and 0x05
// in channel 3. In the format, the upper half selects the unit and the lower half the number of
// decimals, so 0x21 is ppm with one decimal.
ChannelBlockSpec block(quint8 code, const QString &name, quint8 format = 0x10)
{
    ChannelBlockSpec c;
    c.code = code;
    c.name = name;
    c.format = format;
    return c;
}
}  // namespace

class TestLogFamily : public QObject {
    Q_OBJECT
private:
    // One folder for the whole run, unlike the database: cleanup() deletes that after a test,
    // because most tests use the same file name.
    QTemporaryDir m_dir;

    // The scenario's image, saved, and a new database of that name made the program's database
    // (with the upper-limit columns the program's start adds); the image's path.
    QString downloadAndDatabase(const QString &database, const QString &name = QStringLiteral("download"))
    {
        MemoryImage image;
        const ImageScenario *scenario = FindImageScenario(name);
        // An empty path is the sign of failure for each step of this function, so callers check
        // just that before they go on.
        if (!scenario)
            return QString();
        scenario->build(image);
        const QString path = m_dir.filePath(QStringLiteral("QM7T.DAT"));
        // Set before the database is created, as the same global names the file for the creation
        // and for the connection after it.
        gDatabasePath = m_dir.filePath(database);
        if (!image.save(path) || !CreateDatabaseFile(gDatabasePath))
            return QString();
        QSqlDatabase db = Database::connection(gDatabasePath);
        for (int n = 1; n <= 6; ++n)
            if (!DbExec(db, QStringLiteral("Alter Table Log_head Add Column Gas%1UpperLimit Float").arg(n)))
                return QString();
        return path;
    }
    // Gives the instrument identity texts before its logs are stored.
    static void identify(clsInstrument &instrument)
    {
        instrument.setSerialNo(QStringLiteral("SN0042"));
        instrument.setStationID(QStringLiteral("ST-A"));
        instrument.setUserID(QStringLiteral("USER-1"));
    }

private slots:
    void init()
    {
        gDataFolder = m_dir.filePath(QStringLiteral("Data"));
        QDir().mkpath(gDataFolder);
        gDatabasePath = m_dir.filePath(QStringLiteral("QM7T.mdb"));
        // headerRowRoundTrip turns the switch on, and without this line it would stay on for the
        // tests that follow.
        gModelSwitch = false;
    }

    void newRecordDefaults()
    {
        // Both kinds must begin alike, though they differ in channels and in what they clear.
        for (const LogRecordTraits &traits : {trendTraits(), eventTraits()}) {
            FamilyRecord r(traits);
            QCOMPARE(r.GasBaseInfo(BaseInfo::UserID), LogValue(QString(16, u'-')));
            QCOMPARE(r.GasBaseInfo(BaseInfo::StationID), LogValue(QString(16, u'-')));
            // The placeholder is as long as the field: 16 dashes for the user and station, 20 for
            // the serial number.
            QCOMPARE(r.GasBaseInfo(BaseInfo::SerialNo), LogValue(QString(20, u'-')));
            QCOMPARE(r.GasBaseInfo(BaseInfo::Names), LogValue(QString()));
            QCOMPARE(r.GasBaseInfo(BaseInfo::Dates), LogValue(VbDate::emptyDate()));
            QCOMPARE(r.GasListInfo(0, ListInfo::Full), LogValue(-101.0f));
            QCOMPARE(r.GasListInfo(0, ListInfo::Point), LogValue(qint16(-101)));
            // The comparison above is repeated for the type, since a caller may depend on getting
            // a 16-bit number and not merely an equal one.
            QVERIFY(r.GasListInfo(0, ListInfo::Point).is<qint16>());
            QCOMPARE(r.GasListInfo(0, ListInfo::Unit_l), LogValue(QStringLiteral("-101")));
            QCOMPARE(r.GasListInfo(0, ListInfo::Enable), LogValue(false));
            QCOMPARE(r.DatabasePath(), gDatabasePath);
        }
    }

    void indexesOutOfReach()
    {
        FamilyRecord trend;
        QVERIFY(trend.GasListInfo(5, ListInfo::Full).hasValue());
        // A channel out of reach gives an empty value, an unknown field a null one. The event kind
        // below has one channel fewer, so there channel 5 is already out of reach.
        QVERIFY(trend.GasListInfo(6, ListInfo::Full).isEmpty());
        QVERIFY(trend.GasListInfo(-1, ListInfo::Full).isEmpty());
        QVERIFY(trend.GasListInfo(0, 25).isNull());
        QVERIFY(trend.GasBaseInfo(4).isNull());
        // The upper limit can be read but not set through the accessor; false is returned and the
        // value stays. The same holds for the last date below.
        QVERIFY(!trend.setGasListInfo(0, ListInfo::UpperLimit, LogValue(5.0f)));
        QCOMPARE(trend.GasListInfo(0, ListInfo::UpperLimit), LogValue(0.0f));  // a new record's, never cleared
        QVERIFY(!trend.setGasBaseInfo(BaseInfo::Last, LogValue(VbDate::fromParts(2024, 1, 1))));
        QCOMPARE(trend.GasBaseInfo(BaseInfo::Last), LogValue(VbDate::emptyDate()));

        FamilyRecord events(eventTraits());
        QVERIFY(events.GasListInfo(5, ListInfo::Full).isEmpty());
        QVERIFY(events.GasListInfo(0, ListInfo::Third).isNull());
        QVERIFY(events.GasListInfo(0, ListInfo::UpperLimit).isNull());
        // Last exists in the trend kind only, so here the same index is null and not an empty
        // date.
        QVERIFY(events.GasBaseInfo(BaseInfo::Last).isNull());
    }

    void setsConvertOrKeep()
    {
        FamilyRecord r;
        // A value that cannot be converted is refused with false and leaves the field as it was,
        // here first from a fresh record and below from a set one.
        QVERIFY(!r.setGasBaseInfo(BaseInfo::Dates, LogValue("abc")));
        QCOMPARE(r.GasBaseInfo(BaseInfo::Dates), LogValue(VbDate::emptyDate()));
        QVERIFY(r.setGasBaseInfo(BaseInfo::Dates, LogValue("2024-03-07 09:05:30")));
        QCOMPARE(r.GasBaseInfo(BaseInfo::Dates).toDate().toIso(), QStringLiteral("2024-03-07 09:05:30"));
        QVERIFY(r.setGasBaseInfo(BaseInfo::Interval, LogValue(30)));
        QVERIFY(!r.setGasBaseInfo(BaseInfo::Interval, LogValue("abc")));
        QCOMPARE(r.GasBaseInfo(BaseInfo::Interval), LogValue(qint32(30)));
        QVERIFY(r.setGasBaseInfo(BaseInfo::LogNo, LogValue(7)));
        // LogNo is handed out as a 32-bit number but accepts no more than 16 bits hold, so 32768
        // is refused and the 7 stays.
        QVERIFY(!r.setGasBaseInfo(BaseInfo::LogNo, LogValue(32768)));
        QCOMPARE(r.GasBaseInfo(BaseInfo::LogNo), LogValue(qint32(7)));
        QVERIFY(r.setGasBaseInfo(BaseInfo::UserID, LogValue("   ")));
        QCOMPARE(r.GasBaseInfo(BaseInfo::UserID), LogValue(QString(16, u'-')));
        QVERIFY(r.setGasBaseInfo(BaseInfo::UserID, LogValue(" AB ")));
        QCOMPARE(r.GasBaseInfo(BaseInfo::UserID), LogValue(QStringLiteral("AB")));
        // Halves are rounded to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. Rounding
        // halves up would give 13 for the first, which is why both are tested.
        QVERIFY(r.setGasBaseInfo(BaseInfo::LEL_lo, LogValue("12.5")));
        QCOMPARE(r.GasBaseInfo(BaseInfo::LEL_lo), LogValue(qint32(12)));
        QVERIFY(r.setGasBaseInfo(BaseInfo::LEL_lo, LogValue("13.5")));
        QCOMPARE(r.GasBaseInfo(BaseInfo::LEL_lo), LogValue(qint32(14)));
        QVERIFY(r.setGasListInfo(1, ListInfo::Full, LogValue("50.5")));
        QCOMPARE(r.GasListInfo(1, ListInfo::Full), LogValue(50.5f));
        // Text is accepted where it can be read as the field's type, so "50.5" and "True" pass and
        // "x" and "maybe" do not.
        QVERIFY(!r.setGasListInfo(1, ListInfo::Ratio, LogValue("x")));
        QVERIFY(!r.setGasListInfo(1, ListInfo::Enable, LogValue("maybe")));
        QVERIFY(r.setGasListInfo(1, ListInfo::Enable, LogValue("True")));
        QCOMPARE(r.GasListInfo(1, ListInfo::Enable), LogValue(true));
    }

    // A new record starts with every channel field zero, false or empty; ClearDatas then sets the
    // channels it clears, and what it leaves keeps that start.
    void newRecordStartsFromZero_data()
    {
        // The rows pair cleared fields, which show -101, with the upper limit, which ClearDatas
        // leaves at its first 0, for a gas channel and for the temperature.
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("value");
        QTest::newRow("cleared full scale") << 0 << int(ListInfo::Full) << -101.0;
        QTest::newRow("upper limit, never cleared") << 0 << int(ListInfo::UpperLimit) << 0.0;
        QTest::newRow("temperature upper limit") << 5 << int(ListInfo::UpperLimit) << 0.0;
        QTest::newRow("temperature cleared") << 5 << int(ListInfo::Point_l) << -101.0;
    }

    void newRecordStartsFromZero()
    {
        QFETCH(int, channel);
        QFETCH(int, index);
        QFETCH(double, value);
        FamilyRecord r;
        // Starts at a value that no row expects, so a call that left it untouched could not pass.
        double held = 1;
        QVERIFY(r.GasListInfo(channel, index).toNumber(held));
        QCOMPARE(held, value);
        // the channel beyond those the kind clears, and a new record of a kind that clears five
        QCOMPARE(r.channel(6).Point, qint16(0));
        QCOMPARE(r.channel(6).MaxDate, VbDate());
        // The event kind clears five channels. Its sixth still exists in the store and shows how a
        // field looks before any clearing: empty, zero or false.
        FamilyRecord e(eventTraits());
        QCOMPARE(e.channel(5).Unit_l, QString());
        QCOMPARE(e.channel(5).Full, 0.0f);
        QVERIFY(!e.channel(5).Enable);
    }

    void clearKeepsWhatTheKindKeeps()
    {
        // A trend record loses the error flag and the third alarm on clearing, but keeps its key,
        // log number and upper limits.
        FamilyRecord r;
        r.setKey(QStringLiteral("253952 L"));
        r.setError(true);
        r.header().LogNo = 12;
        r.channel(0).UpperLimit = 50;
        r.channel(0).Third = 3;
        r.ClearDatas();
        QVERIFY(!r.Error());
        QCOMPARE(r.Key(), QStringLiteral("253952 L"));
        QCOMPARE(r.header().LogNo, 12);
        QCOMPARE(r.channel(0).UpperLimit, 50.0f);
        QCOMPARE(r.channel(0).Third, -101.0f);

        // The event kind does the opposite with both: the error flag stays set and the third alarm
        // keeps its 3, as its traits ask.
        FamilyRecord e(eventTraits());
        e.setError(true);
        e.channel(0).Third = 3;
        e.ClearDatas();
        QVERIFY(e.Error());
        QCOMPARE(e.channel(0).Third, 3.0f);
    }

    void collection()
    {
        // Reading an image is the part a collection leaves to the log kind, so a stub is enough to
        // create one.
        struct Collection : LogCollection<FamilyRecord> {
            bool ReadImage(const QByteArray &) override { return false; }
        } c;
        c.setModelName(QStringLiteral("QM-7T"));
        // Add() creates the record and passes on the collection's model name and the given number,
        // so setModelName has to come first.
        FamilyRecord *a = c.Add(QStringLiteral("1 L"), 0);
        FamilyRecord *b = c.Add(QStringLiteral("2 L"), 5);
        QVERIFY(a && b);
        // A key already in use gives a null pointer and adds nothing; the count below stays at 2.
        QVERIFY(!c.Add(QStringLiteral("1 L"), 0));
        QCOMPARE(c.Count(), 2);
        QCOMPARE(b->ModelName(), QStringLiteral("QM-7T"));
        QCOMPARE(b->SeqNo(), 5);
        // Positions count from 1, so both 0 and Count() + 1 give a null pointer, as an unknown key
        // does.
        QCOMPARE(c.Item(1), a);
        QCOMPARE(c.Item(QStringLiteral("2 L")), b);
        QVERIFY(!c.Item(0));
        QVERIFY(!c.Item(3));
        QVERIFY(!c.Item(QStringLiteral("x")));
        QList<FamilyRecord *> order;
        for (FamilyRecord *r : c)
            order << r;
        QCOMPARE(order, (QList<FamilyRecord *>{a, b}));
        a->setKey(QString());  // the collection keeps its own key
        c.setSelectedItem(a);
        QCOMPARE(c.SelectedItem(), a);
        // The record under this key was the selected one. Removing it clears the selection as
        // well, which would otherwise point to a record that is gone.
        QVERIFY(c.Remove(QStringLiteral("1 L")));
        QVERIFY(!c.SelectedItem());
        QVERIFY(!c.Remove(QStringLiteral("1 L")));
        // One record is left, so position 2 no longer exists.
        QVERIFY(!c.Remove(2));
        c.Clear();
        QCOMPARE(c.Count(), 0);

        // Clear goes by the records' own keys: one whose Key is empty stays.
        FamilyRecord *kept = c.Add(QStringLiteral("3 L"), 0);
        // This record is the one to disappear although nothing about it was changed: another
        // record is about to carry its key.
        c.Add(QStringLiteral("4 L"), 0);
        FamilyRecord *renamed = c.Add(QStringLiteral("5 L"), 0);
        kept->setKey(QString());
        renamed->setKey(QStringLiteral("4 L"));  // removes the record under that key instead
        // Clear asks the three records for their keys. The empty one removes nothing, "4 L"
        // removes the second record, and the third, itself filed under "5 L", is not reached by
        // its own key.
        c.Clear();
        QCOMPARE(c.Count(), 2);
        QCOMPARE(c.Item(1), kept);
        QCOMPARE(c.Item(2), renamed);
        QVERIFY(!c.Item(QStringLiteral("4 L")));
    }

    void headerLayout()
    {
        // A header with four channel blocks out of order, marker counts, an empty station and a
        // block for the temperature channel, so that one parse goes through most of the rules.
        LogHeaderSpec spec;
        spec.userId = QStringLiteral("O'Brien");
        spec.stationId = QString();
        spec.channels = {block(0x44, QStringLiteral("CH4"), 0x10), block(0x05, QStringLiteral("CO"), 0x21),
                         block(0x23, QStringLiteral("H2S"), 0x21), block(0x07, QStringLiteral("X"))};
        spec.channels[1].full = 2000;
        // With one decimal, 2000 becomes a full scale of 200.0 and the step of 5 becomes 0.5.
        spec.channels[1].desit = 5;
        spec.channels[1].ratio = 0x0032;
        spec.channels[1].warning = 0xDDDD;
        spec.channels[1].alarm = 0xFEFE;
        spec.channels[1].stel = 0xFFFF;
        // The same 0xFFFF as in the line above, but read differently: in stel it means no value,
        // here it is a large count.
        spec.channels[1].third = 0xFFFF;
        // One step of 100 above 50000, so 50100, and with the one decimal of format 0x11 the full
        // scale is 5010.0.
        spec.channels[0].full = 0xD001;
        spec.channels[0].format = 0x11;
        spec.channels[0].ratio = 0x0032;
        spec.channels[0].upperLimit = 500;
        spec.channels[1].upperLimit = 300;
        spec.channels[2].upperLimit = 100;
        spec.endCode = 0x08;
        spec.rangeLimits = {1, 2, 3, 4, 0xDDDD, 6};
        spec.lunchBreak = 3;
        spec.ah1 = 4;
        // Ten bytes in front and two behind the header show that the parser starts at st and stops
        // at the header's end without taking in what follows.
        const QByteArray bytes = QByteArray(10, 'x') + EncodeLogHeader(spec) + QByteArray("\xEE\xEE", 2);

        FamilyRecord r;
        r.options = intervalOptions();
        int st = 10;
        QVERIFY(r.SetHeader(bytes, st));
        // Exactly the two trailing bytes are left unread; a step too far would make the next log
        // of an image start at the wrong place.
        QCOMPARE(st, bytes.size() - 2);
        const LogHeaderValues &h = r.header();
        QCOMPARE(h.UserID, QStringLiteral("O'Brien"));
        // An empty station text in the header is replaced by the placeholder, as if it had been
        // cleared.
        QCOMPARE(h.StationID, QString(16, u'-'));
        QCOMPARE(h.Sampling, qint16(0));  // the 0x05 block after 0x44; 0x23 leaves it
        // Prefix, day, time and serial number: "iv", 07, 09:05:30 and 123456. The folder below is
        // month and year.
        QCOMPARE(h.Names, QStringLiteral("iv07090530_123456"));
        QCOMPARE(h.FolderID, QStringLiteral("03/24"));
        QVERIFY(!QDir(gDataFolder + QStringLiteral("/24/03")).exists());  // made for a trend log's file only
        QCOMPARE(h.LEL_lo, 1);
        // The fifth range limit was written as 0xDDDD, the marker for no data, which reads as -121
        // in the header fields too.
        QCOMPARE(h.vol_lo, -121);
        QCOMPARE(h.vol_hi, 6);
        QCOMPARE(h.LunchBreak, qint16(3));
        QCOMPARE(h.AH1, qint16(4));
        QCOMPARE(r.channel(2).Full, 5010.0f);  // 0xD001 is 50100, one decimal place
        QCOMPARE(r.channel(2).Ratio, 5.0f);    // "%LEL"
        QCOMPARE(r.channel(2).UpperLimit, 50.0f);
        const LogChannel &co = r.channel(3);
        QCOMPARE(co.Unit, QStringLiteral("ppm"));
        QCOMPARE(co.Point, qint16(1));
        QCOMPARE(co.Full, 200.0f);
        QCOMPARE(co.Desit, 0.5f);
        // The ratio was written as 50, as for the channel above, but in this ppm channel it is not
        // used and -121 is shown in its place.
        QCOMPARE(co.Ratio, -121.0f);
        QCOMPARE(co.Warning, -121.0f);
        QCOMPARE(co.Alarm, -118.0f);
        QCOMPARE(co.Stel, -101.0f);
        // 0xFFFF lies 0x2FFF, or 12287, steps of 100 above 50000: 1278700, and 127870.0 with one
        // decimal.
        QCOMPARE(co.Third, 127870.0f);  // FF FF is a count in the third-alarm field
        QCOMPARE(co.UpperLimit, 30.0f);
        QCOMPARE(r.channel(1).UpperLimit, 10.0f);
        QCOMPARE(r.channel(4).UpperLimit, 0.0f);  // no block, no word: a new record's value
        const LogChannel &t = r.channel(5);  // forced over the header's own block
        QCOMPARE(t.Name, QStringLiteral("Temperature"));
        QCOMPARE(t.Unit, QString::fromUtf8("\u00B0C"));
        QCOMPARE(t.Full, 70.0f);
        QCOMPARE(t.Warning, -121.0f);
        QVERIFY(t.Enable);

        // Under the Japanese interface the unit's byte 0xB0 reads in code page 932.
        SetResLanguage(ResLanguage::Japanese);
        // The language is global. A guard puts it back even when a failing QVERIFY leaves the
        // function early, so that later tests still compare English texts.
        const auto english = qScopeGuard([] { SetResLanguage(ResLanguage::English); });
        FamilyRecord japanese;
        japanese.options = intervalOptions();
        // The first parse moved st to the end of the header, so it must be set back before the
        // same bytes are read again.
        st = 10;
        QVERIFY(japanese.SetHeader(bytes, st));
        QCOMPARE(japanese.channel(5).Unit, QStringLiteral("\uFF70C"));
    }

    void headerRejections()
    {
        LogHeaderSpec spec;
        // An interval of 15 is outside what the interval check accepts. The same bytes are given
        // to two records below to show that the refusal comes from that option alone.
        spec.interval = 15;
        const QByteArray fifteen = EncodeLogHeader(spec) + QByteArray(2, char(0xFF));
        FamilyRecord interval;
        interval.options = intervalOptions();
        int st = 0;
        QVERIFY(!interval.SetHeader(fifteen, st));
        QCOMPARE(st, 96);
        FamilyRecord alarm;
        // No interval check and no skip are set for this record, so it takes the header and keeps
        // the 15.
        alarm.options.namePrefix = QStringLiteral("al");
        st = 0;
        QVERIFY(alarm.SetHeader(fifteen, st));
        QCOMPARE(alarm.header().Interval, 15);
        QCOMPARE(alarm.header().Names, QStringLiteral("al07090530_123456"));

        spec.interval = 10;
        // A serial number of nothing but 0xFF bytes is refused for either kind of option; st stays
        // at 0 because this record has no skip length.
        spec.serial = QByteArray(20, char(0xFF));
        st = 0;
        QVERIFY(!alarm.SetHeader(EncodeLogHeader(spec) + QByteArray(2, char(0xFF)), st));
        QCOMPARE(st, 0);
        // Zero bytes are different: the header is accepted and the serial number shown as dashes.
        spec.serial = QByteArray(20, '\0');
        st = 0;
        QVERIFY(alarm.SetHeader(EncodeLogHeader(spec) + QByteArray(2, char(0xFF)), st));
        QCOMPARE(alarm.header().SerialNo, QString(20, u'-'));

        spec.serial = "1";
        const QByteArray full = EncodeLogHeader(spec);
        // The interval is valid again, so these headers can fail only because they are too short.
        // Lengths 0, 7, 14 and so on are tried, and a cut at any of them must be refused and still
        // move the position by at least 96 bytes, so a walk cannot stand still.
        for (int cut = 0; cut < full.size() - 2; cut += 7) {
            st = 0;
            QVERIFY(!interval.SetHeader(full.left(cut), st));
            QVERIFY(st >= 96);
        }
    }

    void headerRowRoundTrip()
    {
        QVERIFY(TestSupport::createLogTables(gDatabasePath));
        QSqlDatabase db = Database::connection(gDatabasePath);
        qint32 next = 0;
        // An empty table starts its keys at 1.
        QVERIFY(NextSeqNo(db, QStringLiteral("Log_head"), next));
        QCOMPARE(next, 1);

        FamilyRecord stored;
        stored.setModelName(QStringLiteral("QM-7T"));
        LogHeaderValues &h = stored.header();
        // Quotes are put into the name and the identity texts, since the lookup compares with them
        // and a text pasted into the statement would break it.
        h.Names = QStringLiteral("iv07090530_O'1");
        h.Dates = VbDate::fromParts(2024, 3, 7, 9, 5, 30);
        h.Last = h.Dates.addSeconds(600);
        h.UserID = QStringLiteral("O'Brien \"x\"");
        h.StationID = QStringLiteral("St'1");
        h.SerialNo = QStringLiteral("A'1");
        h.FolderID = QStringLiteral("03/24");
        h.Interval = 10;
        h.LEL_lo = 5;
        stored.channel(0).Name = QStringLiteral("CH4");
        // 100.1 has no exact binary form. The float has to come back equal after its way through
        // the database column.
        stored.channel(0).Full = 100.1f;
        stored.channel(0).Enable = true;
        // The factor belongs to two decimals (Point_l) and the channel shows one (Point), so the
        // load divides it by ten: 12.5 becomes 1.25.
        stored.channel(0).Point = 1;
        stored.channel(0).Point_l = 2;
        stored.channel(0).Factor = 12.5f;
        stored.channel(2).Name = QStringLiteral("H2_CO-H2");
        stored.channel(2).Ratio = 7;
        stored.channel(5).Max = 30;
        QVERIFY(InsertLogHead(db, stored, {1, 1, 77, true}));

        // The return value says whether the query worked, found whether a row matched. A log of
        // another kind, 9, is a working query without a match.
        bool found = false;
        QVERIFY(FindStoredLog(db, stored, 1, found));
        QVERIFY(found);
        QVERIFY(FindStoredLog(db, stored, 9, found));
        QVERIFY(!found);

        FamilyRecord loaded;
        loaded.setSeqNo(1);
        loaded.setModelName(QStringLiteral("QM-7T"));
        LogHeadLoad load;
        // Only the columns named here are read into the header; other header fields of the record
        // are left alone.
        load.headerColumns = {BaseInfo::Names, BaseInfo::Dates, BaseInfo::Last, BaseInfo::UserID, BaseInfo::StationID,
                              BaseInfo::SerialNo, BaseInfo::FolderID, BaseInfo::Interval, BaseInfo::LEL_lo};
        load.trendRules = true;
        // The temperature's statistics are not taken from the row: the 30 stored as its maximum
        // comes back as -121.
        load.fixedTemperatureStats = true;
        QVERIFY(LoadLogHead(db, loaded, load, found));
        QVERIFY(found);
        QCOMPARE(loaded.header().Names, h.Names);
        QCOMPARE(loaded.header().Last, h.Last);
        QCOMPARE(loaded.header().UserID, h.UserID);
        QCOMPARE(loaded.header().StationID, h.StationID);
        QCOMPARE(loaded.header().SerialNo, h.SerialNo);
        QCOMPARE(loaded.header().LEL_lo, 5);
        QCOMPARE(loaded.channel(0).Full, 100.1f);
        QCOMPARE(loaded.channel(0).Factor, 1.25f);  // rescaled from two decimal places to one
        QVERIFY(loaded.channel(0).Enable);
        QCOMPARE(loaded.channel(2).Name, QString());  // blanked without the "-7T" switch
        QCOMPARE(loaded.channel(2).Ratio, 7.0f);
        QVERIFY(!loaded.channel(2).Enable);
        QCOMPARE(loaded.channel(5).Max, -121.0f);

        gModelSwitch = true;
        QVERIFY(LoadLogHead(db, loaded, load, found));
        QCOMPARE(loaded.channel(2).Name, QStringLiteral("H2_CO-H2"));

        // No head has this number. The load succeeds with found false and touches nothing, as the
        // name put in beforehand shows.
        loaded.setSeqNo(2);
        loaded.header().Names = QStringLiteral("kept");
        QVERIFY(LoadLogHead(db, loaded, load, found));
        QVERIFY(!found);
        QCOMPARE(loaded.header().Names, QStringLiteral("kept"));
    }

    // A row that holds its name, start and folder and nothing else: an ID not stored is a blank one,
    // a channel stored without a name nor a switch keeps the values of no value, and a switch not
    // stored counts as on. A Null the views would show or count with refuses the log, naming it.
    void nullRowGivesNullValues()
    {
        QVERIFY(TestSupport::createLogTables(gDatabasePath));
        QSqlDatabase db = Database::connection(gDatabasePath);
        // The columns left out are Null, which is the point of the row; later steps change this
        // one row again and again.
        QVERIFY(DbExec(db, QStringLiteral("Insert Into Log_head(SeqNo, Names, Dates, FolderID, Dcount, Interval) "
                                          "Values (3, 'n', '2024-01-02 03:04:05', '01/24', 0, 10)")));
        FamilyRecord r;
        r.setSeqNo(3);
        LogHeadLoad load;
        load.types = 1;  // an interval trend: its file is named by Names and FolderID
        load.headerColumns = {BaseInfo::Names, BaseInfo::Dates, BaseInfo::FolderID, BaseInfo::UserID, BaseInfo::LEL_lo};
        bool found = false;
        QVERIFY(LoadLogHead(db, r, load, found));
        QVERIFY(found);
        QCOMPARE(r.header().UserID, QString(16, u'-'));
        QCOMPARE(r.header().LEL_lo, -101);
        QVERIFY(!r.channel(0).Enable);  // no name, no switch: nothing to show
        QCOMPARE(r.channel(0).Factor, -101.0f);

        // Changes the row, loads it and returns the error text, empty when the load was accepted.
        // An update that fails gets a text of its own so that it cannot pass for an accepted load.
        // The changes add up from call to call, so later calls restore a column before they break
        // another.
        const auto refusal = [&](const QString &set) {
            QString error;
            if (!DbExec(db, QStringLiteral("Update Log_head Set %1 Where SeqNo = 3").arg(set)))
                return QStringLiteral("<not set>");
            return LoadLogHead(db, r, load, found, &error) ? QString() : error;
        };
        QCOMPARE(refusal(QStringLiteral("Names = Null")),
                 GetResText(30741, {QStringLiteral("Log_head"), QStringLiteral("Names")}));
        // the trend file times the samples: a start not stored is only an empty label
        QCOMPARE(refusal(QStringLiteral("Names = 'n', Dates = Null")), QString());
        // a channel with a name keeps every value it shows
        QCOMPARE(refusal(QStringLiteral("Dates = '2024-01-02 03:04:05', Gas1Name = 'CO'")),
                 GetResText(30741, {QStringLiteral("Log_head"), QStringLiteral("Gas1Full")}));

        // an alarm-event log shows none of them: the placeholders, and no date for its last download
        load.types = 5;
        // The gas name set above is still in the row and its full scale still Null. For this kind
        // that is no reason to refuse the log either.
        QCOMPARE(refusal(QStringLiteral("Names = Null, Dates = Null, FolderID = Null")), QString());
        QCOMPARE(r.header().Names, QStringLiteral("Name None"));
        QCOMPARE(r.header().FolderID, QStringLiteral("00/00"));
        QVERIFY(r.header().Dates.isEmptyDate());
    }

    // The keys are 32-bit: a store whose keys would pass the highest is refused before any wraps.
    void keysNeverWrap()
    {
        QVERIFY(TestSupport::createLogTables(gDatabasePath));
        QSqlDatabase db = Database::connection(gDatabasePath);
        // Two keys are left above this one, 2147483646 and 2147483647.
        QVERIFY(DbExec(db, QStringLiteral("Insert Into Log_head(SeqNo) Values (2147483645)")));
        qint32 next = 0;
        QString error;
        // The last argument is how many keys the caller needs. Two just fit and the first of them
        // is returned; three would pass the highest, so they are refused as a whole before a row
        // is written.
        QVERIFY(NextSeqNo(db, QStringLiteral("Log_head"), next, &error, 2));
        QCOMPARE(next, 2147483646);
        QVERIFY(!NextSeqNo(db, QStringLiteral("Log_head"), next, &error, 3));
        QCOMPARE(error, GetResText(30748, {QStringLiteral("Log_head"), QStringLiteral("SeqNo"), 3, INT32_MAX}));
        QVERIFY(DbExec(db, QStringLiteral("Insert Into Log_head(SeqNo) Values (2147483647)")));
        // Without a count one key is asked for, and with the highest in use even that is refused.
        QVERIFY(!NextSeqNo(db, QStringLiteral("Log_head"), next, &error));
        // one key is said as one
        QCOMPARE(error, QStringLiteral("Log_head.SeqNo: the next key would pass the highest, 2147483647: nothing is stored"));
        QVERIFY(DbExec(db, QStringLiteral("Delete From Log_head Where SeqNo >= 2147483645")));
    }

    // Every table whose next key is its highest plus one, at the last key, under a download of every
    // kind: the logs that need a key there are refused, naming the table's key, and nothing of them
    // is kept; the other logs are stored.
    void everyTablesKeysStopBefore32Bits_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<int>>("kinds");  // the log kinds refused; empty: every one
        // Every log needs a head row, so with this table full no kind can be stored.
        QTest::newRow("Log_head") << "Log_head" << QList<int>{};
        QTest::newRow("Interval_Event") << "Interval_Event" << QList<int>{1};
        QTest::newRow("Alarm_Event") << "Alarm_Event" << QList<int>{5};
        QTest::newRow("Trouble_Event") << "Trouble_Event" << QList<int>{6};
        QTest::newRow("Power_Event") << "Power_Event" << QList<int>{7};
        QTest::newRow("Setting_Event") << "Setting_Event" << QList<int>{14};
        QTest::newRow("cHistory") << "cHistory" << QList<int>{3};
        QTest::newRow("Bump") << "Bump" << QList<int>{10};
        // Two kinds of log share this table, so both are refused.
        QTest::newRow("SnapShot") << "SnapShot" << QList<int>{11, 16};
        QTest::newRow("Leak") << "Leak" << QList<int>{13};
    }
    void everyTablesKeysStopBefore32Bits()
    {
        QFETCH(QString, table);
        QFETCH(QList<int>, kinds);
        // The database is named after the table, so that one row's file is not met again by the
        // next.
        const QString path = downloadAndDatabase(table + QStringLiteral(".mdb"));
        QVERIFY(!path.isEmpty());
        QSqlDatabase db = Database::connection(gDatabasePath);
        QString why;
        QVERIFY2(DbExec(db, QStringLiteral("Insert Into %1 (SeqNo) Values (?)").arg(table), {INT32_MAX}, &why),
                 qPrintable(why));
        // A query that fails gives -1, which no check here expects, so it cannot be taken for an
        // empty table.
        const auto count = [&db](const QString &sql) {
            QSqlQuery q(db);
            return DbSelect(q, sql) && q.next() ? q.value(0).toLongLong() : -1;
        };
        QStringList refused;
        for (int kind : kinds)
            refused << QString::number(kind);
        // The row inserted above to use up the keys may be in Log_head itself. It has no Types,
        // and asking for rows with one leaves it out of the count.
        const QString ofKinds = kinds.isEmpty() ? QStringLiteral("Types Is Not Null")
                                                : QStringLiteral("Types In (%1)").arg(refused.join(u','));

        clsInstrument instrument;
        identify(instrument);
        // Returns the failures of all kinds, one to a line, and an empty text when all were
        // stored.
        const QString failures = TestSupport::storeEveryKind(path, &instrument);
        // the refusal names the table and its key, of one key or of several
        QString many = QRegularExpression::escape(GetResText(30748, {table, QStringLiteral("SeqNo"), 999, INT32_MAX}));
        // The number of keys asked for differs from log to log. 999 stands in the text as a mark
        // that survives the escaping and is then replaced by a pattern for any number.
        many.replace(QStringLiteral("999"), QStringLiteral("\\d+"));
        const QString one = QRegularExpression::escape(GetResText(30749, {table, QStringLiteral("SeqNo"), 1, INT32_MAX}));
        const QRegularExpression refusal(QStringLiteral("(%1|%2)").arg(many, one));
        QVERIFY(!failures.isEmpty());
        for (const QString &failure : failures.split(u'\n'))
            QVERIFY2(refusal.match(failure).hasMatch(), qPrintable(failures));
        // The highest key and the row count are unchanged, so the refused logs left neither a
        // wrapped key nor a row.
        QCOMPARE(count(QStringLiteral("Select Max(SeqNo) From ") + table), qint64(INT32_MAX));
        QCOMPARE(count(QStringLiteral("Select Count(*) From ") + table), 1);
        QCOMPARE(count(QStringLiteral("Select Count(*) From Log_head Where ") + ofKinds), 0);
        // A full table must stop just the kinds that write to it; at least one head of another
        // kind has to be there.
        if (!kinds.isEmpty())
            QVERIFY(count(QStringLiteral("Select Count(*) From Log_head Where Types Not In (%1)").arg(refused.join(u','))) > 0);
    }

    // A download stored again adds nothing and takes no key: with one key left below the highest of
    // every table (a full memory: many rows of each) it is stored as before, and nothing is added.
    void aDownloadStoredAgainTakesNoKeys()
    {
        const QString path = downloadAndDatabase(QStringLiteral("again.mdb"), QStringLiteral("memory-full"));
        QVERIFY(!path.isEmpty());
        QSqlDatabase db = Database::connection(gDatabasePath);
        clsInstrument instrument;
        identify(instrument);
        QCOMPARE(TestSupport::storeEveryKind(path, &instrument), QString());
        const QStringList tables{"Log_head", "Interval_Event", "Alarm_Event", "Trouble_Event", "Power_Event",
                                 "Setting_Event", "cHistory", "Bump", "SnapShot", "Leak"};
        // Table name and row count together, so a failing comparison shows which table gained
        // rows.
        const auto rows = [&db, &tables] {
            QStringList counts;
            for (const QString &table : tables) {
                QSqlQuery q(db);
                counts << table + u' '
                              + (DbSelect(q, QStringLiteral("Select Count(*) From ") + table) && q.next() ? q.value(0).toString()
                                                                                                          : QString());
            }
            return counts;
        };
        // One key is left in each table. The second store would be refused for any log that asked
        // for more than that before checking what is already stored.
        for (const QString &table : tables)
            QVERIFY(DbExec(db, QStringLiteral("Insert Into %1 (SeqNo) Values (?)").arg(table), {INT32_MAX - 1}));
        // Counted after the rows above were inserted, so they are part of both sides of the
        // comparison.
        const QStringList stored = rows();
        QCOMPARE(TestSupport::storeEveryKind(path, &instrument), QString());
        QCOMPARE(rows(), stored);
    }

    // Where no rule needs the column, a stored number the record cannot hold, and a value of another
    // kind, read as none; where the rule needs it, it refuses the log (the stored logs' suite).
    void aValueNoRuleNeedsReadsAsNone_data()
    {
        // Each row gives a value for a 16-bit column and the error expected. The text is empty
        // throughout, meaning the load must succeed and the field must show no value.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("said");
        QTest::newRow("beyond 16 bits") << QVariant(40000) << QString();
        // Far beyond what a float can hold, so a conversion by way of a float would not give a
        // usable number either.
        QTest::newRow("beyond single precision") << QVariant(1e300) << QString();
        QTest::newRow("a word") << QVariant(QStringLiteral("two")) << QString();
        QTest::newRow("empty text") << QVariant(QString("")) << QString();
    }
    void aValueNoRuleNeedsReadsAsNone()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, said);
        QVERIFY(TestSupport::createLogTables(gDatabasePath));
        QSqlDatabase db = Database::connection(gDatabasePath);
        QVERIFY(DbExec(db, QStringLiteral("Insert Into Log_head(SeqNo, Gas1Point) Values (3, ?)"), {stored}));
        FamilyRecord r;
        r.setSeqNo(3);
        // Left at its defaults, and the row has no gas name, so nothing in this load requires
        // Gas1Point to be readable.
        LogHeadLoad load;
        bool found = false;
        QString error;
        QCOMPARE(LoadLogHead(db, r, load, found, &error), said.isEmpty());
        QCOMPARE(error, said);
        // The placeholder, and not a cut-off number: 40000 squeezed into 16 bits would show as
        // -25536.
        if (said.isEmpty())
            QCOMPARE(r.channel(0).Point, qint16(-101));
    }

    // The order matters: the connections are closed first, as an open database file cannot be
    // deleted on every platform. Without the removal, the next test would find the rows of this
    // one under the same name.
    void cleanup() { Database::closeAll(); QFile::remove(gDatabasePath); }
};

QTEST_GUILESS_MAIN(TestLogFamily)
#include "tst_logfamily.moc"
