/*
 * Checks how alarm, trouble, power and setting events are read from the two sources that feed
 * them: binary blocks in a memory image and text lines from the serial link. Blocks are built with
 * small helpers, damaged byte by byte where a case needs it, placed in an image and parsed by a
 * collection, whose records are then inspected. Text lines go through SetDatas, which finds the
 * record by the number at the start of the line, so earlier lines affect later ones. The last test
 * carries parsed records on to Update and checks when nothing may be stored.
 */
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "imagebuilder/EventImages.h"
#include "instrument/clsInstrument.h"
#include "logs/events/clsAlarmEvents.h"
#include "logs/events/clsPowerEvents.h"
#include "logs/events/clsSettingEvents.h"
#include "logs/events/clsTroubleEvents.h"
#include "support/DataFolders.h"

namespace {
// Day, hour, minute and second all differ, so a swapped field would show. They reappear in the
// record name al15102030_SN1.
const VbDate kWhen = VbDate::fromParts(2024, 3, 15, 10, 20, 30);

// A valid header with one channel. The tests vary the serial number to get a refused block or a
// second instrument.
LogHeaderSpec header(const QByteArray &serial = "SN1")
{
    LogHeaderSpec h;
    h.userId = QStringLiteral("U1");
    h.stationId = QStringLiteral("S1");
    h.serial = serial;
    ChannelBlockSpec c;
    c.code = 0x02;
    c.name = QStringLiteral("CH4");
    h.channels = {c};
    h.date = kWhen;
    return h;
}

// The position in the list is the slot in the area, and an empty entry leaves its slot unwritten.
// This makes gaps possible without shifting the blocks after them.
QByteArray imageWith(qint32 area, const QList<QByteArray> &blocks)
{
    MemoryImage image;
    for (int i = 0; i < blocks.size(); ++i)
        if (!blocks[i].isEmpty())
            WriteEventBlock(image, area, i, blocks[i]);
    return image.bytes();
}
}  // namespace

class TestEventParsing : public QObject {
    Q_OBJECT
private:
    QTemporaryDir *m_dir = nullptr;

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        TestSupport::useDataFolders(m_dir->path());
        gDebugMode = false;
    }
    void cleanup()
    {
        Database::closeAll();
        delete m_dir;
    }

    void alarmBlocks()
    {
        QByteArray noEnd = GasEventBlock(header(), {}, false);
        // The first event byte is worked out from the encoded header size, so the test follows the
        // header format if that grows.
        const int first = EncodeLogHeader([] { auto h = header(); h.upperLimits = false; return h; }()).size() + 2;
        // The rest of the 256-byte block is filled with two-byte events, 0x71 on even offsets and
        // 1 on odd ones, leaving no room for an end marker.
        for (int p = first; p < 256; ++p)
            noEnd[p] = char(p % 2 ? 1 : 0x71);
        clsAlarmEvents alarms;
        // A refused block leaves no record; the walk goes on, says which block it refused and fails.
        QVERIFY(!alarms.ReadBinaryImage(imageWith(EventArea::AlarmEvents,
                                                  {GasEventBlock(header(QByteArray(20, '\xFF')), {{0x70, 1}}),
                                                   GasEventBlock(header(), {{0x70, 1}, {0x7F, 64}}),
                                                   noEnd,
                                                   GasEventBlock(header(), {}),
                                                   GasEventBlock(header(), {{0x75, 99}})})));
        // Five blocks went in and the first, whose serial number is all 0xFF, is refused. Item
        // therefore counts the kept records, not the slots: Item(1) is slot 1, with the key 327680
        // + 256 = 327936.
        QCOMPARE(alarms.Count(), 4);
        QVERIFY(!alarms.Item(QStringLiteral("327680 L")));
        QCOMPARE(alarms.FailLine(), QStringLiteral("Alarm Events block at 327680 is refused: its events are not stored"));
        clsAlarmEvent *a = alarms.Item(1);
        QCOMPARE(a->Key(), QStringLiteral("327936 L"));
        QCOMPARE(a->DataCount(), 2);
        // The channel is the low half of the event's first byte: 0x7F gives 15. It is kept as read
        // even though no such channel exists; only Update turns it down.
        QCOMPARE(a->GasNo(1), qint16(15));
        QCOMPARE(a->Events(1), qint16(-108));
        QCOMPARE(a->Dates(0), kWhen);
        QCOMPARE(a->GasBaseInfo(0).toString(), QStringLiteral("al15102030_SN1"));
        QVERIFY(!QDir(gDataFolder).exists(QStringLiteral("24/03")));  // only trend logs need a month folder
        // Without an end marker the events run to the block's end; the walk goes on.
        QCOMPARE(alarms.Item(2)->DataCount(), (256 - first) / 2);
        QCOMPARE(alarms.Item(3)->DataCount(), 0);
        // An event code without a meaning of its own, here 99, does not drop the event but reads
        // as -101.
        QCOMPARE(alarms.Item(4)->Events(0), qint16(-101));
    }

    void troubleBlocks()
    {
        clsTroubleEvents troubles;
        troubles.ReadBinaryImage(imageWith(EventArea::TroubleEvents,
                                           {GasEventBlock(header(), {{0x7F, 16}, {0x70, 17}}),
                                            GasEventBlock(header(), {})}));
        QCOMPARE(troubles.Count(), 2);
        QCOMPARE(troubles.Item(1)->Key(), QStringLiteral("393216 L"));
        // Two events were written, but the one with code 17 is not taken as a trouble, so it is
        // left out of the count.
        QCOMPARE(troubles.Item(1)->DataCount(), 1);
        QCOMPARE(troubles.Item(1)->Events(0), qint16(-130));
        // A block without events still makes a record; it is Update that later has nothing to
        // store.
        QCOMPARE(troubles.Item(2)->DataCount(), 0);
    }

    void powerAndSettingBlocks()
    {
        clsPowerEvents power;
        QByteArray ffThenZero = PowerEventBlock(7, kWhen, false);
        // The count is read high byte first, so these bytes give 0xFF00. A leading 0xFF alone must
        // not make the slot pass for an unwritten one.
        ffThenZero[0] = char(0xFF);
        ffThenZero[1] = 0;
        QByteArray otherOn = PowerEventBlock(0, VbDate::fromParts(2024, 1, 1), false);
        // Byte 8 holds the on/off state, and a 2 there has to read as off.
        otherOn[8] = 2;
        QByteArray badDate = PowerEventBlock(3, kWhen, true);
        badDate[4] = 30;  // 30 February after month 2
        badDate[3] = 2;
        power.ReadBinaryImage(imageWith(EventArea::Power, {PowerEventBlock(0, kWhen, true), QByteArray(), ffThenZero,
                                                                otherOn, badDate}));
        // Only the unwritten slot 1 is skipped. The keys keep the slot positions, so the second
        // record is at 2 * 256 = 512.
        QCOMPARE(power.Count(), 4);
        QCOMPARE(power.Item(1)->Key(), QStringLiteral("0 L"));
        QCOMPARE(power.Item(2)->Key(), QStringLiteral("512 L"));
        QCOMPARE(power.Item(2)->LogCnt(0), 0xFF00);
        QVERIFY(power.Item(1)->Flags(0));
        QVERIFY(!power.Item(3)->Flags(0));
        // An impossible date becomes the empty date and the event itself is kept, so a damaged
        // date does not lose the log entry.
        QCOMPARE(power.Item(4)->Dates(0), VbDate::emptyDate());
        QCOMPARE(power.Item(4)->DataCount(), 1);

        QByteArray image(248, '\xFF');
        image[0] = 0x0A;
        image[1] = 0x00;
        QByteArray erasedDate = SettingEventBlock(kWhen, 0xFFFF, image);
        // Again a first byte of 0xFF followed by 0: the date cannot be read, yet the change is
        // kept with the empty date. Its number 0xFFFF is likewise taken as a plain 65535.
        erasedDate[0] = char(0xFF);
        erasedDate[1] = 0;
        clsSettingEvents settings;
        settings.ReadBinaryImage(imageWith(EventArea::SettingEvents, {SettingEventBlock(kWhen, 300, image), erasedDate}));
        QCOMPARE(settings.Count(), 2);
        const clsSettingEvent::Change &c = settings.Item(1)->Changes().at(0);
        QCOMPARE(c.Pno, QStringLiteral("300"));
        QCOMPARE(c.ChangeDate, kWhen);
        QVERIFY(c.SettingData.startsWith(QStringLiteral("0A00FF")));
        // The setting data is kept as hex text with two digits per byte, so 248 bytes make 496
        // characters.
        QCOMPARE(c.SettingData.size(), 496);
        QCOMPARE(settings.Item(2)->Changes().at(0).Pno, QStringLiteral("65535"));
        QCOMPARE(settings.Item(2)->Changes().at(0).ChangeDate, VbDate::emptyDate());
        // Parsing does not attach an instrument; whoever stores the record has to set it first.
        QVERIFY(!settings.Item(1)->Instrument());
    }

    void debugModeAnnouncesEachInstrumentOnce()
    {
        gDebugMode = true;
        clsAlarmEvents alarms;
        alarms.ReadBinaryImage(imageWith(EventArea::AlarmEvents,
                                         {GasEventBlock(header(), {{0x70, 1}}), GasEventBlock(header(), {{0x70, 2}})}));
        QVERIFY(alarms.MessageString().contains(QStringLiteral("Alarm Events")));
        // The message is emptied by hand, so that any text found after the next read must come
        // from the block of SN2.
        alarms.setMessageString(QString());
        alarms.ReadBinaryImage(imageWith(EventArea::AlarmEvents, {GasEventBlock(header("SN2"), {{0x70, 1}})}));
        QVERIFY(!alarms.MessageString().isEmpty());
        gDebugMode = false;
        clsPowerEvents power;
        power.ReadBinaryImage(imageWith(EventArea::Power, {PowerEventBlock(1, kWhen, true)}));
        QVERIFY(power.MessageString().isEmpty());
    }

    void familyMembersPerKind()
    {
        clsTroubleEvent trouble;
        // The same property number means different things per kind: 18 exists for a trouble
        // record, refuses this write and keeps -101, while a power record answers it with null.
        QVERIFY(!trouble.setGasListInfo(0, 18, 5.0f));
        QCOMPARE(trouble.GasListInfo(0, 18).toDouble(), -101.0);
        QVERIFY(trouble.GasListInfo(0, 16).isNull());
        QVERIFY(trouble.GasListInfo(5, 0).isEmpty());
        // An index of 1024 must give a default date instead of reading outside the stored events.
        QCOMPARE(trouble.DateTimes(1024), VbDate());
        clsPowerEvent power;
        QVERIFY(power.GasListInfo(0, 18).isNull());
        QVERIFY(power.GasBaseInfo(15).isNull());
        // Before any data or instrument is set, the user reads as 16 dashes.
        QCOMPARE(power.GasBaseInfo(6).toString(), QString(16, QLatin1Char('-')));
        clsAlarmEvent alarm;
        QVERIFY(alarm.GasListInfo(0, 24).isNull());
        QCOMPARE(alarm.GasListInfo(0, 23).toString(), QStringLiteral("-101"));
    }

    void textLines()
    {
        clsAlarmEvents alarms;
        // The line starts with the record number 01, which becomes the key "01 L", then the code
        // CD, then the date as yymmddhhmmss.
        QVERIFY(alarms.SetDatas(QStringLiteral("01CD250603094126     xxxx"), false));
        clsAlarmEvent *a = alarms.Item(QStringLiteral("01 L"));
        QVERIFY(a);
        QCOMPARE(a->GasBaseInfo(2).toDate(), VbDate::fromParts(2025, 6, 3, 9, 41, 26));
        QCOMPARE(a->GasBaseInfo(0).toString(), QStringLiteral("ae03094126"));
        // An event line has no time of its own, so the event takes the date of the CD line before
        // it. C3 gives the type and 02 the channel.
        QVERIFY(alarms.SetDatas(QStringLiteral("01C302                   "), false));
        QCOMPARE(a->GasNo(0), qint16(2));
        QCOMPARE(a->Events(0), qint16(-104));
        QCOMPARE(a->Dates(0), VbDate::fromParts(2025, 6, 3, 9, 41, 26));
        QVERIFY(!alarms.SetDatas(QStringLiteral("01C002                   "), false));
        // This line is one blank shorter than the one accepted above, and that is enough to refuse
        // it. The second argument is true here, so the line is kept in FailLine; the C0 line,
        // refused with false, does not appear there.
        QVERIFY(!alarms.SetDatas(QStringLiteral("01C302                  "), true));
        QVERIFY(!alarms.SetDatas(QStringLiteral("12345678901234567890"), true));
        QCOMPARE(alarms.FailLine(), QStringLiteral("\r\n01C302                  \r\n"));
        // An unknown code is not a failure: the line is accepted and a record for number 02 comes
        // into being.
        QVERIFY(alarms.SetDatas(QStringLiteral("02ZZ                 "), false));
        QVERIFY(alarms.Item(QStringLiteral("02 L")));
        QVERIFY(alarms.SetDatas(QStringLiteral("01CAUSER-ONE  STATION-9 "), false));
        QCOMPARE(a->GasBaseInfo(6).toString(), QStringLiteral("USER-ONE"));
        QCOMPARE(a->GasBaseInfo(7).toString(), QStringLiteral("STATION-9"));

        clsTroubleEvents troubles;
        // Month 13 does not refuse the line but flags the record, so callers need to look at
        // Error() as well as the result.
        QVERIFY(troubles.SetDatas(QStringLiteral("03DD241315000000        "), true));
        QVERIFY(troubles.Item(QStringLiteral("03 L"))->Error());
        QVERIFY(troubles.SetDatas(QStringLiteral("03D316                  "), false));
        QCOMPARE(troubles.Item(QStringLiteral("03 L"))->Events(0), qint16(-130));
        // Channels 3 and 4: "***" leaves channel 3 unfitted, channel 4 is read.
        QString channels = QStringLiteral("03DC***");
        // The second channel of the line starts at character 56, so the first is padded up to
        // there.
        channels = channels.leftJustified(56, QLatin1Char(' ')) + QStringLiteral("H2S 100.0  0.1 ");
        QVERIFY(troubles.SetDatas(channels, false));
        const clsTroubleEvent *t = troubles.Item(QStringLiteral("03 L"));
        QCOMPARE(t->GasListInfo(4, 0).toString(), QStringLiteral("H2S "));
        QCOMPARE(t->GasListInfo(4, 1).toDouble(), 100.0);
        QCOMPARE(t->GasListInfo(4, 3).toDouble(), 1.0);
        QVERIFY(!t->GasListInfo(3, 10).toBool());
        // With 68 characters the line is one too short; lineOperationNames shows that 69 are
        // accepted.
        QVERIFY(!troubles.SetDatas(channels.left(68), false));

        clsPowerEvents power;
        QVERIFY(power.SetDatas(QStringLiteral("07FD2405311423591111xxxx"), false));
        const clsPowerEvent *p = power.Item(QStringLiteral("07 L"));
        QCOMPARE(p->Dates(0), VbDate::fromParts(2024, 5, 31, 14, 23, 59));
        QVERIFY(p->Flags(0));
        QVERIFY(!p->Error());
        // The event with month 13 is still added, at index 1 with a default date. The record is
        // flagged and the line is written to the serial log.
        QVERIFY(power.SetDatas(QStringLiteral("07FD2413311423591110xxxx"), false));
        QCOMPARE(p->Dates(1), VbDate());
        QVERIFY(p->Error());
        QFile log(QDir(gStartFolder).filePath(QStringLiteral("SerialLog.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The whole file is compared, which also shows that the improper trouble date above wrote
        // nothing to it.
        QCOMPARE(log.readAll(), QByteArray("<<< improper date in SetDataF0() >>> 07FD2413311423591110xxxx\r\n"));
    }

    // The time of an alarm "CD" line needs only be numbers, which are added as hours, minutes and
    // seconds; a trouble "DD" line needs a time of day.
    void dateLineTimes_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("alarmError");
        QTest::addColumn<VbDate>("alarmDate");
        QTest::addColumn<bool>("troubleError");
        const VbDate day = VbDate::fromParts(2025, 6, 3);
        // The rows give the time text, then the result for an alarm and for a trouble. Hour 25 is
        // 25 * 3600 seconds after 3 June, so 4 June 01:00; minute 75 after 9 o'clock gives 10:15.
        // Letters leave the alarm at midnight with the error set.
        QTest::newRow("a time of day") << "094126" << false << day.addSeconds(9 * 3600 + 41 * 60 + 26) << false;
        QTest::newRow("hour 25") << "250000" << false << day.addSeconds(25 * 3600) << true;
        QTest::newRow("minute 75") << "097500" << false << day.addSeconds(9 * 3600 + 75 * 60) << true;
        QTest::newRow("blank-led hour") << " 90000" << false << day.addSeconds(9 * 3600) << true;
        QTest::newRow("letters") << "09ab00" << true << day << true;
    }
    void dateLineTimes()
    {
        QFETCH(QString, time);
        QFETCH(bool, alarmError);
        QFETCH(VbDate, alarmDate);
        QFETCH(bool, troubleError);
        clsAlarmEvent alarm;
        QVERIFY(alarm.SetDataBD(QStringLiteral("01CD250603") + time + QStringLiteral("        "), false));
        QCOMPARE(alarm.Error(), alarmError);
        QCOMPARE(alarm.GasBaseInfo(2).toDate(), alarmDate);
        // The folder is named by month and two-digit year and is taken from the resulting date, so
        // 3 June 2025 gives 06/25.
        QCOMPARE(alarm.GasBaseInfo(10).toString(), QStringLiteral("%1/25").arg(alarmDate.month(), 2, 10, QLatin1Char('0')));
        clsTroubleEvent trouble;
        QVERIFY(trouble.SetDataDD(QStringLiteral("03DD250603") + time + QStringLiteral("        "), true));
        QCOMPARE(trouble.Error(), troubleError);
    }

    // Each kind names its line operations after its own record codes.
    void lineOperationNames()
    {
        clsAlarmEvent a;
        QVERIFY(a.SetDataB0(QStringLiteral("01C302                   "), false));
        QCOMPARE(a.Events(0), qint16(-104));
        // The count 12a4 is no number, so the line is refused, but the serial number before it has
        // already been taken over. A refusal does not undo the fields read so far.
        QVERIFY(!a.SetDataBB(QStringLiteral("01CB SN12345678  12a4   "), false));
        QCOMPARE(a.GasBaseInfo(8).toString(), QStringLiteral("SN12345678"));
        QVERIFY(!a.SetDataBC(QString(68, QLatin1Char(' ')), false));
        clsTroubleEvent t;
        QVERIFY(t.SetDataD0(QStringLiteral("03D316                  "), false));
        QCOMPARE(t.Events(0), qint16(-130));
        QVERIFY(t.SetDataDB(QStringLiteral("03DB SN12345678  0001   "), false));
        QVERIFY(t.SetDataDC(QString(69, QLatin1Char(' ')), false));
        // the count as the line gives it, past the events a record holds
        QVERIFY(t.SetDataDB(QStringLiteral("03DB SN12345678  2000   "), false));
        QCOMPARE(t.DataCount(), 2000);
        QVERIFY(a.SetDataBB(QStringLiteral("01CB SN12345678  1500   "), false));
        QCOMPARE(a.DataCount(), 1500);
    }

    void storeRefusals()
    {
        QString error;
        QVERIFY2(CreateDatabaseFile(gDatabasePath, &error), qPrintable(error));
        clsInstrument instrument;
        clsAlarmEvents alarms;
        alarms.setModelName(QStringLiteral("QM-7T"));
        // The first block has no events. The second has a valid event followed by one whose first
        // byte 0x7A means channel 10, which the record does not have.
        alarms.ReadBinaryImage(imageWith(EventArea::AlarmEvents,
                                         {GasEventBlock(header(), {}), GasEventBlock(header(), {{0x70, 1}, {0x7A, 1}})}));
        // No events: nothing stored, not even the header row; nor when only a count line promised some.
        alarms.Item(1)->setInstrument(&instrument);
        QVERIFY(alarms.Item(1)->Update(&error));
        // A count line alone sets DataCount to 3 without any event behind it, so Update cannot
        // rely on that number and must store nothing.
        QVERIFY(alarms.SetDatas(QStringLiteral("05CB SN12345678  0003    "), false));
        clsAlarmEvent *promised = alarms.Item(QStringLiteral("05 L"));
        QCOMPARE(promised->DataCount(), 3);
        promised->setInstrument(&instrument);
        QVERIFY(promised->Update(&error));
        // An event of no channel: the save fails and stores nothing.
        clsAlarmEvent *bad = alarms.Item(2);
        bad->setInstrument(&instrument);
        QVERIFY(!bad->Update(&error));
        QVERIFY(error.contains(QStringLiteral("Alarm Events")));
        QSqlQuery q(Database::connection(gDatabasePath));
        // Adding both counts shows with one zero that neither a header row nor the valid first
        // event of the bad record was left behind.
        QVERIFY(q.exec(QStringLiteral("Select (Select Count(*) From Log_head) + (Select Count(*) From Alarm_Event)")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        // Power events need the instrument they belong to; a missing database is no new empty file.
        clsPowerEvent power;
        QVERIFY(power.SetData(PowerEventBlock(1, kWhen, true)));
        QVERIFY(!power.Update(&error));
        // The instrument is set now, so the next refusal can only be due to the missing database
        // file.
        power.setInstrument(&instrument);
        power.setDatabasePath(m_dir->filePath(QStringLiteral("missing.mdb")));
        QVERIFY(!power.Update(&error));
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("missing.mdb"))));
    }
};

QTEST_GUILESS_MAIN(TestEventParsing)
#include "tst_eventparsing.moc"
