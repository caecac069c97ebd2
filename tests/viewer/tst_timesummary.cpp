// The time-summary page on a real database: logs of every kind written as the stores leave them, the
// page opened through its menu button, the table read back from the grid and exported into a real
// file.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/MainWindowFolder.h"
#include "support/OrdinaryUser.h"
#include "viewer/timesummary/TimeSummaryPage.h"
#include "viewer/timesummary/TimeSummaryRows.h"

namespace {
const VbDate t0 = VbDate::fromParts(2024, 5, 6, 8, 0, 0);

QString at(int seconds)
{
    return FormatGeneralDate(t0.addSeconds(seconds));
}

bool exec(const QString &sql, const QVariantList &binds = {})
{
    QString error;
    const bool ok = DbExec(Database::connection(gDatabasePath), sql, binds, &error);
    if (!ok)
        qWarning() << sql << error;
    return ok;
}

// A Log_head row; gases are (name, unit) pairs of channels 1 on.
bool head(int seqNo, int types, const QString &serial, const QString &user, int dates, int last = -1,
          const QList<QPair<QString, QString>> &gases = {})
{
    if (!exec(QStringLiteral("Insert Into Log_head (SeqNo, Types, Model, SerialNo, UserID, Dates, Last) "
                             "Values (?, ?, 'QM-7T', ?, ?, ?, ?)"),
              {seqNo, types, serial, user, DbDate(t0.addSeconds(dates)),
               DbDate(last < 0 ? VbDate::emptyDate() : t0.addSeconds(last))}))
        return false;
    for (int g = 0; g < gases.size(); ++g) {
        if (!exec(QStringLiteral("Update Log_head Set Gas%1Name = ?, Gas%1Unit = ? Where SeqNo = ?").arg(g + 1),
                  {gases[g].first, gases[g].second, seqNo}))
            return false;
    }
    return true;
}

bool gasEvent(const char *table, int relNo, int seconds, int gasNo, const QString &gas, int code)
{
    return exec(QStringLiteral("Insert Into %1 (RelNo, GasNo, GasName, Alarm_Type, Dates) Values (?, ?, ?, ?, ?)")
                    .arg(QLatin1String(table)),
                {relNo, gasNo, gas, code, DbDate(t0.addSeconds(seconds))});
}

bool intervalEvent(int relNo, int seconds, const QList<int> &codes)
{
    QVariantList binds{relNo, DbDate(t0.addSeconds(seconds))};
    for (int g = 0; g < 5; ++g)
        binds << (g < codes.size() ? codes[g] : -101);
    return exec(QStringLiteral("Insert Into Interval_Event (RelNo, Datetimes, Gas1Event, Gas2Event, Gas3Event, "
                               "Gas4Event, Gas5Event) Values (?, ?, ?, ?, ?, ?, ?)"),
                binds);
}

// A calibration or bump entry; befores are (name, unit, before) of channels 1 on, a null before
// given as an invalid QVariant.
bool historyEntry(const char *table, int relNo, int seconds, const QList<std::tuple<QString, QString, QVariant>> &gases)
{
    if (!exec(QStringLiteral("Insert Into %1 (RelNo, Dates) Values (?, ?)").arg(QLatin1String(table)),
              {relNo, DbDate(t0.addSeconds(seconds))}))
        return false;
    for (int g = 0; g < gases.size(); ++g) {
        const auto &[name, unit, before] = gases[g];
        if (!exec(QStringLiteral("Update %1 Set Gas%2Name = ?, Gas%2Unit = ?, Gas%2Before = ? "
                                 "Where SeqNo = (Select Max(SeqNo) From %1)")
                      .arg(QLatin1String(table))
                      .arg(g + 1),
                  {name, unit, before}))
            return false;
    }
    return true;
}
}  // namespace

class TestTimeSummary : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> w;

    QmGrid &grid() { return *w->vfgTimeSummary; }
    QStringList row(int r)
    {
        QStringList out;
        for (int c = 0; c < grid().cols(); ++c)
            out << grid().textMatrix(r, c);
        return out;
    }
    // A data row by its kind column's text: No, Date Time, then column and text.
    QStringList expected(int number, int seconds, int column, const QString &text)
    {
        QStringList cells(10);
        cells[0] = QString::number(number);
        cells[1] = at(seconds);
        cells[column] = text;
        return cells;
    }
    void choose(const QString &serial)
    {
        const int index = w->cmbSerial->findText(serial);
        QVERIFY(index >= 0);
        w->cmbSerial->setCurrentIndex(index);
    }

    // One instrument with every kind, and a second one without logs of its own kinds but a power
    // header, whose events must not mix in.
    void writeLogs()
    {
        using G = QList<QPair<QString, QString>>;
        // Two power-event heads of one serial number (another user ID): only the first one's events.
        QVERIFY(head(1, 7, "SN1", "U1", 0));
        QVERIFY(exec("Insert Into Power_Event (RelNo, Dates, Power_Type) Values (1, ?, 1), (1, ?, 0)",
                     {DbDate(t0), DbDate(t0.addSeconds(100))}));
        QVERIFY(head(2, 7, "SN1", "U2", 0));
        QVERIFY(exec("Insert Into Power_Event (RelNo, Dates, Power_Type) Values (2, ?, 1)", {DbDate(t0.addSeconds(5))}));
        QVERIFY(head(3, 14, "SN1", "U1", 0));
        QVERIFY(exec("Insert Into Setting_Event (RelNo, ChangeDate, Dates) Values (3, ?, ?)",
                     {DbDate(t0.addSeconds(50)), DbDate(t0.addSeconds(50))}));
        QVERIFY(head(4, 6, "SN1", "U1", 0));
        QVERIFY(gasEvent("Trouble_Event", 4, 20, 15, "Body", -151));
        QVERIFY(gasEvent("Trouble_Event", 4, 30, 0, "CH4", -130));
        // Two interval trends: the first not ended; an alarm on CH4 with DOWN on O2 shows DOWN alone, an
        // event without any named gas an empty cell, an event of an unnamed gas nothing of it.
        QVERIFY(head(5, 1, "SN1", "U1", 0, -1, G{{"CH4", "%LEL"}, {"O2", "vol%"}, {"  ", "ppm"}}));
        QVERIFY(intervalEvent(5, 10, {-104, -108, -104}));
        QVERIFY(intervalEvent(5, 40, {}));
        QVERIFY(intervalEvent(5, 45, {-103, -101, -104}));
        QVERIFY(intervalEvent(5, 46, {-104, -103}));
        QVERIFY(head(6, 1, "SN1", "U2", 200, 300, G{{"CH4", "%LEL"}}));
        QVERIFY(head(7, 5, "SN1", "U1", 0));
        QVERIFY(gasEvent("Alarm_Event", 7, 60, 1, "O2", -103));
        QVERIFY(head(8, 2, "SN1", "U1", 70));
        QVERIFY(head(9, 2, "SN1", "U2", 100));
        QVERIFY(head(10, 3, "SN1", "U1", 0));
        QVERIFY(historyEntry("cHistory", 10, 80,
                             {{"CH4", "%LEL", 5.0}, {"O2", "vol%", -101.0}, {"CO", "ppm", QVariant()}, {"H2S", "ppm", 0.0}}));
        QVERIFY(head(11, 10, "SN1", "U1", 0));
        QVERIFY(historyEntry("Bump", 11, 90, {{"CH4", "%LEL", -101.0}}));
        // A serial number with an apostrophe, and one with no events at all.
        QVERIFY(head(12, 2, "SN'2", "U1", 400));
        QVERIFY(head(13, 7, "SN3", "U1", 0));
    }

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        writeLogs();
        Dialogs::clearShown();
        Dialogs::clearAnswers();
    }

    void cleanup()
    {
        w.reset();
        Database::closeAll();
    }

    void bodyEventCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("body");
        for (int code : {-182, -180, -172, -170, -165, -150, -109, -108})
            QTest::addRow("%d", code) << code << true;
        for (int code : {-183, -179, -173, -169, -166, -149, -110, -107, -101})
            QTest::addRow("%d", code) << code << false;
    }
    void bodyEventCodes()
    {
        QFETCH(int, code);
        QFETCH(bool, body);
        QCOMPARE(TimeSummary::IsBodyEventCode(code), body);
    }

    // The menu button fills the serial list, shows the page and builds the first instrument's table.
    void theTableListsEveryKindInTimeOrder()
    {
        w->cmdInst_Click(6);
        QCOMPARE(w->shownPage(), 6);
        QCOMPARE(w->fraMenu[6]->title(), QStringLiteral("Time"));
        QCOMPARE(w->cmbSerial->currentText(), QStringLiteral("SN1"));
        QCOMPARE(row(0), TimeSummary::Headings());
        QCOMPARE(TimeSummary::Headings(),
                 (QStringList{"No", "Date Time", "Power Event", "Trouble Event", "Interval Trend", "Alarm Event",
                              "Alarm Trend", "Calibration", "Bump Test", "Setting Event"}));
        const QList<QStringList> rows{
            // The interval trend's start before the power-on of the same second.
            expected(1, 0, 4, "Start"),
            expected(2, 0, 2, "ON"),
            expected(3, 10, 4, "DOWN"),
            expected(4, 20, 3, "Body Fail(Li-ion)"),
            expected(5, 30, 3, "CH4 Fail(Air)"),
            expected(6, 40, 4, ""),
            expected(7, 45, 4, "CH4(%LEL) WARNING"),
            expected(8, 46, 4, "CH4(%LEL) ALARM;O2(vol%) WARNING"),
            expected(9, 50, 9, "Change"),
            expected(10, 60, 5, "O2 WARNING"),
            expected(11, 70, 6, "Trend"),
            expected(12, 80, 7, "CH4(%LEL);H2S(ppm)"),
            expected(13, 90, 8, ""),
            // Within a second the other kinds come before power off and on.
            expected(14, 100, 6, "Trend"),
            expected(15, 100, 2, "OFF"),
            expected(16, 200, 4, "Start"),
            expected(17, 300, 4, "End"),
        };
        QCOMPARE(grid().rows(), rows.size() + 1);
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(row(r + 1), rows[r]);

        // The power-on row is green from its time on; event cells take their code's colour.
        for (int c = 1; c < 10; ++c)
            QCOMPARE(grid().cellBackColor(2, c), QColor(0, 255, 0));
        QVERIFY(!grid().cellBackColor(2, 0).isValid());
        QVERIFY(!grid().cellBackColor(15, 2).isValid());
        QCOMPARE(grid().cellBackColor(3, 4), QColor(255, 64, 64));   // DOWN decides
        QCOMPARE(grid().cellBackColor(4, 3), QColor(128, 128, 128));
        QCOMPARE(grid().cellBackColor(8, 4), QColor(255, 128, 0));   // the last gas listed decides
        QCOMPARE(grid().cellBackColor(10, 5), QColor(255, 128, 0));
        QVERIFY(!grid().cellBackColor(11, 6).isValid());
        QVERIFY(!grid().cellBackColor(9, 9).isValid());

        // Equal times share one Date Time cell; the two first columns stay in view.
        QCOMPARE(grid().mergedRange(1, 1), QRect(1, 1, 1, 2));
        QCOMPARE(grid().mergedRange(14, 1), QRect(1, 14, 1, 2));
        QCOMPARE(grid().mergedRange(1, 4), QRect(4, 1, 1, 1));
        QCOMPARE(grid().fixedCols(), 2);
        QCOMPARE(grid().colAlignment(1), int(QmGrid::AlignCenterCenter));
        QCOMPARE(grid().colAlignment(2), int(QmGrid::AlignCenterCenter));
    }

    // The table as the user sees it, rows 1 on.
    QList<QStringList> dataRows()
    {
        QList<QStringList> rows;
        for (int r = 1; r < grid().rows(); ++r)
            rows << row(r);
        return rows;
    }
    QList<QStringList> builtFor(const QString &serial)
    {
        Dialogs::clearShown();
        w->cmdInst_Click(6);
        choose(serial);
        return dataRows();
    }

    static QString valueName(const QVariant &value)
    {
        return value.isNull() ? QStringLiteral("Null") : u'\'' + value.toString().left(8) + u'\'';
    }

    // What another program may have stored where a date belongs: texts, numbers no day number reaches,
    // a long text; Null with them.
    static QVariantList noDates()
    {
        return {QVariant(), QStringLiteral("x"), QStringLiteral(""), 1e12, 1e300, QStringLiteral("yes"), QString(10 * 1024, u'k')};
    }

    // A stored time that does not read (or none at all) cannot place its entry among the others: the
    // entry is still listed, with an empty Date Time cell, after every entry that has a time, and
    // nothing else changes. A log's start of a kind whose entries carry their own times is not read.
    void anEntryWithoutATimeIsListedLast_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("row");    // which row takes the value
        QTest::addColumn<int>("moved");      // the entry's number in the table as written; 0: none
        QTest::addColumn<QVariant>("value");
        const struct {
            const char *table, *column, *row;
            int moved;
        } places[] = {
            {"Power_Event", "Dates", "RelNo = 1 And Power_Type = 1", 2},
            {"Setting_Event", "ChangeDate", "RelNo = 3", 9},
            {"Trouble_Event", "Dates", "GasNo = 15", 4},
            {"Interval_Event", "Datetimes", "Gas2Event = -108", 3},
            {"Alarm_Event", "Dates", "RelNo = 7", 10},
            {"cHistory", "Dates", "RelNo = 10", 12},
            {"Bump", "Dates", "RelNo = 11", 13},
            {"Log_head", "Dates", "SeqNo = 5", 1},   // an interval trend's start
            {"Log_head", "Dates", "SeqNo = 8", 11},  // an alarm trend
            {"Log_head", "Dates", "SeqNo = 1", 0},   // the kinds listed by their entries' own times
            {"Log_head", "Dates", "SeqNo = 3", 0},
            {"Log_head", "Dates", "SeqNo = 4", 0},
            {"Log_head", "Dates", "SeqNo = 7", 0},
            {"Log_head", "Dates", "SeqNo = 10", 0},
            {"Log_head", "Dates", "SeqNo = 11", 0},
        };
        for (const auto &p : places)
            for (const QVariant &value : noDates())
                QTest::addRow("%s.%s where %s, %s", p.table, p.column, p.row, qPrintable(valueName(value)))
                    << p.table << p.column << p.row << p.moved << value;
    }
    void anEntryWithoutATimeIsListedLast()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, row);
        QFETCH(int, moved);
        QFETCH(QVariant, value);
        QList<QStringList> expected = builtFor(QStringLiteral("SN1"));
        QCOMPARE(expected.size(), 17);
        if (moved > 0) {
            QStringList entry = expected.takeAt(moved - 1);
            entry[1].clear();
            expected << entry;
            for (int r = 0; r < expected.size(); ++r)
                expected[r][0] = QString::number(r + 1);
        }
        QVERIFY(exec(QStringLiteral("Update %1 Set %2 = ? Where %3").arg(table, column, row), {value}));
        QCOMPARE(builtFor(QStringLiteral("SN1")), expected);
        QVERIFY(Dialogs::shown().isEmpty());

        // the export writes the entry as the page shows it
        const QString path = QDir::current().filePath(QStringLiteral("undated.csv"));
        Dialogs::queueAnswer(path);
        w->cmdSave->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 17 + 2);
        QCOMPARE(lines[17].startsWith("17,,"), moved > 0);
    }

    // A stored event code, channel, interval event, calibration reading or power switch that does not
    // read as one (a text, a number no such column holds, a long text) is read as none stored, as View
    // Data reads it: the table is the one a Null there gives, no entry is left out and nothing is said.
    void aValueThatDoesNotReadReadsAsNoneStored_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        const QVariantList texts{QStringLiteral("x"), QStringLiteral(""), QStringLiteral("yes"), QString(10 * 1024, u'k')};
        const struct {
            const char *table, *column;
            QVariantList beyond;  // numbers the column cannot hold
        } columns[] = {
            {"Trouble_Event", "Alarm_Type", {1e12, 1e300}}, {"Trouble_Event", "GasNo", {1e12, 1e300}},
            {"Alarm_Event", "Alarm_Type", {1e12, 1e300}},   {"Interval_Event", "Gas2Event", {1e12, 1e300}},
            {"cHistory", "Gas1Before", {1e300}},            {"Bump", "Gas1Before", {1e300}},
            {"Power_Event", "Power_Type", {}},              {"Log_head", "Last", {1e12, 1e300}},
        };
        for (const auto &c : columns)
            for (const QVariant &value : texts + c.beyond)
                QTest::addRow("%s.%s %s", c.table, c.column, qPrintable(valueName(value)))
                    << c.table << c.column << value;
    }
    void aValueThatDoesNotReadReadsAsNoneStored()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QVERIFY(exec(QStringLiteral("Update %1 Set %2 = Null").arg(table, column)));
        const QList<QStringList> none = builtFor(QStringLiteral("SN1"));
        QVERIFY(Dialogs::shown().isEmpty());
        QCOMPARE(none.size() + (column == QLatin1String("Last") ? 1 : 0), 17);
        QVERIFY(exec(QStringLiteral("Update %1 Set %2 = ?").arg(table, column), {value}));
        QCOMPARE(builtFor(QStringLiteral("SN1")), none);
        QVERIFY(Dialogs::shown().isEmpty());
    }

    // Another instrument: its own entries only; the serial number is a value, never SQL text.
    void otherInstruments()
    {
        w->cmdInst_Click(6);
        choose(QStringLiteral("SN'2"));
        QCOMPARE(grid().rows(), 2);
        QCOMPARE(row(1), expected(1, 400, 6, "Trend"));
        choose(QStringLiteral("SN3"));
        QCOMPARE(grid().rows(), 1);
        QVERIFY(Dialogs::shown().isEmpty());
    }

    // No logs at all, on a window that never showed a table and on one that did: the heading row alone,
    // and Export writes that one line.
    void noLogs_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("first opening") << false;
        QTest::newRow("after a table") << true;
    }
    void noLogs()
    {
        QFETCH(bool, shownBefore);
        if (shownBefore) {
            w->cmdInst[6]->click();
            QVERIFY(grid().rows() > 1);
        }
        QVERIFY(exec(QStringLiteral("Delete From Log_head")));
        w->cmdInst[6]->click();
        QCOMPARE(w->cmbSerial->count(), 0);
        QCOMPARE(grid().rows(), 1);
        QCOMPARE(row(0).join(u','), QStringLiteral("No,Date Time,Power Event,Trouble Event,Interval Trend,"
                                                   "Alarm Event,Alarm Trend,Calibration,Bump Test,Setting Event"));
        const QString path = QDir::current().filePath(QStringLiteral("empty.csv"));
        Dialogs::queueAnswer(path);
        w->cmdSave->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), row(0).join(u',').toLatin1() + "\r\n");
        QVERIFY(Dialogs::shown().last().kind == QStringLiteral("save"));
    }

    // Unticking a box hides its kind column, also across rebuilds; the export still writes it.
    void hiddenColumnsAndExport()
    {
        w->cmdInst_Click(6);
        const QStringList captions{"Setting", "Power Event", "Trouble Event", "Interval Trend", "Alarm Event",
                                   "Alarm Trend", "Calibration", "Bump Test"};
        const QList<int> columns{9, 2, 3, 4, 5, 6, 7, 8};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(w->chkItem[size_t(i)]->text(), captions[i]);
            QVERIFY(w->chkItem[size_t(i)]->isChecked());
            w->chkItem[size_t(i)]->setChecked(false);
            for (int c = 0; c < 10; ++c)
                QCOMPARE(grid().colHidden(c), c == columns[i]);
            w->chkItem[size_t(i)]->setChecked(true);
        }
        w->chkItem[0]->setChecked(false);
        choose(QStringLiteral("SN3"));
        choose(QStringLiteral("SN1"));
        QVERIFY(grid().colHidden(9));
        QCOMPARE(grid().rows(), 18);

        const QString path = QDir::current().filePath(QStringLiteral("summary.csv"));
        Dialogs::queueAnswer(path);
        w->cmdSave->click();
        QCOMPARE(w->cmdSave->text(), QStringLiteral("Export"));
        QCOMPARE(Dialogs::shown().last().dir, gStartFolder + QStringLiteral("/Time.csv"));
        QCOMPARE(Dialogs::shown().last().text, QStringLiteral("csv file (*.csv);;All (*.*)"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 18 + 1);  // the heading and 17 rows, each ended by CR LF
        QCOMPARE(lines[0], QByteArray("No,Date Time,Power Event,Trouble Event,Interval Trend,Alarm Event,Alarm Trend,"
                                      "Calibration,Bump Test,Setting Event\r"));
        QCOMPARE(lines[8], (QStringList{"8", at(46), "", "", "CH4(%LEL) ALARM;O2(vol%) WARNING", "", "", "", "", ""}
                                .join(u',') + u'\r')
                               .toLatin1());
        QCOMPARE(lines[9], (QStringList{"9", at(50), "", "", "", "", "", "", "", "Change"}.join(u',') + u'\r').toLatin1());
        QVERIFY(lines[18].isEmpty());
        file.close();

        // Cancel writes nothing and says nothing; a file that cannot be written is reported.
        Dialogs::clearShown();
        w->cmdSave->click();
        QCOMPARE(Dialogs::shown().size(), 1);
        QVERIFY(QDir::current().mkdir(QStringLiteral("folder.csv")));
        Dialogs::queueAnswer(QDir::current().filePath(QStringLiteral("folder.csv")));
        w->cmdSave->click();
        QCOMPARE(Dialogs::shown().last().kind, QStringLiteral("message"));
        QVERIFY(Dialogs::shown().last().text.startsWith(QDir::current().filePath(QStringLiteral("folder.csv: "))));
    }

    // "Time.csv" saved over a file of root's that the user may write through its group, with a second
    // name: both names show the new table, the file stays root's, and the set-group-ID bit the system
    // clears as the user writes it is said, naming the file.
    void savedOverAnotherUsersFileKeepsItsNamesAndSaysWhatItLost()
    {
        uid_t uid = 0;
        gid_t gid = 0;
        if (::geteuid() != 0 || !OrdinaryUser::find(&uid, &gid))
            QSKIP("needs root and a user \"nobody\" to write a file of root's group-wise");
        w->cmdInst_Click(6);
        QTemporaryDir dir;
        QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), uid, gid) == 0);
        const QString path = dir.filePath(QStringLiteral("Time.csv"));
        const QString second = dir.filePath(QStringLiteral("Time copy.csv"));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
        earlier.close();
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(::chown(name.constData(), 0, gid) == 0 && ::chmod(name.constData(), 02775) == 0);
        QVERIFY(::link(name.constData(), QFile::encodeName(second).constData()) == 0);
        Dialogs::queueAnswer(path);
        QVERIFY(OrdinaryUser::run(true, [this] {
            w->cmdSave->click();
            return true;
        }));
        for (const QString &file : {path, second}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly) && f.readAll().startsWith("No,Date Time,"));
        }
        struct stat st {};
        QVERIFY(::stat(name.constData(), &st) == 0);
        QCOMPARE(st.st_uid, uid_t(0));
        QCOMPARE(st.st_gid, gid);
        QCOMPARE(int(st.st_mode & 07777), 0775);
        QCOMPARE(Dialogs::shown().last().kind, QStringLiteral("message"));
        const QString said = Dialogs::shown().last().text;
        QVERIFY2(said.startsWith(QDir::toNativeSeparators(path) + QStringLiteral(": ")) && said.contains(u"set-group-ID"),
                 qPrintable(said));
    }
};

QTEST_MAIN(TestTimeSummary)
#include "tst_timesummary.moc"
