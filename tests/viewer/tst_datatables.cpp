// The data viewer's tables on a real database: logs stored from synthetic memory images through the
// program's own collections, the selection's record reloaded as the viewer does, then the window's
// table hook; the grid's texts, colours, alignments and hidden columns are checked.
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QGroupBox>
#include <QtTest>

#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "download/FillGridRow.h"
#include "imagebuilder/EventImages.h"
#include "imagebuilder/HistoryImageBytes.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/MemoryImage.h"
#include "imagebuilder/TrendImageBytes.h"
#include "instrument/clsInstrument.h"
#include "link/modBinaryDump.h"
#include "logs/LogBatchStore.h"
#include "logs/events/clsAlarmEvent.h"
#include "logs/events/clsAlarmEvents.h"
#include "logs/events/clsPowerEvent.h"
#include "logs/events/clsPowerEvents.h"
#include "logs/events/clsSettingEvent.h"
#include "logs/events/clsSettingEvents.h"
#include "logs/events/clsTroubleEvent.h"
#include "logs/events/clsTroubleEvents.h"
#include "logs/history/clsHistory.h"
#include "logs/history/clsHistorys.h"
#include "logs/snapshot/SnapShotImport.h"
#include "logs/snapshot/clsLeak.h"
#include "logs/snapshot/clsSnapShot.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsInterval.h"
#include "logs/trend/clsIntervals.h"
#include "logs/trend/modTrendFile.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/ImageLogs.h"
#include "support/ViewStoredLog.h"
#include "support/TestSupport.h"
#include "viewer/DataViewer.h"
#include "viewer/EventCodeColor.h"

namespace {
// The reload helpers and the hand-written Log_head rows share this model name, so a record is
// always asked for under the model its log carries.
const QString kModel = QStringLiteral("QM-7T");
// Start of the interval trend. The header takes it as its date, and the first sample is expected
// one interval later, at 09:00:10.
const VbDate kStart = VbDate::fromParts(2024, 3, 7, 9, 0, 0);

QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

// An interval trend of five samples of CH4 (0 decimals, %LEL) and O2 (1 decimal): an alarm on CH4
// at the second sample, a station change on O2 at the third, an infrared unit switch alone at the
// fourth.
void writeIntervalTrend(MemoryImage &image)
{
    // Values and events go into one ring in the order they are written, and the table tests rely
    // on that order. An event written after sample k appears below that sample's row.
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    LogHeaderSpec h;
    h.userId = QStringLiteral("USER-1");
    h.stationId = QStringLiteral("ST-1");
    h.serial = "SN0042";
    h.interval = 10;
    h.date = kStart;
    // Full scales are raw numbers to be read with the channel's decimals: O2's 250 has one
    // decimal, so the column heading becomes "O2(25.0vol%)", while CH4's 100 stays "100%LEL".
    h.channels = {GasChannelBlock(0, "CH4", 0x10, 100), GasChannelBlock(1, "O2", 0x01, 250)};
    for (ChannelBlockSpec &c : h.channels)
        c.upperLimit = c.full;
    ring.header(h);
    for (int k = 0; k < 5; ++k) {
        // Sample k stores k for CH4 and 200 + k for O2. The second sample (k = 1) therefore reads
        // "1 %LEL" and "20.1 vol%" in grid row 2.
        ring.records({IntervalValue(0, quint16(k), 1), IntervalValue(1, quint16(200 + k), 1)});
        // Written after the second sample's values, this becomes grid row 3 and carries the same
        // date as row 2.
        if (k == 1)
            ring.records({IntervalEvent(0, 0, 2)});
        // The new station name travels with the event as a 16 character field and comes back in
        // the cell as "S ID Change:NEW-ST". It is grid row 5, after the third sample in row 4.
        if (k == 2)
            ring.records({IntervalEvent(1, 0, 60, TextField(QStringLiteral("NEW-ST"), 16))});
        // This event gets a row and is counted only while gShowDebugControls is set, so it
        // separates the two listings the interval test compares.
        if (k == 3)
            ring.records({IntervalEvent(0, 0, 51)});
    }
    // The end date is 50 s after the start: five samples at an interval of 10 s.
    ring.trailer(IntervalTrailerSpec{{TrailerChannelSpec{0, 0x20, 2, 4, 0, kStart, kStart}}, kStart.addSeconds(50)});
}

// Normal-operation snapshots with status flags on channels 0, 1 and the temperature channel.
void writeSnapShots(MemoryImage &image)
{
    // The snapshot is encoded as one page. Each reading pairs a raw value with a status number,
    // and the expected table has one row for the values and one for the statuses.
    SnapShotPageSpec spec;
    spec.header = FourGasHeader(VbDate::fromParts(2024, 6, 10, 12, 0, 0));
    spec.header.lunchBreak = 1;
    spec.readings = {SnapReadingSpec{10, 8}, SnapReadingSpec{209, 1}, SnapReadingSpec{0xFFFF, 0},
                     SnapReadingSpec{0xDDDD, 0}, SnapReadingSpec{0xFFFF, 0}, SnapReadingSpec{250, 2}};
    image.write(0x30000, EncodeSnapShotPage(spec));
}
}  // namespace

// Each test gets a fresh folder and window from init(), fills the database through store() or
// direct inserts, finds a log's number with seqNoOf() and puts it on the grid with show(). The
// checks then read the grid through table(), row() and column(). Some tests open the log through
// the viewer page instead of show(), to cover the path a user takes.
class TestDataTables : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Built in init() and destroyed in cleanup(), so no grid content or check box state passes
    // from one test to the next.
    std::unique_ptr<frmMain> w;
    // Owned by the window, not by the test: it dangles once cleanup() resets w, until init() looks
    // it up again.
    LogBrowser *b = nullptr;
    // Identity under which store() files the logs. init() fills it anew, so a test may change it,
    // but has to do so before calling store().
    clsInstrument m_instrument;

    // Stores every kind the image holds, as a download does.
    void store(const MemoryImage &image)
    {
        // The QVERIFY macros return from the function they stand in. A failure here is recorded
        // and ends store(), but the calling test goes on to its next line.
        const QString path = QDir(gStartFolder).filePath(QStringLiteral("QM7T.DAT"));
        QVERIFY(image.save(path));
        // The helper returns its failures as text, so an empty string means that every kind was
        // stored.
        const QString failures = TestSupport::storeEveryKind(path, &m_instrument);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

    // Returns the lowest SeqNo among the logs of a type, if asked only those of one station. The
    // result is 0 both when no log matches and when the query fails.
    qint32 seqNoOf(int types, const QString &station = QString())
    {
        QSqlQuery q(Database::connection(gDatabasePath));
        const QString sql = station.isEmpty()
                                ? QStringLiteral("Select SeqNo From Log_head Where Types = ? Order By SeqNo")
                                : QStringLiteral("Select SeqNo From Log_head Where Types = ? And StationID = ? Order By SeqNo");
        // The values must match the placeholders of the query chosen above: one for the type, and
        // a second only when a station is given.
        QVariantList binds{types};
        if (!station.isEmpty())
            binds << station;
        if (!DbSelect(q, sql, binds) || !q.next())
            return 0;
        return q.value(0).toInt();
    }

    // Works on any record class that has these four members. The number and model are set after
    // the clear and before ReLoad, so the record starts empty and knows which log to fetch.
    template <class Record>
    static bool reload(Record &r, qint32 seqNo, QString *error)
    {
        r.ClearDatas();
        r.setSeqNo(seqNo);
        r.setModelName(kModel);
        return r.ReLoad(error);
    }

    // Names the log in the selection, reloads its record as the viewer's opening does and runs the
    // window's table hook.
    bool show(qint32 types, qint32 seqNo, QString *error = nullptr)
    {
        // This is a reference to the browser's own selection, not a copy. The window's hook works
        // from it, and tests read the reloaded records back through it after show() returns.
        BrowseDatasType &s = b->BrowseSelection();
        s.Types = types;
        s.SeqNo = seqNo;
        s.setModelName(kModel);
        QString reason;
        // Starts as true because a type without a case below, such as the sensor history (8), has
        // no record to reload here. For those types the table hook alone decides the result.
        bool loaded = true;
        switch (types) {
        case 1: {
            // The interval record is handled apart from the others because it also needs a base
            // date before ReLoad, which the shared helper does not set.
            clsInterval &r = s.Interval();
            r.ClearDatas();
            r.setSeqNo(seqNo);
            r.setModelName(kModel);
            r.setBaseDate(VbDate::fromDays(0));
            loaded = r.ReLoad(&reason);
            break;
        }
        case 2: loaded = reload(s.Alarm(), seqNo, &reason); break;
        case 3:
        // Types 3 and 10 use the same history record, so showing one after the other replaces its
        // contents. Anything a test wants from the first log must be read before the second
        // show().
        case 10: loaded = reload(s.History(), seqNo, &reason); break;
        case 5: loaded = reload(s.AlarmEvent(), seqNo, &reason); break;
        case 6: loaded = reload(s.Trouble(), seqNo, &reason); break;
        case 7: loaded = reload(s.Power(), seqNo, &reason); break;
        case 14: loaded = reload(s.Setting(), seqNo, &reason); break;
        case 11: loaded = reload(s.Snap(), seqNo, &reason); break;
        case 16: loaded = reload(s.Benzene(), seqNo, &reason); break;
        case 13: loaded = reload(s.Leak(), seqNo, &reason); break;
        default: break;
        }
        // A failed reload prints its reason here and leaves the caller's error text untouched.
        // Only the table hook below writes to that text.
        if (!loaded) {
            qWarning() << "reload:" << reason;
            return false;
        }
        return w->FillDataTable(error);
    }

    QmGrid &table() { return *w->vfgBrowse; }
    // Covers every column of a row, hidden ones included. Tests on tables with hidden columns cut
    // the list with mid() or check those cells on purpose.
    QStringList row(int r)
    {
        QStringList out;
        for (int c = 0; c < table().cols(); ++c)
            out << table().textMatrix(r, c);
        return out;
    }
    // Starts at row 1, so the heading is left out and the first element belongs to the first data
    // row.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 1; r < table().rows(); ++r)
            out << table().textMatrix(r, c);
        return out;
    }
    // A summary sheet as the trend summary leaves it: eight rows of two columns.
    void prepareSummary()
    {
        // The table hook writes its count into row 6 of this sheet, the label in column 0 and the
        // number in column 1. show() does not run the trend summary that sizes the sheet, so tests
        // showing an interval trend this way call this first.
        w->vfgSummary->setCols(2);
        w->vfgSummary->setRows(8);
    }

private slots:
    void initTestCase()
    {
        // The expected texts are mostly English literals such as "ALARM" or "Before", so the
        // language is fixed before any test or data function runs.
        SetResLanguage(ResLanguage::English);
        // With scripted dialogs, a test can read what was said to the user from Dialogs::shown().
        Dialogs::setScripted(true);
    }

    // Qt Test calls this before every test function and again before every data row.
    void init()
    {
        // Comes first because tests leave gShowDebugControls, gCondensedView and gDatabasePath
        // changed, and the window built below must not start from those values.
        ResetGlobals();
        QVERIFY(m_dir.isValid());
        const QString folder = m_dir.filePath(QString::number(QDateTime::currentMSecsSinceEpoch()));
        QVERIFY(QDir().mkpath(folder));
        // The process moves into the new folder before the window is built, so that Form_Load
        // already runs there.
        QDir::setCurrent(folder);
        w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        // The size matters: how many grid rows are visible decides the topRow and bottomRow checks
        // of the alarm trend, and the saved pictures take this size.
        w->resize(1100, 820);
        w->show();
        w->ShowPage(3);
        b = w->findChild<LogBrowser *>();
        QVERIFY(b);
        m_instrument.ClearDatas();
        m_instrument.setSerialNo(QStringLiteral("SN0042"));
        // seqNoOf() is asked for this station by name in the event tests, so the two have to
        // change together.
        m_instrument.setStationID(QStringLiteral("ST-A"));
        m_instrument.setUserID(QStringLiteral("USER-1"));
        m_instrument.setRomNumber(1234);
    }

    void cleanup()
    {
        // The window goes before the database connections are closed, so nothing it owns still
        // uses a connection when closeAll() runs. The browser that b points to is destroyed with
        // it.
        w.reset();
        Database::closeAll();
    }

    void eventCodeColours_data()
    {
        // Each row gives an event code, the colour the cell has at present and the colour expected
        // back. 0 stands for no colour, both going in and coming out.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("colour");
        // Deliberately different from the grey (192, 192, 192) the function may return, so a row
        // can tell a cell that kept its colour from one that was recoloured.
        const int silver = VbRgb(240, 240, 240);
        // For "no value" the present colour decides: an uncoloured cell stays at 0, a coloured one
        // turns grey. The next two rows test the coloured side, the second of them with code 0.
        QTest::newRow("no value, uncoloured cell") << -101 << 0 << 0;
        QTest::newRow("no value, coloured cell") << -101 << silver << VbRgb(192, 192, 192);
        QTest::newRow("no event, coloured cell") << 0 << 5 << VbRgb(192, 192, 192);
        QTest::newRow("normal") << -102 << 0 << VbRgb(64, 192, 128);
        QTest::newRow("warning") << -103 << 0 << VbRgb(255, 128, 0);
        // Given a coloured cell on purpose: red has to replace whatever was there.
        QTest::newRow("alarm, whatever the cell") << -104 << silver << VbRgb(255, 0, 0);
        QTest::newRow("stel") << -105 << 0 << VbRgb(255, 192, 192);
        QTest::newRow("twa") << -106 << 0 << VbRgb(192, 128, 192);
        QTest::newRow("panic") << -109 << 0 << VbRgb(255, 64, 64);
        QTest::newRow("alarm h") << -110 << 0 << VbRgb(255, 0, 128);
        QTest::newRow("temp ng") << -114 << 0 << VbRgb(200, 200, 200);
        QTest::newRow("fail air") << -130 << 0 << VbRgb(128, 128, 128);
        // Lies between -130 and -163, which both give grey, so the failure codes cannot be treated
        // as one unbroken range.
        QTest::newRow("gap in failures") << -141 << 0 << 0;
        QTest::newRow("second group normal") << -158 << silver << 0;
        QTest::newRow("fail ble") << -163 << 0 << VbRgb(128, 128, 128);
        // These codes return the colour they were given. Two different inputs, silver and 7, show
        // that it is passed through and is not a fixed result.
        QTest::newRow("ok acc keeps") << -164 << silver << silver;
        QTest::newRow("ok ble keeps") << -165 << 7 << 7;
        QTest::newRow("instrument event") << -170 << silver << 0;
        QTest::newRow("station change") << -182 << 0 << 0;
        QTest::newRow("special reading") << -118 << 0 << 0;
        QTest::newRow("recovery") << -193 << 0 << VbRgb(160, 160, 0);
        // Sits between the coloured codes -193 and -210 and still gives no colour, so the recovery
        // codes are not one plain range either.
        QTest::newRow("recovery down") << -208 << 0 << 0;
        QTest::newRow("recovery a-1h") << -210 << 0 << VbRgb(160, 160, 0);
        QTest::newRow("temp normal") << -298 << 0 << VbRgb(160, 160, 0);
        QTest::newRow("positive") << 5 << silver << 0;
    }
    void eventCodeColours()
    {
        QFETCH(int, code);
        QFETCH(int, present);
        QFETCH(int, colour);
        QCOMPARE(EventCodeColor(code, present), colour);
    }

    // Rows are written from the start column, cut at the grid's end, the rest filled on request.
    void gridRowWriter()
    {
        // The calls below all work on the same row and each expectation builds on what the
        // previous call left, so their order cannot be changed.
        QmGrid g;
        g.setCols(5);
        g.setRows(1);
        const auto texts = [&] {
            QStringList t;
            for (int c = 0; c < g.cols(); ++c)
                t << g.textMatrix(0, c);
            return t;
        };
        // Seven texts for five columns: "f" and "g" are dropped, and the grid does not grow.
        FillGridRow(&g, 0, 0, false, {"a", "b", "c", "d", "e", "f", "g"});
        QCOMPARE(texts(), (QStringList{"a", "b", "c", "d", "e"}));
        // Without filling, the cells after the last text keep their old contents, here "c", "d"
        // and "e".
        FillGridRow(&g, 0, 0, false, {"x", "y"});
        QCOMPARE(texts(), (QStringList{"x", "y", "c", "d", "e"}));
        // With filling, the last text given is repeated up to the grid's end, so "y" lands in
        // columns 1 to 4.
        FillGridRow(&g, 0, 0, true, {"x", "y"});
        QCOMPARE(texts(), (QStringList{"x", "y", "y", "y", "y"}));
        // Start column 5 is one past the last column: nothing is written, even with filling on.
        FillGridRow(&g, 0, 5, true, {"z"});
        QCOMPARE(texts(), (QStringList{"x", "y", "y", "y", "y"}));
        // An empty list has no last text to repeat, so filling clears the cells from the start
        // column on and leaves columns 0 and 1 alone.
        FillGridRow(&g, 0, 2, true, {});
        QCOMPARE(texts(), (QStringList{"x", "y", "", "", ""}));
    }

    void intervalTrendInterleavesReadingsAndEvents()
    {
        MemoryImage image;
        writeIntervalTrend(image);
        store(image);
        prepareSummary();
        const qint32 seqNo = seqNoOf(1);
        QString error;
        QVERIFY2(show(1, seqNo, &error), qPrintable(error));

        // 5 readings, the alarm after the reading of its second, the station change; the unit switch
        // alone is left out.
        QCOMPARE(table().rows(), 8);
        QCOMPARE(table().cols(), 8);
        QCOMPARE(row(0).mid(0, 4), (QStringList{"No", "Date/Time", "CH4(100%LEL)", "O2(25.0vol%)"}));
        QCOMPARE(column(0), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
        QCOMPARE(table().textMatrix(1, 1), FormatGeneralDate(kStart.addSeconds(10)));
        // An event row takes the date of the reading above it, so rows 2 and 3 show the same
        // second.
        QCOMPARE(table().textMatrix(3, 1), table().textMatrix(2, 1));
        QCOMPARE(row(2).mid(2, 2), (QStringList{"1 %LEL", "20.1 vol%"}));
        QCOMPARE(table().textMatrix(3, 2), QStringLiteral("ALARM"));
        QCOMPARE(table().cellBackColor(3, 2), rgb(255, 0, 0));
        QCOMPARE(table().cellAlignment(3, 2), int(QmGrid::AlignLeftCenter));
        // In an event row, a channel without an event shows dashes and gets no colour. An invalid
        // QColor means that no colour was set on the cell.
        QCOMPARE(table().textMatrix(3, 3), QStringLiteral("-----"));
        QVERIFY(!table().cellBackColor(3, 3).isValid());
        QCOMPARE(table().textMatrix(5, 3), QStringLiteral("S ID Change:NEW-ST"));
        QVERIFY(!table().cellBackColor(5, 3).isValid());
        QCOMPARE(table().colAlignment(1), int(QmGrid::AlignLeftCenter));
        QCOMPARE(table().colAlignment(2), int(QmGrid::AlignCenterCenter));
        // The heading cell is centred on its own, although the rest of its column is left-aligned.
        QCOMPARE(table().cellAlignment(0, 1), int(QmGrid::AlignCenterCenter));
        // Data Count counts readings and listed events.
        QCOMPARE(w->vfgSummary->textMatrix(6, 0), GetResText(5611));
        // Five readings plus the alarm and the station change.
        QCOMPARE(w->vfgSummary->textMatrix(6, 1), QStringLiteral("7"));

        // Event Only: the two listed events, numbered from 1; the count stays.
        w->chkEvent->setChecked(true);
        // The check box takes effect when the table is filled, so the log has to be shown again
        // after it is set.
        QVERIFY(show(1, seqNo));
        QCOMPARE(table().rows(), 3);
        QCOMPARE(column(0), (QStringList{"1", "2"}));
        QCOMPARE(table().textMatrix(1, 2), QStringLiteral("ALARM"));
        QCOMPARE(table().cellBackColor(1, 2), rgb(255, 0, 0));
        QCOMPARE(w->vfgSummary->textMatrix(6, 1), QStringLiteral("7"));

        // In debug mode the unit switch is listed with its word and no colour.
        gShowDebugControls = true;
        QVERIFY(show(1, seqNo));
        // Event Only is still checked from the step above, so the four rows are the heading and
        // three events. The count rises to 8 because it takes in the readings that are not listed.
        QCOMPARE(table().rows(), 4);
        QCOMPARE(table().textMatrix(3, 2), QStringLiteral("LEL"));
        QVERIFY(!table().cellBackColor(3, 2).isValid());
        QCOMPARE(w->vfgSummary->textMatrix(6, 1), QStringLiteral("8"));
    }

    // Through the page: the viewer reloads the selection and the hook fills the table, whose event
    // count corrects the summary's "Data Count".
    void theViewerPageShowsTheTable()
    {
        MemoryImage image;
        writeIntervalTrend(image);
        store(image);
        BrowseDatasType &s = b->BrowseSelection();
        s.Types = 1;
        s.SeqNo = seqNoOf(1);
        s.setModelName(kModel);
        w->optBrowse[0]->setChecked(true);
        DataViewer *viewer = w->findChild<DataViewer *>();
        QVERIFY(viewer);
        QString error;
        // Unlike show(), this leaves reloading the record and laying out the summary sheet to the
        // viewer, which is why prepareSummary() is not called here.
        QVERIFY2(viewer->OpenDataView(&error), qPrintable(error));
        QCOMPARE(table().rows(), 8);
        QCOMPARE(table().textMatrix(3, 2), QStringLiteral("ALARM"));
        QCOMPARE(w->vfgSummary->textMatrix(6, 0), GetResText(5611));
        QCOMPARE(w->vfgSummary->textMatrix(6, 1), QStringLiteral("7"));
    }

    // Event cells of a table of more than 5400 rows stay centred, unless the view is condensed.
    void longTablesLeftAlignEventCellsOnlyWhenCondensed()
    {
        MemoryImage image;
        writeIntervalTrend(image);
        store(image);
        prepareSummary();
        const qint32 seqNo = seqNoOf(1);
        // Needed before the file is touched: it reloads the selection's interval record, whose
        // TrendFilePath() is asked for next.
        QVERIFY(show(1, seqNo));
        TrendFile file;
        const QString path = b->BrowseSelection().Interval().TrendFilePath();
        // Counted before the file is rewritten, because the head row below is raised only by the
        // number of records added.
        const qint64 had = TrendRecordCount(QFileInfo(path).size());
        QVERIFY(file.open(path));
        // Records are numbered from 1, so the loop overwrites the stored samples and goes on to
        // 6000. The times keep the 10 s spacing, so the alarm and the station change still fall on
        // the second and third samples.
        for (int k = 0; k < 6000; ++k)
            file.PutTrendRecord(k + 1, kStart.addSeconds(10 * (k + 1)), {float(k % 100), float(k % 3), -101, -101, -101, 25});
        // Closed before the log is shown again, so that the reload finds the complete file.
        QVERIFY(file.close());
        // the log's head row counts the records it now has
        QVERIFY(DbExec(Database::connection(gDatabasePath), QStringLiteral("Update Log_head Set Dcount = Dcount + ? Where SeqNo = ?"),
                       {6000 - had, seqNo}));

        QVERIFY(show(1, seqNo));
        // One heading, 6000 readings and the two listed events.
        QCOMPARE(table().rows(), 6003);
        QCOMPARE(table().textMatrix(3, 2), QStringLiteral("ALARM"));
        QCOMPARE(table().cellBackColor(3, 2), rgb(255, 0, 0));
        // -1 means that the cell has no alignment of its own, so the column's centring applies.
        QCOMPARE(table().cellAlignment(3, 2), -1);

        gCondensedView = true;
        QVERIFY(show(1, seqNo));
        // The table is still over the 5400 row limit, so the left alignment below comes from the
        // condensed view and not from a shorter table.
        QVERIFY(table().rows() > 5400);
        QCOMPARE(table().textMatrix(3, 2), QStringLiteral("ALARM"));
        QCOMPARE(table().cellAlignment(3, 2), int(QmGrid::AlignLeftCenter));
    }

    void alarmTrendMarksTheAlarmMoment()
    {
        MemoryImage image;
        FindImageScenario(QStringLiteral("alarm-linear"))->build(image);
        store(image);
        QVERIFY(show(2, seqNoOf(2)));
        // One heading and 720 samples. The alarm falls on row 361, so 360 samples come before it.
        QCOMPARE(table().rows(), 721);
        QCOMPARE(table().cols(), 8);
        QCOMPARE(table().textMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(table().textMatrix(720, 0), QStringLiteral("720"));
        QCOMPARE(table().textMatrix(361, 1), FormatGeneralDate(VbDate::fromParts(2024, 4, 1, 12, 0, 0)));
        // The red covers the date and all value columns but not the number in column 0, and the
        // row above stays uncoloured.
        for (int c = 1; c < 8; ++c)
            QCOMPARE(table().cellBackColor(361, c), rgb(255, 0, 0));
        QVERIFY(!table().cellBackColor(361, 0).isValid());
        QVERIFY(!table().cellBackColor(360, 1).isValid());
        // A top row beyond 1 shows that the grid was scrolled. The next check wants row 361
        // strictly inside the visible part, not at its edge.
        QVERIFY(table().topRow() > 1);
        QVERIFY(table().topRow() < 361 && table().bottomRow() > 361);
    }

    void historyTablesListEntriesInBlocks()
    {
        MemoryImage image;
        FindImageScenario(QStringLiteral("histories"))->build(image);
        store(image);

        QVERIFY(show(3, seqNoOf(3)));
        QCOMPARE(table().cols(), 10);
        // One heading and a single entry, which takes three rows: gas, before and after.
        QCOMPARE(table().rows(), 4);
        QVERIFY(table().colHidden(8) && table().colHidden(9));
        QCOMPARE(row(0).mid(0, 8), (QStringList{"No", "Date/Time", "", "Ch1", "Ch2", "Ch3", "Ch4", "Ch5"}));
        QCOMPARE(column(2), (QStringList{"Gas", "Before", "After"}));
        QCOMPARE(table().textMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(table().textMatrix(1, 1), FormatGeneralDate(b->BrowseSelection().History().Dates(0)));
        const QString realSeqNo = QString::number(b->BrowseSelection().History().RealSeqNo(0));
        // The hidden last column repeats the entry's own record number on each of its three rows,
        // so the number can be found from whichever row is picked.
        QCOMPARE(column(9), (QStringList{realSeqNo, realSeqNo, realSeqNo}));
        // The grey marks an entry's first row from column 1 on, through the hidden columns. The
        // number cell and the rows below it stay plain.
        QCOMPARE(table().cellBackColor(1, 1), rgb(240, 240, 240));
        QCOMPARE(table().cellBackColor(1, 9), rgb(240, 240, 240));
        QVERIFY(!table().cellBackColor(1, 0).isValid());
        QVERIFY(!table().cellBackColor(2, 3).isValid());
        QCOMPARE(table().colAlignment(2), int(QmGrid::AlignLeftCenter));
        const QStringList before = row(2).mid(3, 2), after = row(3).mid(3, 2);
        QCOMPARE(before, (QStringList{"50 %LEL", "20.9 vol%"}));
        QCOMPARE(after, (QStringList{"100 %LEL", "25.0 vol%"}));

        // The bump test after it: the hidden columns are gone, a judgement row closes the entry.
        QVERIFY(show(10, seqNoOf(10)));
        QCOMPARE(table().cols(), 8);
        QCOMPARE(table().rows(), 5);
        for (int c = 0; c < 8; ++c)
            QVERIFY(!table().colHidden(c));
        QCOMPARE(column(2), (QStringList{"Gas", "Test Result", "Concentration", "Judge"}));
        const QStringList judges = row(4).mid(3);
        QCOMPARE(judges.mid(2), (QStringList{"-----", "-----", "-----"}));
        // Cells holding a word are left-aligned, while dashes keep the column's alignment (-1).
        // Channels 3 to 5 are dashes and channel 1 must be a word, so both cases are exercised.
        for (int c = 3; c < 8; ++c) {
            const QString judge = table().textMatrix(4, c);
            const bool word = judge == QLatin1String("PASS") || judge == QLatin1String("FAIL");
            QCOMPARE(table().cellAlignment(4, c), word ? int(QmGrid::AlignLeftCenter) : -1);
        }
        QVERIFY(judges.at(0) == QLatin1String("PASS") || judges.at(0) == QLatin1String("FAIL"));
    }

    void eventTablesListTheStoredEventsNewestFirst()
    {
        MemoryImage image;
        FindImageScenario(QStringLiteral("events"))->build(image);
        store(image);
        const VbDate t1 = VbDate::fromParts(2024, 5, 31, 14, 23, 59);
        const VbDate t2 = VbDate::fromParts(2024, 6, 1, 8, 0, 5);

        QVERIFY(show(5, seqNoOf(5, QStringLiteral("ST-A"))));
        QCOMPARE(row(0), (QStringList{"No", "Date/Time", "Ch", "Gas", "Event"}));
        QVERIFY(table().colHidden(2));
        QCOMPARE(table().rows(), 4);
        // The column is hidden but still filled: a channel number for a gas event, "-" for one of
        // the instrument body.
        QCOMPARE(column(2), (QStringList{"-", "1", "1"}));
        QCOMPARE(column(3), (QStringList{"Body", "CH4(100.0%LEL)", "CH4(100.0%LEL)"}));
        QCOMPARE(column(4), (QStringList{"DOWN", "ALARM", "WARNING"}));
        QCOMPARE(table().textMatrix(1, 1), FormatGeneralDate(t1));
        QCOMPARE(table().colAlignment(4), int(QmGrid::AlignLeftCenter));
        QCOMPARE(table().colAlignment(0), int(QmGrid::AlignCenterCenter));

        QVERIFY(show(6, seqNoOf(6, QStringLiteral("ST-A"))));
        QCOMPARE(table().textMatrix(0, 3), QStringLiteral("Gas/Body"));
        QCOMPARE(column(3), (QStringList{"O2(25.0%)", "Body"}));
        QCOMPARE(column(4), (QStringList{EventCodeText(-150), "Fail(Air)"}));
        QCOMPARE(table().textMatrix(1, 1), FormatGeneralDate(t2));

        QVERIFY(show(7, seqNoOf(7)));
        QCOMPARE(table().cols(), 3);
        // Column 2 was hidden by the two tables before this one. The power table uses the same
        // grid and needs it visible again.
        QVERIFY(!table().colHidden(2));
        QCOMPARE(column(2), (QStringList{"OFF", "ON"}));
        QCOMPARE(column(1), (QStringList{FormatGeneralDate(t2), FormatGeneralDate(t1)}));

        // A stored channel number that names none (another program's) is no channel: an empty cell.
        QVERIFY(DbExec(Database::connection(gDatabasePath),
                       "Update Alarm_Event Set GasNo = Case GasNo When 15 Then -99999 Else 2147483647 End"));
        // The update puts a negative number and the largest 32-bit integer in place of the channel
        // numbers. Showing the log again reloads the events, which keep their rows and words and
        // lose only the channel text.
        QVERIFY(show(5, seqNoOf(5, QStringLiteral("ST-A"))));
        QCOMPARE(column(2), (QStringList{"", "", ""}));
        QCOMPARE(column(4), (QStringList{"DOWN", "ALARM", "WARNING"}));

        // A log that is not stored shows the header row alone.
        QVERIFY(show(5, 9999));
        // The reload of an unknown number succeeds with nothing in it, so show() returns true and
        // the five column headings are still laid out.
        QCOMPARE(table().rows(), 1);
        QCOMPARE(table().cols(), 5);
    }

    // Each setting event lists the settings it changed against the one before it, the first against
    // unwritten memory; the newest come first, numbered from the top.
    void settingChangesNewestFirst()
    {
        MemoryImage image;
        const VbDate t1 = VbDate::fromParts(2024, 5, 31, 14, 0, 0);
        const VbDate t2 = t1.addDays(1);
        // A setting image is 248 bytes, which is 496 hexadecimal digits once stored. The two
        // images differ only in their first byte.
        QByteArray first(248, '\0'), second(248, '\0');
        first[0] = 2;
        second[0] = 3;
        WriteEventBlock(image, EventArea::SettingEvents, 0, SettingEventBlock(t1, 300, first));
        WriteEventBlock(image, EventArea::SettingEvents, 1, SettingEventBlock(t2, 301, second));
        // Repeats the second image a day later. It changed nothing, so it adds no row, and its
        // date must not appear in the table.
        WriteEventBlock(image, EventArea::SettingEvents, 2, SettingEventBlock(t2.addDays(1), 302, second));
        store(image);

        const auto hex = [](const QByteArray &b) { return QString::fromLatin1(b.toHex().toUpper()); };
        QStringList lines;
        qint16 firstCount = 0, secondCount = 0;
        // 496 "F" digits stand for unwritten memory, the state the oldest event is compared with.
        QVERIFY(clsSettingEvent::getChangeData(QString(496, u'F'), hex(first), lines, firstCount));
        // The list is used again on purpose: the checks at the end expect it to hold the second
        // event's changes, which are the newest and so at the top of the table.
        QVERIFY(clsSettingEvent::getChangeData(hex(first), hex(second), lines, secondCount));
        QVERIFY(firstCount > 0 && secondCount > 0);

        QVERIFY(show(14, seqNoOf(14)));
        QCOMPARE(row(0), (QStringList{"No", "Date/Time", "Setting", "Value"}));
        QCOMPARE(table().rows(), 1 + firstCount + secondCount);
        QStringList numbers, dates;
        for (int r = 1; r < table().rows(); ++r) {
            numbers << QString::number(r);
            // The second event's rows fill the top of the table and the first event's follow. With
            // secondCount at 1, for example, row 1 is dated t2 and the remaining rows t1.
            dates << FormatGeneralDate(r <= secondCount ? t2 : t1);
        }
        QCOMPARE(column(0), numbers);
        QCOMPARE(column(1), dates);
        QCOMPARE(table().textMatrix(1, 2), lines.value(0).section(u'\t', 0, 0));
        // A change line is the setting's name, a tab and its value. Taking everything after the
        // first tab keeps a value whole even if it contains tabs itself.
        QCOMPARE(table().textMatrix(1, 3), lines.value(0).section(u'\t', 1));
    }

    // A stored setting image that cannot be read (none stored, cut short, no pair of hexadecimal
    // digits) is said so on its own row: every event keeps a row. The next image is
    // compared with the last one that could be read, and says which (its date); when none before it
    // could, what it changed is not known and it says so, rather than listing every setting against
    // unwritten memory. Every other row is a real change.
    void settingChangesAfterAnImageThatCannotBeRead_data()
    {
        QTest::addColumn<int>("unreadable");  // the event, oldest first, whose image is damaged
        QTest::addColumn<QString>("damage");
        // Each damage is an SQL expression pasted into the update as text. The last one turns 248
        // zero bytes into 496 "x" characters: the right length, but not one hexadecimal digit.
        const QList<std::pair<const char *, const char *>> damages{
            {"Null", "Null"},
            {"cut to 10 digits", "substr(SettingData, 1, 10)"},
            {"no digit hexadecimal", "replace(hex(zeroblob(248)), '0', 'x')"}};
        // Three kinds of damage at three positions give nine rows. The positions are chosen for
        // what surrounds them: no event before, readable ones on both sides, none after.
        for (const auto &[name, damage] : damages)
            for (const auto &[which, event] : {std::pair{"the first", 0}, {"a middle one", 1}, {"the last", 3}})
                QTest::addRow("%s, %s", which, name) << event << QString::fromLatin1(damage);
    }
    void settingChangesAfterAnImageThatCannotBeRead()
    {
        QFETCH(int, unreadable);
        QFETCH(QString, damage);
        // Four images, each copied from the one before and then changed in at least one byte.
        // Every readable event therefore has a change to list, also when its neighbour is skipped.
        QList<QByteArray> images{QByteArray(248, '\0')};
        images[0][0] = 2;
        images << images.last();
        images[1][0] = 3;
        images[1][196] = 1;
        images << images.last();
        images[2][247] = 1;
        images << images.last();
        images[3][0] = 4;
        const VbDate t0 = VbDate::fromParts(2024, 5, 31, 14, 0, 0);
        MemoryImage image;
        for (int i = 0; i < images.size(); ++i)
            WriteEventBlock(image, EventArea::SettingEvents, i, SettingEventBlock(t0.addDays(i), 300 + i, images.at(i)));
        store(image);
        // Events are stored oldest first with consecutive numbers, so the lowest SeqNo plus the
        // index picks the event to damage.
        QVERIFY(DbExec(Database::connection(gDatabasePath),
                       QStringLiteral("Update Setting_Event Set SettingData = %1 Where SeqNo = "
                                      "(Select Min(SeqNo) From Setting_Event) + ?")
                           .arg(damage),
                       {unreadable}));

        const auto hex = [](const QByteArray &b) { return QString::fromLatin1(b.toHex().toUpper()); };
        // The loop below works out the expected table separately from the viewer, carrying the
        // last readable image and its date from event to event.
        QList<QStringList> expected;  // date, setting, value; newest event first
        // An empty string means that no readable image is known to compare with. The start value
        // is not empty: it is unwritten memory, so an undamaged first event lists its settings.
        QString before = QString(496, u'F');
        QString beforeDate;
        bool skipped = false;
        for (int i = 0; i < images.size(); ++i) {
            QList<QStringList> rows;
            const QString date = FormatGeneralDate(t0.addDays(i));
            if (i == unreadable) {
                // The damaged event keeps one row with a message. If it is the first, the base is
                // cleared as well. If it is a later one, the last readable image stays the base
                // and the next event has to say so.
                rows << QStringList{date, GetResText(30003), QString()};
                if (i == 0)
                    before.clear();
                skipped = i > 0;
            } else if (before.isEmpty()) {
                // Reached only by the event after a damaged first one. It lists no changes but
                // becomes the base, so the event after it is compared normally.
                rows << QStringList{date, GetResText(30028), QString()};
                before = hex(images.at(i));
            } else {
                // With event 1 damaged, event 2 first gets a row naming event 0's date, then its
                // changes against image 0: those of bytes 0, 196 and 247 together.
                if (skipped)
                    rows << QStringList{date, GetResText(30934, {beforeDate}), QString()};
                QStringList lines;
                qint16 count = 0;
                QVERIFY(clsSettingEvent::getChangeData(before, hex(images.at(i)), lines, count));
                for (int k = 0; k < count; ++k)
                    rows << QStringList{date, lines.at(k).section(u'\t', 0, 0), lines.at(k).section(u'\t', 1)};
                before = hex(images.at(i));
                skipped = false;
            }
            // Stays at the last readable event, because that date is the one the message has to
            // name.
            beforeDate = i == unreadable ? beforeDate : date;
            // Putting each event's rows in front gives newest first, while the rows within an
            // event keep their order, with the message above the changes.
            expected = rows + expected;
        }

        QVERIFY(show(14, seqNoOf(14)));
        QList<QStringList> shown;
        for (int r = 1; r < table().rows(); ++r)
            shown << row(r).mid(1);
        QCOMPARE(shown, expected);
        // every event has its rows
        QSet<QString> dates;
        for (const QStringList &r : shown)
            dates.insert(r.first());
        // The events lie a day apart, so as many different dates as images means that none lost
        // its rows.
        QCOMPARE(dates.size(), images.size());
        // Index 1 works because event 3 differs from event 2 in one byte only and fills just the
        // first row. The message of event 2 comes straight after it.
        if (unreadable == 1)  // the event after it names the image it was compared with
            QCOMPARE(shown.at(1), (QStringList{FormatGeneralDate(t0.addDays(2)),
                                               GetResText(30934, {FormatGeneralDate(t0)}), QString()}));
    }

    void snapShotTablesShowReadingsAndStatus()
    {
        // The snapshots of one power-on period of their instrument.
        MemoryImage image;
        FindImageScenario(QStringLiteral("snapshots"))->build(image);
        const VbDate taken = VbDate::fromParts(2024, 6, 10, 12, 0, 0);
        // An hour either side of the snapshots, the two power events enclose them in one period.
        WriteEventBlock(image, EventArea::Power, 0, PowerEventBlock(0, taken.addSeconds(-3600), true));
        WriteEventBlock(image, EventArea::Power, 1, PowerEventBlock(1, taken.addSeconds(3600), false));
        // Has to come before store(), which files the logs under this instrument.
        m_instrument.setSerialNo(QStringLiteral("SN0001"));
        store(image);

        // Leak check: peak and base of one power-on period; channel 3 enabled adds a column.
        QVERIFY(show(13, seqNoOf(13)));
        // Whether channel 3 is enabled is asked of the reloaded record, so the expected width
        // follows the scenario's data.
        const bool third = b->BrowseSelection().Leak().GasListInfo(3, 10).toBool();
        QCOMPARE(table().cols(), third ? 7 : 6);
        QCOMPARE(row(0).mid(0, 5), (QStringList{"No", "User ID", "Station ID", "", "Date/Time"}));
        QCOMPARE(table().rows(), 3);
        QCOMPARE(column(3), (QStringList{"PEAK", "BASE"}));
        QVERIFY(!table().cellBackColor(1, 0).isValid());
        // The BASE row is yellow across its full width, number column included, while the PEAK row
        // has no colour.
        for (int c = 0; c < table().cols(); ++c)
            QCOMPARE(table().cellBackColor(2, c), rgb(255, 255, 0));
        QCOMPARE(table().colAlignment(1), int(QmGrid::AlignLeftCenter));

        // Benzene select: the first named channel, the mode word.
        QVERIFY(show(16, seqNoOf(16)));
        QCOMPARE(table().cols(), 6);
        // its own snapshot alone: the period's normal-operation snapshot is a row of the other kind
        QCOMPARE(table().rows(), 2);
        QCOMPARE(table().textMatrix(0, 4), QStringLiteral("Data"));
        QCOMPARE(table().textMatrix(0, 5), QStringLiteral("CH4(100%LEL)"));
        QCOMPARE(column(4), QStringList{"Concentration"});
        QCOMPARE(table().textMatrix(1, 5), QStringLiteral("10 %LEL"));
    }

    void normalSnapShotStatusRows()
    {
        MemoryImage image;
        writeSnapShots(image);
        store(image);
        QVERIFY(show(11, seqNoOf(11)));
        // Four leading columns and six channels, the temperature being the last.
        QCOMPARE(table().cols(), 10);
        QCOMPARE(table().rows(), 3);
        QCOMPARE(row(0).mid(0, 5), (QStringList{"No", "User ID", "Station ID", "Date/Time", "CH4(100%LEL)"}));
        // the temperature column is headed by the log's sixth channel
        QCOMPARE(row(0).at(9), QStringLiteral("TEMP(60.0\u00B0C)"));
        QCOMPARE(row(1).mid(4), (QStringList{"10 %LEL", "20.9 vol%", "-----", "*****", "-----", "25.0 \u00B0C"}));
        // The status row belongs to the snapshot above it, so its number, IDs and date are left
        // blank.
        QCOMPARE(row(2).mid(0, 4), (QStringList{"", "", "", ""}));
        QCOMPARE(row(2).mid(4, 3), (QStringList{"STEL", "WARNING", "-----"}));
        QCOMPARE(table().cellBackColor(2, 4), rgb(255, 192, 192));
        QCOMPARE(table().cellBackColor(2, 5), rgb(255, 128, 0));
        QVERIFY(!table().cellBackColor(2, 6).isValid());
        QCOMPARE(table().textMatrix(2, 9), QStringLiteral("ALARM"));
        // The temperature shows its status word but is never coloured, unlike the gas channels
        // with a status.
        QVERIFY(!table().cellBackColor(2, 9).isValid());
        QCOMPARE(table().cellAlignment(1, 1), -1);
        QCOMPARE(table().colAlignment(1), int(QmGrid::AlignCenterCenter));
        w->ShowPage(3);
        // Pictures are kept in a folder per Qt platform, so a run on one platform does not
        // overwrite those of another.
        const QString screens = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
        QVERIFY(QDir().mkpath(screens));
        QVERIFY(w->grab().save(screens + QStringLiteral("/viewer_normal_snapshot_table.png")));
    }

    // The temperature column follows its channel's settings as every other column does: decimals,
    // unit and full scale, "OVER" above it.
    void snapShotTemperatureFollowsItsChannel_data()
    {
        QTest::addColumn<double>("reading");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("cell");
        // The channel is set to no decimals and a full scale of 20, so 18.4 is shown as "18 F" and
        // 25.0 as "OVER".
        QTest::newRow("within the full scale") << 18.4 << "TEMP(20F)" << "18 F";
        QTest::newRow("above the full scale") << 25.0 << "TEMP(20F)" << "OVER";
        // 20.4 is above 20 as stored but rounds to 20, and the cell shows the number: the limit is
        // compared with the rounded value.
        QTest::newRow("rounded onto the full scale") << 20.4 << "TEMP(20F)" << "20 F";
    }
    void snapShotTemperatureFollowsItsChannel()
    {
        QFETCH(double, reading);
        QFETCH(QString, heading);
        QFETCH(QString, cell);
        MemoryImage image;
        writeSnapShots(image);
        store(image);
        const qint32 seqNo = seqNoOf(11);
        QSqlDatabase db = Database::connection(gDatabasePath);
        // The log is changed in the database after it was stored, so the heading and the cell can
        // only get these settings from the head row's sixth channel.
        QVERIFY(DbExec(db, "Update Log_head Set Gas6Point = 0, Gas6Unit = 'F', Gas6Full = 20 Where SeqNo = ?", {seqNo}));
        QVERIFY(DbExec(db, "Update SnapShot Set Gas6val = ?", {reading}));
        // opened on the viewer page as the log browser opens it
        BrowseDatasType &s = b->BrowseSelection();
        s.Types = 11;
        s.SeqNo = seqNo;
        s.setModelName(kModel);
        w->optBrowse[0]->setChecked(true);
        QString error;
        QVERIFY2(w->findChild<DataViewer *>()->OpenDataView(&error), qPrintable(error));
        w->ShowPage(3);
        QCOMPARE(table().textMatrix(0, 9), heading);
        QCOMPARE(table().textMatrix(1, 9), cell);
        // its status word and its missing colour stay as they were
        QCOMPARE(table().textMatrix(2, 9), QStringLiteral("ALARM"));
        QVERIFY(!table().cellBackColor(2, 9).isValid());
        // All three data rows would write to the same file name, so only one of them saves its
        // picture.
        if (QByteArray(QTest::currentDataTag()) == "above the full scale") {
            const QString screens = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
            QVERIFY(QDir().mkpath(screens));
            QVERIFY(w->grab().save(screens + QStringLiteral("/viewer_snapshot_temperature_channel.png")));
        }
    }

    void sensorHistoryReadsItsRows()
    {
        QSqlDatabase db = Database::connection(gDatabasePath);
        // No memory image is involved: the head row is inserted by hand, with a number that the
        // SensorHistory rows below refer to in RelNo.
        QVERIFY(DbExec(db,
                       "Insert Into Log_head (SeqNo, Types, Model, SerialNo, UserID, Dates) Values (40, 8, ?, ?, ?, ?)",
                       {kModel, "SN0042", "USER-1", DbDate(kStart)}));
        QVERIFY(show(8, 40));
        QCOMPARE(row(0), (QStringList{"No", "Date/Time", "SensorNO", "Gas", "FullScale"}));
        // With no sensor changes stored, only the heading is left, but the summary is still filled
        // from the head row.
        QCOMPARE(table().rows(), 1);
        QCOMPARE(w->vfgSummary->rows(), 4);
        QCOMPARE(w->vfgSummary->textMatrix(1, 1), QStringLiteral("SN0042"));
        QCOMPARE(w->vfgSummary->textMatrix(2, 1), QStringLiteral("USER-1"));
        QCOMPARE(w->vfgSummary->textMatrix(3, 1), FormatGeneralDate(kStart));

        // k = 0 stores CH4 on the first day and k = 1 stores CO a day later. The table lists the
        // newest first, so CO comes out as number 1.
        for (int k = 0; k < 2; ++k)
            QVERIFY(DbExec(db, "Insert Into SensorHistory (RelNo, Dates, SensorNo, gasName, FullScale) Values (40, ?, ?, ?, ?)",
                           {DbDate(kStart.addDays(k)), k + 1, k ? "CO" : "CH4", 100 * (k + 1)}));
        QVERIFY(show(8, 40));
        QCOMPARE(row(1), (QStringList{"1", FormatGeneralDate(kStart.addDays(1)), "2", "CO", "200"}));
        QCOMPARE(row(2), (QStringList{"2", FormatGeneralDate(kStart), "1", "CH4", "100"}));
        QCOMPARE(table().colAlignment(4), int(QmGrid::AlignCenterCenter));
        QCOMPARE(table().colAlignment(3), int(QmGrid::AlignLeftCenter));

    }

    // A database without the table (one that another program made): the preview and View Data say so
    // in the same words, and neither shows the log as if it had no changes; View Data still shows the
    // log's header row and summary. A sensor change whose date does not read as one is shown on both
    // with an empty date, never another. (Its number, gas and full scale are shown as stored:
    // tst_exportreadback.)
    void aSensorHistoryThatCannotBeReadIsSaidAlikeInThePreviewAndTheViewer_data()
    {
        // The damage is an SQL statement run after the rows are in place. An empty "said" means
        // that no message is expected and the row has to show with its date left blank.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("said");
        QTest::newRow("no table") << "Drop Table SensorHistory" << GetResText(30713, {QStringLiteral("SensorHistory")});
        QTest::newRow("a date") << "Update SensorHistory Set Dates = 'x7'" << QString();
    }
    void aSensorHistoryThatCannotBeReadIsSaidAlikeInThePreviewAndTheViewer()
    {
        QFETCH(QString, damage);
        QFETCH(QString, said);
        QSqlDatabase db = Database::connection(gDatabasePath);
        QVERIFY(DbExec(db,
                       "Insert Into Log_head (SeqNo, Types, Model, SerialNo, UserID, StationID, FolderID, Names, Dates) "
                       "Values (40, 8, ?, 'SN0042', 'USER-1', 'ST-1', '2024/03', 'sensors', ?)",
                       {kModel, DbDate(kStart)}));
        QVERIFY(DbExec(db, "Insert Into SensorHistory (RelNo, Dates, SensorNo, gasName, FullScale) Values (40, ?, 1, 'CO', 500)",
                       {DbDate(kStart)}));
        // Must follow the inserts, since one of the statements drops the table they write to.
        QVERIFY(DbExec(db, damage));
        // Forgets the dialogs shown so far, so the messages counted below come only from opening
        // the log.
        Dialogs::clearShown();
        w->optBrowse[0]->setChecked(true);
        const QString why = TestSupport::viewStoredLog(*w, *b, 8, 40);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QStringList messages;
        for (const Dialogs::Shown &shown : Dialogs::shown())
            if (shown.kind == QLatin1String("message"))
                messages << shown.text;
        // The unreadable date: the preview and the viewer both leave the date empty and still show
        // the sensor number, without any message.
        if (said.isEmpty()) {
            QCOMPARE(messages, QStringList());
            QCOMPARE(w->vfgLog->textMatrix(1, 0), QString());
            QCOMPARE(w->vfgLog->textMatrix(1, 1), QStringLiteral("1"));
            QCOMPARE(row(1).mid(1, 3), (QStringList{QString(), "1", "CO"}));
            return;
        }
        QCOMPARE(messages, (QStringList{said, said}));  // the preview's, then the viewer's
        QVERIFY(table().rows() <= 1);
        if (QByteArray(QTest::currentDataTag()) == "no table") {
            QVERIFY(w->fraMenu[3]->isVisible());
            QCOMPARE(row(0), (QStringList{"No", "Date/Time", "SensorNO", "Gas", "FullScale"}));
            QCOMPARE(w->vfgSummary->textMatrix(1, 1), QStringLiteral("SN0042"));
            QCOMPARE(w->vfgSummary->textMatrix(3, 1), FormatGeneralDate(kStart));
            return;
        }
        QVERIFY(!w->cmdBrowse[0]->isEnabled() && !w->cmdBrowse[2]->isEnabled());
    }

    // A database that cannot be read is reported, and no table is shown as if it were complete.
    void unreadableDatabaseIsReported()
    {
        MemoryImage image;
        FindImageScenario(QStringLiteral("events"))->build(image);
        store(image);
        const qint32 seqNo = seqNoOf(7);
        // Fills the table from the good database first. Without those three rows, the empty grid
        // checked at the end would prove nothing.
        QVERIFY(show(7, seqNo));
        QCOMPARE(table().rows(), 3);
        const QString broken = QDir(gStartFolder).filePath(QStringLiteral("broken.mdb"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 bytes of "x" make a file that exists and opens but is no database.
        f.write(QByteArray(4096, 'x'));
        f.close();
        gDatabasePath = broken;
        QString error;
        // The hook is called directly, not through show(), so the failure is the hook's own and
        // not that of a reload before it.
        QVERIFY(!w->FillDataTable(&error));
        QVERIFY(!error.isEmpty());
        // Not even the heading stays, so the rows of the log shown before cannot be taken for the
        // result.
        QCOMPARE(table().rows(), 0);
        // Painting has to be on again after a failure as well, or the grid would stop updating on
        // screen.
        QVERIFY(table().redraw());
    }
};

// Provides main(), which creates the application object and runs the private slots in the order
// they are declared. The class is defined in a .cpp file, so its moc output is included below.
QTEST_MAIN(TestDataTables)
#include "tst_datatables.moc"
