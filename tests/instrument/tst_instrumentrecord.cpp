/*
 * Checks the clsInstrument record by itself, with no link and no window: what a new record holds,
 * which setters raise a Change_ flag, what clearing keeps, how indexes out of range are met, and
 * how a gas is looked up in the library. Each test builds its own record, so nothing is shared and
 * the tests may run in any order. Raised flags stay up until lowered, so a test that wants to see
 * a second call raise one lowers it first. Whole groups of flags are compared by one helper at the
 * end of the class.
 */
#include <QtTest>
#include <stdexcept>

#include "instrument/clsInstrument.h"

// Qt Test runs the private slots as tests; the flag helper stands under plain "private:" so that
// it is not taken for one.
class TestInstrumentRecord : public QObject {
    Q_OBJECT
private slots:
    void newRecordHoldsPlaceholdersAndDefaults()
    {
        const clsInstrument r;
        QCOMPARE(r.SerialNo(), QString(20, '-'));
        QCOMPARE(r.UserID(), QString(16, '-'));
        QCOMPARE(r.StationID(), QString(16, '-'));
        QCOMPARE(r.SpecType(), QStringLiteral("0"));
        QVERIFY(!r.CommFlags());
        QCOMPARE(r.MainteDays(), 365);
        QCOMPARE(r.BumpTime(), 2);
        QCOMPARE(r.CalLimit(), 1);
        QCOMPARE(r.BLEsuspendON(), -1);
        QCOMPARE(r.BuzzerSilence(), -1);
        QCOMPARE(r.BumpInitialGo(), -1);
        QCOMPARE(r.CalInitialGo(), -1);
        QCOMPARE(r.UserPassword2(), QStringLiteral("6093"));
        QCOMPARE(r.MaintePassword(), QStringLiteral("8517"));
        // -101 marks a channel value not yet set, as number, as text and as date alike; AlarmH is
        // an exception and starts at 0.
        QCOMPARE(r.GasPoint(0), -101);
        QCOMPARE(r.GasFullScale(0), -101.0f);
        QCOMPARE(r.gasName(0), QString());
        QVERIFY(!r.GasEnabled(0));
        QCOMPARE(r.Warning(0), -101.0f);
        QCOMPARE(r.AlarmH(0), 0.0f);
        QCOMPARE(r.CalibDate(0), VbDate::fromDays(-101));
        // Day 0 is 1899-12-30, and 101 days before it is 1899-09-20.
        QCOMPARE(r.CalibDate(0).toIso(), QStringLiteral("1899-09-20 00:00:00"));
        QCOMPARE(r.MainteDate(0), QStringLiteral("000101"));
        QCOMPARE(r.GasUnit_l(0), QStringLiteral("-101"));
        QCOMPARE(r.TableNo(0), 0);
        QCOMPARE(r.ZeroFollower(0), 1);
        QCOMPARE(r.ZeroSuppress(1), 0);
        QCOMPARE(r.UserList(127), QString(16, '-'));
        verifyAllFlags(r, false, false);
    }

    void idRuleAndFlags()
    {
        clsInstrument r;
        // An ID of blanks only is stored as the row of dashes a new record has, and still counts
        // as a change.
        r.setSerialNo(QStringLiteral("   "));
        QCOMPARE(r.SerialNo(), QString(20, '-'));
        QVERIFY(r.Change_SerialNo());
        r.setChange_SerialNo(false);
        r.setSerialNo(QStringLiteral("  A123  "));
        QCOMPARE(r.SerialNo(), QStringLiteral("A123"));
        QVERIFY(r.Change_SerialNo());
        // A null string follows the same rule, here with the 16 dashes of a user ID instead of the
        // 20 of a serial number.
        r.setUserID(QString());
        QCOMPARE(r.UserID(), QString(16, '-'));
        QVERIFY(r.Change_UserID());
    }

    void settersRaiseTheirFlag()
    {
        clsInstrument r;
        // setIntervals compares first: 0 on a new record and a second 60 leave the flag down, only
        // a different value raises it.
        r.setIntervals(0);
        QVERIFY(!r.Change_Interval());
        r.setIntervals(60);
        QVERIFY(r.Change_Interval());
        r.setChange_Interval(false);
        r.setIntervals(60);
        QVERIFY(!r.Change_Interval());
        // No comparison here: writing back the value just read raises the flag all the same.
        r.setLcdBackLight(r.LcdBackLight());
        QVERIFY(r.Change_LcdBackLight());
        // setStealthMoter and setStealth share one flag, so it is lowered between the two calls to
        // see each raise it.
        r.setStealthMoter(1);
        QVERIFY(r.Change_Stealth());
        r.setChange_Stealth(false);
        r.setStealth(1);
        QVERIFY(r.Change_Stealth());
        r.setFlowLevel(7);
        QVERIFY(r.Change_FlowLevel());
        r.setFlowValue(3);  // no flag at all
        QCOMPARE(r.FlowValue(), 3);
    }

    // Fills fields of every kind, then clears once. A field may keep its value, go empty or fall
    // back to its default, and its flag is a separate matter: AlarmH keeps both value and flag, a
    // station name loses both.
    void clearDatasKeepsWhatItShould()
    {
        clsInstrument r;
        r.setFailLine(QStringLiteral("HC,R"));
        r.setSUM(QStringLiteral("AB12"));
        r.setSUBSUM(QStringLiteral("CD"));
        r.setIRSUM(QStringLiteral("EF"));
        r.setSpecNo(QStringLiteral("S1"));
        r.setBattery(1);
        r.setImportFlag(4);
        r.setKey(QStringLiteral("k"));
        r.setMessageString(QStringLiteral("m"));
        r.setSUBRomNumber(QStringLiteral("12"));
        r.setIRRomNumber(QStringLiteral("13"));
        r.setVN(QStringLiteral("14"));
        r.setBumpLimit(30);
        r.setDispID(2);
        r.setHcTableNo(3);
        r.setFlowLevel(9);
        r.setLcdContrast(5);
        r.setConfirmation(1);
        r.setConfirmationTime(600);
        r.setLunchBreak(1);
        r.setBumpFunction(1);
        r.setAlarmMode(1);
        r.setAlarmH(1, 30);
        r.setBumpResult(0, 50);
        r.setLI_Name(0, 1, QStringLiteral("CH4"));
        r.setStationList(3, QStringLiteral("ST3"));
        r.setFlowLevel(9);
        r.ClearDatas();
        QCOMPARE(r.FailLine(), QStringLiteral("HC,R"));
        QCOMPARE(r.SUM(), QStringLiteral("AB12"));
        QCOMPARE(r.SUBSUM(), QStringLiteral("CD"));
        QCOMPARE(r.IRSUM(), QStringLiteral("EF"));
        QCOMPARE(r.SpecNo(), QStringLiteral("S1"));
        QCOMPARE(r.Battery(), 1);
        QCOMPARE(r.ImportFlag(), 4);
        QCOMPARE(r.Key(), QString());
        QCOMPARE(r.MessageString(), QString());
        QCOMPARE(r.SUBRomNumber(), QString());
        QCOMPARE(r.IRRomNumber(), QString());
        QCOMPARE(r.VN(), QString());
        QCOMPARE(r.BumpLimit(), 30);
        QCOMPARE(r.DispID(), 2);
        QCOMPARE(r.HcTableNo(), 3);
        QCOMPARE(r.FlowLevel(), 9);
        QCOMPARE(r.LcdContrast(), 5);
        QCOMPARE(r.Confirmation(), 1);
        QCOMPARE(r.ConfirmationTime(), 600);
        QCOMPARE(r.LunchBreak(), 1);
        QCOMPARE(r.BumpFunction(), 1);
        // Unlike the numbers around it, this one does not survive: the 1 set above is back at 0.
        QCOMPARE(r.AlarmMode(), 0);
        QCOMPARE(r.AlarmH(1), 30.0f);
        QVERIFY(r.Change_AlarmH(1));  // outside the flags that ClearDatas lowers
        QCOMPARE(r.BumpResult(0), 50.0f);
        QCOMPARE(r.LI_Name(0, 1), QStringLiteral("CH4"));
        QCOMPARE(r.StationList(3), QString(16, '-'));
        QVERIFY(!r.Change_StationList(3));
        QVERIFY(r.Change_FlowLevel());  // ClearChangeFlags never touches it
    }

    // SetChangeFlags assigns both groups at each call instead of only raising: the second call
    // lowers the settings' flags while it raises those of the IDs.
    void setChangeFlagsSplitsSettingsAndIds()
    {
        clsInstrument r;
        r.SetChangeFlags(true, false);
        verifyAllFlags(r, true, false);
        QVERIFY(!r.Change_FlowLevel());
        QVERIFY(!r.Change_AlarmH(0));
        r.SetChangeFlags(false, true);
        verifyAllFlags(r, false, true);
        QVERIFY(!r.Change_pressOffset());
    }

    void channelIndexRules()
    {
        clsInstrument r;
        // Two manners of bounds check are pinned here. Warning, limit and analog indexes throw
        // when out of range (5 and 16 are the last good ones tried), while gas point, calibration
        // group, zero follower and station list ignore the write and raise no flag.
        r.setWarning(5, 12.5f);
        QCOMPARE(r.Warning(5), 12.5f);
        QVERIFY(r.Change_Warn(5));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.setWarning(6, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.Warning(-1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.setCalHiLimit(6, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.LimitValue(6));
        r.setAnalogValue(16, 7);
        QCOMPARE(r.AnalogValue(16), 7);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.setAnalogValue(17, 7));
        r.setGasPoint(5, 2);
        // The ignored write reads back as 0, not as the -101 of a valid channel that is unset.
        QCOMPARE(r.GasPoint(5), 0);
        QCOMPARE(r.GasPoint(-1), 0);
        QVERIFY(!r.Change_GasPoint(5));
        r.setWarning(2, 50);
        QVERIFY(r.Change_Warn(2));
        QVERIFY(!r.Change_Warn(1));
        // The same 50 again raises the flag, so setWarning does not compare as setIntervals does.
        r.setChange_Warn(2, false);
        r.setWarning(2, 50);
        QVERIFY(r.Change_Warn(2));
        r.setTwaIsLo(0, true);
        QVERIFY(r.TwaIsLo(0));
        QVERIFY(!r.StelIsLo(0));
        r.setCalGroup(4, 2);
        QVERIFY(r.Change_CalGroup());
        r.setChange_CalGroup(false);
        r.setCalGroup(5, 2);
        QVERIFY(!r.Change_CalGroup());
        QCOMPARE(r.CalGroup(5), 0);
        r.setZeroFollower(2, 3);
        QVERIFY(!r.Change_ZeroFollower());
        r.setStationList(127, QStringLiteral("X"));
        QVERIFY(r.Change_StationList(127));
        r.setStationList(128, QStringLiteral("Y"));
        QCOMPARE(r.StationList(128), QString());
        QVERIFY(!r.Change_StationList(128));
    }

    void libraryLookup()
    {
        clsInstrument r;
        // Entries 4 and 9 are equal and entry 3 differs only in the case of its name. The answer 4
        // shows that case counts and that the lowest match wins.
        for (int e : {4, 9}) {
            r.setLI_Name(2, e, QStringLiteral("H2S"));
            r.setLI_FullScale(2, e, 100);
            r.setLI_Unit(2, e, QStringLiteral("ppm"));
        }
        r.setLI_Name(2, 3, QStringLiteral("h2s"));
        r.setLI_FullScale(2, 3, 100);
        r.setLI_Unit(2, 3, QStringLiteral("ppm"));
        r.setgasName(2, QStringLiteral("H2S"));
        r.setGasFullScale(2, 100);
        r.setGasUnit(2, QStringLiteral("ppm"));
        r.setGasEnabled(2, true);
        QCOMPARE(r.GetTableNo(2), 4);
        // No entry filled above has this unit: an enabled channel then gets 1, while a disabled
        // one gets 0 even when an entry matches.
        r.setGasUnit(2, QStringLiteral("%"));
        QCOMPARE(r.GetTableNo(2), 1);
        r.setGasUnit(2, QStringLiteral("ppm"));
        r.setGasEnabled(2, false);
        QCOMPARE(r.GetTableNo(2), 0);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.GetTableNo(5));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.LI_Name(5, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.LI_Name(0, 31));

        r.setLI_Name(1, 5, QStringLiteral("CO"));
        r.setLI_Point(1, 5, 1);
        // Lowered first, so that the flag checks below speak of setGetTableNo alone.
        r.ClearChangeFlags();
        r.setGetTableNo(1, 0);
        QVERIFY(!r.GasEnabled(1));
        // Choosing a table number copies the entry's name and point into the channel and enables
        // it, without raising their flags; number 0 disables the channel.
        r.setGetTableNo(1, 5);
        QVERIFY(r.GasEnabled(1));
        QCOMPARE(r.gasName(1), QStringLiteral("CO"));
        QCOMPARE(r.GasPoint(1), 1);
        QVERIFY(!r.Change_GasPoint(1));
        QVERIFY(!r.Change_GasEnable(1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.setGetTableNo(1, 31));
    }

    void copyIsIndependent()
    {
        clsInstrument a;
        a.setWarning(0, 10);
        clsInstrument b = a;
        b.setWarning(0, 20);
        QCOMPARE(a.Warning(0), 10.0f);
        QVERIFY(b.Change_Warn(0));
    }

private:
    // A failed QCOMPARE returns from this helper only, so the calling test still runs its
    // remaining lines, though it is reported as failed.
    static void verifyAllFlags(const clsInstrument &r, bool settings, bool ids)
    {
        QCOMPARE(r.Change_UserID(), ids);
        QCOMPARE(r.Change_StationID(), ids);
        QCOMPARE(r.Change_StationList(0), ids);
        QCOMPARE(r.Change_UserList(127), ids);
// Expands to one check for each name in QM7T_SETTING_FLAGS, so a flag added to that list is
// covered with no change here.
#define QM7T_X(name) QCOMPARE(r.Change_##name(), settings);
        QM7T_SETTING_FLAGS(QM7T_X)
#undef QM7T_X
        for (int i = 0; i < clsInstrument::Channels; ++i) {
            // These flags exist once per channel. Change_AlarmH is left out because SetChangeFlags
            // does not raise it.
            QCOMPARE(r.Change_Warn(i), settings);
            QCOMPARE(r.Change_GasPoint(i), settings);
            QCOMPARE(r.Change_SensorDate(i), settings);
            QCOMPARE(r.Change_Zero(i), settings);
            QCOMPARE(r.Change_CalHiLimit(i), settings);
        }
    }
};

// The guiless main makes a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestInstrumentRecord)
#include "tst_instrumentrecord.moc"
