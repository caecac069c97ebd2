// The alarm-order, calibration-gas and alarm-range rules of the settings editor.
#include <QtTest>

#include "instrument/SettingsChecks.h"
#include "instrument/clsInstrument.h"

using namespace SettingsChecks;

// Qt Test calls each slot ending in _data first, then runs the slot of the same name once per row,
// so a new case needs only a new row. A value of -101 stands for "not set" throughout these
// tables, and channel 1 is the one whose alarm order is reversed.
class TestSettingsChecks : public QObject {
    Q_OBJECT
private slots:
    void alarmOrder_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<float>("warning");
        QTest::addColumn<float>("alarm");
        QTest::addColumn<float>("alarmH");
        QTest::addColumn<bool>("passes");
        QTest::newRow("rising") << 0 << 10.f << 50.f << 100.f << true;
        QTest::newRow("equal points") << 3 << 25.f << 25.f << 25.f << true;
        QTest::newRow("warning above alarm") << 3 << 50.f << 25.f << 100.f << false;
        QTest::newRow("alarm above alarmH") << 2 << 5.f << 30.f << 20.f << false;
        // An unset warning or alarm point skips the check, but an unset alarmH does not: it is
        // compared as the number -101, so with an alarm of 50 the order fails. The state code -118
        // in the next row fails the same way.
        QTest::newRow("alarmH unset") << 0 << 10.f << 50.f << -101.f << false;
        QTest::newRow("alarmH a state code") << 3 << 25.f << 50.f << -118.f << false;
        QTest::newRow("oxygen alarmH unset") << 1 << 19.5f << 18.f << -101.f << false;
        QTest::newRow("warning unset") << 0 << -101.f << 50.f << 10.f << true;
        QTest::newRow("alarm unset, alarmH unset") << 2 << 5.f << -101.f << -101.f << true;
        QTest::newRow("oxygen falls") << 1 << 19.5f << 18.f << 23.5f << true;
        QTest::newRow("oxygen alarm above warning") << 1 << 19.5f << 20.f << 23.5f << false;
        // 19.0 lies above the alarm of 18.0 yet fails, because on channel 1 alarmH is measured
        // against the warning of 19.5.
        QTest::newRow("oxygen alarmH below warning") << 1 << 19.5f << 18.f << 19.f << false;
    }

    void alarmOrder()
    {
        // QFETCH looks a column up by name and needs exactly the type given to addColumn.
        QFETCH(int, channel);
        QFETCH(float, warning);
        QFETCH(float, alarm);
        QFETCH(float, alarmH);
        QFETCH(bool, passes);
        clsInstrument r;
        r.setWarning(channel, warning);
        r.setAlarm(channel, alarm);
        r.setAlarmH(channel, alarmH);
        QCOMPARE(CheckAlarmOrder(r, channel), passes);
    }

    void calibrationGas_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("gas");
        QTest::addColumn<float>("warning");
        QTest::addColumn<int>("alarmO2");
        QTest::addColumn<float>("concentration");
        QTest::addColumn<bool>("passes");
        QTest::newRow("methane reaches warning") << 0 << "CH4" << 10.f << 1 << 50.f << true;
        QTest::newRow("methane below warning") << 0 << "CH4" << 10.f << 1 << 5.f << false;
        QTest::newRow("oxygen below warning") << 1 << "O2" << 18.f << 1 << 12.f << true;
        QTest::newRow("oxygen air") << 1 << "O2" << 18.f << 1 << 20.9f << false;
        // With setAlarmO2(2) the warning of 18.0 no longer sets the limit: 19.5 passes although it
        // is above 18.0, while 20.0 is refused.
        QTest::newRow("oxygen default level") << 1 << "O2" << 18.f << 2 << 19.5f << true;
        QTest::newRow("oxygen above default level") << 1 << "O2" << 18.f << 2 << 20.f << false;
        // The gas name, not the channel number, selects the oxygen rule here. Without a warning
        // point the oxygen ceiling is 10.0, inclusive.
        QTest::newRow("oxygen in channel 0, no warning") << 0 << "OXY" << -101.f << 1 << 10.f << true;
        QTest::newRow("oxygen in channel 0, above") << 0 << "OXY" << -101.f << 1 << 10.1f << false;
        // Were the name matched without regard to case, 9.0 would pass under the oxygen ceiling of
        // 10.0. Failing shows that it is held to a minimum like other gases.
        QTest::newRow("lower-case o2 is no oxygen") << 2 << "o2" << -101.f << 1 << 9.f << false;
        QTest::newRow("channel 4 untested") << 4 << "CO" << 50.f << 1 << 1.f << true;
        QTest::newRow("no concentration") << 0 << "CH4" << 10.f << 1 << -101.f << true;
    }

    void calibrationGas()
    {
        QFETCH(int, channel);
        QFETCH(QString, gas);
        QFETCH(float, warning);
        QFETCH(int, alarmO2);
        QFETCH(float, concentration);
        QFETCH(bool, passes);
        clsInstrument r;
        r.setgasName(channel, gas);
        r.setWarning(channel, warning);
        r.setAlarmO2(alarmO2);
        QCOMPARE(CheckAutoCalRange(r, channel, concentration), passes);
    }

    void alarmLevelRange()
    {
        clsInstrument r;
        // The limits 0 to 25 are wide enough for all the oxygen levels tried below, so a refusal
        // comes from the narrower band of the level kind, the last argument.
        r.setAlarmLoLimit(1, 0);
        r.setAlarmHiLimit(1, 25);
        r.setWarning(1, 19.5f);
        r.setAlarm(1, 18);
        QVERIFY(CheckAlarmLevelRange(r, 1, 19.5f, 1));
        QVERIFY(!CheckAlarmLevelRange(r, 1, 20.5f, 1));  // above 20.0
        QVERIFY(CheckAlarmLevelRange(r, 1, 23.5f, 3));
        QVERIFY(!CheckAlarmLevelRange(r, 1, 21.0f, 3));  // below 21.8
        QVERIFY(!CheckAlarmLevelRange(r, 1, 5.0f, 4));   // no STEL range on oxygen
        // An unset level passes even where the kind has no range at all.
        QVERIFY(CheckAlarmLevelRange(r, 1, -101.0f, 4));
        r.setStelLoLimit(3, 0);
        r.setStelHiLimit(3, 200);
        // The upper STEL limit is inclusive: 200 passes and 201 does not.
        QVERIFY(CheckAlarmLevelRange(r, 3, 200, 4));
        QVERIFY(!CheckAlarmLevelRange(r, 3, 201, 4));
        // 1 lies within 0 to 200, so it is the unknown kind 6 that is refused.
        QVERIFY(!CheckAlarmLevelRange(r, 3, 1, 6));
    }
};

QTEST_MAIN(TestSettingsChecks)
#include "tst_settingschecks.moc"
