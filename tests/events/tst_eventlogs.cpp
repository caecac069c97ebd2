/*
 * Stores the alarm, trouble, power and setting events of a generated memory image in a new
 * database and compares the tables with what the image builder says it put in the image. Before
 * each test, init makes the data folder, the database, the image and the instrument's identity.
 * Where a test needs stored logs, downloadAll parses the image once per kind and saves record by
 * record, and the test then reads back through SQL or through ReLoad. Function templates let the
 * four kinds share one path, so a kind must offer the same collection and record methods to be
 * tested here.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "imagebuilder/EventImages.h"
#include "imagebuilder/ImageScenarios.h"
#include "instrument/clsInstrument.h"
#include "logs/events/clsAlarmEvents.h"
#include "logs/events/clsPowerEvents.h"
#include "logs/events/clsSettingEvents.h"
#include "logs/events/clsTroubleEvents.h"
#include "support/DataFolders.h"

namespace {
const QString kModel = QStringLiteral("QM-7T");

// Copies the whole result set into plain lists, so that callers can pick cells without keeping a
// query alive. A failed statement is reported as a test failure and gives an empty list; chained
// value(0).value(0) calls then yield an invalid variant rather than reading out of range.
QList<QVariantList> rows(const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(Database::connection(gDatabasePath));
    QString error;
    // QVERIFY2 leaves its function with a plain return, which does not compile in a function that
    // returns a list. The lambda gives it a void function to leave; rows itself runs on.
    [&] { QVERIFY2(DbSelect(q, sql, binds, &error), qPrintable(error)); }();
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        out << row;
    }
    return out;
}

int count(const QString &table)
{
    // The table name is joined into the text because SQL parameters stand for values, not for
    // names.
    return rows(QStringLiteral("Select Count(*) From ") + table).value(0).value(0).toInt();
}

// Downloads one kind the way the download workflow does: parse, then store each record with the
// connected instrument.
template <class Collection>
void download(const QString &imagePath, clsInstrument &instrument, int expectedRecords)
{
    // A failing check returns from this function only, so the calling test carries on with its
    // next step although it is already marked as failed.
    Collection c;
    c.setModelName(kModel);
    QVERIFY(c.ReadBinaryLog(imagePath));
    QCOMPARE(c.Count(), expectedRecords);
    // Item counts from 1, so the last valid index is Count() itself.
    for (qint32 i = 1; i <= c.Count(); ++i) {
        auto *record = c.Item(i);
        // The instrument has to be set before Update: the header rows of power and setting events
        // take their user from it, as everyKindLandsInItsTables checks.
        record->setInstrument(&instrument);
        QString error;
        QVERIFY2(record->Update(&error), qPrintable(error));
    }
}

// The first record of one kind, stored while the header table is out of reach: the lookup of the
// identity's row fails, the save says so and flags the record.
template <class Collection>
void storeWithoutHeaderTable(const QString &imagePath, clsInstrument &instrument)
{
    Collection c;
    c.setModelName(kModel);
    QVERIFY(c.ReadBinaryLog(imagePath));
    auto *record = c.Item(1);
    QVERIFY(record);
    record->setInstrument(&instrument);
    QString error;
    // The error text starts empty, so any text found in it afterwards was put there by this
    // Update.
    QVERIFY(!record->Update(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(record->Error());
}

QJsonArray storedGasEvents(const QString &table)
{
    QJsonArray out;
    // The alarm and trouble tables share these columns, so one query serves both. Sorting by SeqNo
    // matters because the JSON arrays are compared element by element, and the keys must be
    // spelled as in the expected arrays.
    for (const QVariantList &r : rows(QStringLiteral("Select GasNo, GasName, Alarm_Type, Dates From %1 Order By SeqNo").arg(table)))
        out << QJsonObject{{QStringLiteral("GasNo"), r[0].toInt()}, {QStringLiteral("GasName"), r[1].toString()},
                           {QStringLiteral("Alarm_Type"), r[2].toInt()}, {QStringLiteral("Dates"), r[3].toString()}};
    return out;
}
}  // namespace

class TestEventLogs : public QObject {
    Q_OBJECT
private:
    QTemporaryDir *m_dir = nullptr;
    QString m_image;
    QJsonObject m_expected;
    // One object serves all tests, and records are handed its address, so it has to outlive them.
    // Its contents are set anew in init.
    clsInstrument m_instrument;

    // The order fixes the SeqNo order of the header rows that everyKindLandsInItsTables expects.
    // The numbers are the records each kind should find in the image.
    void downloadAll()
    {
        download<clsAlarmEvents>(m_image, m_instrument, 2);
        download<clsTroubleEvents>(m_image, m_instrument, 2);
        download<clsPowerEvents>(m_image, m_instrument, 2);
        download<clsSettingEvents>(m_image, m_instrument, 1);
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        TestSupport::useDataFolders(m_dir->path());
        gDebugMode = false;
        QString error;
        QVERIFY2(CreateDatabaseFile(gDatabasePath, &error), qPrintable(error));
        MemoryImage image;
        // The scenario fills the image and returns the events it wrote as JSON, so the expected
        // values come from the builder and not from the parser under test.
        m_expected = FindImageScenario(QStringLiteral("events"))->build(image);
        m_image = m_dir->filePath(QStringLiteral("QM7T.DAT"));
        QVERIFY(image.save(m_image));
        m_instrument.ClearDatas();
        // The apostrophe is deliberate test data: pasted unescaped into an SQL literal it would
        // end the text early, so saving and finding this user shows that the statements cope with
        // it.
        m_instrument.setUserID(QStringLiteral("O'Brien"));
        m_instrument.setStationID(QStringLiteral("ST-A"));
        m_instrument.setSerialNo(QStringLiteral("SN0042"));
        m_instrument.setRomNumber(1234);
    }
    void cleanup()
    {
        // Connections are closed before the folder goes, since an open database file cannot be
        // deleted on some platforms and would be left behind.
        Database::closeAll();
        delete m_dir;
    }

    void everyKindLandsInItsTables()
    {
        // The two readings enclose the downloads, so a stored date can be checked against a range
        // without knowing the exact second of the save.
        const VbDate before = VbDate::now();
        downloadAll();
        const VbDate after = VbDate::now();
        QCOMPARE(storedGasEvents(QStringLiteral("Alarm_Event")), m_expected.value(QStringLiteral("alarmEvents")).toArray());
        QCOMPARE(storedGasEvents(QStringLiteral("Trouble_Event")), m_expected.value(QStringLiteral("troubleEvents")).toArray());
        QJsonArray power;
        for (const QVariantList &r : rows(QStringLiteral("Select LogCnt, Dates, Power_Type From Power_Event Order By SeqNo")))
            power << QJsonObject{{QStringLiteral("LogCnt"), r[0].toInt()}, {QStringLiteral("Dates"), r[1].toString()},
                                 {QStringLiteral("Power_Type"), DbReadYesNo(r[2]).value()}};
        QCOMPARE(power, m_expected.value(QStringLiteral("powerEvents")).toArray());
        QJsonArray settings;
        for (const QVariantList &r : rows(QStringLiteral("Select ChangeDate, Pno, SettingData From Setting_Event")))
            settings << QJsonObject{{QStringLiteral("ChangeDate"), r[0].toString()}, {QStringLiteral("Pno"), r[1].toString()},
                                    {QStringLiteral("SettingData"), r[2].toString()}};
        QCOMPARE(settings, m_expected.value(QStringLiteral("settingEvents")).toArray());

        // One header row per identity and kind: alarms of two stations, the rest of one instrument.
        const auto heads = rows(QStringLiteral(
            "Select Types, Names, FolderID, UserID, StationID, SerialNo, Model, RomNum, Dates From Log_head Order By SeqNo"));
        QCOMPARE(heads.size(), 5);
        // The entries of kinds, stations and users belong together by index. Row 1, for example,
        // is type 5 at ST-B for USER1. Alarm and trouble rows carry the user found in the image,
        // while power and setting rows carry O'Brien from the connected instrument.
        const QList<QPair<int, QString>> kinds{{5, "Alarm Events"}, {5, "Alarm Events"}, {6, "Trouble Events"},
                                                {7, "Power Events"}, {14, "Setting Events"}};
        const QStringList stations{"ST-A", "ST-B", "ST-A", "ST-A", "ST-A"};
        const QStringList users{"USER1", "USER1", "USER1", "O'Brien", "O'Brien"};
        for (int i = 0; i < heads.size(); ++i) {
            const QVariantList &h = heads[i];
            QCOMPARE(h[0].toInt(), kinds[i].first);
            QCOMPARE(h[1].toString(), kinds[i].second);
            QCOMPARE(h[2].toString(), QStringLiteral("-----"));
            QCOMPARE(h[3].toString(), users[i]);
            QCOMPARE(h[4].toString(), stations[i]);
            QCOMPARE(h[5].toString(), QStringLiteral("SN0042"));
            QCOMPARE(h[6].toString(), kModel);
            QCOMPARE(h[7].toInt(), 1234);
            // stamped with the time of the store
            QVERIFY(DbReadDate(h[8]).value().toSeconds() >= before.toSeconds());
            QVERIFY(DbReadDate(h[8]).value().toSeconds() <= after.toSeconds());
        }
        // Events hang under their own identity's row.
        QCOMPARE(rows(QStringLiteral("Select RelNo From Alarm_Event Where GasNo = 2")).value(0).value(0).toInt(),
                 rows(QStringLiteral("Select SeqNo From Log_head Where StationID = 'ST-B'")).value(0).value(0).toInt());

        // The columns each kind writes: the alarm row has LogNo and no Third, the trouble row Third and
        // no LogNo, the power and setting rows neither nor AH1, and their channels as cleared; no kind
        // writes the sixth channel or the low-range columns. An unused channel's Third is what the
        // record left there: it starts at 0.
        const QStringList columns{"LogNo", "AH1", "Gas1Third", "Gas1Factor", "Gas6Name", "Gas1Name", "Gas1Full", "Gas1Enable",
                                  "Gas5Third"};
        // Each list runs parallel to columns, and an empty QVariant stands for a column that must
        // be null. For type 5 the first entry, 1, belongs to LogNo and the third, empty, to
        // Gas1Third.
        const QList<QPair<int, QVariantList>> written{
            {5, {1, 0, QVariant(), QVariant(), QVariant(), "CH4", 100.0, 1, QVariant()}},
            {6, {QVariant(), 0, -121.0, QVariant(), QVariant(), "CH4", 100.0, 1, 0.0}},
            {7, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), " ", -101.0, 0, QVariant()}},
            {14, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), " ", -101.0, 0, QVariant()}}};
        for (const auto &[types, expected] : written) {
            // Type 5 has two header rows; value(0) takes the one with the lower SeqNo.
            const QVariantList got =
                rows(QStringLiteral("Select %1 From Log_head Where Types = ? Order By SeqNo").arg(columns.join(u',')), {types})
                    .value(0);
            for (int i = 0; i < columns.size(); ++i) {
                const QString what = QStringLiteral("Types %1, %2").arg(types).arg(columns[i]);
                // Null is compared first and apart from the value, because a null and an empty
                // text would look alike once turned into strings. Values are then compared as
                // text, so the number type the driver returns does not matter: 100.0 and 100 both
                // read "100".
                QVERIFY2(got.value(i).isNull() == expected[i].isNull(), qPrintable(what));
                if (!expected[i].isNull())
                    QVERIFY2(got.value(i).toString() == expected[i].toString(), qPrintable(what + ": " + got.value(i).toString()));
            }
        }
    }

    void importingAgainAddsNoEvent()
    {
        downloadAll();
        const QStringList tables{"Log_head", "Alarm_Event", "Trouble_Event", "Power_Event", "Setting_Event"};
        QList<int> before;
        for (const QString &t : tables)
            before << count(t);
        // Every header row gets an old date that no save would produce. The second download must
        // replace it, which unchanged row counts alone could not show.
        DbExec(Database::connection(gDatabasePath), QStringLiteral("Update Log_head Set Dates = '2000-01-01 00:00:00'"));
        downloadAll();
        for (int i = 0; i < tables.size(); ++i)
            QCOMPARE(count(tables[i]), before[i]);
        // Every save refreshes its row's date.
        QCOMPARE(rows(QStringLiteral("Select Count(*) From Log_head Where Dates = '2000-01-01 00:00:00'")).value(0).value(0).toInt(), 0);
    }

    void aFailedLookupStoresNoEvent()
    {
        // Renaming makes each statement on Log_head fail while the event tables stay usable, so an
        // event saved without its header would show up in the counts below.
        QVERIFY(DbExec(Database::connection(gDatabasePath), QStringLiteral("Alter Table Log_head Rename To Log_head_away")));
        storeWithoutHeaderTable<clsAlarmEvents>(m_image, m_instrument);
        storeWithoutHeaderTable<clsTroubleEvents>(m_image, m_instrument);
        storeWithoutHeaderTable<clsPowerEvents>(m_image, m_instrument);
        storeWithoutHeaderTable<clsSettingEvents>(m_image, m_instrument);
        for (const QString &t : QStringList{"Alarm_Event", "Trouble_Event", "Power_Event", "Setting_Event"})
            QCOMPARE(count(t), 0);
    }

    void reloadReturnsTheStoredLogs()
    {
        downloadAll();
        // Finds the header row by kind and station. Types alone would not do, as the alarms have
        // one row for ST-A and one for ST-B.
        const auto seqOf = [](int types, const QString &station) {
            return rows(QStringLiteral("Select SeqNo From Log_head Where Types = ? And StationID = ?"), {types, station})
                .value(0).value(0).toInt();
        };
        clsAlarmEvent alarm;
        // SeqNo and model name are both set before ReLoad, since the row is looked up by the two
        // together; the last case below shows that a different model does not match.
        alarm.setSeqNo(seqOf(5, QStringLiteral("ST-B")));
        alarm.setModelName(kModel);
        QString error;
        QVERIFY2(alarm.ReLoad(&error), qPrintable(error));
        QCOMPARE(alarm.GasBaseInfo(0).toString(), QStringLiteral("Alarm Events"));
        QCOMPARE(alarm.GasBaseInfo(7).toString(), QStringLiteral("ST-B"));
        QCOMPARE(alarm.GasBaseInfo(10).toString(), QStringLiteral("-----"));
        // The first argument picks the channel and the second the property, here the gas name and,
        // in the next line, the unit.
        QCOMPARE(alarm.GasListInfo(2, 0).toString(), QStringLiteral("CO"));
        QCOMPARE(alarm.GasListInfo(0, 4).toString(), QStringLiteral("%LEL"));

        clsTroubleEvent trouble;
        trouble.setSeqNo(seqOf(6, QStringLiteral("ST-A")));
        trouble.setModelName(kModel);
        QVERIFY2(trouble.ReLoad(&error), qPrintable(error));
        QCOMPARE(trouble.GasBaseInfo(0).toString(), QStringLiteral("Trouble Events"));
        QCOMPARE(trouble.GasListInfo(1, 0).toString(), QStringLiteral("O2"));

        clsPowerEvent power;
        power.setSeqNo(seqOf(7, QStringLiteral("ST-A")));
        power.setModelName(kModel);
        QVERIFY2(power.ReLoad(&error), qPrintable(error));
        QCOMPARE(power.GasBaseInfo(6).toString(), QStringLiteral("O'Brien"));
        // Power logs store their channels as cleared, so the name comes back as the single blank
        // that was saved.
        QCOMPARE(power.GasListInfo(0, 0).toString(), QStringLiteral(" "));

        clsSettingEvent setting;
        setting.setSeqNo(seqOf(14, QStringLiteral("ST-A")));
        setting.setModelName(kModel);
        QVERIFY2(setting.ReLoad(&error), qPrintable(error));
        QCOMPARE(setting.GasBaseInfo(0).toString(), QStringLiteral("Setting Events"));
        QCOMPARE(setting.DataCount(), 1);
        QCOMPARE(setting.Changes().at(0).Pno, QStringLiteral("300"));

        // Another model finds no row and changes nothing.
        clsPowerEvent other;
        other.setSeqNo(power.SeqNo());
        other.setModelName(QStringLiteral("QM-5"));
        // Finding no row is not an error: ReLoad returns true and leaves the record empty, so
        // callers have to look at the data to tell.
        QVERIFY(other.ReLoad(&error));
        QCOMPARE(other.GasBaseInfo(0).toString(), QString());
    }

    void settingLogsGrowPastOneRecordTable()
    {
        // Many downloads gather more changes than one record's table held; the reload takes them all.
        clsSettingEvent record;
        record.setModelName(kModel);
        record.setInstrument(&m_instrument);
        QByteArray block = SettingEventBlock(VbDate::fromParts(2024, 1, 1), 1, QByteArray(248, '\0'));
        for (int i = 0; i < 600; ++i) {
            // The first six bytes hold the change date. Moving it on by one second per round makes
            // all 600 changes different; equal ones could be taken for the same event, as a
            // repeated import adds none.
            block.replace(0, 6, DateBytes(VbDate::fromParts(2024, 1, 1).addSeconds(i)));
            QVERIFY(record.SetData(block));
        }
        QString error;
        QVERIFY2(record.Update(&error), qPrintable(error));
        clsSettingEvent reloaded;
        reloaded.setModelName(kModel);
        // A single record was saved into a new database, so Log_head has one row and needs no
        // filter.
        reloaded.setSeqNo(rows(QStringLiteral("Select SeqNo From Log_head")).value(0).value(0).toInt());
        QVERIFY2(reloaded.ReLoad(&error), qPrintable(error));
        QCOMPARE(reloaded.DataCount(), 600);
        // The last change, 599 seconds after midnight or 00:09:59, must still be last, so this
        // checks the order as well as the count.
        QCOMPARE(reloaded.Changes().last().ChangeDate, VbDate::fromParts(2024, 1, 1).addSeconds(599));
    }
};

// The guiless main starts a QCoreApplication, so the tests run without a display. The moc include
// after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestEventLogs)
#include "tst_eventlogs.moc"
