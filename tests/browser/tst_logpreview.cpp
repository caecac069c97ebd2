// The browse page's detail pane on a real database made by the program and real trend value files:
// the folder sheet, the event lists, the bump-test preview, the alarm-trend sheet with its alarm
// moment, IDs holding apostrophes, and failures that leave no half-filled pane.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QScrollBar>
#include <QtTest>

#include <memory>

#include "browser/BrowseDatasType.h"
#include "browser/LogBrowser.h"
#include "browser/LogPreview.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "logs/LogHeadRow.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/modTrendFile.h"
#include "mainwindow/MainWindowSize.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/MainWindowFolder.h"

namespace {
const QString kModel = QStringLiteral("QM-7T");
const VbDate kBase = VbDate::fromParts(2024, 3, 5, 10, 0, 0);

QString general(const VbDate &d) { return FormatGeneralDate(d); }

// A Log_head row written by the program's own writer; the channels as setup leaves them.
bool storeHead(qint32 seqNo, qint32 types, const QString &model, const std::function<void(clsAlarm &)> &setup = {})
{
    clsAlarm log;
    log.setModelName(model);
    LogHeaderValues &h = log.header();
    h.Names = QStringLiteral("AL%1").arg(seqNo);
    h.Dates = kBase;
    h.FolderID = QStringLiteral("03/24");
    h.SerialNo = QStringLiteral("SN4711");
    h.UserID = QStringLiteral("USER01");
    h.StationID = QStringLiteral("ST01");
    h.Interval = 1;
    h.Dcount = 720;
    if (setup)
        setup(log);
    LogHeadInsert insert;
    insert.seqNo = seqNo;
    insert.types = types;
    return InsertLogHead(Database::connection(gDatabasePath), log, insert);
}

bool exec(const QString &sql, const QVariantList &binds = {})
{
    QString error;
    const bool ok = DbExec(Database::connection(gDatabasePath), sql, binds, &error);
    if (!ok)
        qWarning() << error;
    return ok;
}

// A trend value file of that many bytes: whole records numbered from 1, the alarm moment (record 361)
// holding moment, every other slot 1.5.
bool writeTrendFile(const QString &folderId, const QString &names, qint64 bytes, const std::array<float, 6> &moment)
{
    const QString path = TrendFilePath(folderId, names);
    QDir().mkpath(QFileInfo(path).path());
    {
        TrendFile file;
        if (!file.open(path))
            return false;
        for (qint32 r = 1; qint64(r - 1) * 32 < bytes; ++r) {
            std::array<float, 6> values;
            values.fill(1.5f);
            file.PutTrendRecord(r, kBase.addSeconds(r), r == 361 ? moment : values);
        }
        if (!file.close())
            return false;
    }
    return QFile::resize(path, bytes);
}

// One row of a detail table, every value bound.
bool insertRow(const QString &table, const QVariantMap &values)
{
    QStringList marks(values.size(), QStringLiteral("?"));
    return exec(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, values.keys().join(','), marks.join(',')),
                values.values());
}

// A bump test of channels 1 to 5: name, unit, full scale, decimals, Before, After, judgement, LoFlag.
struct BumpChannelRow {
    QVariant name, unit, full, point, before, after, judge, loFlag, full_l, point_l, unit_l;
};
bool storeBumpTest(qint32 relNo, const VbDate &at, const QList<BumpChannelRow> &channels)
{
    QVariantMap row{{"RelNo", relNo}, {"Dates", DbDate(at)}};
    for (int n = 1; n <= channels.size(); ++n) {
        const BumpChannelRow &c = channels.at(n - 1);
        const QString g = QStringLiteral("Gas%1").arg(n);
        row.insert(g + "Name", c.name);
        row.insert(g + "Unit", c.unit);
        row.insert(g + "Full", c.full);
        row.insert(g + "Point", c.point);
        row.insert(g + "Before", c.before);
        row.insert(g + "After", c.after);
        row.insert(g + "Judge", c.judge);
        row.insert(g + "LoFlag", c.loFlag);
        row.insert(g + "Full_l", c.full_l);
        row.insert(g + "Point_l", c.point_l);
        row.insert(g + "Unit_l", c.unit_l);
    }
    return insertRow("Bump", row);
}
}  // namespace

class TestLogPreview : public QObject {
    Q_OBJECT

    QmGrid *grid() const { return w->vfgLog; }
    QStringList row(int r) const
    {
        QStringList texts;
        for (int c = 0; c < grid()->cols(); ++c)
            texts << grid()->textMatrix(r, c);
        return texts;
    }
    bool buttonsEnabled() const { return w->cmdDetail->isEnabled() && w->cmdLogInst->isEnabled(); }
    bool show(const QString &key, const QString &model = kModel)
    {
        lastError.clear();
        return preview->ShowLogPreview(key, model, &lastError);
    }
    void verifyEmptiedPane()
    {
        QCOMPARE(grid()->cols(), 2);
        QCOMPARE(grid()->rows(), 2);
        QCOMPARE(row(0), QStringList({"Property", "Value"}));
        QCOMPARE(row(1), QStringList({"", ""}));
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<frmMain> w;
    LogBrowser *browser = nullptr;
    LogPreview *preview = nullptr;
    BrowseDatasType *selection = nullptr;
    QString lastError;

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }

    // A data folder with the database as the program makes it, and the browse page's window.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        w = TestSupport::mainWindowWithDatabase(dir->path());
        QVERIFY(w);
        // the browse page's pane as the window attaches it
        browser = w->findChild<LogBrowser *>();
        QVERIFY(browser);
        preview = browser->findChild<LogPreview *>();
        QVERIFY(preview);
        selection = &browser->BrowseSelection();
        Dialogs::clearShown();
    }

    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        w.reset();
        Database::closeAll();
        dir.reset();
    }

    // Every folder shows the same sheet, disables the buttons and names no log.
    void folderSheet()
    {
        for (const char *key : {"0 #", "1.SN4711 S", "1.SN4711ST01 T", "1.USER01 U", "1.03/24 M", "1.03/24 I",
                                "1.03/24 J", "1.03/24 N", "1.03/24 f", "1.----- Z", "1.----- X", "1.----- D"}) {
            QVERIFY(show("9 K"));  // a log before: buttons on, the pane of another shape
            QVERIFY(show(key, QStringLiteral("QM-7TPro")));
            QCOMPARE(grid()->rows(), 2);
            QCOMPARE(row(0), QStringList({"Property", "Value"}));
            QCOMPARE(row(1), QStringList({"Type", "Folder"}));
            QVERIFY2(!w->cmdDetail->isEnabled() && !w->cmdLogInst->isEnabled(), key);
            QCOMPARE(selection->Types, 2);
            QCOMPARE(selection->SeqNo, 9);
            QCOMPARE(selection->ModelName(), QStringLiteral("QM-7TPro"));
            QCOMPARE(selection->Alarm().ModelName(), QStringLiteral("QM-7TPro"));
            QCOMPARE(grid()->cellAlignment(0, 1), int(QmGrid::AlignCenterCenter));
            QCOMPARE(grid()->colAlignment(1), int(QmGrid::AlignLeftCenter));
        }
    }

    // A letter of no row shows the emptied pane with the buttons on; the log summaries run through
    // their hooks on the open database and name their log.
    void dispatchAndSelection()
    {
        QVERIFY(show("1.03/24 M"));
        QVERIFY(show(""));
        verifyEmptiedPane();
        QVERIFY(buttonsEnabled());
        QCOMPARE(selection->Types, 0);

        preview->PreviewTrendLog = nullptr;
        QVERIFY(show("125 G"));  // no summary attached: the emptied pane
        verifyEmptiedPane();
        QCOMPARE(selection->Types, 1);
        QCOMPARE(selection->SeqNo, 125);

        QStringList calls;
        preview->PreviewSnapShot = [&](const QString &key, const QSqlRecord *head, QSqlDatabase db, QString *) {
            calls << key + "|" + (head ? head->value("Model").toString() : "no row") + "|" + QString::number(db.isOpen());
            return true;
        };
        QVERIFY(show("77 c", "QM-7TPro"));
        QCOMPARE(calls, QStringList({"77 c|no row|1"}));
        QCOMPARE(selection->Types, 11);
        QCOMPARE(selection->SeqNo, 77);

        // a sensor-history row changes the model only
        QVERIFY(show("5 Q", "QM-7TX"));
        QCOMPARE(selection->Types, 11);
        QCOMPARE(selection->SeqNo, 77);
        QCOMPARE(selection->ModelName(), QStringLiteral("QM-7TX"));

        // a log row whose number is no number names nothing and says so
        QVERIFY(!show("x1 K"));
        QVERIFY(!lastError.isEmpty());
        QCOMPARE(selection->Types, 11);
        verifyEmptiedPane();
    }

    // Alarm and trouble events, newest first, channel 15 as "-", a stored number that names no
    // channel as none, the "Ch" column hidden; the next preview shows it again.
    void gasEventLists()
    {
        for (auto [seq, types, table] : {std::tuple{3, 5, "Alarm_Event"}, std::tuple{4, 6, "Trouble_Event"}}) {
            QVERIFY(storeHead(seq, types, kModel));
            const QList<std::tuple<qint64, QString, int, int>> events{
                {0, "CH4", -104, 0}, {15, "", -135, 60}, {2, "CO", -999, 30}, {-99999, "O2", -104, 90},
                {2147483647, "H2S", -104, 120}, {6, "HCN", -104, 150}};
            for (const auto &[gasNo, name, code, secs] : events)
                QVERIFY(insertRow(table, {{"RelNo", seq}, {"GasNo", gasNo}, {"GasName", name}, {"Alarm_Type", code},
                                          {"Dates", DbDate(kBase.addSeconds(secs))}}));
        }
        QVERIFY(show("3 V"));
        QCOMPARE(selection->Types, 5);
        QCOMPARE(grid()->rows(), 7);
        QCOMPARE(row(0), QStringList({"DateTime", "Ch", "Gas", "Event"}));
        QCOMPARE(row(1), QStringList({general(kBase.addSeconds(150)), "", "HCN", "ALARM"}));
        QCOMPARE(row(2), QStringList({general(kBase.addSeconds(120)), "", "H2S", "ALARM"}));
        QCOMPARE(row(3), QStringList({general(kBase.addSeconds(90)), "", "O2", "ALARM"}));
        QCOMPARE(row(4), QStringList({general(kBase.addSeconds(60)), "-", "", "Fail(Rom)"}));
        QCOMPARE(row(5), QStringList({general(kBase.addSeconds(30)), "3", "CO", ""}));
        QCOMPARE(row(6), QStringList({general(kBase), "1", "CH4", "ALARM"}));
        QVERIFY(grid()->colHidden(1));
        QCOMPARE(grid()->colAlignment(1), int(QmGrid::AlignCenterCenter));
        QCOMPARE(grid()->colAlignment(3), int(QmGrid::AlignLeftCenter));

        QVERIFY(show("4 W"));
        QCOMPARE(row(0), QStringList({"DateTime", "Ch", "Gas/Body", "Event"}));
        QCOMPARE(grid()->rows(), 7);
        QVERIFY(show("4 P"));
        QVERIFY(!grid()->colHidden(1));
    }

    void powerSettingAndSensorLists_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0 << 2;
        QTest::newRow("ten") << 10 << 11;
        QTest::newRow("eleven") << 11 << 11;
    }
    // All records up to ten; beyond, the eight newest, an empty row and the total.
    void powerSettingAndSensorLists()
    {
        QFETCH(int, records);
        QFETCH(int, rows);
        QVERIFY(storeHead(7, 7, kModel));
        QVERIFY(storeHead(14, 14, kModel));
        QVERIFY(storeHead(8, 8, kModel));
        for (int i = 0; i < records; ++i) {
            const VbDate at = kBase.addSeconds(i * 60);
            QVERIFY(insertRow("Power_Event", {{"RelNo", 7}, {"Dates", DbDate(at)}, {"Power_Type", DbBool(i % 2)}}));
            // stored in reverse order of change: the list follows the time of storing
            QVERIFY(exec("Insert Into Setting_Event (RelNo, ChangeDate, Dates) Values (?,?,?)",
                         {14, DbDate(at.addDays(-1)), DbDate(at)}));
            QVERIFY(exec("Insert Into SensorHistory (RelNo, Dates, SensorNo, gasName, FullScale) Values (?,?,?,?,?)",
                         {8, DbDate(at), 100 + i, "O2", 25.5}));
        }
        const VbDate newest = kBase.addSeconds((records - 1) * 60);
        const QStringList total{"...", QStringLiteral("Total %1 Datas").arg(records)};

        QVERIFY(show("7 P"));
        QCOMPARE(grid()->rows(), rows);
        QCOMPARE(row(0), QStringList({"DateTime", "Power"}));
        if (records) {
            QCOMPARE(row(1), QStringList({general(newest), records % 2 ? "OFF" : "ON"}));
            QCOMPARE(row(2), QStringList({general(newest.addSeconds(-60)), records % 2 ? "ON" : "OFF"}));
        } else {
            QCOMPARE(row(1), QStringList({"", ""}));
        }
        QCOMPARE(grid()->cellAlignment(0, 1), int(QmGrid::AlignCenterCenter));
        if (records > 10) {
            QCOMPARE(row(8), QStringList({general(newest.addSeconds(-7 * 60)), records % 2 ? "ON" : "OFF"}));
            QCOMPARE(row(9), QStringList({"", ""}));
            QCOMPARE(row(10), total);
        } else if (records) {
            QCOMPARE(row(rows - 1), QStringList({general(kBase), "OFF"}));
        }

        QVERIFY(show("14 z"));
        QCOMPARE(selection->Types, 14);
        QCOMPARE(grid()->rows(), rows);
        QCOMPARE(row(0), QStringList({"DateTime", "Setting"}));
        if (records)
            QCOMPARE(row(1), QStringList({general(newest.addDays(-1)), "Change"}));
        if (records > 10)
            QCOMPARE(row(10), total);

        QVERIFY(show("8 Q"));
        QCOMPARE(grid()->rows(), rows);
        QCOMPARE(row(0), QStringList({"DateTime", "SensorNO", "Gas", "FullScale"}));
        if (records)
            QCOMPARE(row(1), QStringList({general(newest), QString::number(100 + records - 1), "O2", "25.5"}));
        if (records > 10)
            QCOMPARE(row(10), total + QStringList({"", ""}));
        QCOMPARE(grid()->colAlignment(3), int(QmGrid::AlignCenterCenter));
    }


    // A count is in the locale's digits, as the dates and readings beside it: "Total 12 Datas" stood
    // in Latin digits among Persian ones.
    void totalsInTheLocalesDigits_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"fa_IR", "ar_EG", "bn_BD", "en_US"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void totalsInTheLocalesDigits()
    {
        QFETCH(QString, locale);
        const QLocale l(locale);
        QLocale::setDefault(l);
        QVERIFY(storeHead(7, 7, kModel));
        QVERIFY(storeHead(20, 10, kModel));
        for (int i = 0; i < 12; ++i)
            QVERIFY(insertRow("Power_Event", {{"RelNo", 7}, {"Dates", DbDate(kBase.addSeconds(i * 60))}, {"Power_Type", 1}}));
        for (int k = 0; k < 7; ++k)
            QVERIFY(storeBumpTest(20, kBase.addDays(k), {{"CO", "ppm", 500, 0, 40, 41, 2, 0, 50, 1, "ppb"}}));
        QVERIFY(show("7 P"));
        QCOMPARE(row(10), QStringList({"...", QStringLiteral("Total ") + l.toString(12) + QStringLiteral(" Datas")}));
        QVERIFY2(show("20 b"), qPrintable(lastError));
        QCOMPARE(row(13), QStringList({"...", "Total", l.toString(7), "Datas", ""}));
    }

    // The changes of one download are stored at one moment, oldest first: the eight newest show,
    // newest first.
    void settingChangesOfOneDownload()
    {
        QVERIFY(storeHead(14, 14, kModel));
        for (int i = 0; i < 12; ++i)
            QVERIFY(exec("Insert Into Setting_Event (RelNo, ChangeDate, Dates) Values (?,?,?)",
                         {14, DbDate(kBase.addSeconds(i * 60)), DbDate(kBase.addDays(1))}));
        QVERIFY(show("14 z"));
        QCOMPARE(grid()->rows(), 11);
        for (int r = 1; r <= 8; ++r)
            QCOMPARE(row(r), QStringList({general(kBase.addSeconds((12 - r) * 60)), "Change"}));
        QCOMPARE(row(10), QStringList({"...", "Total 12 Datas"}));
    }

    // A wrapped setting area: its blocks stored at one download's time in the instrument's order
    // (changes of 05-03, 05-01, 05-02). The pane lists them by the change's own date, newest first,
    // as View Data does.
    void aWrappedSettingAreaShowsTheNewestChangeFirst()
    {
        QVERIFY(storeHead(14, 14, kModel));
        for (int day : {3, 1, 2})
            QVERIFY(exec("Insert Into Setting_Event (RelNo, ChangeDate, Dates) Values (?,?,?)",
                         {14, DbDate(VbDate::fromParts(2024, 5, day, 9, 0, 0)), DbDate(kBase)}));
        const QStringList newestFirst{general(VbDate::fromParts(2024, 5, 3, 9, 0, 0)),
                                      general(VbDate::fromParts(2024, 5, 2, 9, 0, 0)),
                                      general(VbDate::fromParts(2024, 5, 1, 9, 0, 0))};
        QVERIFY(show("14 z"));
        QStringList listed;
        for (int r = 1; r < grid()->rows(); ++r)
            listed << grid()->textMatrix(r, 0);
        QCOMPARE(listed, newestFirst);

        w->cmdDetail->click();
        QStringList viewed;
        for (int r = 0; r < w->vfgBrowse->rows(); ++r)
            if (const QString date = w->vfgBrowse->textMatrix(r, 1); newestFirst.contains(date) && !viewed.contains(date))
                viewed << date;
        QCOMPARE(viewed, newestFirst);
    }

    // A stored value that does not read as its kind where the log cannot be shown without it (an
    // alarm trend's data count) is refused with the same words in the pane and in View Data, never
    // shown as another value. Where a value may be missing it is none: see aValueOfAnotherKindIsNone.
    void aValueThatDoesNotReadIsSaidSo_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("why");
        QTest::newRow("data count") << "9 K" << "Log_head" << "Dcount" << 30742;
    }
    // A value that does not read as its kind, where a Null shows as no value, is no value too: the
    // log is shown, that cell "-----" (an event's an empty cell) and every other as before.
    void aValueOfAnotherKindIsNone_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("alarm point") << "9 K" << "Log_head" << "Gas1Warning";
        QTest::newRow("bump reading") << "20 b" << "Bump" << "Gas1Before";
        QTest::newRow("alarm event channel") << "3 V" << "Alarm_Event" << "GasNo";
        QTest::newRow("alarm event date") << "3 V" << "Alarm_Event" << "Dates";
        QTest::newRow("power on or off") << "4 P" << "Power_Event" << "Power_Type";
        QTest::newRow("power event date") << "4 P" << "Power_Event" << "Dates";
        QTest::newRow("setting change date") << "5 z" << "Setting_Event" << "ChangeDate";
    }
    void aValueOfAnotherKindIsNone()
    {
        QFETCH(QString, key);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QVERIFY(storeHead(3, 5, kModel));
        QVERIFY(insertRow("Alarm_Event", {{"RelNo", 3}, {"GasNo", 0}, {"GasName", "CH4"}, {"Alarm_Type", -104},
                                          {"Dates", DbDate(kBase)}}));
        QVERIFY(storeHead(4, 7, kModel));
        QVERIFY(insertRow("Power_Event", {{"RelNo", 4}, {"LogCnt", 1}, {"Dates", DbDate(kBase)}, {"Power_Type", 1}}));
        QVERIFY(storeHead(5, 14, kModel));
        QVERIFY(insertRow("Setting_Event", {{"RelNo", 5}, {"ChangeDate", DbDate(kBase)}, {"Pno", "1"},
                                            {"Dates", DbDate(kBase)}, {"SettingData", QString(64, u'0')}}));
        QVERIFY(storeHead(9, 2, kModel));
        QVERIFY(writeTrendFile("03/24", "AL9", 720 * 32, {1, 2, 3, 4, 5, 6}));
        QVERIFY(storeHead(20, 10, kModel));
        QVERIFY(storeBumpTest(20, kBase, {{"CO", "ppm", 500, 0, 40, 41, 2, 0, 50, 1, "ppb"}}));
        QVERIFY(show(key));
        QList<QStringList> before;
        for (int r = 0; r < grid()->rows(); ++r)
            before << row(r);
        const QString where = table == QLatin1String("Log_head") ? QStringLiteral("SeqNo = 9") : QStringLiteral("RelNo > 0");
        QVERIFY(exec(QStringLiteral("Update %1 Set %2 = 'x7' Where %3").arg(table, column, where)));
        QVERIFY2(show(key), qPrintable(lastError));
        QCOMPARE(grid()->rows(), before.size());
        int changed = 0;
        for (int r = 0; r < grid()->rows(); ++r)
            for (int c = 0; c < grid()->cols(); ++c) {
                const QString now = grid()->textMatrix(r, c);
                QVERIFY2(now == before[r][c] || now == QLatin1String("-----") || now.isEmpty(), qPrintable(now));
                changed += now == before[r][c] ? 0 : 1;
            }
        if (table.endsWith(QLatin1String("_Event")))
            QCOMPARE(changed, 1);  // the event's cell of the value, now empty
    }

    void aValueThatDoesNotReadIsSaidSo()
    {
        QFETCH(QString, key);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, why);
        QVERIFY(storeHead(3, 5, kModel));
        QVERIFY(insertRow("Alarm_Event", {{"RelNo", 3}, {"GasNo", 0}, {"GasName", "CH4"}, {"Alarm_Type", -104},
                                          {"Dates", DbDate(kBase)}}));
        QVERIFY(storeHead(4, 7, kModel));
        QVERIFY(insertRow("Power_Event", {{"RelNo", 4}, {"LogCnt", 1}, {"Dates", DbDate(kBase)}, {"Power_Type", 1}}));
        QVERIFY(storeHead(5, 14, kModel));
        QVERIFY(insertRow("Setting_Event", {{"RelNo", 5}, {"ChangeDate", DbDate(kBase)}, {"Pno", "1"},
                                            {"Dates", DbDate(kBase)}, {"SettingData", QString(64, u'0')}}));
        QVERIFY(storeHead(9, 2, kModel));
        QVERIFY(writeTrendFile("03/24", "AL9", 720 * 32, {1, 2, 3, 4, 5, 6}));
        QVERIFY(storeHead(20, 10, kModel));
        QVERIFY(storeBumpTest(20, kBase, {{"CO", "ppm", 500, 0, 40, 41, 2, 0, 50, 1, "ppb"}}));
        QVERIFY(show(key));
        QVERIFY(!grid()->textMatrix(1, 0).isEmpty());  // shown while the value reads
        const QString where = table == QLatin1String("Log_head") ? QStringLiteral("SeqNo = 9") : QStringLiteral("RelNo > 0");
        QVERIFY(exec(QStringLiteral("Update %1 Set %2 = 'x7' Where %3").arg(table, column, where)));

        const QString said = GetResText(why, {table, column});
        QVERIFY(!show(key));
        QCOMPARE(lastError, said);
        verifyEmptiedPane();

        Dialogs::clearShown();
        w->cmdDetail->click();
        QVERIFY(!Dialogs::shown().isEmpty());
        QVERIFY2(Dialogs::shown().last().text.contains(said), qPrintable(Dialogs::shown().last().text));
    }

    // The two newest tests in blocks of six rows, titles and ranges of the newest, the total.
    void bumpTests()
    {
        QVERIFY(storeHead(20, 10, kModel));
        const QVariant null;
        // the newest test
        const QList<BumpChannelRow> newest{
            {"CO", "ppm", 500, 0, 500.4, 500.6, 2, 0, 50, 1, "ppb"},
            {"H2S", "ppm", 100, 1, 5.5, 50, 1, 1, 10, 2, "ppb"},
            {" ", "ppm", 100, 0, 1, 1, 2, 0, 0, 0, ""},
            {"O2", "%vol", 25, 1, -118, -121, 2, 0, 0, 0, ""},
            {"LEL", "%LEL", 100, 0, 5, 5, 0, 0, null, null, null},
        };
        // older tests: the third channel named, values plain
        QList<BumpChannelRow> older{
            {"CO", "ppm", 500, 0, 40, 41, 2, 0, 50, 1, "ppb"},
            {"H2S", "ppm", 100, 1, -101, 7, 2, 2, 10, 2, "ppb"},
            {"CO2", "ppm", 100, 0, 1, 1, 2, 0, 0, 0, ""},
            {"O2", "%vol", 25, 1, 20.9, 20.9, 3, 0, 0, 0, ""},
            {"LEL", "%LEL", 100, 0, 50, 50, 2, 0, null, null, null},
        };
        for (int k = 0; k < 6; ++k)
            QVERIFY(storeBumpTest(20, kBase.addDays(k), older));
        QVERIFY(storeBumpTest(20, kBase.addDays(6), newest));

        QVERIFY2(show("20 b"), qPrintable(lastError));
        QCOMPARE(selection->Types, 10);
        QCOMPARE(selection->SeqNo, 20);
        QCOMPARE(grid()->rows(), 14);
        QCOMPARE(row(0), QStringList({"DateTime", "Gas", "Test Result", "Concentration", "Judge"}));
        const QString d6 = general(kBase.addDays(6));
        QCOMPARE(row(1), QStringList({d6, "CO(500ppm)", "500 ppm", "OVER", "PASS"}));
        QCOMPARE(row(2), QStringList({d6, "H2S(100.0ppm)", "5.50 ppb", "50.0 ppm", "FAIL"}));
        QCOMPARE(row(3), QStringList({"", "----(---)", "-----", "-----", ""}));
        QCOMPARE(row(4), QStringList({d6, "O2(25.0%vol)", "-----", "*****", "PASS"}));
        QCOMPARE(row(5), QStringList({d6, "LEL(100%LEL)", "5 %LEL", "5 %LEL", "-----"}));
        QCOMPARE(row(6), QStringList(5, QString()));
        const QString d5 = general(kBase.addDays(5));
        QCOMPARE(row(7), QStringList({d5, "CO(500ppm)", "40 ppm", "41 ppm", "PASS"}));
        QCOMPARE(row(8), QStringList({d5, "H2S(100.0ppm)", "-----", "7.00 ppb", "-----"}));
        QCOMPARE(row(9), QStringList({"", "----(---)", "-----", "-----", ""}));
        QCOMPARE(row(10), QStringList({d5, "O2(25.0%vol)", "20.9 %vol", "20.9 %vol", "-----"}));
        QCOMPARE(row(12), QStringList(5, QString()));
        QCOMPARE(row(13), QStringList({"...", "Total", "7", "Datas", ""}));
        QCOMPARE(grid()->colAlignment(0), int(QmGrid::AlignLeftCenter));
        QCOMPARE(grid()->colAlignment(2), int(QmGrid::AlignCenterCenter));
        QCOMPARE(grid()->mergeCells(), int(QmGrid::MergeRestrictRows));
        for (int r = 0; r < grid()->rows(); ++r)
            QVERIFY(!grid()->mergeRow(r));
        // readings flagged in a low range not stored are no readings: "-----", the test shown
        QVERIFY(storeBumpTest(20, kBase.addDays(7), {{"LEL", "%LEL", 100, 0, 5, 5, 0, 3, null, null, null}}));
        QVERIFY2(show("20 b"), qPrintable(lastError));
        QCOMPARE(row(1).mid(1, 3), QStringList({"LEL(100%LEL)", "-----", "-----"}));

        // one and two tests: blocks without a total; a blank first channel keeps the date
        QVERIFY(storeHead(21, 10, kModel));
        QList<BumpChannelRow> blankFirst = older;
        blankFirst[0].name = "";
        QVERIFY(storeBumpTest(21, kBase, blankFirst));
        QVERIFY(show("21 b"));
        QCOMPARE(grid()->rows(), 7);
        QCOMPARE(row(1), QStringList({general(kBase), "----(---)", "-----", "-----", ""}));
        QCOMPARE(row(6), QStringList(5, QString()));
        QVERIFY(storeBumpTest(21, kBase.addDays(1), older));
        QVERIFY(show("21 b"));
        QCOMPARE(grid()->rows(), 13);
        QCOMPARE(row(1).at(1), QStringLiteral("CO(500ppm)"));
        QCOMPARE(row(7).at(1), QStringLiteral("CO(500ppm)"));
        QCOMPARE(row(12), QStringList(5, QString()));

        // no test stored
        QVERIFY(storeHead(22, 10, kModel));
        QVERIFY(show("22 b"));
        QCOMPARE(grid()->rows(), 2);
        QCOMPARE(row(1), QStringList(5, QString()));
    }


    // The sheet of an alarm trend: identity over the six value columns, titles, the readings at the
    // alarm moment and the alarm points by their ranges.
    void alarmTrendSheet()
    {
        QVERIFY(storeHead(30, 2, kModel, [](clsAlarm &log) {
            log.header().Names = QStringLiteral("AL:30");
            log.header().AH1 = 1;
            auto set = [&](int n, const char *name, const char *unit, float full, qint16 point, bool enable) {
                LogChannel &c = log.channel(n);
                c.Name = QString::fromUtf8(name);
                c.Unit = QString::fromUtf8(unit);
                c.Full = full;
                c.Point = point;
                c.Enable = enable;
                c.Warning = 10;
                c.Alarm = 20;
                c.Third = 30;
                c.Stel = 40;
                c.Twa = 50;
                c.UpperLimit = 0;
            };
            set(0, "CO", "ppm", 500, 0, true);
            set(1, "H2S", "ppm", 100, 1, false);
            set(2, "H2_CO-H2", "ppm", 2000, 0, true);
            set(3, "O2", "%vol", 25, 1, true);
            set(4, "", "%LEL", 100, 0, true);
            set(5, "", "C", 60, 1, true);
            // the warning point in the low range
            log.channel(0).LoFlag = 1;
            log.channel(0).Point_l = 1;
            log.channel(0).Full_l = 5;
            log.channel(0).Unit_l = QStringLiteral("ppmL");
            // alarm and third alarm points in the low range, above its full scale
            log.channel(3).LoFlag = 2;
            log.channel(3).Point_l = 2;
            log.channel(3).Full_l = 15;
            log.channel(3).Unit_l = QStringLiteral("%L");
            log.channel(3).UpperLimit = 25;
        }));
        QVERIFY(exec("Update Log_head Set Gas1Third = Null Where SeqNo = 30"));
        QVERIFY(writeTrendFile("03/24", "AL:30", 720 * 32, {12, 5, 7, -3, -100, 23.4f}));

        QVERIFY2(show("30 K"), qPrintable(lastError));
        QCOMPARE(selection->Types, 2);
        QCOMPARE(selection->SeqNo, 30);
        QVERIFY(buttonsEnabled());
        QCOMPARE(grid()->cols(), 7);
        QCOMPARE(grid()->rows(), 15);
        QCOMPARE(row(0), QStringList({"Property", "Value", "Value", "Value", "Value", "", ""}));
        QCOMPARE(row(1), QStringList({"Name"}) + QStringList(6, "AL:30"));
        QCOMPARE(row(2), QStringList({"Alarm Date/Time"}) + QStringList(6, general(kBase)));
        QCOMPARE(row(3), QStringList({"Serial No."}) + QStringList(6, "SN4711"));
        QCOMPARE(row(4), QStringList({"Station ID"}) + QStringList(6, "ST01"));
        QCOMPARE(row(5), QStringList({"User ID"}) + QStringList(6, "USER01"));
        QCOMPARE(row(6), QStringList({"Data Count"}) + QStringList(6, "720"));
        QCOMPARE(row(7), QStringList({"Interval Time (sec)"}) + QStringList(6, "1"));
        QCOMPARE(row(8), QStringList({"Gas(FullScale)", "CO(500ppm)", "H2S(100.0ppm)", "----(---)", "O2(25.0%vol)",
                                      "----(---)", "Temperature"}));
        QCOMPARE(row(9), QStringList({"Value", "12 ppm", "-----", "-----", "-OVER", "0 %LEL", "23.4 C"}));
        QCOMPARE(row(10), QStringList({"Warning", "over", "-----", "-----", "10.0 %vol", "10 %LEL", "10.0 C"}));
        QCOMPARE(row(11), QStringList({"Alarm", "20 ppm", "-----", "-----", "over", "20 %LEL", "20.0 C"}));
        QCOMPARE(row(12), QStringList({"AlarmH", "-----", "-----", "-----", "over", "30 %LEL", "30.0 C"}));
        QCOMPARE(row(13), QStringList({"STEL", "40 ppm", "-----", "-----", "OVER", "40 %LEL", "40.0 C"}));
        QCOMPARE(row(14), QStringList({"TWA (A-1H)", "50 ppm", "-----", "-----", "OVER", "50 %LEL", "50.0 C"}));
        QVERIFY(grid()->mergeRow(0));
        for (int r = 1; r <= 7; ++r)
            QVERIFY(grid()->mergeRow(r));
        for (int r = 8; r <= 14; ++r)
            QVERIFY(!grid()->mergeRow(r));
        QCOMPARE(grid()->cellBackColor(8, 1), QColor(224, 224, 224));
        QCOMPARE(grid()->cellBackColor(8, 6), QColor(224, 224, 224));
        QCOMPARE(grid()->cellAlignment(9, 3), int(QmGrid::AlignCenterCenter));
        QCOMPARE(grid()->colAlignment(0), int(QmGrid::AlignLeftCenter));
        QCOMPARE(grid()->row(), 8);
        QCOMPARE(grid()->col(), 6);

        // with the "-7T" switch the third channel is shown like any other
        gModelSwitch = true;
        QVERIFY2(show("30 K"), qPrintable(lastError));
        QCOMPARE(row(8).at(3), QStringLiteral("H2_CO-H2(2000ppm)"));
        QCOMPARE(row(9).at(3), QStringLiteral("7 ppm"));

        // no A-1H: the label keeps its blank
        QVERIFY(exec("Update Log_head Set AH1 = Null Where SeqNo = 30"));
        QVERIFY2(show("30 K"), qPrintable(lastError));
        QCOMPARE(row(14).at(0), QStringLiteral("TWA "));

        // another model's number: the headings only, nothing formatted
        QVERIFY(show("30 K", "QM-7TPro"));
        QCOMPARE(grid()->rows(), 15);
        QCOMPARE(row(1), QStringList(7, QString()));
        QCOMPARE(row(14), QStringList(7, QString()));
    }

    void alarmMoment_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("dcount");
        QTest::addColumn<QList<float>>("values");  // none: refused, as the data viewer refuses the file
        const QList<float> none(6, -101.0f);
        QTest::newRow("complete") << qint64(720 * 32) << 720 << QList<float>{-101, 0, -118, 4.5f, 5, 36.6f};
        QTest::newRow("361 records") << qint64(361 * 32) << 361 << QList<float>{-101, 0, -118, 4.5f, 5, 36.6f};
        QTest::newRow("360 records") << qint64(360 * 32) << 360 << none;
        QTest::newRow("empty file") << qint64(0) << 0 << none;
        QTest::newRow("360 and a half") << qint64(360 * 32 + 16) << 360 << QList<float>();
        QTest::newRow("last record cut") << qint64(360 * 32 + 20) << 361 << QList<float>();
        QTest::newRow("a record more than counted") << qint64(721 * 32) << 720 << QList<float>();
        QTest::newRow("a record less than counted") << qint64(719 * 32) << 720 << QList<float>();
    }
    // Record 361 of the file; a file of fewer records gives no data; low ranges are never used. A
    // file other than the log's count of whole records is refused with the data viewer's words.
    void alarmMoment()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, dcount);
        QFETCH(QList<float>, values);
        QVERIFY(storeHead(12, 2, kModel, [dcount](clsAlarm &log) {
            log.header().Names = QStringLiteral("A*B?\"1");
            log.header().FolderID = QStringLiteral("12/23");
            log.header().Dcount = dcount;
            log.channel(0).LoFlag = 15;
        }));
        // stored -100 is a reading of 0; -118 is kept as it is
        QVERIFY(writeTrendFile("12/23", "A*B?\"1", bytes, {1, -100, -118, 4.5f, 5, 36.6f}));
        const QString path = gDataFolder + "/23/12/A_B__1.Dat";
        QVERIFY(QFile::exists(path));
        if (bytes > 360 * 32) {  // a channel never written reads as no data
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(360 * 32 + 8));
            QCOMPARE(f.write(QByteArray(4, '\0')), qint64(4));
        }
        preview->AlarmMomentValues.fill(99);
        preview->AlarmMomentLowRange.fill(1);
        QString error;
        QCOMPARE(preview->EvaluateAlarmMoment(12, kModel, &error), !values.isEmpty());
        QCOMPARE(QList<qint16>(preview->AlarmMomentLowRange.begin(), preview->AlarmMomentLowRange.end()),
                 QList<qint16>(6, 0));
        if (!values.isEmpty()) {
            QCOMPARE(QList<float>(preview->AlarmMomentValues.begin(), preview->AlarmMomentValues.end()), values);
            return;
        }
        QCOMPARE(QList<float>(preview->AlarmMomentValues.begin(), preview->AlarmMomentValues.end()),
                 QList<float>(6, -101.0f));
        clsAlarm viewed;
        viewed.setSeqNo(12);
        viewed.setModelName(kModel);
        viewed.setDatabasePath(gDatabasePath);
        QString viewerSays;
        QVERIFY(!viewed.ReLoad(&viewerSays));
        QCOMPARE(error, viewerSays);
        QVERIFY(!show("12 K"));
        QCOMPARE(lastError, viewerSays);
        verifyEmptiedPane();
    }

    // Without its trend file the log is refused as the data viewer refuses it, in its words, and the
    // pane shows nothing of it.
    void alarmTrendWithoutTrendFile()
    {
        QVERIFY(storeHead(31, 2, kModel, [](clsAlarm &log) {
            log.channel(0) = LogChannel{};
            log.channel(0).Name = QStringLiteral("CO");
            log.channel(0).Unit = QStringLiteral("ppm");
            log.channel(0).Full = 500;
            log.channel(0).Point = 0;
            log.channel(0).Enable = true;
            log.channel(0).Warning = 25;
        }));
        clsAlarm viewed;
        viewed.setSeqNo(31);
        viewed.setModelName(kModel);
        viewed.setDatabasePath(gDatabasePath);
        QString viewerSays;
        QVERIFY(!viewed.ReLoad(&viewerSays));
        QVERIFY2(viewerSays.contains(QLatin1String("AL31.Dat")), qPrintable(viewerSays));
        QString error;
        preview->AlarmMomentValues.fill(99);
        QVERIFY(!preview->EvaluateAlarmMoment(31, kModel, &error));
        QCOMPARE(error, viewerSays);
        QCOMPARE(QList<float>(preview->AlarmMomentValues.begin(), preview->AlarmMomentValues.end()),
                 QList<float>(6, -101.0f));
        QVERIFY(!preview->EvaluateAlarmMoment(32, kModel, &error));  // no such log
        QVERIFY(!show("31 K"));
        QCOMPARE(lastError, viewerSays);
        verifyEmptiedPane();
    }

    // Model names and IDs holding apostrophes are values like any other.
    void apostrophes()
    {
        const QString model = QStringLiteral("QM-7T'X");
        QVERIFY(storeHead(40, 2, model, [](clsAlarm &log) {
            log.header().SerialNo = QStringLiteral("O'NEIL");
            log.header().UserID = QStringLiteral("D'ARCY");
            log.header().Names = QStringLiteral("AL'40");
        }));
        QVERIFY(writeTrendFile("03/24", "AL'40", 720 * 32, {1, 2, 3, 4, 5, 6}));
        QVERIFY(show("40 K", model));
        QCOMPARE(row(1).at(1), QStringLiteral("AL'40"));
        QCOMPARE(row(3).at(1), QStringLiteral("O'NEIL"));
        QCOMPARE(row(5).at(6), QStringLiteral("D'ARCY"));
        QCOMPARE(preview->AlarmMomentValues[5], 6.0f);
        QCOMPARE(selection->ModelName(), model);

        QVERIFY(storeHead(41, 7, model));
        QVERIFY(exec("Insert Into Power_Event (RelNo, Dates, Power_Type) Values (41, ?, 1)", {DbDate(kBase)}));
        QVERIFY(show("41 P", model));
        QCOMPARE(row(1), QStringList({general(kBase), "ON"}));
        QVERIFY(show("41 P", "QM-7T' OR '1'='1"));
        QCOMPARE(row(1), QStringList({"", ""}));
    }

    // A failing query or a missing database ends the preview with its reason and leaves the emptied
    // pane, not a half-filled one; the program goes on.
    void failures()
    {
        QVERIFY(storeHead(8, 8, kModel));
        QVERIFY(exec("Drop Table SensorHistory"));
        QVERIFY(!show("8 Q"));
        QVERIFY2(lastError.contains("SensorHistory"), qPrintable(lastError));
        verifyEmptiedPane();
        QVERIFY(buttonsEnabled());

        // the next row shows as ever
        QVERIFY(storeHead(7, 7, kModel));
        QVERIFY(show("7 P"));
        QCOMPARE(row(0), QStringList({"DateTime", "Power"}));

        // a database that is gone is not made anew by a preview
        Database::closeAll();
        const QString missing = dir->filePath("gone/QM7T.mdb");
        gDatabasePath = missing;
        QVERIFY(!show("7 P"));
        QVERIFY(!lastError.isEmpty());
        verifyEmptiedPane();
        QVERIFY(!QFile::exists(missing));
        QVERIFY(show("1.03/24 M"));  // a folder needs no database
        QCOMPARE(row(1), QStringList({"Type", "Folder"}));
    }


    // A click in the browser shows the row in the pane; a preview that fails tells the user why.
    void throughTheBrowser()
    {
        QVERIFY(storeHead(30, 2, kModel));
        QVERIFY(writeTrendFile("03/24", "AL30", 720 * 32, {1, 2, 3, 4, 5, 6}));
        QVERIFY(storeHead(3, 5, kModel));
        w->NewDataFlag = true;
        w->resize(MainWindowSize::first());
        w->show();
        w->cmdInst_Click(2);
        QTreeWidgetItem *alarms = browser->NodeOfKey("1.03/24 A");
        QVERIFY(alarms);
        browser->tvwLog_NodeClick(alarms);
        QCOMPARE(grid()->rows(), 15);
        QVERIFY(grid()->isVisible());
        QCOMPARE(grid()->horizontalScrollBar()->value(), 0);  // the sheet opens at its first column
        QCOMPARE(row(1).at(1), QStringLiteral("AL30"));
        QCOMPARE(selection->Types, 2);
        QCOMPARE(selection->SeqNo, 30);
        QVERIFY(buttonsEnabled());

        browser->tvwLog_NodeClick(browser->NodeOfKey("1.03/24 M"));
        QCOMPARE(row(1), QStringList({"Type", "Folder"}));
        QVERIFY(!w->cmdDetail->isEnabled());
        QVERIFY(Dialogs::shown().isEmpty());

        QVERIFY(exec("Drop Table Alarm_Event"));
        browser->tvwLog_NodeClick(browser->NodeOfKey("1.03/24 E"));
        QCOMPARE(Dialogs::shown().size(), 1);
        QVERIFY2(Dialogs::shown().at(0).text.contains("Alarm_Event"), qPrintable(Dialogs::shown().at(0).text));
        verifyEmptiedPane();
    }

    // A sheet shows every column it fills, whatever the preview before it hid: the alarm events (their
    // "Ch" column hidden), then an alarm-trend folder whose only log is one of sampling 2 (listed as no
    // log) shows the folder sheet with its "Value" column.
    void folderSheetAfterAHiddenColumn()
    {
        QVERIFY(storeHead(3, 5, kModel, [](clsAlarm &log) { log.header().FolderID = QStringLiteral("-----"); }));
        QVERIFY(insertRow("Alarm_Event", {{"RelNo", 3}, {"GasNo", 0}, {"GasName", "CH4"}, {"Alarm_Type", -104},
                                          {"Dates", DbDate(kBase)}}));
        QVERIFY(storeHead(30, 2, kModel, [](clsAlarm &log) { log.header().Sampling = 2; }));
        w->NewDataFlag = true;
        w->resize(MainWindowSize::first());
        w->show();
        w->cmdInst_Click(2);
        QTreeWidget *tree = w->tvwLog;
        QTreeWidget *list = w->lvwLog;
        const auto click = [](QTreeWidget *view, QTreeWidgetItem *item) {
            QVERIFY(item);
            view->scrollToItem(item);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
        };
        click(tree, browser->NodeOfKey("1.----- E"));
        click(list, list->topLevelItem(0));
        QCOMPARE(row(0), QStringList({"DateTime", "Ch", "Gas", "Event"}));
        QVERIFY(grid()->colHidden(1));
        QCoreApplication::processEvents();  // the grid's own fit to its texts, which it posts

        click(tree, browser->NodeOfKey("1.03/24 A"));
        QCOMPARE(list->topLevelItemCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(row(1), QStringList({"Type", "Folder"}));
        for (int c = 0; c < 2; ++c) {
            QVERIFY(!grid()->colHidden(c));
            QVERIFY2(grid()->columnWidth(c) >= grid()->textWidthNeeded(c),
                     qPrintable(QStringLiteral("column %1: %2 px").arg(c).arg(grid()->columnWidth(c))));
        }
    }

    // Another model's log, or a number no log has, shows the headings over one empty row.
    void eventListOfNoLog()
    {
        QVERIFY(storeHead(3, 5, QStringLiteral("QM-7TPro")));
        QVERIFY(exec("Insert Into Alarm_Event (RelNo, GasNo, GasName, Alarm_Type, Dates) Values (3,0,'CO',-104,?)",
                     {DbDate(kBase)}));
        for (const QString &key : {QStringLiteral("3 V"), QStringLiteral("99 V")}) {
            QVERIFY(show(key));
            QCOMPARE(grid()->rows(), 2);
            QCOMPARE(row(1), QStringList({"", "", "", ""}));
        }
    }
};

QTEST_MAIN(TestLogPreview)
#include "tst_logpreview.moc"
