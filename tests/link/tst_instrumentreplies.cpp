/*
 * Hands reply codes and data strings straight to the reply decoder, without a link or a simulator,
 * and checks what reaches the instrument record, the link state, the log and the live-reading
 * callback. A small functor builds one call at a time around the objects it owns, so successive
 * calls on it act like successive replies from one instrument. Order therefore matters within a
 * test: several ",W" replies are judged against what an earlier ",R" reply or a setter put in the
 * record. The return value says only whether the reply was accepted; a refused reply may still
 * have stored part of its fields, and an accepted one may have stored nothing.
 */
#include <QtTest>

#include "instrument/clsInstrument.h"
#include "link/InstrumentReplies.h"
#include "link/LinkFrames.h"
#include "link/modHexSingle.h"

namespace {
// Record, link state and log live as long as the Decoder, so a test can look at what a refused
// reply left behind. A test that needs a clean record declares a second Decoder.
struct Decoder {
    clsInstrument r;
    ReplyLinkState state;
    QStringList log;
    std::array<float, 5> densty{};
    int denstyCount = 0;
    // Whole frames as received and as last sent. They stay empty unless a test fills them, which
    // it must do where a write is confirmed by comparing the two frames, as for "HC,W".
    QByteArray received, sent;

    bool operator()(const char *code, const QString &data, char first = 0)
    {
        ReplyCall c;
        c.Instrument = &r;
        c.State = &state;
        c.Data = data;
        // Without an explicit first character the one from the data is taken, '6' for "60"; empty
        // data gives 0, because at(0) on an empty string is not allowed.
        c.FirstData = first ? first : (data.isEmpty() ? 0 : data.at(0).toLatin1());
        c.Received = received;
        c.LastSent = sent;
        c.AddLog = [this](const QString &l) { log << l; };
        c.Densty = [this](const std::array<float, 5> &v) {
            densty = v;
            // Counted as well as kept, so that a test can tell a refused reply that published
            // nothing from one that published the same values again.
            ++denstyCount;
        };
        return InstrumentReplies::instance().decode(code, c);
    }
};

// Builds one fixed-width gas record of 3 + 10 + 8 + 8 + 4 = 33 characters. The justify calls pad
// but do not cut, so a name longer than 10 or a unit longer than 4 would shift everything after
// it.
QString record(const char *name, const char *full, const char *step, const char *unit)
{
    return QStringLiteral("001") + QString::fromLatin1(name).leftJustified(10) + QString::fromLatin1(full).rightJustified(8)
           + QString::fromLatin1(step).rightJustified(8) + QString::fromLatin1(unit).leftJustified(4);
}
}  // namespace

class TestInstrumentReplies : public QObject {
    Q_OBJECT
private slots:
    void unknownCodeIsRejected()
    {
        Decoder d;
        QVERIFY(!d("ZZ,R", "1"));
        QVERIFY(d.log.isEmpty());
        QVERIFY(InstrumentReplies::instance().knows("A1,W"));
        QVERIFY(!InstrumentReplies::instance().knows("RC,R"));  // the link's own
    }

    void identity()
    {
        Decoder d;
        // A serial number of blanks only is stored as 20 dashes, and storing it does not count as
        // an edit.
        QVERIFY(d("IN,R", "     "));
        QCOMPARE(d.r.SerialNo(), QString(20, '-'));
        QVERIFY(!d.r.Change_SerialNo());
        QCOMPARE(d.r.BumpFunction(), 1);
        QVERIFY(d("IN,R", " A1234  "));
        // The record was filled from " A1234  ", so the blanks around the number do not count when
        // the write's answer is compared with it; a different last digit does.
        QVERIFY(d("IN,W", "A1234   "));
        QVERIFY(!d("IN,W", "A1235"));
        // A refused number leaves the field as it was: RomNumber still reads 0 until the valid
        // "1234" arrives.
        QVERIFY(!d("VP,R", "12X"));
        QCOMPARE(d.r.RomNumber(), 0);
        QVERIFY(d("VP,R", "1234"));
        QCOMPARE(d.r.RomNumber(), 1234);
        QVERIFY(d("VS,R", "1A2B"));
        QCOMPARE(d.r.SUM(), QStringLiteral("1A2B"));
        QVERIFY(!d("VS,R", "1G2B"));
        QVERIFY(!d("UJ,R", "2"));
        QVERIFY(d("UJ,R", "1"));
        QCOMPARE(d.r.SpecType(), QStringLiteral("1"));
        QVERIFY(!d.r.Change_SpecType());
    }

    void clock()
    {
        Decoder d;
        const VbDate before = VbDate::now();
        QVERIFY(d("HC,R", "240229123000"));
        const VbDate after = VbDate::now();
        QCOMPARE(d.r.SysDate().toIso(), QStringLiteral("2024-02-29 12:30:00"));
        // the instrument's clock against the PC's as the reply was read
        QVERIFY(d.r.SysDateOffset().toSeconds() >= d.r.SysDate().secondsTo(before));
        QVERIFY(d.r.SysDateOffset().toSeconds() <= d.r.SysDate().secondsTo(after));
        // 30 February does not exist, so the reply is refused, logged and noted in FailLine, and
        // the date read before stays in the record.
        QVERIFY(!d("HC,R", "240230123000"));
        QCOMPARE(d.log, QStringList{"<<< improper date at HC >>> 240230123000"});
        QCOMPARE(d.r.FailLine(), QStringLiteral("HC,R"));
        QCOMPARE(d.r.SysDate().toIso(), QStringLiteral("2024-02-29 12:30:00"));
        // Eleven digits instead of twelve are refused too, but without a log line: the log still
        // holds just the entry from the impossible date.
        QVERIFY(!d("HC,R", "24022912300"));
        QCOMPARE(d.log.size(), 1);
        // The literals are split because a hex escape takes in every hex digit that follows it:
        // "\x020001" would be read as a single character, and so would "\x0312".
        d.sent = d.received = "\x02" "0001HC,W,240229123000\x03" "12\x04";
        QVERIFY(d("HC,W", "240229123000"));
        // Index 5 is the H of "HC", after the start character and four digits. The data passed in
        // stays the same, so the refusal comes from comparing the frames, not the data.
        d.received[5] = 'X';
        QVERIFY(!d("HC,W", "240229123000"));
        QCOMPARE(d.log.last(), QStringLiteral("<<< Response error >>>"));
    }

    void gasInformation()
    {
        Decoder d;
        // A record of 33 asterisks, as wide as a real one, marks a channel without a gas: it
        // becomes disabled and its warning point reads -101.
        const QString stars(33, '*');
        const QStringList recs{record("CH4", "100", "1", "%LEL"), record("O2", "25.0", "0.1", "vol%"), stars,
                               record("C,O", "500", "1", "ppm"), record("H2S", "30.0", "0.1", "ppm")};
        QVERIFY(d("GJ,R", recs.join(',')));
        QCOMPARE(d.r.gasName(1), QStringLiteral("O2"));
        // The number of decimals follows from the step: "0.1" gives 1.
        QCOMPARE(d.r.GasPoint(1), 1);
        QCOMPARE(d.r.GasFullScale(1), 25.0f);
        QVERIFY(!d.r.GasEnabled(2));
        QCOMPARE(d.r.Warning(2), -101.0f);
        QCOMPARE(d.r.gasName(3), QStringLiteral("C,O"));  // a comma inside a record does not split it
        for (int k = 0; k < 5; ++k)
            QVERIFY(!d.r.Change_GasEnable(k));
        for (int k = 0; k < 5; ++k)  // storing a gas definition is no edit
            QVERIFY(!d.r.Change_GasPoint(k) && !d.r.Change_Warn(k) && !d.r.Change_AutoCal(k));
        d.r.setWarning(0, 12);
        QVERIFY(d("GJ,R", recs.join(',')));
        QVERIFY(d.r.Change_Warn(0));  // an edit made before stays marked

        Decoder e;
        // Four records instead of five are refused before anything is stored, so even the first
        // channel's name stays empty.
        QVERIFY(!e("GJ,R", recs.mid(0, 4).join(',')));
        QCOMPARE(e.r.gasName(0), QString());
    }

    void library()
    {
        Decoder d;
        // The slot is hexadecimal: 1D is 29. The short name keeps its trailing blank ("N3 "),
        // while the gas name and the unit lose the blanks around them.
        QVERIFY(d("LI,R", "01,1D,N3 , H2S ,100.0,0.1, ppm "));
        QCOMPARE(d.r.LI_Name3(1, 29), QStringLiteral("N3 "));
        QCOMPARE(d.r.LI_Name(1, 29), QStringLiteral("H2S"));
        QCOMPARE(d.r.LI_FullScale(1, 29), 100.0f);
        QCOMPARE(d.r.LI_Digit(1, 29), 0.1f);
        QCOMPARE(d.r.LI_Point(1, 29), 1);
        QCOMPARE(d.r.LI_Unit(1, 29), QStringLiteral("ppm"));
        QVERIFY(d("LI,R", "05,01,X,Y,1,1,u"));  // no such channel: nothing stored, accepted
        QVERIFY(d("LI,R", "0G,01,X,Y,1,1,u"));
    }

    // The instrument writes "." as decimal mark; a German PC (grouping ".") reads the same numbers.
    void numbersReadWithDotUnderAnyLocale()
    {
        // QLocale's default constructor copies the current default, which is put back below before
        // anything is verified: a failing QVERIFY returns at once and would leave the German
        // locale set for the tests after this one.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Decoder d;
        const bool library = d("LI,R", "00,02,N3 ,CH4,100.0,0.5,%LEL");
        const bool readings = d("DH,R", "OK,0,3.7,1.5,2,3,4,5");
        const bool range = d("B9,R", "1.0,5,6,7,8,9");
        QLocale::setDefault(saved);
        QVERIFY(library && readings && range);
        QCOMPARE(d.r.LI_FullScale(0, 2), 100.0f);
        QCOMPARE(d.r.LI_Digit(0, 2), 0.5f);
        QCOMPARE(d.r.Volt(), 3.7f);
        QCOMPARE(d.r.LimitValue(0), 1.5f);
        QCOMPARE(d.r.AlarmHiLimit(0), 5.0f);
    }

    void channelGroups()
    {
        Decoder d;
        QVERIFY(!d("S1,R", "40490FDB,3DCCCCCD,BE99999A,00000000"));
        QCOMPARE(d.log, QStringList{"<<< Format error >>>"});
        // Five IEEE 754 singles as hex text. 40490FDB has sign 0, exponent 128 and fraction
        // 0.5708, so it is 1.5708 * 2 = 3.14159.
        QVERIFY(d("S1,R", "40490FDB,3DCCCCCD,BE99999A,00000000,3F800000"));
        QCOMPARE(d.r.SpanData(0), 3.1415927f);
        QCOMPARE(d.r.SpanData(2), -0.3f);
        // Six dates are as wrong as four values were: the group is refused and the first date
        // keeps the value it had.
        QVERIFY(!d("PS,R", "240101,240102,240103,240104,240105,240106"));
        QCOMPARE(d.r.MainteDate(0), QStringLiteral("000101"));
        // This answer to a write also stores: the sensor dates are taken from it, with no read
        // before.
        QVERIFY(d("W9,W", "240101,240102,240103,240104,240105"));
        QCOMPARE(d.r.SensorDate(4), QStringLiteral("240105"));
        QVERIFY(d("LQ,R", "1,2,3,4,5"));
        QCOMPARE(d.r.CalGroup(4), 5);
        // The answer to the write is compared with the groups stored by the read above; one
        // differing channel, 6 against 5, is enough to refuse it.
        QVERIFY(d("LQ,W", "1,2,3,4,5"));
        QVERIFY(!d("LQ,W", "1,2,3,4,6"));
    }

    void hexSingle()
    {
        QCOMPARE(HexToSingle("3DCCCCCD"), 0.1f);
        // Anything but eight hex digits throws instead of giving a number, whether the text is too
        // short or holds a wrong character.
        QVERIFY_THROWS_EXCEPTION(ReplyConversionError, HexToSingle("3DCC"));
        QVERIFY_THROWS_EXCEPTION(ReplyConversionError, HexToSingle("3DCCCCXD"));
    }

    void alarmPoints()
    {
        Decoder d;
        d.r.setWarning(3, 7);
        // The word OVER in channel 3 makes the whole reply fail, yet the other fields are stored,
        // even the 0.5 after it. Channel 3 keeps the edited 7 and its edit mark, and asterisks
        // become -101.
        QVERIFY(!d("A1,R", "25.0,50,********,OVER,0.5"));
        QCOMPARE(d.r.Warning(0), 25.0f);
        QCOMPARE(d.r.Warning(1), 50.0f);
        QCOMPARE(d.r.Warning(2), -101.0f);
        QCOMPARE(d.r.Warning(3), 7.0f);
        QVERIFY(d.r.Change_Warn(3));
        QVERIFY(!d.r.Change_Warn(4));
        QCOMPARE(d.r.Warning(4), 0.5f);
        // Accepted although no A2 values were put in the record before; a word in place of a
        // number refuses it.
        QVERIFY(d("A2,W", "1,2,3,4,5"));
        QVERIFY(!d("A2,W", "1,2,OVER,4,5"));
        QVERIFY(d("SA,R", "50,18,********,25,50"));
        QCOMPARE(d.r.AutoCalib(3), 25.0f);
    }

    void ranges()
    {
        Decoder d;
        // The first field selects the bound and the five after it are the channels, so the 9
        // belongs to channel 4.
        QVERIFY(d("B9,R", "1,5,6,7,8,9"));
        QCOMPARE(d.r.AlarmHiLimit(4), 9.0f);
        // "0.0" is compared as a number and selects the low bounds. The empty last field is stored
        // as -101.
        QVERIFY(d("B9,R", "0.0,1,2,3,4,"));
        QCOMPARE(d.r.AlarmLoLimit(0), 1.0f);
        QCOMPARE(d.r.AlarmLoLimit(4), -101.0f);
        // Any number other than zero selects the high bounds, here 2. OVER has a value of its own,
        // -107, unlike the words after it.
        QVERIFY(d("S4,R", "2,OVER,FAIL,MAX,MIN,2"));
        QCOMPARE(d.r.CalHiLimit(0), -107.0f);
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(d.r.CalHiLimit(k), -101.0f);  // failed-sensor words carry no value
        QVERIFY(d("B8,R", "X,1,2,3,4,5"));  // no bound selector: nothing stored, still accepted
        QCOMPARE(d.r.StelHiLimit(0), 0.0f);
    }

    // Each row gets a fresh record. The value column is what the member must read after the reply,
    // for refused replies too, and member must be a key of the map in settings().
    void settings_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("value");
        QTest::newRow("XP") << "XP,R" << "60" << true << "Intervals" << 60;
        // Read as hexadecimal: 16D is 256 + 96 + 13 = 365.
        QTest::newRow("SC hex") << "SC,R" << "16D" << true << "CalLimit" << 365;
        QTest::newRow("SJ 1") << "SJ,R" << "1" << true << "AutoZero" << 1;
        QTest::newRow("SJ 2") << "SJ,R" << "2" << true << "AutoZero" << 0;
        QTest::newRow("SJ X") << "SJ,R" << "X" << false << "AutoZero" << 0;
        QTest::newRow("XA X") << "XA,R" << "X" << true << "BuzzerSilence" << -1;
        QTest::newRow("BW blank") << "BW,R" << " " << true << "BumpCheckALL" << -1;
        // The text must first pass as a decimal number and is then read as hex, so "10" gives 16,
        // while "1A" in the next row fails the first test and stores nothing.
        QTest::newRow("U8 dec test, hex read") << "U8,R" << "10" << true << "SettingAtDispOnOff" << 16;
        QTest::newRow("U8 1A") << "U8,R" << "1A" << false << "SettingAtDispOnOff" << 0;
        QTest::newRow("O4 bad") << "O4,R" << "Z" << true << "BLEsuspendON" << -1;
        QTest::newRow("SC too wide") << "SC,R" << "1FFFF" << false << "CalLimit" << 1;
        // The value is held as a signed 16-bit number, so FFFF becomes -1; CP in the next row
        // takes more than 16 bits.
        QTest::newRow("LP FFFF") << "LP,R" << "FFFF" << true << "HcTableNo" << -1;
        QTest::newRow("CP hex32") << "CP,R" << "12345" << true << "FlowLevel" << 0x12345;
        QTest::newRow("XD not a number") << "XD,R" << "Q" << false << "RemainTimeDisp" << 0;
    }
    void settings()
    {
        QFETCH(QString, code);
        QFETCH(QString, data);
        QFETCH(bool, accepted);
        QFETCH(QString, member);
        QFETCH(int, value);
        Decoder d;
        QCOMPARE(d(code.toLatin1().constData(), data), accepted);
        // Pairs each member's getter with its edit mark, so one name in a row selects both. A row
        // whose name is not listed here makes at() throw.
        const std::map<QString, std::pair<int (clsInstrument::*)() const, bool (clsInstrument::*)() const>> m{
            {"Intervals", {&clsInstrument::Intervals, &clsInstrument::Change_Interval}},
            {"CalLimit", {&clsInstrument::CalLimit, &clsInstrument::Change_CalLimit}},
            {"AutoZero", {&clsInstrument::AutoZero, &clsInstrument::Change_AutoZero}},
            {"BuzzerSilence", {&clsInstrument::BuzzerSilence, &clsInstrument::Change_BuzzerSilence}},
            {"BumpCheckALL", {&clsInstrument::BumpCheckALL, &clsInstrument::Change_BumpCheckALL}},
            {"SettingAtDispOnOff", {&clsInstrument::SettingAtDispOnOff, &clsInstrument::Change_SettingAtDispOnOff}},
            {"BLEsuspendON", {&clsInstrument::BLEsuspendON, &clsInstrument::Change_BLEsuspendON}},
            {"HcTableNo", {&clsInstrument::HcTableNo, &clsInstrument::Change_HcTableNo}},
            {"FlowLevel", {&clsInstrument::FlowLevel, &clsInstrument::Change_FlowLevel}},
            {"RemainTimeDisp", {&clsInstrument::RemainTimeDisp, &clsInstrument::Change_RemainTimeDisp}},
        };
        const auto &acc = m.at(member);
        QCOMPARE((d.r.*acc.first)(), value);
        // Reading a setting never marks it as edited, or the next upload would send it back to the
        // instrument.
        QVERIFY(!(d.r.*acc.second)());
    }

    void settingWritesAndGroups()
    {
        Decoder d;
        QVERIFY(d("SC,R", "16D"));
        QVERIFY(d("SC,W", "16D"));
        QVERIFY(!d("SC,W", "16E"));
        QVERIFY(d("XA,R", "X"));
        QVERIFY(d("XA,W", "1"));  // -1 is not 0
        QVERIFY(d("BW,W", "anything"));
        QVERIFY(d("B0,R", "1,2"));
        QCOMPARE(d.r.Stealth(), 1);
        QCOMPARE(d.r.StealthMoter(), 2);
        QVERIFY(!d.r.Change_Stealth());
        // Accepted although the second stored value is 2, so a differing 7 there does not refuse
        // the answer.
        QVERIFY(d("B0,W", "1,7"));
        QVERIFY(d("XP,R", "60"));
        // Compared as numbers: "060" confirms the stored 60.
        QVERIFY(d("XP,W", "060"));
        QVERIFY(!d("XP,W", "061"));

        // One field short, so the reply is refused, but the first field was stored on the way: 16D
        // is 365 days.
        QVERIFY(!d("MR,R", "16D,1,0"));
        QCOMPARE(d.log, QStringList{"<<< Format error >>>"});
        QCOMPARE(d.r.MainteDays(), 365);
        QVERIFY(d("MR,R", "B4,1,0,0"));
        QCOMPARE(d.r.MainteDays(), 180);
        // One field where two are needed: in the answer to a write this is logged as a response
        // error, not as a format error.
        QVERIFY(!d("UZ,W", "1"));
        QCOMPARE(d.log.last(), QStringLiteral("<<< Response error >>>"));
        QVERIFY(d("UZ,R", "0,3"));
        QCOMPARE(d.r.ZeroFollower(1), 3);
        QVERIFY(!d.r.Change_ZeroFollower());

        QVERIFY(d("AN,R", "1,Q,5,6,7"));  // stops at the bad field, accepted from the start
        QCOMPARE(d.r.Panic(), 1);
        QCOMPARE(d.r.ManDown1(), 0);
        QVERIFY(d("MP,R", "1,1234"));
        QCOMPARE(d.r.MaintePassword(), QStringLiteral("1234"));
        QVERIFY(d("MP,W", "1,1234"));
        // The switch in front of the password is compared as well, not just the password.
        QVERIFY(!d("MP,W", "0,1234"));
    }

    void startSwitches()
    {
        Decoder d;
        QVERIFY(d("OI,R", "1,0"));
        QCOMPARE(d.r.BumpInitialGo(), 1);
        QCOMPARE(d.r.CalInitialGo(), 0);
        QVERIFY(!d.r.Change_BumpInitialGo());
        // Character 21 is NAK. The reply is accepted, and both switches become -1 instead of
        // keeping the 1 and 0 read before.
        QVERIFY(d("OI,R", QString(QChar(21))));
        QCOMPARE(d.r.BumpInitialGo(), -1);
        QCOMPARE(d.r.CalInitialGo(), -1);
        QVERIFY(!d("OI,R", "1,0,1"));
    }

    void lists()
    {
        Decoder d;
        // 16 characters with a comma among them: only the first comma of the reply separates the
        // entry number, and the rest is stored whole.
        const QString id = QStringLiteral("ST,ONE          ");
        QVERIFY(d("XS,R", "0A," + id));
        QCOMPARE(d.r.StationList(10), id);
        QVERIFY(!d.r.Change_StationList(10));
        // "**" names the current ID instead of a list entry; a blank one is stored as 16 dashes.
        QVERIFY(d("XZ,R", "**," + QString(16, ' ')));
        QCOMPARE(d.r.UserID(), QString(16, '-'));
        QVERIFY(!d.r.Change_UserID());
        // 80 hex is entry 128, which is accepted, whereas 1G is not a hex number and refuses the
        // reply.
        QVERIFY(d("XS,R", "80,X"));
        QVERIFY(!d("XS,R", "1G,X"));
        QVERIFY(d("XS,R", "**,ST1"));
        QCOMPARE(d.r.StationID(), QStringLiteral("ST1"));
    }

    void latestResults()
    {
        Decoder d;
        // Three fields for each of the five channels: date, value before, value after. Each is
        // judged by itself, so channel 2 loses its "-5.0" but keeps its date and 12.5.
        QVERIFY(d("SO,R", "240315093000,0.0,50.0,-,-,-,241301093015,-5.0,12.5,XX0101093000,1,2,24AB01120000,1,2"));
        QCOMPARE(d.r.CalibDate(0).toIso(), QStringLiteral("2024-03-15 09:30:00"));
        QCOMPARE(d.r.CalibBefore(0), 0.0f);
        QCOMPARE(d.r.CalibAfter(0), 50.0f);
        QCOMPARE(d.r.CalibDate(1), VbDate::fromDays(-101));  // no date: keeps the cleared one
        QCOMPARE(d.r.CalibBefore(1), -101.0f);
        QCOMPARE(d.r.CalibDate(2).toIso(), QStringLiteral("2025-01-01 09:30:15"));  // month 13 rolls over
        QCOMPARE(d.r.CalibBefore(2), -101.0f);  // a "-" anywhere is no value
        QCOMPARE(d.r.CalibAfter(2), 12.5f);
        // A date part that is no number leaves the date unset and gets no time added to it.
        QCOMPARE(d.r.CalibDate(3), VbDate::fromDays(-101));
        QCOMPARE(d.r.CalibDate(4), VbDate::fromDays(-101));
        QVERIFY(d("SO,R", "-,1,2"));  // an earlier instrument's date does not stay either
        QCOMPARE(d.r.CalibDate(0), VbDate::fromDays(-101));
        // Here the order is date, result, concentration. One channel's fields are enough for the
        // reply to be accepted; the others read as cleared.
        QVERIFY(d("BO,R", "240101080000,48,50"));
        QCOMPARE(d.r.BumpDates(0).toIso(), QStringLiteral("2024-01-01 08:00:00"));
        QCOMPARE(d.r.BumpResult(0), 48.0f);
        QCOMPARE(d.r.BumpConcentration(0), 50.0f);
        QCOMPARE(d.r.BumpResult(1), -101.0f);
        QCOMPARE(d.r.BumpDates(1), VbDate::fromDays(-101));
        QVERIFY(d("BO,R", "XX0101080000,48,50"));
        QCOMPARE(d.r.BumpDates(0), VbDate::fromDays(-101));
        QVERIFY(!d("MX,R", "0"));
    }

    void readings()
    {
        Decoder d;
        // A leading plus sign and blanks around a word are allowed; asterisks and FAIL both become
        // -101 in the published readings.
        QVERIFY(d("DN,R", "+20.9,0.0,********, FAIL ,12.5"));
        QCOMPARE(d.denstyCount, 1);
        QCOMPARE(d.densty, (std::array<float, 5>{20.9f, 0.0f, -101.0f, -101.0f, 12.5f}));
        // An unknown word refuses the reply and nothing is published, but the fields before it
        // have already reached the record, hence the 2.0 of channel 1.
        QVERIFY(!d("DN,R", "1,2,OOPS,4,5"));
        QCOMPARE(d.denstyCount, 1);
        QCOMPARE(d.r.LimitValue(1), 2.0f);
        QVERIFY(d("DH,R", "OK,0,3.7,1,2,3,4,5"));
        QCOMPARE(d.r.Volt(), 3.7f);
        QCOMPARE(d.r.LimitValue(4), 5.0f);
        // Sixteen hex fields. The unreadable ZZ leaves 0 in its place without stopping the rest,
        // and the last, 10, is 16.
        QVERIFY(d("HA,R", "1,2,3,4,5,ZZ,7,8,9,A,B,C,D,E,F,10"));
        QCOMPARE(d.r.AnalogValue(5), 0);
        QCOMPARE(d.r.AnalogValue(15), 16);
    }

    void acknowledgements()
    {
        Decoder d;
        const QString ack(QChar(6)), sub(QChar(26));
        QVERIFY(d("XC,W", ack));
        QVERIFY(!d("XC,W", "X"));
        QCOMPARE(d.log, QStringList{"<<< Response error >>>"});
        // Refused like the XC answer above, but without a log line.
        QVERIFY(!d("FB,W", "X"));
        QCOMPARE(d.log.size(), 1);
        // SUB and ACK are both accepted answers to a check; only ACK sets PollDone, so a caller
        // must look at that and not at the return value to know that the work has ended.
        QVERIFY(d("XC,C", sub));
        QVERIFY(!d.state.PollDone);
        QVERIFY(d("XC,C", ack));
        QVERIFY(d.state.PollDone);
        QVERIFY(d("SZ,C", "01010"));
        QCOMPARE(d.state.ZeroResult, QStringLiteral("01010"));
        // A SUB empties the result of an earlier check, so old channel results cannot be taken for
        // those of the calibration under way.
        QVERIFY(d("SZ,C", sub));
        QCOMPARE(d.state.ZeroResult, QString());
        QVERIFY(!d("SZ,C", "0101"));
        QCOMPARE(d.log.last(), QStringLiteral("<<< Response error >>>"));
        // Accepted, but four characters are no result for five channels, so SpanResult stays
        // empty. Acceptance alone does not mean that the calibration succeeded.
        QVERIFY(d("S2,W", "0001"));
        QCOMPARE(d.state.SpanResult, QString());
        QVERIFY(d("S2,W", "00000"));
        QCOMPARE(d.state.SpanResult, QStringLiteral("00000"));
    }

    // Every write the program sends, against an instrument that acknowledges it and one that repeats
    // it (the record holds the values written): settings writes are confirmed by their
    // echo, commands that make the instrument act by ACK, the switches by either; the calibrations'
    // replies are taken either way and judged by their results.
    void writeReplies_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<bool>("byAck");
        QTest::addColumn<bool>("byEcho");
        const QByteArray blank16(16, ' ');
        const QByteArray none("********");
        QTest::newRow("serial number") << QByteArray("IN,W,QM7T-0002           ") << false << true;
        QTest::newRow("current station") << "XS,W,**," + blank16 << true << true;
        QTest::newRow("user list entry") << "XZ,W,0A," + blank16 << true << true;
        // The alarm writes carry five values, each padded to eight characters, with eight
        // asterisks for a channel without one.
        for (const char *code : {"A1", "A2", "A3", "AS", "AW", "SA"})
            QTest::newRow(code) << QByteArray(code) + ",W,       0," + none + "," + none + "," + none + "," + none
                                << false << true;
        QTest::newRow("interval") << QByteArray("XP,W,060") << false << true;
        QTest::newRow("log overwrite") << QByteArray("XW,W,1") << false << true;
        QTest::newRow("date format") << QByteArray("UW,W,0") << true << true;
        QTest::newRow("automatic starts") << QByteArray("OI,W,0,0") << true << true;
        QTest::newRow("BLE shutoff") << QByteArray("O4,W,1") << false << true;
        QTest::newRow("alarm silence") << QByteArray("XA,W,1") << false << true;
        QTest::newRow("clock") << QByteArray("HC,W,240506070809") << false << true;
        for (const char *code : {"DW", "FB", "XC", "XY", "UX", "XH", "RO"})
            QTest::newRow(code) << QByteArray(code) + ",W," << true << false;
        QTest::newRow("zero calibration") << QByteArray("SZ,W,1111") << true << false;
        QTest::newRow("on/off switch") << QByteArray("LR,W,1") << true << true;
        QTest::newRow("wet/dry switch") << QByteArray("SQ,W,0") << true << true;
        QTest::newRow("span calibration") << QByteArray("S2,W,11110") << true << true;
        QTest::newRow("oxygen calibration") << QByteArray("SN,W,20.9") << true << true;
    }
    void writeReplies()
    {
        QFETCH(QByteArray, command);
        QFETCH(bool, byAck);
        QFETCH(bool, byEcho);
        const QByteArray code = command.left(4);
        Decoder d;
        // Some echoes are checked against the record as well as the sent frame, so the record must
        // hold the values that the rows write, such as 60 for "XP,W,060".
        d.r.setSerialNo(QStringLiteral("QM7T-0002"));
        d.r.setIntervals(60);
        d.r.setLogOverWrite(1);
        d.r.setBLEsuspendON(1);
        d.r.setBuzzerSilence(1);
        d.sent = BuildFrame(command, LinkChar::EOT);
        d.received = d.sent;
        // The code takes the first four characters and a comma follows, so the data starts at 5;
        // for "DW,W," it is empty.
        QCOMPARE(d(code.constData(), QString::fromLatin1(command.mid(5))), byEcho);
        // The sent frame stays the write itself while the received one now carries only ACK, so
        // codes that insist on their echo must refuse it.
        d.received = BuildFrame(code + ',' + LinkChar::ACK, LinkChar::EOT);
        QCOMPARE(d(code.constData(), QString(QChar(LinkChar::ACK))), byAck);
    }

    void noRecordFailsAtFirstStore()
    {
        // The call is given no instrument record. "60" is valid for this code, as the settings
        // test shows, so it is the absent record that makes decode return false.
        ReplyCall c;
        c.Data = QStringLiteral("60");
        QVERIFY(!InstrumentReplies::instance().decode("XP,R", c));
    }
};

QTEST_GUILESS_MAIN(TestInstrumentReplies)
#include "tst_instrumentreplies.moc"
