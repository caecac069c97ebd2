/*
 * Checks how clsInstrument keeps its latest calibration and bump rows with HistoryUpdate() and
 * reads a log header back with LoadDatabase(), using a real SQLite file. The helpers and the
 * instrument meet only through gDatabasePath, so init() must point it at a new file and create the
 * tables before a test body runs. Tests fill an instrument with instrument(), call the method,
 * then read the tables with plain SQL through rows(), so stored values are judged without the
 * class's own reading code.
 */
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "instrument/clsInstrument.h"

namespace {
// The columns these tables need here; the full schema is the core's.
void createTables(QSqlDatabase db)
{
    // The order matters: the limit must stay at index 5, because the bump list is made by copying
    // this one and replacing that entry. SQLite keys of this kind hold 64 bits, so the table
    // itself does not stop a key beyond 32.
    QStringList cal{"SeqNo INTEGER PRIMARY KEY", "UserID VARCHAR(20)", "StationID VARCHAR(20)", "SerialNo VARCHAR(20)",
                    "WriteDates DATE", "CalLimit INTEGER", "DockSerialNo VARCHAR(20)"};
    QStringList bump = cal;
    bump[5] = "BumpLimit INTEGER";
    // Columns without a type keep a value just as it was inserted. Interval is INTEGER, yet SQLite
    // still stores text there when it cannot be converted, which the unreadable-value checks rely
    // on.
    QStringList head{"SeqNo INTEGER PRIMARY KEY", "UserID", "StationID", "SerialNo", "Interval INTEGER", "Model"};
    // Columns count channels from 1 and the setters from 0: channel 0 is Gas1, channel 5 is Gas6.
    for (int n = 1; n <= 6; ++n) {
        const QString g = QStringLiteral("Gas%1").arg(n);
        for (const char *c : {"Name", "Full", "Desit", "Point", "Unit", "Enable"}) {
            cal << g + c;
            bump << g + c;
            head << g + c;
        }
        for (const char *c : {"AutoCal", "CalDate", "Before", "After"})
            cal << g + c;
        for (const char *c : {"Concentration", "BumpDate", "Result"})
            bump << g + c;
        for (const char *c : {"Max", "Min", "Avr", "MaxDate", "MinDate"})
            head << g + c;
    }
    // A failing QVERIFY leaves only this helper, but the failure is recorded, and Qt Test skips
    // the test function when its init() has failed.
    QVERIFY(DbExec(db, "CREATE TABLE cLatestHist (" + cal.join(',') + ")"));
    QVERIFY(DbExec(db, "CREATE TABLE cLatestBumpHist (" + bump.join(',') + ")"));
    QVERIFY(DbExec(db, "CREATE TABLE Log_head (" + head.join(',') + ")"));
}

QList<QVariantList> rows(const QString &sql)
{
    // A failed select gives an empty list, just like one that finds nothing. Callers therefore
    // compare the size before indexing, or use value(0), which yields an invalid variant instead
    // of reading out of range.
    QList<QVariantList> out;
    QSqlQuery q(Database::connection(gDatabasePath));
    if (!DbSelect(q, sql))
        return out;
    while (q.next()) {
        // Values are copied out, so the query ends with this function and holds no open statement
        // while a test goes on to write.
        QVariantList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << q.value(i);
        out << r;
    }
    return out;
}

// A data column "table": each of the two tables.
void addTables()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("calibration") << "cLatestHist";
    QTest::newRow("bump test") << "cLatestBumpHist";
}

clsInstrument instrument(const QString &user)
{
    clsInstrument r;
    r.setSerialNo("SN0001");
    // The apostrophe would end an SQL literal early if the text were pasted into a statement
    // unescaped.
    r.setStationID("ST'A");
    r.setUserID(user);
    // Only channel 0 is filled; the others stay as a new instrument has them, which gives the
    // tests their unused channels.
    r.setgasName(0, "CH4");
    r.setGasDesit(0, 0.1f);
    r.setGasPoint(0, 1);
    r.setGasUnit(0, "%LEL");
    r.setGasEnabled(0, true);
    r.setAutoCalib(0, 50);
    r.setCalibDate(0, VbDate::fromParts(2024, 1, 31, 9, 30, 0));
    r.setCalibBefore(0, 0.5f);
    r.setCalibAfter(0, 50.1f);
    r.setBumpDates(0, VbDate::fromParts(2024, 2, 1, 8, 0, 0));
    r.setBumpResult(0, 48);
    r.setBumpConcentration(0, 50);
    r.setCalLimit(90);
    r.setBumpLimit(30);
    return r;
}
}  // namespace

class TestInstrumentRows : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each of its data rows, so a table-driven test also starts
    // with empty tables every time.
    void init()
    {
        QVERIFY(m_dir.isValid());
        Database::closeAll();
        // The counter rises before use, giving t1.mdb, t2.mdb and so on; no test sees rows left by
        // another.
        gDatabasePath = m_dir.filePath(QStringLiteral("t%1.mdb").arg(++m_n));
        createTables(Database::connection(gDatabasePath));
    }
    // Called after a failed test too, so no connection is still open when the temporary folder is
    // removed.
    void cleanup() { Database::closeAll(); }

    void historyUpdateKeepsOneRowPerIdentity()
    {
        clsInstrument a = instrument("U1");
        a.setBumpFunction(0);
        QVERIFY(a.HistoryUpdate());
        auto cal = rows("SELECT SeqNo, UserID, StationID, SerialNo, CalLimit, Gas1Name, Gas1Desit, Gas1Point, Gas1Unit, "
                        "Gas1Enable, Gas1AutoCal, Gas1CalDate, Gas1Before, Gas1After, Gas2Name, Gas2CalDate, Gas2Before "
                        "FROM cLatestHist");
        QCOMPARE(cal.size(), 1);
        QCOMPARE(cal[0][0].toInt(), 1);
        QCOMPARE(cal[0][1].toString(), QStringLiteral("U1"));
        QCOMPARE(cal[0][2].toString(), QStringLiteral("ST'A"));
        QCOMPARE(cal[0][3].toString(), QStringLiteral("SN0001"));
        QCOMPARE(cal[0][4].toInt(), 90);
        QCOMPARE(cal[0][5].toString(), QStringLiteral("CH4"));
        // 0.1f widened to double is about 0.1000000015, too far from 0.1 for QCOMPARE's tolerance.
        // The check passes only if the short decimal was stored; the same goes for 50.1 below.
        QCOMPARE(cal[0][6].toDouble(), 0.1);
        QCOMPARE(cal[0][7].toInt(), 1);
        QCOMPARE(cal[0][8].toString(), QStringLiteral("%LEL"));
        QCOMPARE(cal[0][9].toInt(), 1);
        QCOMPARE(cal[0][10].toDouble(), 50.0);
        QCOMPARE(cal[0][11].toString(), QStringLiteral("2024-01-31 09:30:00"));
        QCOMPARE(cal[0][12].toDouble(), 0.5);
        QCOMPARE(cal[0][13].toDouble(), 50.1);
        // A Null would pass here as well, since it also converts to an empty string;
        // unusedChannelTexts() tells the two apart.
        QCOMPARE(cal[0][14].toString(), QString());
        // Day 0 is 1899-12-30, and 101 days earlier is 1899-09-20.
        QCOMPARE(cal[0][15].toString(), QStringLiteral("1899-09-20 00:00:00"));  // cleared record: date -101
        QCOMPARE(cal[0][16].toDouble(), -101.0);
        QVERIFY(rows("SELECT * FROM cLatestBumpHist").isEmpty());  // no bump function: not touched

        a.setBumpFunction(1);
        QVERIFY(a.HistoryUpdate());  // same identity again: same number, still one row
        cal = rows("SELECT SeqNo FROM cLatestHist");
        QCOMPARE(cal.size(), 1);
        QCOMPARE(cal[0][0].toInt(), 1);
        auto bump = rows("SELECT SeqNo, BumpLimit, Gas1Concentration, Gas1BumpDate, Gas1Result FROM cLatestBumpHist");
        QCOMPARE(bump.size(), 1);
        QCOMPARE(bump[0][1].toInt(), 30);
        QCOMPARE(bump[0][2].toDouble(), 50.0);
        QCOMPARE(bump[0][3].toString(), QStringLiteral("2024-02-01 08:00:00"));
        QCOMPARE(bump[0][4].toDouble(), 48.0);

        clsInstrument b = instrument("U2");  // differs only in the user: a row of its own
        QVERIFY(b.HistoryUpdate());
        QCOMPARE(rows("SELECT SeqNo FROM cLatestHist ORDER BY SeqNo").size(), 2);
    }

    // A channel without a gas stores its name and unit as the empty text, never as Null, in both tables.
    void unusedChannelTexts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        for (const char *table : {"cLatestHist", "cLatestBumpHist"}) {
            QTest::addRow("%s used name", table) << table << "Gas1Name" << "CH4";
            QTest::addRow("%s used unit", table) << table << "Gas1Unit" << "%LEL";
            QTest::addRow("%s second name", table) << table << "Gas2Name" << "";
            QTest::addRow("%s fifth name", table) << table << "Gas5Name" << "";
            QTest::addRow("%s fifth unit", table) << table << "Gas5Unit" << "";
        }
    }
    void unusedChannelTexts()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, text);
        clsInstrument a = instrument("U1");
        a.setBumpFunction(1);
        QVERIFY(a.HistoryUpdate());
        const auto stored = rows(QStringLiteral("SELECT %1 FROM %2").arg(column, table));
        QCOMPARE(stored.size(), 1);
        // Needed besides the text comparison, because a Null reads as "" and would match the
        // unused channels' expected text.
        QVERIFY(!stored[0][0].isNull());
        QCOMPARE(stored[0][0].toString(), text);
    }

    // A failed insert into either table keeps the previous rows of both.
    void failedInsertKeepsThePreviousRows_data() { addTables(); }
    void failedInsertKeepsThePreviousRows()
    {
        QFETCH(QString, table);
        clsInstrument a = instrument("U1");
        a.setBumpFunction(1);
        QVERIFY(a.HistoryUpdate());
        // The trigger stops inserts only. Had the old row been deleted first, it could come back
        // only by undoing the whole update.
        QVERIFY(DbExec(Database::connection(gDatabasePath),
                       "CREATE TRIGGER nope BEFORE INSERT ON " + table + " BEGIN SELECT RAISE(ABORT, 'full'); END"));
        // Values unlike the 90 and 30 already stored, so an overwritten row would show.
        a.setCalLimit(5);
        a.setBumpLimit(7);
        QString error;
        QVERIFY(!a.HistoryUpdate(&error));
        QVERIFY(error.contains("full"));
        const auto cal = rows("SELECT CalLimit FROM cLatestHist");
        QCOMPARE(cal.size(), 1);
        QCOMPARE(cal[0][0].toInt(), 90);
        const auto bump = rows("SELECT BumpLimit FROM cLatestBumpHist");
        QCOMPARE(bump.size(), 1);
        QCOMPARE(bump[0][0].toInt(), 30);
    }

    // The keys are 32-bit: the last key is still given, the one past it is refused with the table and
    // its column, and both tables keep their previous rows.
    void theNextKeyNeverPasses32Bits_data() { addTables(); }
    void theNextKeyNeverPasses32Bits()
    {
        QFETCH(QString, table);
        clsInstrument a = instrument("U1");
        a.setBumpFunction(1);
        QVERIFY(a.HistoryUpdate());
        QSqlDatabase db = Database::connection(gDatabasePath);
        const QString other = QStringLiteral("INSERT INTO %1 (SeqNo, UserID, StationID, SerialNo) VALUES (?, 'X', 'X', 'X')")
                                  .arg(table);
        QVERIFY(DbExec(db, other, {qint64(INT32_MAX) - 1}));
        // The instrument's own old row does not hold its number: U1 had key 1, and with the other
        // row at 2147483646 it now gets 2147483647.
        QVERIFY(a.HistoryUpdate());
        QCOMPARE(rows(QStringLiteral("SELECT MAX(SeqNo) FROM %1").arg(table)).value(0).value(0).toLongLong(),
                 qint64(INT32_MAX));

        // another instrument: the one key left is taken
        clsInstrument b = instrument("U2");
        b.setBumpFunction(1);
        QString error;
        QVERIFY(!b.HistoryUpdate(&error));
        // The message also carries the allowed range, 1 to 2147483647. Building it from the same
        // resource keeps the check independent of the language.
        QCOMPARE(error, GetResText(30749, {table, QStringLiteral("SeqNo"), 1, INT32_MAX}));
        // Only one table has run out of keys, yet the row for the other must not remain either.
        QVERIFY(rows("SELECT SeqNo FROM cLatestHist WHERE UserID = 'U2'").isEmpty());
        QVERIFY(rows("SELECT SeqNo FROM cLatestBumpHist WHERE UserID = 'U2'").isEmpty());
        QCOMPARE(rows("SELECT COUNT(*) FROM cLatestHist WHERE UserID = 'U1'").value(0).value(0).toInt(), 1);
        QCOMPARE(rows("SELECT COUNT(*) FROM cLatestBumpHist WHERE UserID = 'U1'").value(0).value(0).toInt(), 1);
    }

    void missingFileDoesNothing()
    {
        // Opening a missing SQLite file normally creates it, so the last check shows that neither
        // call opened one. Both still report success: no file means nothing to do.
        Database::closeAll();
        gDatabasePath = m_dir.filePath("absent.mdb");
        clsInstrument a = instrument("U1");
        QVERIFY(a.HistoryUpdate());
        QVERIFY(a.LoadDatabase(1, "QM-7T"));
        QVERIFY(!QFile::exists(gDatabasePath));
    }

    void loadDatabaseFromHeaderRow()
    {
        // Columns left out here, such as Gas1Min and all of Gas3, are Null and lead to the
        // defaults expected below.
        QVERIFY(DbExec(Database::connection(gDatabasePath),
                       "INSERT INTO Log_head (SeqNo, UserID, StationID, SerialNo, Interval, Model, Gas1Name, Gas1Full, "
                       "Gas1Desit, Gas1Point, Gas1Unit, Gas1Enable, Gas1Max, Gas1MaxDate, Gas2Enable) "
                       "VALUES (7, '  ', 'ST1', 'SN9', 60, 'QM-7T', 'O2', 25, 0.1, 1, 'vol%', 0, 20.9, "
                       "'2024-03-01 10:00:00', 0)"));
        clsInstrument r;
        r.setKey("kept");
        // The key 7 exists, but the model must match too; a mismatch is no error.
        QVERIFY(r.LoadDatabase(7, "QM-7TX"));  // another model: nothing loaded
        QCOMPARE(r.Intervals(), 0);
        QVERIFY(r.LoadDatabase(7, "QM-7T"));
        // A user ID of blanks only is replaced by 16 hyphens.
        QCOMPARE(r.UserID(), QString(16, '-'));
        QCOMPARE(r.StationID(), QStringLiteral("ST1"));
        QCOMPARE(r.SerialNo(), QStringLiteral("SN9"));
        QCOMPARE(r.Intervals(), 60);
        // Loading is not an edit, so the change flags stay down.
        QVERIFY(!r.Change_Interval() && !r.Change_SerialNo());
        QCOMPARE(r.gasName(0), QStringLiteral("O2"));
        QCOMPARE(r.GasFullScale(0), 25.0f);
        QCOMPARE(r.GasDesit(0), 0.1f);
        QCOMPARE(r.GasUnit(0), QStringLiteral("vol%"));
        QVERIFY(!r.GasEnabled(0));
        QCOMPARE(r.LogMax(0), 20.9f);
        QCOMPARE(r.LogMaxDate(0).toIso(), QStringLiteral("2024-03-01 10:00:00"));
        // A Null reading gives -101, the value a cleared record holds, and its date likewise.
        QCOMPARE(r.LogMin(0), -101.0f);
        QCOMPARE(r.LogMinDate(0), VbDate::fromDays(-101));
        QCOMPARE(r.gasName(2), QStringLiteral("*"));  // Null name
        QVERIFY(r.GasEnabled(2));                       // Null enable counts as in use
        QCOMPARE(r.Key(), QStringLiteral("kept"));

        // a stored number, date or yes/no that does not read as one is said, never shown as another
        for (const auto &[column, why] : {std::pair{"Interval", 30742}, std::pair{"Gas1Full", 30742},
                                          std::pair{"Gas1Point", 30742}, std::pair{"Gas2Max", 30742},
                                          std::pair{"Gas1MaxDate", 30746}, std::pair{"Gas2Enable", 30745}}) {
            QVERIFY(DbExec(Database::connection(gDatabasePath),
                           QStringLiteral("UPDATE Log_head SET %1 = 'zz' WHERE SeqNo = 7").arg(QLatin1String(column))));
            QString error;
            QVERIFY(!r.LoadDatabase(7, "QM-7T", &error));
            QCOMPARE(error, GetResText(why, {QStringLiteral("Log_head"), QLatin1String(column)}));
            // Null is accepted, so the next round's error can come only from its own column.
            QVERIFY(DbExec(Database::connection(gDatabasePath),
                           QStringLiteral("UPDATE Log_head SET %1 = Null WHERE SeqNo = 7").arg(QLatin1String(column))));
        }
    }

private:
    QTemporaryDir m_dir;
    int m_n = 0;
};

QTEST_GUILESS_MAIN(TestInstrumentRows)
#include "tst_instrumentrows.moc"
