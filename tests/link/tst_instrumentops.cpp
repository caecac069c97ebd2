// The instrument operations of the link against the simulator: the whole read, the upload of
// edited settings, the clock, the data clear, calibration, live readings, power off and faults.
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include "instrument/clsInstrument.h"
#include "link/uclQmif.h"
#include "support/InterfaceLanguage.h"
#include "support/SimulatedLink.h"

namespace {
// The simulator's state file, its write record and its timing of the frames live in the test's folder.
class Sim {
public:
    explicit Sim(const QStringList &stateLines = {}, const QStringList &extraArgs = {}, qint16 retry = 3,
                 qint16 timeoutTicks = 30)
    {
        QFile state(link.file("state.txt"));
        if (state.open(QIODevice::WriteOnly))
            state.write(stateLines.join('\n').toLatin1());
        state.close();
        qputenv("QM7T_SIM_STATE", link.file("state.txt").toLocal8Bit());
        qputenv("QM7T_SIM_WRITES", link.file("writes.txt").toLocal8Bit());
        started = link.start(QStringList{"--record", link.file("received.txt"), "--timing", link.file("timing.txt")} + extraArgs,
                             true, retry, timeoutTicks);
        qunsetenv("QM7T_SIM_STATE");
        qunsetenv("QM7T_SIM_WRITES");
    }
    uclQmif &l() { return link.link(); }
    // The commands the simulator received after the connect poll, as "XP,R," etc.
    QStringList commands() const
    {
        QStringList out;
        for (const QString &frame : link.received()) {
            const qsizetype at = frame.indexOf("[ETX]");
            const QString text = frame.mid(9, at - 9);
            if (!text.startsWith("RC,R"))
                out << text;
        }
        return out;
    }
    // The serial log's lines other than frames, without their time.
    QStringList logLines() const
    {
        QStringList out;
        for (const QString &line : link.serialLog().split("\r\n", Qt::SkipEmptyParts))
            if (!line.mid(9).startsWith(" > ") && !line.mid(9).startsWith(" < "))
                out << line.mid(9);
        return out;
    }
    QStringList writes() const
    {
        QFile f(link.file("writes.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }
    SimulatedLink link;
    bool started = false;
};
}  // namespace

class TestInstrumentOps : public QObject {
    Q_OBJECT
private slots:
    void wholeReadInTableOrder()
    {
        Sim s({"HC\t250607080910"});  // the instrument's clock stands still
        QVERIFY(s.started);
        clsInstrument r;
        const VbDate before = VbDate::now();
        QVERIFY(s.l().GetInstrument(&r));
        const VbDate after = VbDate::now();
        const QStringList sent = s.commands();
        QCOMPARE(sent.size(), 436);
        QCOMPARE(sent.first(), QStringLiteral("IN,R,"));
        QCOMPARE(sent.last(), QStringLiteral("LI,R,04,1D"));
        QCOMPARE(sent.indexOf("XS,R,**"), 2);
        QVERIFY(sent.indexOf("XS,R,**") < sent.indexOf("XS,R,00"));

        QCOMPARE(r.SerialNo(), QStringLiteral("QM7T-SIM-0001"));
        QCOMPARE(r.StationID(), QStringLiteral("STATION-A"));
        QCOMPARE(r.UserID(), QStringLiteral("USER-A"));
        QCOMPARE(r.gasName(0), QStringLiteral("CH4"));
        QCOMPARE(r.GasUnit(0), QStringLiteral("%LEL"));
        QCOMPARE(r.gasName(1), QStringLiteral("O2"));
        QCOMPARE(r.GasPoint(1), 1);
        QCOMPARE(r.GasUnit(2), QStringLiteral("ppm"));
        QCOMPARE(r.gasName(3), QStringLiteral("CO"));
        QVERIFY(!r.GasEnabled(4));
        QCOMPARE(r.Warning(2), 5.0f);
        QCOMPARE(r.Alarm(1), 18.0f);
        QCOMPARE(r.Stel(0), -101.0f);
        QCOMPARE(r.AutoCalib(1), 12.0f);
        QCOMPARE(r.AlarmHiLimit(0), 60.0f);
        QCOMPARE(r.CalLoLimit(3), 10.0f);
        QCOMPARE(r.CalLimit(), 90);
        QCOMPARE(r.Intervals(), 60);
        QCOMPARE(r.BumpLimit(), 30);
        QCOMPARE(r.RomNumber(), 1234);
        QCOMPARE(r.AnalogValue(9), 0x0A00);
        QCOMPARE(r.BLEsuspendON(), 1);
        QCOMPARE(r.BumpInitialGo(), 0);
        QCOMPARE(r.StationList(1), QStringLiteral("STATION-B       "));
        QCOMPARE(r.UserList(127), QString(16, ' '));
        QCOMPARE(r.LI_Name(3, 1), QStringLiteral("CO"));
        QCOMPARE(r.BumpFunction(), 1);
        QCOMPARE(r.SysDate().toIso(), QStringLiteral("2025-06-07 08:09:10"));
        // how far the instrument's clock is from the PC's while it was read
        QVERIFY(r.SysDateOffset().toSeconds() >= r.SysDate().secondsTo(before));
        QVERIFY(r.SysDateOffset().toSeconds() <= r.SysDate().secondsTo(after));
        QVERIFY(!r.Change_Interval() && !r.Change_Warn(4) && !r.Change_GasPoint(0) && !r.Change_StationList(5));

        QVERIFY(s.l().GetLatestBumpHistory(&r));
        QVERIFY(s.l().GetLatestHistory(&r));
        QVERIFY(s.l().ClearFlag(&r));
        QCOMPARE(r.CalibDate(0).toIso(), QStringLiteral("2024-03-15 09:30:00"));
        QCOMPARE(r.CalibAfter(1), 12.0f);
        QCOMPARE(r.BumpResult(0), 48.0f);
        QCOMPARE(r.BumpDates(4), VbDate::fromDays(-101));  // "-" fields: no date
        QCOMPARE(r.BumpResult(4), -101.0f);
    }

    void rejectedReplyStopsTheRead()
    {
        Sim s({"XP\tQQ"});
        QVERIFY(s.started);
        clsInstrument r;
        QVERIFY(!s.l().GetInstrument(&r));
        const QStringList sent = s.commands();
        QCOMPARE(sent.last(), QStringLiteral("XP,R,"));
        QCOMPARE(sent.count("XP,R,"), 4);  // the first try and three resends
        QVERIFY(!sent.contains("XW,R,"));
        QCOMPARE(s.l().Status(), qint32(uclQmif::StFailed));
    }

    // A range reply's field 0 names the low bounds by 0, the high ones by any other number however
    // written ("1.00", "2", "1e0"); one that is no number names no bound and stores nothing, and the
    // read goes on. A reply naming the other bound is still not taken for the one asked.
    void rangeSelectorsAsNumbers_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("highStored");
        QTest::newRow("0.0 and 1.0") << "0.0" << "1.0" << true << true;
        QTest::newRow("0 and 1.00") << "0" << "1.00" << true << true;
        QTest::newRow("the high bound as 2") << "0" << "2" << true << true;
        QTest::newRow("the high bound as 1e0") << "0" << "1e0" << true << true;
        QTest::newRow("no bound named for the high") << "0" << " " << true << false;
        QTest::newRow("the high bound answered as the low") << "0.0" << "0.0" << false << false;
    }
    void rangeSelectorsAsNumbers()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(bool, read);
        QFETCH(bool, highStored);
        QStringList state;
        for (const char *code : {"B9", "B8", "B7", "S4"}) {
            state << QStringLiteral("%1,0\t%2,5,0.0,1.0,5,********").arg(code, low);
            state << QStringLiteral("%1,1\t%2,60,19.5,30.0,500,********").arg(code, high);
        }
        Sim s(state, {}, 1, 5);
        QVERIFY(s.started);
        clsInstrument r;
        QCOMPARE(s.l().GetInstrument(&r), read);
        const QStringList sent = s.commands();
        if (!read) {
            QCOMPARE(sent.last(), QStringLiteral("B9,R,1"));
            QVERIFY(s.link.serialLog().contains("<<< Reply to another command >>>"));
            QCOMPARE(r.AlarmHiLimit(0), 0.0f);
            return;
        }
        QVERIFY(!s.link.serialLog().contains("<<< Reply to another command >>>"));
        QCOMPARE(sent.size(), 436);
        for (const char *code : {"B9,R,0", "B9,R,1", "B8,R,0", "B8,R,1", "B7,R,0", "B7,R,1", "S4,R,0", "S4,R,1"})
            QCOMPARE(sent.count(code), 1);
        QCOMPARE(r.AlarmLoLimit(0), 5.0f);
        QCOMPARE(r.StelLoLimit(3), 5.0f);
        QCOMPARE(r.CalLoLimit(2), 1.0f);
        QVERIFY(!r.Change_CalLoLimit(2) && !r.Change_TWALoLimit(0));
        clsInstrument cleared;
        cleared.ClearDatas();
        QCOMPARE(r.AlarmHiLimit(1), highStored ? 19.5f : cleared.AlarmHiLimit(1));
        QCOMPARE(r.StelHiLimit(3), highStored ? 500.0f : cleared.StelHiLimit(3));
        QCOMPARE(r.TWAHiLimit(0), highStored ? 60.0f : cleared.TWAHiLimit(0));
        QCOMPARE(r.CalHiLimit(4), highStored ? -101.0f : cleared.CalHiLimit(4));
        QVERIFY(!r.Change_AlarmHiLimit(1));
    }

    // A read whose request names an entry, a bound, a library slot or a memory-list block takes a
    // reply that names the same one as its decoder reads it (hex digits by their value, a bound by
    // zero or not), or that names none the decoder can read: the decoder's rule then takes it or
    // refuses it. A reply naming another one is dropped as the answer to another command.
    void repliesNamingWhatTheyAnswer_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("reply");  // the simulator's state line giving the reply's data
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("dropped");
        const QString id = QStringLiteral(",PLANT-A GATE 2  ");
        const QString gas = QStringLiteral(",001,CO,500,1,ppm");
        const QString bytes(256, QLatin1Char('A'));
        QTest::newRow("high bound as 2") << QByteArray("B9,R,1") << "B9,1\t2,1,2,3,4,5" << true << false;
        QTest::newRow("high bound as 1e0") << QByteArray("B9,R,1") << "B9,1\t1e0,1,2,3,4,5" << true << false;
        QTest::newRow("high bound blank") << QByteArray("B9,R,1") << "B9,1\t ,1,2,3,4,5" << true << false;
        QTest::newRow("high bound named low") << QByteArray("B9,R,1") << "B9,1\t0.0,1,2,3,4,5" << false << true;
        QTest::newRow("low bound as 0.00") << QByteArray("S4,R,0") << "S4,0\t0.00,1,2,3,4,5" << true << false;
        QTest::newRow("low bound named high") << QByteArray("S4,R,0") << "S4,0\t1,1,2,3,4,5" << false << true;
        QTest::newRow("list entry in lower case") << QByteArray("XS,R,0A") << "XS,0A\t0a" + id << true << false;
        QTest::newRow("another list entry") << QByteArray("XS,R,0A") << "XS,0A\t0B" + id << false << true;
        QTest::newRow("the current ID for an entry") << QByteArray("XZ,R,0A") << "XZ,0A\t**" + id << false << true;
        QTest::newRow("an entry for the current ID") << QByteArray("XZ,R,**") << "XZ,**\t00" + id << false << true;
        QTest::newRow("no list entry named") << QByteArray("XS,R,0A") << "XS,0A\tZZ" + id << false << false;
        QTest::newRow("library slot") << QByteArray("LI,R,01,1D") << "LI,01,1D\t01,1d" + gas << true << false;
        QTest::newRow("another library slot") << QByteArray("LI,R,01,1D") << "LI,01,1D\t01,1E" + gas << false << true;
        QTest::newRow("no library slot named") << QByteArray("LI,R,01,1D") << "LI,01,1D\t01,ZZ" + gas << true << false;
        QTest::newRow("memory-list block") << QByteArray("EF,R,0001") << "EF,0001\t1," + bytes << true << false;
        QTest::newRow("another block") << QByteArray("EF,R,0001") << "EF,0001\t0002," + bytes << false << true;
        QTest::newRow("no block named") << QByteArray("EF,R,0001") << "EF,0001\tZZ," + bytes << true << false;
    }
    void repliesNamingWhatTheyAnswer()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, reply);
        QFETCH(bool, answered);
        QFETCH(bool, dropped);
        Sim s({reply}, {}, 1, 5);
        QVERIFY(s.started);
        clsInstrument r;
        QCOMPARE(s.l().GetInstPart(request, &r), answered);
        QCOMPARE(s.link.serialLog().contains("<<< Reply to another command >>>"), dropped);
    }

    void uploadSendsOnlyEdits()
    {
        Sim s;
        QVERIFY(s.started);
        clsInstrument r;
        QVERIFY(s.l().GetInstrument(&r));
        QVERIFY(!s.l().SetInstrument(&r, false));  // nothing edited: nothing sent, nothing written
        QVERIFY(s.writes().isEmpty());
        QVERIFY(s.link.serialLog().contains("---Instrument Upload Finished---"));

        r.setIntervals(300);
        r.setWarning(0, 15);
        r.setStationList(10, "NEW STATION");
        QVERIFY(s.l().SetInstrument(&r, false));
        QCOMPARE(s.writes(), (QStringList{"A1,W,      15,    18.0,     5.0,      25,********", "XP,W,300",
                                          "XS,W,0A,NEW STATION     ", "DW,W,"}));
        QVERIFY(!r.Change_Warn(0) && !r.Change_Interval() && !r.Change_StationList(10));

        clsInstrument again;
        QVERIFY(s.l().GetInstrument(&again));
        QCOMPARE(again.Intervals(), 300);
        QCOMPARE(again.Warning(0), 15.0f);
        QCOMPARE(again.StationList(10), QStringLiteral("NEW STATION     "));
    }

    void unconfirmedWriteFailsAndKeepsItsFlag()
    {
        Sim s({"ECHO_A1\t1,2,3,4,5"});
        QVERIFY(s.started);
        clsInstrument r;
        QVERIFY(s.l().GetInstrument(&r));
        r.setWarning(1, 19.0f);
        QVERIFY(!s.l().SetInstrument(&r, false));
        QCOMPARE(s.writes().count(s.writes().value(0)), 3);  // sent in all three passes
        QVERIFY(s.writes().value(0).startsWith("A1,W,"));
        QVERIFY(r.Change_Warn(1));
        QVERIFY(s.link.serialLog().contains("---Instrument Upload Failed---"));
    }

    void clock()
    {
        Sim s({"HC\t240101000000"});  // a clock that stands at what was set
        QVERIFY(s.started);
        s.l().setCancel(true);  // as a cancelled download leaves the link: not meant for the clock
        clsInstrument r;
        QVERIFY(s.l().SetDateTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))));
        QCOMPARE(s.writes(), QStringList{"HC,W,240506070809"});
        QVERIFY(s.l().GetInstPart("HC,R,", &r));
        QCOMPARE(r.SysDate().toIso(), QStringLiteral("2024-05-06 07:08:09"));
    }

    // Under locales with digits and day halves of their own, what goes to the instrument and to the
    // serial log (a file of the interface's single-byte code page) keeps every digit: the clock in
    // ASCII digits, the log's dates in the locale's form with ASCII digits, or in US English where
    // the locale's words are of another script.
    void clockAndLogDatesUnderEveryDigitSet_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"ar_EG", "fa_IR", "bn_BD", "ko_KR", "de_DE"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void clockAndLogDatesUnderEveryDigitSet()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        Sim s;
        QVERIFY(s.started);
        QVERIFY(s.l().SetDateTime(QDateTime(QDate(2024, 5, 6), QTime(17, 8, 9))));
        clsInstrument r;
        QVERIFY(s.l().GetInstrument(&r));
        QVERIFY(!s.l().SetInstrument(&r, false));  // nothing edited: its start and end are logged
        QLocale::setDefault(QLocale::c());
        QCOMPARE(s.writes(), QStringList{"HC,W,240506170809"});
        const QString year = QString::number(QDate::currentDate().year());
        int dated = 0;
        for (const QString &line : s.logLines()) {
            if (!line.contains(QLatin1String("Date = ")))
                continue;
            ++dated;
            QVERIFY2(line.contains(year) && !line.contains(u'?'), qPrintable(line));
        }
        QVERIFY(dated >= 2);
    }

    void dataClearPollsUntilDone()
    {
        Sim s;
        QVERIFY(s.started);
        QVERIFY(s.l().BodyDataClear());
        QCOMPARE(s.commands(), (QStringList{"XC,W,", "XC,C,", "XC,C,", "XC,C,"}));
        const QString log = s.link.serialLog();
        QVERIFY(log.contains("--- Data Remove Start Sequence---"));
        QVERIFY(log.contains("--- Data Remove Finished---."));
    }

    // The power data's clear checks its end no sooner than 4 s after the instrument's last answer,
    // as the simulator sees the checks come.
    void powerDataClearChecksMoreThanFourSecondsApart()
    {
        Sim s;
        QVERIFY(s.started);
        QFile timing(s.link.file("timing.txt"));
        QVERIFY(timing.open(QIODevice::ReadOnly));
        timing.readAll();  // the connect's
        QVERIFY(s.l().PowerDataClear());
        QCOMPARE(s.commands(), (QStringList{"XY,W,", "XY,C,", "XY,C,", "XY,C,"}));
        const QStringList turns = QString::fromLatin1(timing.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(turns.size(), 4);
        for (const QString &checkAfter : turns.mid(1))
            QVERIFY2(checkAfter.section(' ', 0, 0).toLongLong() > 4'000'000, qPrintable(turns.join('|')));
    }

    void zeroAndSpanCalibration()
    {
        Sim s({"ZERO_RESULT\t00100", "SPAN_RESULT\t01000"});
        QVERIFY(s.started);
        s.l().setCancel(true);  // left from a cancelled download
        QVERIFY(s.l().ZeroCal("1111"));
        QCOMPARE(s.commands(), (QStringList{"SZ,W,1111", "SZ,C,", "SZ,C,", "SZ,C,"}));
        for (int ch : {0, 1, 3, 4})
            QVERIFY(s.l().ZeroStatus(ch));
        QVERIFY(!s.l().ZeroStatus(2));
        QVERIFY(!s.l().ZeroStatus(5));
        QVERIFY(s.l().SpanCal("11110"));
        QVERIFY(s.l().SpanStatus(0));
        QVERIFY(!s.l().SpanStatus(1));
    }

    // The on/off switch is checked until the instrument reports it done, the wet/dry switch and the
    // oxygen calibration are one write each; a cancel left from a download fails neither the on/off
    // switch nor the calibration.
    void switchesAndOxygenCalibration()
    {
        Sim s;
        QVERIFY(s.started);
        s.l().setCancel(true);
        QVERIFY(s.l().SHOnOff(1));
        QCOMPARE(s.commands(), (QStringList{"LR,W,1", "LR,C,", "LR,C,", "LR,C,"}));
        QCOMPARE(s.l().Status(), qint32(uclQmif::StDone));
        QVERIFY(s.l().SHOnOff(0));
        QVERIFY(s.l().SHWetDry(1));
        s.l().setCancel(true);
        QVERIFY(s.l().zCal("20.9"));
        QCOMPARE(s.commands().mid(4), (QStringList{"LR,W,0", "SQ,W,1", "SN,W,20.9"}));
        QCOMPARE(s.writes(), (QStringList{"LR,W,1", "LR,W,0", "SQ,W,1", "SN,W,20.9"}));
        QCOMPARE(s.logLines().mid(2), (QStringList{"HC Select", "Finished", "HC Select", "Finished"}));
    }

    // An instrument that answers its writes by repeating them: the switches are confirmed so, each
    // sent once; the oxygen calibration's echo carries no channel's result, so it is no success,
    // whatever its length, and the failure is said.
    void writesAnsweredByTheirEcho()
    {
        Sim s({"ECHO_WRITES\t1"});
        QVERIFY(s.started);
        QVERIFY(s.l().SHOnOff(1));
        QVERIFY(s.l().SHOnOff(0));
        QVERIFY(s.l().SHWetDry(1));
        QVERIFY(s.l().SHWetDry(0));
        QCOMPARE(s.commands(), (QStringList{"LR,W,1", "LR,C,", "LR,C,", "LR,C,", "LR,W,0", "SQ,W,1", "SQ,W,0"}));
        QVERIFY(!s.link.serialLog().contains("<<< Response error >>>"));
        QCOMPARE(s.logLines().mid(2), (QStringList{"HC Select", "Finished", "HC Select", "Finished"}));
        for (const char *concentration : {"20.9", "20.90"})
            QVERIFY(!s.l().zCal(concentration));
        QCOMPARE(s.commands().mid(7), (QStringList{"SN,W,20.9", "SN,W,20.90"}));
        QCOMPARE(s.link.serialLog().count("---Calibration Upload Failed---. Date = "), 2);
    }

    // The oxygen calibration's reply is judged by its channels, "0" being a channel calibrated, as
    // the zero and span calibrations' are: it succeeded only when every channel did; a failure is
    // said and the command never sent again.
    void oxygenCalibrationJudgedByChannel_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("passed");
        QTest::newRow("every channel calibrated") << "00000" << true;
        QTest::newRow("one channel failed") << "00010" << false;
        QTest::newRow("every channel failed") << "11111" << false;
        QTest::newRow("refused") << QString(QChar(0x15)) << false;  // NAK
        QTest::newRow("four channels") << "0000" << false;
    }
    void oxygenCalibrationJudgedByChannel()
    {
        QFETCH(QString, result);
        QFETCH(bool, passed);
        Sim s({"ZCAL_RESULT\t" + result});
        QVERIFY(s.started);
        QCOMPARE(s.l().zCal("20.9"), passed);
        QCOMPARE(s.commands(), QStringList{"SN,W,20.9"});
        QCOMPARE(s.l().Status(), qint32(uclQmif::StDone));
        QCOMPARE(s.link.serialLog().contains("---Calibration Upload Failed---"), !passed);
    }

    // The markers of a site's serial log read the same whatever the interface language.
    void markerLinesInEitherLanguage_data() { TestSupport::addLanguageRows(); }
    void markerLinesInEitherLanguage()
    {
        QFETCH(bool, japanese);
        const TestSupport::InterfaceLanguage language(japanese);
        Sim s({}, {}, 1, 5);
        QVERIFY(s.started);
        QVERIFY(s.l().BodyDataClear());
        s.link.simulator().silence();
        QVERIFY(!s.l().BodyDataClear());
        QVERIFY(!s.l().ZeroCal("1111"));
        QVERIFY(s.l().BodyPowerOff());
        // a clear the instrument took, whose end no check confirmed
        Sim unconfirmed({}, {"--mute", "XC,C"}, 1, 5);
        QVERIFY(unconfirmed.started);
        QVERIFY(!unconfirmed.l().BodyDataClear());
        const QString log = s.link.serialLog() + unconfirmed.link.serialLog();
        for (const char *line : {"---StartUp Connect Sequence Started---\r\n", "---StartUp Connect Sequence Finished---\r\n",
                                 "--- Data Remove Start Sequence---\r\n", "--- Data Remove Finished---.\r\n",
                                 "--- Data Remove Failed---.\r\n", "--- Data Remove Not Confirmed---.\r\n",
                                 "---Calibration Upload Failed---. Date = ", "---Auto Power OFF Start Sequence---.\r\n",
                                 "---Auto Power OFF Finished---.\r\n"})
            QVERIFY2(log.contains(QLatin1String(line)), line);
    }

    void liveReadings()
    {
        Sim s;
        QVERIFY(s.started);
        clsInstrument r;
        s.l().setInstrument(&r);
        QSignalSpy densty(&s.l(), &uclQmif::Densty);
        s.l().setCancel(true);  // left from a cancelled download
        s.l().setRunDensty(true);
        QVERIFY(densty.wait(60000));
        // A reading left unanswered is logged at the next tick; the one after reads again.
        s.link.simulator().silence();
        QTRY_VERIFY_WITH_TIMEOUT(s.link.serialLog().contains("--- Current reading download time out.Date= "), 600000);
        s.link.simulator().speak();
        const int before = densty.count();
        QTRY_VERIFY_WITH_TIMEOUT(densty.count() > before, 600000);
        s.l().setRunDensty(false);
        QVERIFY(!s.l().RunDensty());
        const QList<QVariant> v = densty.first();
        QCOMPARE(v.at(1).toFloat(), 20.9f);
        QCOMPARE(v.at(4).toFloat(), -101.0f);
        QCOMPARE(r.LimitValue(1), 20.9f);
    }

    void powerOff()
    {
        Sim s;
        QVERIFY(s.started);
        QVERIFY(s.l().BodyPowerOff());
        QVERIFY(!s.l().Connected());
        QCOMPARE(s.l().Status(), qint32(uclQmif::StIdle));
        QVERIFY(!s.l().PortOpen());
        const QString log = s.link.serialLog();
        QVERIFY(log.contains("---Auto Power OFF Start Sequence---."));
        QVERIFY(log.contains("---Auto Power OFF Finished---."));
        QCOMPARE(s.writes(), QStringList{"RO,W,"});
    }

    void corruptedRepliesAreResent()
    {
        Sim s({}, {"--corrupt-rate", "0.3", "--seed", "5"}, 10);
        QVERIFY(s.started);
        clsInstrument r;
        for (int i = 0; i < 20; ++i)
            QVERIFY(s.l().GetInstPart("IN,R,", &r));
        QCOMPARE(r.SerialNo(), QStringLiteral("QM7T-SIM-0001"));
        QVERIFY(s.link.serialLog().contains("<<< Check SUM error >>>"));
        QVERIFY(s.commands().size() > 20);
    }

    void silentInstrumentFailsAfterItsRetries()
    {
        Sim s({}, {}, 1, 5);
        QVERIFY(s.started);
        s.link.simulator().silence();
        clsInstrument r;
        QVERIFY(!s.l().GetLatestHistory(&r));
        QCOMPARE(s.l().Status(), qint32(uclQmif::StIdleAfterFailure));
        QVERIFY(!s.l().BodyDataClear());
        QVERIFY(s.link.serialLog().contains("--- Data Remove Failed---."));
        QVERIFY(!s.l().ZeroCal("1111"));
        QVERIFY(!s.l().SpanCal("11110"));
        QVERIFY(!s.l().SHOnOff(1));
        const QStringList lines = s.logLines();
        QCOMPARE(lines.last(), QStringLiteral("Failed"));
        QVERIFY(!lines.mid(lines.lastIndexOf("HC Select")).contains("Finished"));
        QVERIFY(!s.l().SHWetDry(0));
        QVERIFY(!s.l().zCal("20.9"));
        QCOMPARE(s.link.serialLog().count("---Calibration Upload Failed---. Date = "), 3);
        QVERIFY(!s.l().SetDateTime(QDateTime::currentDateTime()));
        // Retry 1: no command went out more than twice.
        for (const QString &command : s.commands())
            QVERIFY2(s.commands().count(command) <= 2, qPrintable(command));
        // The zero calibration write goes out once only, never resent.
        QCOMPARE(s.commands().count("SZ,W,1111"), 1);
        QVERIFY(!s.commands().contains("LR,C,"));
    }
};

QTEST_GUILESS_MAIN(TestInstrumentOps)
#include "tst_instrumentops.moc"
