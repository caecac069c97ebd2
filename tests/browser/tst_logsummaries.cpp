// The detail pane's log summaries on a real database made by the program, shown through the pane as
// a selection in the browser shows them: the trend-log and bar-hole sheet, the calibration history
// and the three snapshot sheets, with Null columns, low ranges, apostrophes, missing rows and
// failures that leave no half-built sheet.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "browser/LogPreview.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/HistoryImageBytes.h"
#include "imagebuilder/MemoryImage.h"
#include "instrument/clsInstrument.h"
#include "logs/LogHeadRow.h"
#include "logs/snapshot/SnapShotImport.h"
#include "logs/trend/clsInterval.h"
#include "logs/trend/modTrendFile.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/MainWindowFolder.h"

namespace {
const QString kModel = QStringLiteral("QM-7T");
const VbDate kStart = VbDate::fromParts(2024, 3, 5, 10, 0, 0);
const VbDate kEnd = VbDate::fromParts(2024, 3, 5, 18, 30, 0);
const VbDate kMaxAt = VbDate::fromParts(2024, 3, 5, 12, 34, 56);
const VbDate kMinAt = VbDate::fromParts(2024, 3, 5, 11, 0, 5);
const QString kNo = QStringLiteral("-----");
const QString kStars = QStringLiteral("*****");
const QString kUnnamed = QStringLiteral("----(---)");
const QColor kGrey(224, 224, 224);

QString general(const VbDate &d) { return FormatGeneralDate(d); }
QString gas(int n, const char *field) { return QStringLiteral("Gas%1%2").arg(n).arg(QLatin1String(field)); }

struct ChannelDef {
    const char *name;
    const char *unit;
    double full;
    int point;
};
// Gas channels 1 to 5 and the temperature.
const ChannelDef kChannels[6] = {{"CH4", "%LEL", 100, 0}, {"O2", "vol%", 100, 1}, {"H2S", "ppm", 100, 1},
                                 {"CO", "ppm", 500, 0},   {"CO2", "ppm", 5000, 0}, {"TEMP", "C", 100, 0}};

// A trend log's file as the store leaves it beside the head row: the records the row counts, each
// never written (no time, no reading).
bool writeTrendFile(const QVariantMap &head)
{
    const QString path = TrendFilePath(head.value("FolderID").toString(), head.value("Names").toString());
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
           && file.write(QByteArray(head.value("Dcount").toLongLong() * 32, '\0')) == head.value("Dcount").toLongLong() * 32;
}

bool insertRow(const QString &table, const QVariantMap &values)
{
    const int types = values.value("Types").toInt();
    if (table == QLatin1String("Log_head") && (types == 1 || types == 9) && !values.value("Names").toString().isEmpty()
        && !writeTrendFile(values))
        return false;
    QStringList marks(values.size(), QStringLiteral("?"));
    QString error;
    const bool ok = DbExec(Database::connection(gDatabasePath),
                           QStringLiteral("Insert Into %1 (%2) Values (%3)")
                               .arg(table, values.keys().join(','), marks.join(',')),
                           values.values(), &error);
    if (!ok)
        qWarning() << error;
    return ok;
}

// A Log_head row as the store of trend logs fills it: every channel enabled with the same
// statistics (Avr 10, Max 20, Min 1, alarm points 30 to 55), a low range of one decimal up to 50 "lo".
QVariantMap headRow(qint32 seqNo, qint32 types, const QString &model = kModel)
{
    QVariantMap m{{"SeqNo", seqNo},         {"Types", types},          {"Model", model},
                  {"Names", "LOG0001"},     {"Dates", DbDate(kStart)}, {"Last", DbDate(kEnd)},
                  {"SerialNo", "SN4711"},   {"StationID", "ST01"},     {"UserID", "USER01"},
                  {"FolderID", "03/24"},    {"Dcount", 1234},          {"Interval", 10},
                  {"LunchBreak", 0},        {"AH1", 0}};
    for (int n = 1; n <= 6; ++n) {
        const ChannelDef &c = kChannels[n - 1];
        const QVariantMap channel{{"Name", c.name},   {"Unit", c.unit},   {"Full", c.full},
                                  {"Point", c.point}, {"Enable", 1},      {"Avr", 10},
                                  {"Max", 20},        {"MaxDate", DbDate(kMaxAt)},
                                  {"Min", 1},         {"MinDate", DbDate(kMinAt)},
                                  {"Warning", 30},    {"Alarm", 40},      {"Third", 45},
                                  {"STEL", 50},       {"TWA", 55},        {"UpperLimit", 100},
                                  {"Point_l", 1},     {"Full_l", 50},     {"Unit_l", "lo"},
                                  {"LoFlag", 0},      {"Factor", 1}};
        for (auto it = channel.begin(); it != channel.end(); ++it)
            m.insert(gas(n, qPrintable(it.key())), it.value());
    }
    return m;
}

// A SnapShot or Leak row: channel n reads the value of vals, status 0, every channel enabled.
QVariantMap snapshotRow(qint32 relNo, const VbDate &at, const QList<double> &vals = {12, 20.9, 3.5, 25, 400, 23})
{
    QVariantMap m{{"RelNo", relNo},         {"Dates", DbDate(at)}, {"SerialNo", "SN4711"},
                  {"StationID", "ST01"},    {"UserID", "USER01"}};
    for (int n = 1; n <= 6; ++n) {
        const ChannelDef &c = kChannels[n - 1];
        m.insert(gas(n, "Name"), c.name);
        m.insert(gas(n, "Unit"), c.unit);
        m.insert(gas(n, "Full"), c.full);
        m.insert(gas(n, "Point"), c.point);
        m.insert(gas(n, "val"), vals.at(n - 1));
        m.insert(gas(n, "sts"), 0);
        m.insert(gas(n, "Enable"), 1);
    }
    return m;
}

// A cHistory row: channels 1 to 5 as kChannels, readings before and after of 10 and 50.
QVariantMap calRow(qint32 relNo, const VbDate &at)
{
    QVariantMap m{{"RelNo", relNo}, {"Dates", DbDate(at)}};
    for (int n = 1; n <= 5; ++n) {
        const ChannelDef &c = kChannels[n - 1];
        m.insert(gas(n, "Name"), c.name);
        m.insert(gas(n, "Unit"), c.unit);
        m.insert(gas(n, "Full"), c.full);
        m.insert(gas(n, "Point"), c.point);
        m.insert(gas(n, "Before"), 10);
        m.insert(gas(n, "After"), 50);
        m.insert(gas(n, "LoFlag"), 0);
        m.insert(gas(n, "Point_l"), 2);
        m.insert(gas(n, "Full_l"), 20);
        m.insert(gas(n, "Unit_l"), "lo");
    }
    return m;
}
}  // namespace

class TestLogSummaries : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<frmMain> w;
    LogPreview *preview = nullptr;
    QString lastError;

    QmGrid *grid() const { return w->vfgLog; }
    QStringList row(int r) const
    {
        QStringList texts;
        for (int c = 0; c < grid()->cols(); ++c)
            texts << grid()->textMatrix(r, c);
        return texts;
    }
    QList<QStringList> rows() const
    {
        QList<QStringList> all;
        for (int r = 0; r < grid()->rows(); ++r)
            all << row(r);
        return all;
    }
    bool show(const QString &key, const QString &model = kModel)
    {
        lastError.clear();
        return preview->ShowLogPreview(key, model, &lastError);
    }
    QList<int> mergedRows() const
    {
        QList<int> out;
        for (int r = 0; r < grid()->rows(); ++r)
            if (grid()->mergeRow(r))
                out << r;
        return out;
    }
    QList<int> greyCells(int r) const
    {
        QList<int> out;
        for (int c = 0; c < grid()->cols(); ++c)
            if (grid()->cellBackColor(r, c) == kGrey)
                out << c;
        return out;
    }
    // The alignment a cell shows: its own, else its column's.
    int alignment(int r, int c) const
    {
        const int own = grid()->cellAlignment(r, c);
        return own >= 0 ? own : grid()->colAlignment(c);
    }
    QString alignments(int r) const
    {
        QString out;
        for (int c = 0; c < grid()->cols(); ++c)
            out += alignment(r, c) == QmGrid::AlignCenterCenter ? u'C'
                   : alignment(r, c) == QmGrid::AlignLeftCenter ? u'L'
                                                                 : u'?';
        return out;
    }
    void verifyEmptiedPane()
    {
        QCOMPARE(grid()->cols(), 2);
        QCOMPARE(grid()->rows(), 2);
        QCOMPARE(row(0), QStringList({"Property", "Value"}));
        QCOMPARE(row(1), QStringList({"", ""}));
    }
    // The identity rows 1 to 7 of the snapshot sheets, one value repeated over the channel columns.
    QList<QStringList> snapshotIdentity(int columns, const QString &user = "USER01") const
    {
        auto property = [columns](const QString &label, const QString &value) {
            return QStringList{label} + QStringList(columns - 1, value);
        };
        return {property("Name", "LOG0001"), property("Sampling Date/Time", general(kStart)),
                property("Serial No.", "SN4711"), property("Station ID", "ST01"), property("User ID", user),
                property(kNo, kNo), property(kNo, kNo)};
    }

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }

    // A data folder with the database as the program makes it, and the browse page's pane.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        w = TestSupport::mainWindowWithDatabase(dir->path());
        QVERIFY(w);
        preview = w->findChild<LogPreview *>();
        QVERIFY(preview);
        Dialogs::clearShown();
    }

    void cleanup()
    {
        w.reset();
        Database::closeAll();
        dir.reset();
    }

    // An interval trend: identity and period merged over the channel columns, titles, statistics
    // with low-range bits, a disabled channel, a Null third alarm point, an out-of-range maximum,
    // the temperature column, and the sheet's colours and alignments.
    void trendSheet()
    {
        QVariantMap head = headRow(12, 1);
        head["LunchBreak"] = 1;
        head["AH1"] = 1;
        head["Gas1LoFlag"] = 64;        // the minimum in the low range
        head["Gas2LoFlag"] = 2;         // the alarm points, AlarmH with them
        head["Gas3Third"] = QVariant(); // rows stored before the third point: no value
        head["Gas4Max"] = -118;
        head["Gas4MinDate"] = DbDate(VbDate::emptyDate());
        head["Gas5Enable"] = 0;
        head["Gas6Max"] = 35;
        QVERIFY(insertRow("Log_head", head));
        QVERIFY(show("12 G"));

        const QString period = general(kStart) + " (After Lunch break)  to " + general(kEnd);
        const QList<QStringList> expected{
            {"Property", "Value", "Value", "Value", "Value", "", ""},
            QStringList{"Name"} + QStringList(6, "LOG0001"),
            QStringList{"Sampling Date/Time"} + QStringList(6, period),
            QStringList{"Serial No."} + QStringList(6, "SN4711"),
            QStringList{"Station ID"} + QStringList(6, "ST01"),
            QStringList{"User ID"} + QStringList(6, "USER01"),
            QStringList{"Data Count"} + QStringList(6, "1234"),
            QStringList{"Interval Time (sec)"} + QStringList(6, "10"),
            {"Gas(FullScale)", "CH4(100%LEL)", "O2(100.0vol%)", "H2S(100.0ppm)", "CO(500ppm)", "CO2(5000ppm)",
             "Temperature"},
            {"Avg", "10 %LEL", "10.0 vol%", "10.0 ppm", "10 ppm", kNo, kStars},
            {"Max", "20 %LEL", "20.0 vol%", "20.0 ppm", kNo, kNo, kStars},
            {"Max Date/Time", "03/05 12:34:56", "03/05 12:34:56", "03/05 12:34:56", kNo, kNo, "03/05 12:34:56"},
            {"Min", "1.0 lo", "1.0 vol%", "1.0 ppm", "1 ppm", kNo, kStars},
            {"Min Date/Time", "03/05 11:00:05", "03/05 11:00:05", "03/05 11:00:05", kStars, kNo, "03/05 11:00:05"},
            {"Warning", "30 %LEL", "30.0 vol%", "30.0 ppm", "30 ppm", kNo, kStars},
            {"Alarm", "40 %LEL", "40.0 lo", "40.0 ppm", "40 ppm", kNo, "40 C"},
            {"AlarmH", "45 %LEL", "45.0 lo", kNo, "45 ppm", kNo, "45 C"},
            {"STEL", "50 %LEL", "50.0 vol%", "50.0 ppm", "50 ppm", kNo, "50 C"},
            {"TWA (A-1H)", "55 %LEL", "55.0 vol%", "55.0 ppm", "55 ppm", kNo, "55 C"},
        };
        QCOMPARE(rows(), expected);

        QCOMPARE(mergedRows(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(grid()->mergeCells(), int(QmGrid::MergeRestrictRows));
        QCOMPARE(grid()->mergedRange(0, 1), QRect(1, 0, 4, 1));
        QCOMPARE(grid()->mergedRange(3, 1), QRect(1, 3, 6, 1));
        QCOMPARE(grid()->mergedRange(10, 4), QRect(4, 10, 1, 1));  // equal neighbours stay apart
        QCOMPARE(greyCells(8), QList<int>({1, 2, 3, 4, 5, 6}));
        QCOMPARE(greyCells(9), QList<int>());
        QCOMPARE(alignments(0), QStringLiteral("CCCCCCC"));
        QCOMPARE(alignments(3), QStringLiteral("LLLLLLL"));
        QCOMPARE(alignments(8), QStringLiteral("LCCCCCC"));
        QCOMPARE(alignments(10), QStringLiteral("LCCCCCC"));
        QCOMPARE(alignments(11), QStringLiteral("LLLLLLL"));
        QCOMPARE(alignments(13), QStringLiteral("LLLLLLL"));
        QCOMPARE(alignments(18), QStringLiteral("LCCCCCC"));
        for (int r = 0; r < grid()->rows(); ++r)
            QVERIFY(!grid()->rowHidden(r));
    }

    // Row 2 with and without an end, with and without the lunch break; row 18's label by AH1.
    void trendPeriodAndTwaLabel_data()
    {
        QTest::addColumn<QVariant>("lunch");
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<QVariant>("ah1");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("twa");
        const QString start = general(kStart);
        QTest::newRow("end") << QVariant(0) << QVariant(DbDate(kEnd)) << QVariant(0)
                             << start + " to " + general(kEnd) << "TWA ";
        QTest::newRow("empty end") << QVariant(0) << QVariant(DbDate(VbDate::emptyDate())) << QVariant()
                                   << start + " to " << "TWA ";
        QTest::newRow("Null end, lunch") << QVariant(1) << QVariant() << QVariant(0)
                                         << start + " (After Lunch break)  to " << "TWA ";
        QTest::newRow("Null lunch") << QVariant() << QVariant(DbDate(kEnd)) << QVariant(2)
                                    << start + " to " + general(kEnd) << "TWA (A-1H)";
    }
    void trendPeriodAndTwaLabel()
    {
        QFETCH(QVariant, lunch);
        QFETCH(QVariant, last);
        QFETCH(QVariant, ah1);
        QVariantMap head = headRow(3, 1);
        head["LunchBreak"] = lunch;
        head["Last"] = last;
        head["AH1"] = ah1;
        QVERIFY(insertRow("Log_head", head));
        QVERIFY2(show("3 G"), qPrintable(lastError));
        QTEST(grid()->textMatrix(2, 6), "period");
        QTEST(grid()->textMatrix(18, 0), "twa");
    }

    // A bar hole: no data count, five rows hidden but filled; the next trend shows them again.
    void barHoleSheet()
    {
        QVERIFY(insertRow("Log_head", headRow(4, 9)));
        QVERIFY(insertRow("Log_head", headRow(5, 1)));
        QVERIFY(show("4 a"));
        QCOMPARE(row(6), QStringList(7, kNo));
        QCOMPARE(row(7), QStringList({"Interval Time (sec)", "10", "10", "10", "10", "10", "10"}));
        // the label cell stands apart from its equal values, the values white as those above them
        QCOMPARE(grid()->mergedRange(6, 0), QRect(0, 6, 1, 1));
        QCOMPARE(grid()->mergedRange(6, 1), QRect(1, 6, 6, 1));
        grid()->resize(700, 600);
        const QImage shown = grid()->grab().toImage();
        // clear of the left-aligned texts: the cell's right end
        const auto rightEnd = [&](int r, int c) {
            const QRect cell = grid()->visualRect(grid()->model()->index(r, c));
            return grid()->viewport()->mapTo(grid(), QPoint(cell.right() - 4, cell.center().y()));
        };
        QCOMPARE(shown.pixelColor(rightEnd(6, 4)), shown.pixelColor(rightEnd(5, 4)));
        QList<int> hidden;
        for (int r = 0; r < grid()->rows(); ++r)
            if (grid()->rowHidden(r))
                hidden << r;
        QCOMPARE(hidden, QList<int>({9, 14, 15, 16, 17}));
        QCOMPARE(row(9), QStringList({"Avg", "10 %LEL", "10.0 vol%", "10.0 ppm", "10 ppm", "10 ppm", kStars}));

        QVERIFY(show("5 G"));
        QCOMPARE(row(6).at(1), QStringLiteral("1234"));
        for (int r = 0; r < grid()->rows(); ++r)
            QVERIFY2(!grid()->rowHidden(r), qPrintable(QString::number(r)));
    }

    // The third channel "H2_CO-H2" is shown only with the "-7T" switch, and only in that spelling.
    void trendHiddenThirdChannel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("modelSwitch");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("switch off") << "H2_CO-H2" << false << true;
        QTest::newRow("switch on") << "H2_CO-H2" << true << false;
        QTest::newRow("other case") << "h2_co-h2" << false << false;
    }
    void trendHiddenThirdChannel()
    {
        QFETCH(QString, name);
        QFETCH(bool, modelSwitch);
        QFETCH(bool, hidden);
        gModelSwitch = modelSwitch;
        QVariantMap head = headRow(6, 1);
        head["Gas3Name"] = name;
        QVERIFY(insertRow("Log_head", head));
        QVERIFY(show("6 G"));
        QCOMPARE(grid()->textMatrix(8, 3), hidden ? kUnnamed : name + "(100.0ppm)");
        QCOMPARE(grid()->textMatrix(12, 3), hidden ? kNo : QStringLiteral("1.0 ppm"));
        QCOMPARE(grid()->textMatrix(12, 2), QStringLiteral("1.0 vol%"));
    }

    // A reading far below zero is "-OVER" against a stored upper limit, a number without one; the
    // extremes' times follow their values and dates.
    void trendLimitsAndExtremeTimes()
    {
        QVariantMap head = headRow(7, 1);
        head["Gas1Min"] = -20;
        head["Gas2Min"] = -20;
        head["Gas2UpperLimit"] = QVariant();
        head["Gas3Max"] = -118;
        head["Gas3MaxDate"] = DbDate(VbDate::emptyDate());
        head["Gas4MaxDate"] = QVariant();
        head["Gas5MaxDate"] = DbDate(VbDate::emptyDate());
        QVERIFY(insertRow("Log_head", head));
        QVERIFY(show("7 G"));
        QCOMPARE(row(12).mid(1, 2), QStringList({"-OVER", "-20.0 vol%"}));
        QCOMPARE(row(11).mid(1, 5), QStringList({"03/05 12:34:56", "03/05 12:34:56", kNo, kStars, kStars}));
    }

    // Calibration history of three records: the newest two with the newest record's titles and
    // ranges, each record's own units, readings and low-range flags, and the count row.
    void calHistorySheet()
    {
        QVERIFY(insertRow("Log_head", headRow(20, 3)));
        const VbDate t1 = VbDate::fromParts(2024, 1, 10, 9, 0, 0);
        const VbDate t2 = VbDate::fromParts(2024, 2, 10, 9, 30, 0);
        const VbDate t3 = VbDate::fromParts(2024, 3, 10, 0, 0, 0);  // midnight: the date alone
        QVariantMap oldest = calRow(20, t1);
        QVariantMap older = calRow(20, t2);
        older["Gas3Unit"] = "xx";         // its own unit
        older["Gas1LoFlag"] = 3;          // both readings in the low range
        older["Gas4Name"] = "CO";         // named here, not in the newest record
        older["Gas2Full"] = 10;           // ranges come from the newest record
        QVariantMap newest = calRow(20, t3);
        newest["Gas1LoFlag"] = 1;         // the reading before in the low range
        newest["Gas2LoFlag"] = 2;         // the reading after, above the low full scale
        newest["Gas2After"] = 25;
        newest["Gas3Before"] = -118;
        newest["Gas3After"] = -121;
        newest["Gas4Name"] = "   ";
        newest["Gas5Before"] = -5;        // no "-OVER" test
        newest["Gas5After"] = 5001;
        for (const QVariantMap &r : {oldest, newest, older})
            QVERIFY(insertRow("cHistory", r));
        QVERIFY(insertRow("cHistory", calRow(21, t3)));  // another log's

        QVERIFY2(show("20 H"), qPrintable(lastError));
        const QString d3 = general(t3), d2 = general(t2);
        QVERIFY(!d3.contains(':'));
        const QList<QStringList> expected{
            {"DateTime", "Gas", "Before", "After"},
            {d3, "CH4(100%LEL)", "10.00 lo", "50 %LEL"},
            {d3, "O2(100.0vol%)", "10.0 vol%", "over"},
            {d3, "H2S(100.0ppm)", kNo, kStars},
            {"", kUnnamed, kNo, kNo},
            {d3, "CO2(5000ppm)", "-5 ppm", "OVER"},
            {"", "", "", ""},
            {d2, "CH4(100%LEL)", "10.00 lo", "over"},
            {d2, "O2(100.0vol%)", "10.0 vol%", "50.0 vol%"},
            {d2, "H2S(100.0ppm)", "10.0 xx", "50.0 xx"},
            {"", kUnnamed, kNo, kNo},
            {d2, "CO2(5000ppm)", "10 ppm", "50 ppm"},
            {"", "", "", ""},
            {"...", "Total", "3", "Datas"},
        };
        QCOMPARE(rows(), expected);
        QCOMPARE(mergedRows(), QList<int>());
        QCOMPARE(alignments(0), QStringLiteral("CCCC"));
        QCOMPARE(alignments(1), QStringLiteral("LLCC"));
        QCOMPARE(alignments(13), QStringLiteral("LLCC"));
        QCOMPARE(greyCells(8), QList<int>());
    }

    // The grid's size by the number of records; an unnamed channel 1 still shows its time.
    void calHistoryRecordCounts_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("gridRows");
        QTest::newRow("none") << 0 << "30 H" << 2;
        QTest::newRow("one") << 1 << "30 H" << 7;
        QTest::newRow("two") << 2 << "30 H" << 13;
        QTest::newRow("no Log_head row") << 2 << "31 H" << 2;
    }
    void calHistoryRecordCounts()
    {
        QFETCH(int, records);
        QFETCH(QString, key);
        QVERIFY(insertRow("Log_head", headRow(30, 3)));
        for (int k = 0; k < records; ++k) {
            QVariantMap r = calRow(30, kStart.addDays(k));
            r["Gas1Name"] = "";
            QVERIFY(insertRow("cHistory", r));
        }
        QVERIFY(insertRow("cHistory", calRow(31, kStart)));  // a row without its Log_head row
        QVERIFY(show(key));
        QTEST(grid()->rows(), "gridRows");
        QCOMPARE(grid()->cols(), 4);
        QCOMPARE(row(0), QStringList({"DateTime", "Gas", "Before", "After"}));
        if (grid()->rows() > 2) {
            QCOMPARE(row(1), QStringList({general(kStart.addDays(records - 1)), kUnnamed, kNo, kNo}));
            QCOMPARE(row(records * 6), QStringList(4, ""));
        } else {
            QCOMPARE(row(1), QStringList(4, ""));
        }
    }

    // Empty low-range columns read as 0 and no unit, an empty name as an unnamed channel, a full
    // scale of -101 as none (left out of the title); an empty reading hides only its own cell.
    void calHistoryNulls()
    {
        QVERIFY(insertRow("Log_head", headRow(40, 3)));
        QVERIFY(insertRow("Log_head", headRow(41, 3)));
        QVariantMap r = calRow(40, kStart);
        r["Gas1Before"] = 0;
        r["Gas2Name"] = QVariant();
        r["Gas2Before"] = QVariant();
        r["Gas2After"] = QVariant();
        r["Gas3Full"] = -101;
        QVERIFY(insertRow("cHistory", r));
        QVERIFY2(show("40 H"), qPrintable(lastError));
        QCOMPARE(row(1), QStringList({general(kStart), "CH4(100%LEL)", "0 %LEL", "50 %LEL"}));
        QCOMPARE(row(2), QStringList({"", kUnnamed, kNo, kNo}));
        QCOMPARE(row(3), QStringList({general(kStart), "H2S(ppm)", kNo, kNo}));

        QVariantMap broken = calRow(41, kStart);
        broken["Gas4After"] = QVariant();
        QVERIFY(insertRow("cHistory", broken));
        QVERIFY2(show("41 H"), qPrintable(lastError));
        QCOMPARE(row(4).last(), kNo);

        // readings flagged in a low range not stored: no reading is made of them ("over")
        QVERIFY(insertRow("Log_head", headRow(42, 3)));
        QVariantMap low = calRow(42, kStart);
        for (const char *column : {"Gas1Point_l", "Gas1Full_l", "Gas1Unit_l"})
            low[column] = QVariant();
        low["Gas1LoFlag"] = 3;
        QVERIFY(insertRow("cHistory", low));
        QVERIFY2(show("42 H"), qPrintable(lastError));
        QCOMPARE(row(1).mid(2), QStringList({kNo, kNo}));
    }

    // Normal operation: six titles and readings of the newest detail row, the header's enable flags
    // and low ranges, the value codes, and the sheet's colours and merges.
    void normalSnapshotSheet()
    {
        QVariantMap head = headRow(50, 11);
        head["Gas3Enable"] = 0;
        head["SerialNo"] = "  ";
        QVERIFY(insertRow("Log_head", head));
        QVERIFY(insertRow("SnapShot", snapshotRow(50, kStart, {1, 1, 1, 1, 1, 1})));
        QVariantMap detail = snapshotRow(50, kEnd, {500.4, 120, 5, -121, -4000, 65287});
        detail["Gas1Full"] = 500;
        detail["Gas2sts"] = 64 + 1;  // low range: 120 above 50 reads "over"
        detail["Gas4Name"] = "";
        detail["Gas5Full"] = -1;
        QVERIFY(insertRow("SnapShot", detail));
        QVERIFY(insertRow("SnapShot", snapshotRow(49, kEnd.addDays(1))));

        QVERIFY(show("50 c"));
        QList<QStringList> expected{{"Property", "Value", "Value", "Value", "Value", "", ""}};
        expected << snapshotIdentity(7);
        expected[3] = QStringList{"Serial No."} + QStringList(6, QString(20, u'-'));
        expected << QStringList{"Gas(FullScale)", "CH4(500%LEL)", "O2(100.0vol%)", "H2S(100.0ppm)", kUnnamed,
                                "CO2(ppm)", "Temperature"}
                 << QStringList{"Concentration", "500 %LEL", "over", kNo, kStars, "-4000 ppm", kNo};
        QCOMPARE(rows(), expected);
        QCOMPARE(mergedRows(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(grid()->mergedRange(2, 3), QRect(1, 2, 6, 1));
        QCOMPARE(greyCells(8), QList<int>({1, 2, 3, 4, 5, 6}));
        QCOMPARE(alignments(0), QStringLiteral("CCCCCCC"));
        QCOMPARE(alignments(5), QStringLiteral("LLLLLLL"));
        QCOMPARE(alignments(9), QStringLiteral("LCCCCCC"));
        QCOMPARE(grid()->row(), 8);
        QCOMPARE(grid()->col(), 6);

        // over by its formatted value
        QVERIFY(insertRow("Log_head", headRow(51, 11)));
        QVariantMap over = snapshotRow(51, kStart, {100.6, 1, 1, 1, 1, 150});
        over["Gas6sts"] = 64;
        QVERIFY(insertRow("SnapShot", over));
        QVERIFY(show("51 c"));
        QCOMPARE(row(9).at(1), QStringLiteral("OVER"));
        QCOMPARE(row(9).at(6), QStringLiteral("over"));
    }

    // Leak check: channel 1 under its stored mode, channel 4 by the detail row's flag, its reading
    // by the header's.
    void leakCheckSheet_data()
    {
        QTest::addColumn<QVariant>("detail4");
        QTest::addColumn<int>("header4");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("readings");
        QTest::newRow("channel 4 shown") << QVariant(1) << 1 << "PEAK"
                                         << QStringList{"Gas(FullScale)", "CH4(100%LEL)", "CO(500ppm)"}
                                         << QStringList{"PEAK", "12 %LEL", "25 ppm"};
        QTest::newRow("header hides its reading") << QVariant(1) << 0 << "BASE"
                                                  << QStringList{"Gas(FullScale)", "CH4(100%LEL)", "CO(500ppm)"}
                                                  << QStringList{"BASE", "12 %LEL", kNo};
        QTest::newRow("not marked") << QVariant(0) << 1 << "ZERO" << QStringList{"Gas(FullScale)", "CH4(100%LEL)"}
                                    << QStringList{"ZERO", "12 %LEL"};
        QTest::newRow("Null mark") << QVariant() << 1 << "PEAK" << QStringList{"Gas(FullScale)", "CH4(100%LEL)"}
                                   << QStringList{"PEAK", "12 %LEL"};
    }
    void leakCheckSheet()
    {
        QFETCH(QVariant, detail4);
        QFETCH(int, header4);
        QFETCH(QString, mode);
        QFETCH(QStringList, titles);
        QVariantMap head = headRow(60, 13);
        head["Gas4Enable"] = header4;
        QVERIFY(insertRow("Log_head", head));
        QVariantMap detail = snapshotRow(60, kStart);
        detail["Mode"] = mode;
        detail["Gas4Enable"] = detail4;
        QVERIFY(insertRow("Leak", detail));

        QVERIFY(show("60 d"));
        const int columns = titles.size();
        QCOMPARE(grid()->cols(), columns);
        QList<QStringList> expected{QStringList{"Property", "Value", ""}.mid(0, columns)};
        for (const QStringList &r : snapshotIdentity(2))
            expected << (columns == 3 ? r + QStringList{""} : r);
        expected << titles;
        QFETCH(QStringList, readings);
        expected << readings;
        QCOMPARE(rows(), expected);
        QCOMPARE(greyCells(8), columns == 3 ? QList<int>({1, 2}) : QList<int>({1}));
        QCOMPARE(alignments(9), columns == 3 ? QStringLiteral("LCC") : QStringLiteral("LC"));
        QCOMPARE(mergedRows(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    }

    // Benzene select: the first named channel, its reading labelled by the snapshot mode.
    void benzeneSheet_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("rows89");
        const QStringList all{"CH4", "O2", "H2S", "CO", "CO2", "TEMP"};
        QTest::newRow("channel 1, concentration") << all << 4
                                                  << QStringList{"Gas(FullScale)", "CH4(100%LEL)", "Concentration",
                                                                 "12 %LEL"};
        QTest::newRow("channel 2, STEL") << QStringList{" ", "O2", "H2S", "", "", ""} << 5
                                         << QStringList{"Gas(FullScale)", "O2(100.0vol%)", "STEL", "20.9 vol%"};
        QTest::newRow("only channel 6, disabled") << QStringList{"", "", "", "", "", "TEMP"} << 0
                                                  << QStringList{"Gas(FullScale)", "TEMP(100C)", "STEL", kNo};
        QTest::newRow("none named") << QStringList{"", "", "", "", "", ""} << 4 << QStringList{"", "", "", ""};
    }
    void benzeneSheet()
    {
        QFETCH(QStringList, names);
        QFETCH(int, mode);
        QVariantMap head = headRow(70, 16);
        head["LunchBreak"] = mode;
        head["Gas6Enable"] = 0;
        QVERIFY(insertRow("Log_head", head));
        QVariantMap detail = snapshotRow(70, kStart);
        for (int n = 1; n <= 6; ++n)
            detail[gas(n, "Name")] = names.at(n - 1);
        QVERIFY(insertRow("SnapShot", detail));

        QVERIFY(show("70 e"));
        QCOMPARE(grid()->cols(), 2);
        QCOMPARE(grid()->rows(), 10);
        QCOMPARE(rows().mid(1, 7), snapshotIdentity(2));
        QTEST(row(8) + row(9), "rows89");
        QCOMPARE(greyCells(8), QList<int>({1}));
        QCOMPARE(mergedRows(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    }

    // Without a Log_head row a snapshot sheet holds its heading alone, still shaded; without a
    // detail row its identity, not merged. An ID and a model with apostrophes are bound like any.
    void snapshotMissingRows_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("columns");
        QTest::newRow("normal operation") << "c" << 11 << "SnapShot" << 7;
        QTest::newRow("leak check") << "d" << 13 << "Leak" << 2;
        QTest::newRow("benzene") << "e" << 16 << "SnapShot" << 2;
    }
    void snapshotMissingRows()
    {
        QFETCH(QString, letter);
        QFETCH(int, types);
        QFETCH(QString, table);
        QFETCH(int, columns);
        const QString model = QStringLiteral("QM-7T'X");
        QVariantMap head = headRow(80, types, model);
        head["UserID"] = "O'Brien";
        QVERIFY(insertRow("Log_head", head));
        QVERIFY(insertRow(table, snapshotRow(81, kStart)));  // a detail row without its Log_head row

        QVERIFY(show("81 " + letter, model));
        QCOMPARE(grid()->rows(), 10);
        QCOMPARE(row(0).mid(0, 2), QStringList({"Property", "Value"}));
        for (int r = 1; r < 10; ++r)
            QCOMPARE(row(r), QStringList(columns, ""));
        QCOMPARE(greyCells(8), columns == 7 ? QList<int>({1, 2, 3, 4, 5, 6}) : QList<int>({1}));
        QCOMPARE(alignments(0), QString(columns, u'C'));
        QCOMPARE(mergedRows(), QList<int>({0}));

        QVERIFY(show("80 " + letter, model));
        QCOMPARE(rows().mid(1, 7), snapshotIdentity(columns, "O'Brien"));
        QCOMPARE(row(8), QStringList(columns, ""));
        QCOMPARE(mergedRows(), QList<int>({0}));

        QVariantMap detail = snapshotRow(80, kStart);
        if (table == "Leak")
            detail["Mode"] = "PEAK";
        QVERIFY(insertRow(table, detail));
        QVERIFY(show("80 " + letter, model));
        QCOMPARE(row(8).at(1), QStringLiteral("CH4(100%LEL)"));
        QVERIFY(show("80 " + letter, kModel));  // the number under another model
        QCOMPARE(row(1), QStringList(columns, ""));
    }

    // A trend and a calibration history under a model with an apostrophe; a key naming no stored
    // row shows the trend sheet's heading alone, unshaded.
    void trendAndHistoryApostropheAndMissing()
    {
        const QString model = QStringLiteral("QM-7T'X");
        QVariantMap head = headRow(90, 1, model);
        head["StationID"] = "ST'01";
        QVERIFY(insertRow("Log_head", head));
        QVERIFY(insertRow("Log_head", headRow(91, 3, model)));
        QVERIFY(insertRow("cHistory", calRow(91, kStart)));

        QVERIFY(show("90 G", model));
        QCOMPARE(row(4), QStringList{"Station ID"} + QStringList(6, "ST'01"));
        QVERIFY(show("91 H", model));
        QCOMPARE(grid()->rows(), 7);

        QVERIFY(show("90 G", kModel));
        QCOMPARE(grid()->rows(), 19);
        QCOMPARE(grid()->cols(), 7);
        QCOMPARE(row(0), QStringList({"Property", "Value", "Value", "Value", "Value", "", ""}));
        for (int r = 1; r < 19; ++r)
            QCOMPARE(row(r), QStringList(7, ""));
        QCOMPARE(greyCells(8), QList<int>());
        QCOMPARE(mergedRows(), QList<int>({0}));
    }

    // Snapshots as a download stores them from the memory image: each kind's sheet shows them whole.
    void snapshotsTheProgramStored()
    {
        const VbDate noon = VbDate::fromParts(2024, 6, 10, 12, 0, 0);
        MemoryImage image;
        quint32 page = 0x30000;
        for (quint8 mode : {0, 2, 4}) {  // normal operation, leak check (PEAK), benzene (concentration)
            SnapShotPageSpec spec;
            spec.header = FourGasHeader(noon.addSeconds(mode), "SN'01");
            spec.header.lunchBreak = mode;
            for (int k = 0; k < 6; ++k)
                spec.readings[size_t(k)] = SnapReadingSpec{quint16(10 * (k + 1)), 0};
            image.write(page, EncodeSnapShotPage(spec));
            page += 0x100;
        }
        const QString path = dir->filePath("QM7T.DAT");
        QVERIFY(image.save(path));
        clsInstrument instrument;
        QString error;
        QVERIFY2(ImportSnapShots(path, kModel, &instrument, &error), qPrintable(error));

        QVERIFY2(show("1 c"), qPrintable(lastError));
        QCOMPARE(row(3).at(6), QStringLiteral("SN'01"));
        QCOMPARE(row(8), QStringList({"Gas(FullScale)", "CH4(100%LEL)", "O2(25.0vol%)", "H2S(30.0ppm)", "CO(500ppm)",
                                      kUnnamed, "Temperature"}));
        QCOMPARE(row(9), QStringList({"Concentration", "10 %LEL", "2.0 vol%", "3.0 ppm", "40 ppm", kNo,
                                      QStringLiteral("6.0 \u00B0C")}));
        QVERIFY2(show("2 d"), qPrintable(lastError));
        QCOMPARE(row(8) + row(9), QStringList({"Gas(FullScale)", "CH4(100%LEL)", "CO(500ppm)", "PEAK", "10 %LEL",
                                               "40 ppm"}));
        QVERIFY2(show("3 e"), qPrintable(lastError));
        QCOMPARE(row(8) + row(9), QStringList({"Gas(FullScale)", "CH4(100%LEL)", "Concentration", "10 %LEL"}));
    }

    // An interval trend's Log_head row as the trend store writes it leaves no column the sheet needs empty.
    void intervalTrendTheProgramStored()
    {
        clsInterval log;
        log.setModelName(kModel);
        log.header().Names = QStringLiteral("IV0001");
        log.header().FolderID = QStringLiteral("03/24");
        log.header().Dates = kStart;
        log.header().Last = kEnd;
        log.header().Dcount = 360;
        log.channel(0).Name = QStringLiteral("CH4");
        log.channel(0).Unit = QStringLiteral("%LEL");
        log.channel(0).Full = 100;
        log.channel(0).Point = 0;
        log.channel(0).Enable = true;
        log.channel(0).Max = 42;
        log.channel(0).MaxDate = kMaxAt;
        LogHeadInsert insert;
        insert.seqNo = 1;
        insert.types = 1;
        insert.withLast = true;
        QVERIFY(InsertLogHead(Database::connection(gDatabasePath), log, insert));
        QVERIFY(writeTrendFile({{"FolderID", "03/24"}, {"Names", "IV0001"}, {"Dcount", 360}}));
        QVERIFY2(show("1 G"), qPrintable(lastError));
        QCOMPARE(row(2).at(1), general(kStart) + " to " + general(kEnd));
        QCOMPARE(row(6).at(1), QStringLiteral("360"));
        QCOMPARE(row(8).at(1), QStringLiteral("CH4(100%LEL)"));
        QCOMPARE(row(10).at(1), QStringLiteral("42 %LEL"));
        QCOMPARE(row(11).at(1), QStringLiteral("03/05 12:34:56"));
    }

    // A column the sheet needs that is empty or holds no value of its type fails the sheet with its
    // name; the pane is emptied and shows no half-built sheet. A value the sheet can do without reads
    // as none, and the sheet shows.
    void emptyColumnsFail_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("trend temperature unit") << "100 G" << "Log_head" << "Gas6Unit" << QVariant() << true;
        QTest::newRow("trend name") << "100 G" << "Log_head" << "Names" << QVariant() << true;
        QTest::newRow("trend decimals a text") << "100 G" << "Log_head" << "Gas1Point" << QVariant("two") << true;
        QTest::newRow("trend decimals too large") << "100 G" << "Log_head" << "Gas1Point" << QVariant(70000) << true;
        QTest::newRow("trend date a text") << "100 G" << "Log_head" << "Gas3MaxDate" << QVariant("soon") << false;
        QTest::newRow("bar-hole interval") << "100 a" << "Log_head" << "Interval" << QVariant() << false;
        QTest::newRow("leak mode") << "100 d" << "Leak" << "Mode" << QVariant() << true;
        QTest::newRow("benzene status") << "100 e" << "SnapShot" << "Gas1sts" << QVariant(1.5) << false;
    }
    void emptyColumnsFail()
    {
        QFETCH(QString, key);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QVariantMap head = headRow(100, 1);
        QVariantMap detail = snapshotRow(100, kStart);
        const bool leak = key.endsWith('d');
        if (leak)
            detail["Mode"] = "PEAK";
        QFETCH(QVariant, value);
        (table == "Log_head" ? head : detail)[column] = value;
        QVERIFY(insertRow("Log_head", head));
        QVERIFY(insertRow(leak ? "Leak" : "SnapShot", detail));
        QFETCH(bool, refused);
        if (!refused) {
            QVERIFY2(show(key), qPrintable(lastError));
            return;
        }
        QVERIFY(!show(key));
        QVERIFY2(lastError.contains(table + "." + column), qPrintable(lastError));
        verifyEmptiedPane();
    }

    void emptyColumnsThatMayBeEmpty()
    {
        QVariantMap head = headRow(110, 1);
        for (const char *column : {"LunchBreak", "Last", "AH1", "Gas1UpperLimit", "Gas6Third", "Gas2MinDate", "Gas2Max"})
            head[column] = QVariant();
        QVERIFY(insertRow("Log_head", head));
        QVERIFY2(show("110 a"), qPrintable(lastError));
        QCOMPARE(row(16).at(6), kNo);
        QCOMPARE(row(13).at(2), kStars);
        QCOMPARE(row(10).at(2), kNo);  // a statistic not stored is no value
        // the count sizes the trend file's readings, a bar hole's too: the data viewer cannot do without it
        head["SeqNo"] = 111;
        head["Dcount"] = QVariant();
        QVERIFY(insertRow("Log_head", head));
        for (const char *key : {"111 a", "111 G"}) {
            QVERIFY(!show(key));
            QVERIFY2(lastError.contains("Dcount"), qPrintable(lastError));
        }
    }
};

QTEST_MAIN(TestLogSummaries)
#include "tst_logsummaries.moc"
