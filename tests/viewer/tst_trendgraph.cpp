// The data viewer's graph loading: what an interval or alarm trend hands the graph control, the
// zoom list, the channel boxes and the IR option.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "browser/BrowseDatasType.h"
#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "graph/uclTsmGraph.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "support/MainWindowFolder.h"
#include "viewer/DataViewer.h"

namespace {
// Sample and event times in the tests count from this moment. The expected clock texts depend on
// it: sample 19, at one a minute, falls at 10:19:00.
const VbDate kStart = VbDate::fromParts(2024, 3, 5, 10, 0, 0);

// Gives the six channels the same full scale of 100, one decimal and the unit ppm. The default of
// -1 matches no channel index, so all six are then in use.
void defineChannels(LogRecord &r, int disabled = -1)
{
    for (int c = 0; c < 6; ++c) {
        LogChannel &ch = r.channel(c);
        ch.Name = QStringLiteral("G%1").arg(c);
        ch.Full = 100;
        ch.Point = 1;
        ch.Unit = QStringLiteral("ppm");
        ch.Enable = c != disabled;
    }
    r.header().Names = QStringLiteral("log1");
}

// An interval record of n values, channel 0 reading values(i), the others 5.
void fillInterval(clsInterval &r, int n, const std::function<float(int)> &values, int disabled = -1)
{
    // The record is the one held by the viewer's selection and is filled again within a test, so
    // it is emptied before channels and samples are set.
    r.ClearDatas();
    defineChannels(r, disabled);
    r.setDataCount(n);
    for (int i = 0; i < n; ++i) {
        // One sample a minute, so sample i lies i minutes after kStart.
        r.setDateTimes(i, kStart.addSeconds(60 * i));
        for (int c = 0; c < 6; ++c)
            r.setGasValue(c, i, c == 0 ? values(i) : 5.0f);
    }
}
}  // namespace

// Each test fills the record inside the viewer's selection directly, with no stored log, calls
// load, and then reads back the graph control and the main window's boxes. Every test gets a new
// main window, so ticked boxes, the range code and the record do not carry over; only the folder
// is shared.
class TestTrendGraph : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> w;
    // Found among the window's children and destroyed with it, so it is valid only between init
    // and cleanup.
    DataViewer *v = nullptr;

    // A reference to the viewer's own selection: filling a record through it changes what the next
    // load draws.
    BrowseDatasType &sel() { return v->BrowseSelection(); }
    uclTsmGraph &g() { return *w->tsmGraph; }
    QStringList zooms()
    {
        QStringList out;
        for (int i = 0; i < w->cmbBrowse->count(); ++i)
            out << w->cmbBrowse->itemText(i);
        return out;
    }
    // Types decides whether the interval or the alarm record is drawn. With keep false the load
    // starts from the default choices, as on opening a log; with keep true it is a rebuild that
    // respects the boxes and the range code.
    void load(int types, bool keep = false)
    {
        sel().Types = types;
        QString error;
        QVERIFY2(v->LoadTrendGraph(keep, &error), qPrintable(error));
    }

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }
    void init()
    {
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        v = w->findChild<DataViewer *>();
        // LoadTrendGraph is a callable member that can be empty, so it is checked here before load
        // calls it.
        QVERIFY(v && v->LoadTrendGraph);
    }
    void cleanup()
    {
        // The window goes first, so none of its objects is left to use a database connection that
        // has been closed.
        w.reset();
        Database::closeAll();
    }

    void anIntervalTrendIsDrawnByItsChangePoints()
    {
        // 0..9 equal, then a step, then equal again to the end
        fillInterval(sel().Interval(), 20, [](int i) { return i < 10 ? 1.0f : 2.0f; });
        load(clsInterval::IntervalTypes);
        // first, the point before the change, the change, last
        QCOMPARE(g().SampleCount(), qint32(4));
        // The four points are samples 0, 9, 10 and 19, so graph index 1 is sample 9 at 10:09 and
        // index 3 is sample 19 at 10:19. Channels 1 to 5 stay at 5 and add no points.
        QCOMPARE(g().valueX(1), kStart.addSeconds(60 * 9));
        QCOMPARE(g().valueY(0, 2), 2.0f);
        QCOMPARE(g().valueX(3), kStart.addSeconds(60 * 19));
        QCOMPARE(g().TitleTop(), QStringLiteral("Data Browse (log1) - Interval Trend"));
        QVERIFY(g().TitleBottom().startsWith(QStringLiteral("Sampling Date/Time: ")));
        QVERIFY(g().TitleBottom().endsWith(QStringLiteral(" 10:19:00")));
        QCOMPARE(zooms(), QStringList{"1"});
        QCOMPARE(w->optIr[0]->isChecked(), true);

        // A trace without any change keeps only its two ends: five equal readings become two
        // points.
        fillInterval(sel().Interval(), 5, [](int) { return 7.0f; });
        load(clsInterval::IntervalTypes);
        QCOMPARE(g().SampleCount(), qint32(2));
    }

    void readingsAreDrawnAsTheyAreShown()
    {
        // Neighbouring readings differ, so all five samples are kept as points and graph index
        // equals sample index in the checks below.
        const float values[] = {12.345f, 150, -101, -107, 3};
        fillInterval(sel().Interval(), 5, [&values](int i) { return values[i]; }, 2);
        load(clsInterval::IntervalTypes);
        QCOMPARE(g().SampleCount(), qint32(5));
        QCOMPARE(g().valueY(0, 0), 12.3f);    // rounded to the decimals shown
        QCOMPARE(g().valueY(0, 1), 100.0f);   // at full scale
        QCOMPARE(g().valueY(0, 2), -0.01f);   // value codes are gaps
        QCOMPARE(g().valueY(0, 3), -0.01f);
        // The record holds 5 for this channel, but being disabled it is handed over as a gap.
        QCOMPARE(g().valueY(2, 4), -0.01f);   // a channel not in use
        QVERIFY(!w->chkBrowse[2]->isChecked());
        QVERIFY(w->chkBrowse[2]->isHidden());
        QVERIFY(!g().SampleVisible(2));
        QVERIFY(g().SampleVisible(0));
    }

    void theZoomListGrowsWithTheSamples()
    {
        // 30 and 31 samples lie on either side of the count at which zoom 3 is added.
        const struct {
            int samples;
            QStringList zooms;
        } cases[] = {{30, {"1"}}, {31, {"1", "3"}}, {501, {"1", "3", "5", "10", "20", "30", "50"}}};
        for (const auto &c : cases) {
            // Alternating 0 and 1 makes every sample a change, so none is left out and the graph's
            // count equals the record's.
            fillInterval(sel().Interval(), c.samples, [](int i) { return float(i % 2); });
            load(clsInterval::IntervalTypes);
            QCOMPARE(int(g().SampleCount()), c.samples);
            QCOMPARE(zooms(), c.zooms);
        }
    }

    void eventsAreMarkedByTheirWords()
    {
        clsInterval &r = sel().Interval();
        fillInterval(r, 3, [](int i) { return float(i); });
        r.setEventCount(5);
        // Only two of the five codes become marks: -103 at 0 seconds and -174 at 60 seconds (k =
        // 2). The second mark's text is the channel's unit, and the other three codes leave none.
        const qint32 codes[] = {-103, -173, -174, -175, -101};
        for (int k = 0; k < 5; ++k) {
            r.setEventDateTimes(k, kStart.addSeconds(k * 30));
            r.setGasEvent(0, k, codes[k]);
            r.setGasEvent(5, k, -103);  // the temperature channel gets no marks
        }
        load(clsInterval::IntervalTypes);
        QCOMPARE(g().EventCount(0), qint16(2));
        QCOMPARE(g().EventFlag(0, 0), ReadingToText(-103, 1));
        QCOMPARE(g().EventFlag(0, 1), QStringLiteral("ppm"));
        QCOMPARE(g().EventX(0, 1), kStart.addSeconds(60));
        QCOMPARE(g().EventCount(5), qint16(0));
    }

    void anAlarmTrendShowsEverySampleAndItsMoment()
    {
        clsAlarm &r = sel().Alarm();
        r.ClearDatas();
        defineChannels(r, 3);
        r.setDataCount(720);
        for (int s = 0; s < 720; ++s) {
            r.setDateTimes(s, kStart.addSeconds(s));
            for (int c = 0; c < 6; ++c)
                r.setValue(c, s, float(s % 7));
        }
        // Ticked before the load, because the common marks are expected to be visible afterwards.
        w->chkBrowse[6]->setChecked(true);
        load(clsAlarm::AlarmTypes);
        QCOMPARE(g().SampleCount(), qint32(720));
        QCOMPARE(g().valueY(3, 5), 5.0f);  // plotted though not in use ...
        QVERIFY(w->chkBrowse[3]->isHidden());  // ... but its series hidden
        QVERIFY(!g().SampleVisible(3));
        QCOMPARE(g().EventFlag(DataViewer::CommonEvents, 360), QStringLiteral("Alarm"));
        QVERIFY(g().EventVisible(DataViewer::CommonEvents));
        QCOMPARE(g().TitleTop(), QStringLiteral("Data Browse (log1) - Alarm Trend"));

        // Index 360 still exists among 361 samples, yet no alarm moment may be marked, and the
        // mark from the previous load must be gone.
        r.setDataCount(361);
        load(clsAlarm::AlarmTypes);
        QCOMPARE(g().EventFlag(DataViewer::CommonEvents, 360), QString());
    }

    // A dual-range channel is drawn in the range the IR code names, %LEL after every opening: its
    // readings against the low range's full scale, not flat at the main range's 5 vol%, and in vol%
    // divided by the factor; the other channels keep their own unit.
    void aDualRangeChannelIsDrawnInTheRangeOfItsCode_data()
    {
        QTest::addColumn<bool>("rebuiltInVol");
        QTest::addColumn<QList<float>>("drawn");
        QTest::addColumn<QString>("format");
        QTest::newRow("opened: %LEL") << false << QList<float>{20, 30, 40, 50, 60} << QStringLiteral("#0");
        QTest::newRow("rebuilt in vol%") << true << QList<float>{1, 1.5f, 2, 2.5f, 3} << QStringLiteral("#0.0");
    }
    void aDualRangeChannelIsDrawnInTheRangeOfItsCode()
    {
        QFETCH(bool, rebuiltInVol);
        QFETCH(QList<float>, drawn);
        QFETCH(QString, format);
        clsInterval &r = sel().Interval();
        // The record holds the readings in the low range, 20 to 60 %LEL. Divided by the factor 20
        // they become 1, 1.5, 2, 2.5 and 3 vol%.
        fillInterval(r, 5, [](int i) { return 20.0f + 10 * i; });  // 1 to 3 vol%
        LogChannel &ch = r.channel(0);
        ch.Name = QStringLiteral("CH4");
        ch.Unit = QStringLiteral("vol%");
        ch.Unit_l = QStringLiteral("%LEL");
        ch.Factor = 20;
        ch.Full = 5;
        ch.Full_l = 100;
        ch.Desit = 0.5f;
        ch.Point_l = 0;
        // Set to the other range beforehand, so the check after the load proves that a fresh load
        // resets the code to %LEL.
        v->IrRangeCode = DataViewer::IrVol;
        load(clsInterval::IntervalTypes);
        QCOMPARE(v->IrRangeCode, DataViewer::IrLel);
        if (rebuiltInVol) {
            // The first load has reset the code, so vol% is chosen again here, and the rebuild
            // must keep it.
            v->IrRangeCode = DataViewer::IrVol;
            load(clsInterval::IntervalTypes, true);
        }
        QList<float> points;
        for (int n = 0; n < g().SampleCount(); ++n)
            points << g().valueY(0, n);
        QCOMPARE(points, drawn);
        QCOMPARE(g().FormatY(0), format);
        // The axis must reach above the highest point in either range: above 60 in %LEL, above 3
        // in vol%.
        QVERIFY(g().MaxY(0) > drawn.last());
        QCOMPARE(g().valueY(1, 0), 5.0f);
        QCOMPARE(g().FormatY(1), QStringLiteral("#0.0"));
    }

    // The bottom title's dates in the interface locale's medium form: a month word where the
    // locale has one, the short date where its months are numbers.
    void theBottomTitleDatesReadInTheInterfaceLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("first");
        QTest::newRow("English") << int(ResLanguage::English) << QStringLiteral("05-Mar-24 10:00:00");
        QTest::newRow("Japanese") << int(ResLanguage::Japanese) << QStringLiteral("2024/03/05 10:00:00");
    }
    void theBottomTitleDatesReadInTheInterfaceLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, first);
        const bool japanese = ResLanguage(language) == ResLanguage::Japanese;
        SetResLanguage(ResLanguage(language));
        // Both the language and the default locale are set before the load, since the title is
        // built during it.
        QLocale::setDefault(japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                     : QLocale(QLocale::English, QLocale::UnitedStates));
        fillInterval(sel().Interval(), 20, [](int i) { return float(i); });
        load(clsInterval::IntervalTypes);
        // The title is copied and the English settings are restored before any check, because a
        // failing check returns at once and would leave later tests running in Japanese.
        const QString title = g().TitleBottom();
        SetResLanguage(ResLanguage::English);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY2(title.contains(first), qPrintable(title));
        // A Japanese month name put into the English day-month-year pattern would read like
        // 05-3月-24; this rules that out.
        QVERIFY2(!title.contains(QStringLiteral("月-")), qPrintable(title));
    }

    void aRebuildKeepsTheUsersChoices()
    {
        fillInterval(sel().Interval(), 10, [](int i) { return float(i); });
        load(clsInterval::IntervalTypes);
        w->chkBrowse[1]->setChecked(false);
        // Stands in for the user's choice of range; optIr[1] must follow it after the rebuild,
        // while optIr[0] is the %LEL default that a fresh load returns to.
        v->IrRangeCode = DataViewer::IrVol;
        load(clsInterval::IntervalTypes, true);
        QVERIFY(!w->chkBrowse[1]->isChecked());
        QVERIFY(!g().SampleVisible(1));
        QVERIFY(w->optIr[1]->isChecked());
        load(clsInterval::IntervalTypes);  // a fresh load starts over
        QVERIFY(w->chkBrowse[1]->isChecked());
        QVERIFY(w->optIr[0]->isChecked());
    }
};

QTEST_MAIN(TestTrendGraph)
#include "tst_trendgraph.moc"
