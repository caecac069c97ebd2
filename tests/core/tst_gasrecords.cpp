/*
 * Checks how a fixed-width gas record is read into an instrument, how channel titles are built,
 * which power-on period a moment falls into, and how locale items are looked up. The record and
 * title tests work on objects in memory. The period test builds a database in a temporary
 * directory, reached through the global path, fills it with log heads, power events and snapshots,
 * then runs a table of cases against it. A US English default locale is set before the first test.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/GasInfoRecord.h"
#include "core/GasTitle.h"
#include "core/Globals.h"
#include "core/LocaleInfo.h"
#include "core/PowerWindow.h"
#include "instrument/clsInstrument.h"
#include "logs/LogRecord.h"

// The family's shared members are all a title needs.
class PlainRecord : public LogRecord {
public:
    PlainRecord() : LogRecord(LogRecordTraits()) {}
    qint32 DataCount() const override { return 0; }
    bool SetHeader(const QByteArray &, int &) override { return false; }
    bool Update(QString *) override { return false; }
    bool ReLoad(QString *) override { return false; }
};

class TestGasRecords : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void gasInfoRecord()
    {
        clsInstrument inst;
        // Builds a record of 33 characters: a 3-character prefix, then name (10), full scale (8),
        // resolution (8) and unit (4), each padded with blanks on the right. leftJustified() does
        // not cut longer text, so an overlong field would shift those after it.
        auto record = [](const char *name, const char *full, const char *resolution, const char *unit) {
            return QStringLiteral("001") + QString::fromLatin1(name).leftJustified(10) + QString::fromLatin1(full).leftJustified(8)
                   + QString::fromLatin1(resolution).leftJustified(8) + QString::fromLatin1(unit).leftJustified(4);
        };
        QVERIFY(ParseGasInfoRecord(record("CH4", "100.0", "0.05", "%LEL"), inst, 0));
        QCOMPARE(inst.gasName(0), QStringLiteral("CH4"));
        QVERIFY(inst.GasEnabled(0));
        QCOMPARE(inst.GasFullScale(0), 100.0f);
        QCOMPARE(inst.GasDesit(0), 0.05f);
        QCOMPARE(inst.GasPoint(0), 6);  // every character after the "." counts, blanks too
        QCOMPARE(inst.GasUnit(0), QStringLiteral("%LEL"));
        // The resolution fills all 8 characters here, so only "10" follows the point and the count
        // is 2; "0.05" above was padded with four blanks, giving 2 + 4 = 6.
        QVERIFY(ParseGasInfoRecord(record("O2", "40.0", "00000.10", "%"), inst, 1));
        QCOMPARE(inst.GasPoint(1), 2);
        QCOMPARE(inst.GasUnit(1), QStringLiteral("%"));

        // Gives the channel a warning level first, so the -101 expected below proves that a
        // starred record overwrites old values.
        inst.setWarning(2, 5);
        QVERIFY(ParseGasInfoRecord(QString(33, QLatin1Char('*')), inst, 2));
        QCOMPARE(inst.gasName(2), QString());
        QVERIFY(!inst.GasEnabled(2));
        QCOMPARE(inst.GasFullScale(2), -101.0f);
        QCOMPARE(inst.GasPoint(2), -101);
        QCOMPARE(inst.Warning(2), -101.0f);
        QCOMPARE(inst.AutoCalib(2), -101.0f);

        // The full scale fills its field exactly but is no number, so the record is refused as a
        // whole and its readable name is not stored.
        QVERIFY(!ParseGasInfoRecord(record("H2S", "ABCDEFGH", "0.5", "ppm"), inst, 3));
        QCOMPARE(inst.gasName(3), QString());  // left as it was
    }

    void titles()
    {
        clsInstrument inst;
        inst.setgasName(0, QStringLiteral("CH4"));
        inst.setGasFullScale(0, 100);
        inst.setGasPoint(0, 0);
        inst.setGasUnit(0, QStringLiteral("%LEL"));
        QCOMPARE(GasTitleOf(inst, 0), QStringLiteral("CH4(100%LEL)"));
        QCOMPARE(GasTitleOf(inst, 1), QStringLiteral("----(---)"));
        QCOMPARE(GasTitleOf(inst, 9), QStringLiteral("----(---)"));

        PlainRecord r;
        // A full scale of 40 with one decimal reads "40.0". Channel 5 gets only a name, which is
        // enough when the third argument is true: "TEMP" becomes "Temperature" with no brackets.
        r.channel(2).Name = QStringLiteral("O2");
        r.channel(2).Full = 40;
        r.channel(2).Point = 1;
        r.channel(2).Unit = QStringLiteral("%");
        r.channel(5).Name = QStringLiteral("TEMP");
        QCOMPARE(GasTitleOf(r, 2), QStringLiteral("O2(40.0%)"));
        QCOMPARE(GasTitleOf(r, 5, true), QStringLiteral("Temperature"));
        QCOMPARE(GasTitleOf(r, 3, true), QStringLiteral("----(---)"));
        QCOMPARE(GasTitleOf(r, 8), QStringLiteral("----(---)"));
    }

    // The checks sit in a helper because a failing QVERIFY returns from the function it is in. The
    // connections are thus closed and the global path cleared even after a failure, once the
    // helper's own database handle is gone.
    void powerWindow()
    {
        checkPowerWindow();
        Database::closeAll();
        gDatabasePath.clear();
    }

private:
    void checkPowerWindow()
    {
        QTemporaryDir dir;
        gDatabasePath = dir.filePath(QStringLiteral("QM7T.mdb"));
        QVERIFY(CreateDatabaseFile(gDatabasePath));
        QSqlDatabase db = Database::connection(gDatabasePath);
        auto at = [](int h) { return VbDate::fromParts(2024, 5, 1, h, 0, 0); };
        // Two instruments; the serial number holds an apostrophe, which binding keeps harmless.
        QVERIFY(DbExec(db, "insert into Log_head (SeqNo, SerialNo, Types, Model) values (1, ?, 7, 'QM-7T')", {"SN'1"}));
        QVERIFY(DbExec(db, "insert into Log_head (SeqNo, SerialNo, Types, Model) values (2, 'SN2', 7, 'QM-7T')"));
        // Each row holds SeqNo, RelNo (the Log_head row), Dates and Power_Type, 1 for on and 0 for
        // off. Instrument 1 goes on at 8, on at 10, off at 12, off at 14 and on at 16 with no end;
        // instrument 2 only goes on at 11.
        const QList<QVariantList> events = {{1, 1, DbDate(at(8)), 1},  {2, 1, DbDate(at(10)), 1},
                                            {3, 1, DbDate(at(12)), 0}, {4, 1, DbDate(at(14)), 0},
                                            {5, 1, DbDate(at(16)), 1}, {6, 2, DbDate(at(11)), 1}};
        for (const QVariantList &e : events)
            QVERIFY(DbExec(db, "insert into Power_Event (SeqNo, RelNo, Dates, Power_Type) values (?, ?, ?, ?)", e));
        // on when it was docked: the open period runs to its last snapshot of its own kind and model
        // (its model in any letter case), another instrument's, kind's or model's aside
        const QList<QVariantList> snapshotLogs = {{9, "SN'1", 11, "QM-7T"},    {10, "SN'1", 11, "QM-7TPro"},
                                                  {11, "SN'1", 16, "QM-7T"},   {12, "SN2", 11, "QM-7T"},
                                                  {13, "SN'1", 11, "qm-7t"}};
        for (const QVariantList &l : snapshotLogs)
            QVERIFY(DbExec(db, "insert into Log_head (SeqNo, SerialNo, Types, Model) values (?, ?, ?, ?)", l));
        // The second value is the Log_head row, which decides whether a snapshot counts. For SN'1,
        // QM-7T and kind 11, heads 9 and 13 match, so the last row is at 20, not 22 or 23.
        const QList<QVariantList> snapshots = {{1, 9, "SN'1", DbDate(at(19))}, {2, 13, "SN'1", DbDate(at(20))},
                                               {3, 12, "SN2", DbDate(at(22))}, {4, 10, "SN'1", DbDate(at(23))},
                                               {5, 11, "SN'1", DbDate(at(23))}};
        for (const QVariantList &r : snapshots)
            QVERIFY(DbExec(db, "insert into SnapShot (SeqNo, RelNo, SerialNo, Dates) values (?, ?, ?, ?)", r));

        // Every moment in exactly one period, and every moment of a period finds that same period.
        const VbDate minute = VbDate::fromParts(2024, 5, 1, 11, 30, 0);
        const struct {
            // The period closes at "off", while "last" is the final moment still inside it. They
            // differ where a new power-on ends the period: 9:00 gives 8:00 to 10:00 with 9:59:59
            // as last, because 10:00 already opens the next period.
            const char *serial, *model, *table;
            VbDate date, on, off, last;
            qint32 types = 11;
        } cases[] = {
            // switched on again before any power-off: the period ends there
            {"SN'1", "QM-7T", "", at(9), at(8), at(10), at(10).addSeconds(-1)},
            // a record at a power-on belongs to the period that power-on opens, one at the power-off too
            {"SN'1", "QM-7T", "", at(10), at(10), at(12), at(12)},
            {"SN'1", "QM-7T", "", minute, at(10), at(12), at(12)},
            {"SN'1", "QM-7T", "", at(12), at(10), at(12), at(12)},
            // after the power-off, before the next power-on (that power-on was lost): its own moment
            {"SN'1", "QM-7T", "", at(12).addSeconds(1), at(12).addSeconds(1), at(12).addSeconds(1), at(12).addSeconds(1)},
            {"SN'1", "QM-7T", "", at(15), at(15), at(15), at(15)},
            // no power-on before it
            {"SN'1", "QM-7T", "", at(7), at(7), at(7), at(7)},
            // never switched off: to the last row of the table, or the date itself
            {"SN'1", "QM-7T", "", at(17), at(16), at(17), at(17)},
            {"SN'1", "QM-7T", "SnapShot", at(16), at(16), at(20), at(20)},
            {"SN'1", "QM-7T", "SnapShot", at(21), at(16), at(21), at(21)},
            {"SN'1", "QM-7T", "Leak", at(17), at(16), at(17), at(17), 13},
            {"SN'1", "QM-7T", "SnapShot", at(16), at(16), at(23), at(23), 16},
            {"SN'1", "QM-7TPRO", "SnapShot", at(16), at(16), at(16), at(16)},
            // the power events under one spelling, asked for under another
            {"SN'1", "qm-7T", "", at(9), at(8), at(10), at(10).addSeconds(-1)},
            {"SN2", "QM-7T", "", at(12), at(11), at(12), at(12)},
            {"SN3", "QM-7T", "", at(11), at(11), at(11), at(11)},
            {"SN2", "QM-7TPro", "", at(12), at(12), at(12), at(12)},
        };
        for (const auto &c : cases) {
            PowerPeriod period;
            // The model goes before the serial number, the reverse of the struct's order, and a
            // swap would still compile. The call must succeed even with no power-on to find, as
            // for SN3, where all three results equal the date asked for.
            QVERIFY(GetPowerWindow(c.model, c.serial, c.table, c.types, c.date, period));
            const QString at = c.date.toIso() + QLatin1Char(' ') + QLatin1String(c.serial);
            QVERIFY2(period.powerOn == c.on, qPrintable(at));
            QVERIFY2(period.powerOff == c.off, qPrintable(at));
            QVERIFY2(period.last == c.last, qPrintable(at));
        }
    }

private slots:
    void localeItems()
    {
        bool ok = false;
        QCOMPARE(GetUserLocaleInfo(LocaleCalendarType, &ok), QStringLiteral("1"));
        QVERIFY(ok);
        QVERIFY(GetUserLocaleInfo(LocaleLongDate, &ok).contains(QLatin1String("yyyy")));
        // An unknown item is reported through the flag; the returned text is not looked at.
        GetUserLocaleInfo(12345, &ok);
        QVERIFY(!ok);
    }
};

QTEST_GUILESS_MAIN(TestGasRecords)
#include "tst_gasrecords.moc"
