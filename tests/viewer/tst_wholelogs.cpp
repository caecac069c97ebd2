// Stored logs on the data viewer page, shown whole and right: a long interval trend in the graph, a
// long calibration history, a setting-change log with unreadable images, channels under a blank
// first name, value codes on a channel whose full scale is a value code, and times that a local
// clock skips.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "browser/BrowseDatasType.h"
#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/GasTitle.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "imagebuilder/TrendImageBytes.h"
#include "link/modBinaryDump.h"
#include "logs/LogValue.h"
#include "logs/events/clsAlarmEvents.h"
#include "logs/events/clsSettingEvents.h"
#include "logs/history/clsHistorys.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsIntervals.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "print/LogPrinting.h"
#include "print/TrendPrintGraph.h"
#include "print/frmPrint.h"
#include "support/ChangingIntervalTrend.h"
#include "support/DatabaseQueries.h"
#include "support/ImageLogs.h"
#include "support/MainWindowFolder.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"
#include "support/TestSupport.h"
#include "support/ViewStoredLog.h"
#include "viewer/DataViewer.h"

namespace {
constexpr float kGap = -0.01f;

// The graph's read-out time of a sample.
QString readoutTime(const VbDate &d)
{
    return QStringLiteral("[%1]").arg(d.toDateTime().toString(QStringLiteral("MM/dd HH:mm:ss")));
}
// The stored log's channel 1 becomes CH4 of an IR sensor: 0 to 5.0 vol%, and 0 to 100 %LEL (factor 20)
// with lowDecimals places.
bool makeChannelOneDualRange(int lowDecimals)
{
    return TestSupport::dbExec(QStringLiteral("Update Log_head Set Gas1Name = 'CH4', Gas1Factor = 20, Gas1Desit = 0.5,"
                                              " Gas1Full = 5, Gas1Point = 1, Gas1Unit = 'vol%', Gas1Unit_l = '%LEL',"
                                              " Gas1Full_l = 100, Gas1Point_l = ?"),
                               {lowDecimals});
}
}  // namespace

class TestWholeLogs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> w;
    LogBrowser *b = nullptr;

    uclTsmGraph &graph() { return *w->tsmGraph; }
    QmGrid &table() { return *w->vfgBrowse; }

    qint32 firstLog(int types)
    {
        return TestSupport::dbScalar(QStringLiteral("Select Min(SeqNo) From Log_head Where Types = ?"), {types}).toInt();
    }

    void view(int types, bool asGraph)
    {
        w->optBrowse[asGraph ? 1 : 0]->setChecked(true);
        const QString why = TestSupport::viewStoredLog(*w, *b, types, firstLog(types));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shown().value(0).text));
    }

    // An interval trend of points readings that change at every point, ten seconds apart.
    VbDate storeTrend(int points)
    {
        QString names;
        VbDate start;
        if (!storeChangingIntervalTrend(gStartFolder, points, w->CurrentInstrument(), names, start))
            return VbDate();
        return start;
    }

    template <class Collection>
    void storeScenario(const char *scenario)
    {
        MemoryImage image;
        FindImageScenario(QString::fromLatin1(scenario))->build(image);
        const QString path = QDir(gStartFolder).filePath(QStringLiteral("QM7T.DAT"));
        QVERIFY(image.save(path));
        const QString why = TestSupport::storeImageLogs<Collection>(path, &w->CurrentInstrument());
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    QStringList column(int col)
    {
        QStringList out;
        for (int r = 1; r < table().rows(); ++r)
            out << table().textMatrix(r, col);
        return out;
    }

private slots:
    void initTestCase()
    {
        // a zone whose clocks skip 02:00 to 03:00 on 2024-03-31
        qputenv("TZ", "Europe/Berlin");
        tzset();
        SetResLanguage(ResLanguage::English);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Dialogs::setScripted(true);
    }

    void init()
    {
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        b = w->findChild<LogBrowser *>();
        QVERIFY(b);
        Dialogs::clearShown();
    }

    void cleanup()
    {
        w.reset();
        Database::closeAll();
    }

    // A click on the option already chosen is no switch (Qt reports it all the same): whatever the
    // road to the table, it holds the rows of the log the page names, and so does its printout.
    void theTableShowsTheChosenLogAfterAReClick_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("an alarm trend on the graph before") << int(clsAlarm::AlarmTypes);
        QTest::newRow("a calibration history before") << int(clsHistory::CalibrationTypes);
    }
    void theTableShowsTheChosenLogAfterAReClick()
    {
        QFETCH(int, before);
        storeScenario<clsIntervals>("download");
        storeScenario<clsAlarms>("download");
        storeScenario<clsHistorys>("download");
        const auto tableRows = [this] {
            QStringList rows;
            for (int r = 0; r < table().rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table().cols(); ++c)
                    cells << table().textMatrix(r, c);
                rows << cells.join(u'|');
            }
            return rows;
        };
        view(clsInterval::IntervalTypes, false);
        const QStringList expected = tableRows();
        const QString caption = w->fraMenu[3]->title();
        w->cmdBrowse[4]->click();

        view(before, false);
        if (w->optBrowse[1]->isEnabled())
            w->optBrowse[1]->click();
        else
            w->optBrowse[1]->setChecked(true);  // as a graph shown before the history leaves the choice
        w->cmdBrowse[4]->click();
        QVERIFY(TestSupport::viewStoredLog(*w, *b, clsInterval::IntervalTypes, firstLog(1)).isEmpty());
        QVERIFY(w->optBrowse[1]->isChecked() && graph().isVisible());
        w->optBrowse[1]->click();
        w->optBrowse[0]->click();
        QVERIFY(table().isVisible() && !graph().isVisible());
        QCOMPARE(w->fraMenu[3]->title(), caption);
        QCOMPARE(tableRows(), expected);
        QVERIFY(Dialogs::shown().isEmpty());
        const QString screens = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
        QVERIFY(QDir().mkpath(screens));
        QVERIFY(w->grab().save(screens + QStringLiteral("/viewer_table_after_reclick_%1.png").arg(before)));
    }

    // A dual-range channel (an IR sensor: %LEL up to 100, vol% up to 5, factor 20) is drawn on the
    // page and on paper in the range the viewer's IR code names, %LEL after every opening: its
    // readings as they are, not flat at 5 under "vol%"; channels without a conversion factor are
    // drawn alike on both.
    void aDualRangeChannelIsDrawnInItsLowRangeOnScreenAndPaper()
    {
        QString names;
        VbDate start;
        // channel 0 reads 0 to 99 %LEL, 0 to 4.95 vol%
        QVERIFY(storeChangingIntervalTrend(gStartFolder, 300, w->CurrentInstrument(), names, start));
        QVERIFY(makeChannelOneDualRange(1));
        view(clsInterval::IntervalTypes, true);
        QVERIFY(graph().isVisible());
        DataViewer *viewer = w->findChild<DataViewer *>();
        QCOMPARE(viewer->IrRangeCode, DataViewer::IrLel);
        const clsInterval &r = b->BrowseSelection().Interval();
        QCOMPARE(graph().SampleCount(), qint32(300));
        for (int n = 0; n < 300; n += 37)
            QCOMPARE(graph().valueY(0, n), float(r.GasValue(0, n).toDouble()));
        QVERIFY(graph().MaxY(0) > 99);

        frmPrint p;
        PrepareLogPrint(p, viewer, true);
        LoadTrendPrintGraph(p);
        QCOMPARE(p.tsmPrint->SampleCount(), graph().SampleCount());
        for (int c = 0; c < 6; ++c) {
            for (int n = 0; n < 300; n += 37)
                QCOMPARE(p.tsmPrint->valueY(c, n), graph().valueY(c, n));
            QCOMPARE(p.tsmPrint->MinY(c), graph().MinY(c));
            QCOMPARE(p.tsmPrint->MaxY(c), graph().MaxY(c));
            QCOMPARE(p.tsmPrint->FormatY(c), graph().FormatY(c));
        }
        QCOMPARE(p.tsmPrint->FormatY(0), QStringLiteral("#0.0"));

        // on paper: the graph's scale of channel 0 is the %LEL range's
        TestSupport::PdfPrint pdf;
        pdf.choosePdf();
        w->cmdBrowse[0]->click();
        QVERIFY2(Dialogs::shown().isEmpty() || Dialogs::shown().back().kind != QLatin1String("message"),
                 qPrintable(Dialogs::shown().back().text));
        const auto pages = TestSupport::pdfLayout(pdf.file);
        QCOMPARE(pages.size(), size_t(1));
        QStringList graphWords;
        for (const auto &word : pages[0].words)
            if (word.yMin > 0.4 * pages[0].height)
                graphWords << word.text;
        QVERIFY2(graphWords.contains(QStringLiteral("%LEL")), qPrintable(graphWords.join(u' ')));
        // the scale beside the channel's name tops the readings, not 5
        QVERIFY2(graphWords.value(graphWords.indexOf(QStringLiteral("CH4")) + 1) == QLatin1String("120.0"),
                 qPrintable(graphWords.join(u' ')));

        const QString screens = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
        QVERIFY(QDir().mkpath(screens));
        QVERIFY(w->grab().save(screens + QStringLiteral("/viewer_dual_range_graph.png")));
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"),
                                                               QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                               pdf.file, screens + QStringLiteral("/printed_dual_range_graph")}),
                 0);
    }

    // Wherever the dual-range channel is shown, its caption names the unit shown: the graph's box
    // the %LEL it is drawn in, the table's heading the vol% of its cells.
    void aDualRangeChannelIsNamedInTheUnitItIsShownIn()
    {
        QString names;
        VbDate start;
        QVERIFY(storeChangingIntervalTrend(gStartFolder, 30, w->CurrentInstrument(), names, start));
        QVERIFY(makeChannelOneDualRange(0));
        view(clsInterval::IntervalTypes, true);
        QVERIFY(w->chkBrowse[0]->isVisible());
        QCOMPARE(w->chkBrowse[0]->text(), QStringLiteral("CH4(100%LEL)"));
        QCOMPARE(graph().FormatY(0), QStringLiteral("#0"));
        QCOMPARE(w->chkBrowse[1]->text(), GasTitleOf(b->BrowseSelection().Interval(), 1, true));

        w->optBrowse[0]->click();
        QVERIFY(table().isVisible());
        QCOMPARE(table().textMatrix(0, 2), QStringLiteral("CH4(5.0vol%)"));
        const QStringList cells = column(2);
        QVERIFY(cells.filter(QStringLiteral(" vol%")).size() >= 30);
        QVERIFY2(cells.filter(QStringLiteral("LEL")).isEmpty(), qPrintable(cells.join(u'|')));
    }

    // A bar hole's trailer moves its start to its end less one interval, after its events were
    // parsed: the stored log opens with its reading and its event all the same.
    void aBarHoleWithAnEventOpens()
    {
        const VbDate start = VbDate::fromParts(2024, 3, 8, 10, 0, 0);
        MemoryImage image;
        IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
        LogHeaderSpec bar;
        bar.serial = "SN0042";
        bar.interval = 30;
        bar.date = start;
        ChannelBlockSpec ch4;
        ch4.code = 0x42;  // a bar hole's channel
        ch4.name = QStringLiteral("CH4");
        ch4.format = 0x10;
        ch4.full = 100;
        bar.channels = {ch4};
        ring.header(bar);
        ring.records({IntervalValue(0, 42, 1), IntervalEvent(0, 0, 2)});
        ring.trailer(IntervalTrailerSpec{{TrailerChannelSpec{0, 0x20, 42, 42, 42, start, start}}, start.addSeconds(35)});
        const QString path = QDir(gStartFolder).filePath(QStringLiteral("QM7T.DAT"));
        QVERIFY(image.save(path));
        const QString why = TestSupport::storeImageLogs<clsIntervals>(path, &w->CurrentInstrument());
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(DbReadDate(TestSupport::dbScalar(QStringLiteral("Select Dates From Log_head Where Types = 9"))).value(),
                 start.addSeconds(5));

        QVERIFY(TestSupport::viewStoredLog(*w, *b, clsInterval::BarHoleTypes, firstLog(9)).isEmpty());
        QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shown().value(0).text));
        QCOMPARE(w->shownPage(), 3);
        const clsInterval &r = b->BrowseSelection().Interval();
        QCOMPARE(r.DataCount(), 1);
        QCOMPARE(r.EventCount(), 1);
        QCOMPARE(r.GasEvent(0, 0).toDouble(), -104.0);
    }

    // A cold reading of the temperature channel is a reading, in the table as in the copy, whatever
    // the channel's upper limit: no "-OVER" for -10 under a limit of 60.
    void aColdTemperatureIsAReading()
    {
        QString names;
        VbDate start;
        QVERIFY(storeChangingIntervalTrend(gStartFolder, 10, w->CurrentInstrument(), names, start));
        QVERIFY(TestSupport::dbExec(QStringLiteral("Update Log_head Set Gas6UpperLimit = 60 Where Types = 1")));
        const QString folder = TestSupport::dbScalar(QStringLiteral("Select FolderID From Log_head Where Names = ?"),
                                                     {names}).toString();
        TrendFile file;
        QVERIFY(file.open(TrendFilePath(folder, names)));
        for (int k = 0; k < 10; ++k)
            file.PutTrendRecord(k + 1, start.addSeconds(10 * k), {1, 20.9f, 0, -101, -101, -10});
        QVERIFY(file.close());
        view(clsInterval::IntervalTypes, false);
        QCOMPARE(b->BrowseSelection().Interval().channel(5).UpperLimit, 60.0f);
        const QString cell = table().textMatrix(1, 7);
        QVERIFY2(cell.startsWith(QStringLiteral("-10.0 ")), qPrintable(cell));

        QGuiApplication::clipboard()->clear();
        w->cmdBrowse[1]->click();
        const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        const auto sample = std::find_if(lines.begin(), lines.end(),
                                         [](const QString &line) { return line.startsWith(QStringLiteral("1\t")); });
        QVERIFY(sample != lines.end());
        QCOMPARE(sample->split(u'\t').last(), cell);
    }

    // Every sample of a long trend is in the graph: titles, time axis, zoom list, scrolling and the
    // cursor all reach its last sample.
    void aLongTrendIsDrawnWhole()
    {
        constexpr int kPoints = 54000;
        const VbDate start = storeTrend(kPoints);
        QVERIFY(start != VbDate());
        view(clsInterval::IntervalTypes, true);
        const VbDate last = start.addSeconds(10 * (kPoints - 1));

        uclTsmGraph &g = graph();
        QCOMPARE(g.SampleCount(), kPoints);
        QCOMPARE(g.valueX(kPoints - 1), last);
        QCOMPARE(g.valueY(0, kPoints - 1), float((kPoints - 1) % 100));
        QVERIFY(g.TitleBottom().endsWith(FormatMediumDateTime(last)));
        QCOMPARE(g.MaxX(), float(10 * (kPoints - 1)));
        QStringList zooms;
        for (int i = 0; i < w->cmbBrowse->count(); ++i)
            zooms << w->cmbBrowse->itemText(i);
        QCOMPARE(zooms, (QStringList{"1", "3", "5", "10", "20", "30", "50"}));

        w->cmbBrowse->setCurrentIndex(zooms.indexOf("20"));
        emit w->cmbBrowse->activated(w->cmbBrowse->currentIndex());
        QCOMPARE(g.Zoom(), qint16(20));
        QCOMPARE(g.MaxX(), float(10 * (kPoints / 20 - 1)));
        QScrollBar *bar = g.findChild<QScrollBar *>(QStringLiteral("hslWidth"));
        bar->setValue(bar->maximum());
        QCOMPARE(g.MaxX(), float(10 * (kPoints - 1)));
        GraphPicture *picture = g.Picture();
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(picture->width() - 2, picture->height() / 2));
        QCOMPARE(g.CursorPos(), float(kPoints - 1));
        QVERIFY(g.findChild<QLabel *>(QStringLiteral("lblMsg"))->text().startsWith(readoutTime(last)));
    }

    // A graph colour chosen on the option page while a trend's graph is open: that channel's line and
    // box take it at once and the graph is drawn again in it; the other channels keep theirs.
    void aColourChosenWithAGraphOpenRedrawsIt()
    {
        QVERIFY(storeTrend(40) != VbDate());
        view(clsInterval::IntervalTypes, true);
        uclTsmGraph &g = graph();
        const auto drawnIn = [&g](const QColor &colour) {
            const QImage image = g.Picture()->image().convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if (line[x] == colour.rgb())
                        return true;
            }
            return false;
        };
        const QColor before = g.ValueColor(1);
        const QColor neighbour = g.ValueColor(2);
        const QColor chosen(1, 2, 3);
        QVERIFY(drawnIn(before) && !drawnIn(chosen));

        QTest::mouseClick(w->cmdInst[4], Qt::LeftButton);  // the option page
        QVERIFY(w->fraMenu[5]->isVisible());
        Dialogs::queueAnswer(chosen);
        QTest::mouseClick(w->cmdOptionDisp[2], Qt::LeftButton);
        QCOMPARE(g.ValueColor(1), chosen);
        QCOMPARE(g.ValueColor(2), neighbour);
        QCOMPARE(w->chkBrowse[1]->palette().color(QPalette::WindowText), chosen);
        QVERIFY(drawnIn(chosen) && !drawnIn(before));
        QCOMPARE(gGraphColors[1], 1 + 256 * 2 + 65536 * 3);
    }

    // Each channel keeps its own series when the first channel has no name, on screen and on paper.
    void aBlankFirstNameShiftsNoChannel()
    {
        QVERIFY(storeTrend(40) != VbDate());
        QVERIFY(TestSupport::dbExec(QStringLiteral("Update Log_head Set Gas1Name = '' Where Types = 1")));
        view(clsInterval::IntervalTypes, true);
        uclTsmGraph &g = graph();
        const clsInterval &r = b->BrowseSelection().Interval();
        QCOMPARE(g.SampleDataCount(), 6);
        QCOMPARE(g.ValueName(0), QString());
        for (int c = 1; c < 5; ++c) {
            QCOMPARE(g.ValueName(c), r.channel(c).Name);
            QCOMPARE(g.ValueColor(c), QmGrid::vbColor(gGraphColors[size_t(c)]));
        }
        QCOMPARE(g.valueY(1, 3), 20.9f);  // channel 2 reads 20.9 at points 0, 3, 6, ...
        QCOMPARE(g.valueY(0, 3), 3.0f);

        frmPrint p;
        p.DataType = frmPrint::IntervalTrend;
        p.IntervalData = &b->BrowseSelection().Interval();
        LoadTrendPrintGraph(p);
        QCOMPARE(p.tsmPrint->ValueName(1), r.channel(1).Name);
        QCOMPARE(p.tsmPrint->valueY(1, 3), 20.9f);
    }

    // A channel whose full scale is the no-data code draws its no-data readings as gaps, on screen
    // as on paper.
    void noDataIsAGapWhateverTheFullScale()
    {
        QVERIFY(storeTrend(30) != VbDate());
        // channel 4 reads -101 throughout
        QVERIFY(TestSupport::dbExec(
            QStringLiteral("Update Log_head Set Gas4Full = -101, Gas4Enable = 1, Gas4Name = 'X' Where Types = 1")));
        view(clsInterval::IntervalTypes, true);
        frmPrint p;
        p.DataType = frmPrint::IntervalTrend;
        p.IntervalData = &b->BrowseSelection().Interval();
        LoadTrendPrintGraph(p);
        QCOMPARE(graph().SampleCount(), p.tsmPrint->SampleCount());
        for (int i = 0; i < graph().SampleCount(); ++i) {
            QCOMPARE(graph().valueY(3, i), kGap);
            QCOMPARE(p.tsmPrint->valueY(3, i), kGap);
        }
        QCOMPARE(graph().MaxY(3), p.tsmPrint->MaxY(3));
    }

    // A calibration history longer than the instrument keeps is listed whole.
    void aLongHistoryIsListedWhole()
    {
        storeScenario<clsHistorys>("histories");
        const qint32 head = firstLog(clsHistory::CalibrationTypes);
        const int stored = TestSupport::dbScalar(QStringLiteral("Select Count(*) From cHistory Where RelNo = ?"), {head}).toInt();
        QVERIFY(stored > 0);
        const qint32 model = TestSupport::dbScalar(QStringLiteral("Select Min(SeqNo) From cHistory Where RelNo = ?"), {head}).toInt();
        constexpr int kEntries = 406;
        for (int k = stored; k < kEntries; ++k) {
            QVERIFY(TestSupport::dbExec(QStringLiteral("Create Temp Table copy As Select * From cHistory Where SeqNo = ?"), {model}));
            QVERIFY(TestSupport::dbExec(QStringLiteral("Update copy Set SeqNo = ?, Dates = ?"),
                                        {100000 + k, DbDate(VbDate::fromParts(2020, 1, 1).addDays(k))}));
            QVERIFY(TestSupport::dbExec(QStringLiteral("Insert Into cHistory Select * From copy")));
            QVERIFY(TestSupport::dbExec(QStringLiteral("Drop Table copy")));
        }
        view(clsHistory::CalibrationTypes, false);
        QCOMPARE(table().rows(), 1 + 3 * kEntries);
        QCOMPARE(table().textMatrix(1 + 3 * (kEntries - 1), 0), QString::number(kEntries));
    }

    // Images that cannot be compared (no image, one too short for every setting) are named in a row
    // of their own; every other change is listed, the next one against the last image read, named
    // by its date.
    void unreadableSettingImagesHideNoChange()
    {
        storeScenario<clsSettingEvents>("events");
        const qint32 head = firstLog(14);
        QVERIFY(head > 0);
        const qint32 first = TestSupport::dbScalar(QStringLiteral("Select Min(SeqNo) From Setting_Event Where RelNo = ?"),
                                                   {head}).toInt();
        const VbDate t1 = DbReadDate(TestSupport::dbScalar(QStringLiteral("Select ChangeDate From Setting_Event Where SeqNo = ?"), {first})).value();
        const auto image = [](char comb, char subcomb) {
            QByteArray bytes(248, '\0');
            bytes[0] = comb;
            bytes[1] = subcomb;
            return QString::fromLatin1(bytes.toHex().toUpper());
        };
        // the stored change sets COMB 2; then an image that is no image, a short one, a later one, and
        // one whose SEP No holds a line break
        QByteArray sep(248, '\0');
        sep[0] = 5;
        sep[1] = 3;
        sep.replace(170, 5, "AB\n12");
        const QString later[] = {QStringLiteral("NOT HEX"), image(2, 3).left(400), image(5, 3),
                                 QString::fromLatin1(sep.toHex().toUpper())};
        for (int k = 0; k < 4; ++k) {
            QVERIFY(TestSupport::dbExec(QStringLiteral("Create Temp Table copy As Select * From Setting_Event Where SeqNo = ?"), {first}));
            QVERIFY(TestSupport::dbExec(QStringLiteral("Update copy Set SeqNo = ?, ChangeDate = ?, SettingData = ?"),
                                        {first + 1000 + k, DbDate(t1.addDays(k + 1)), later[k]}));
            QVERIFY(TestSupport::dbExec(QStringLiteral("Insert Into Setting_Event Select * From copy")));
            QVERIFY(TestSupport::dbExec(QStringLiteral("Drop Table copy")));
        }
        // opened as the browser opens it (this log is not filed under the browser's folders)
        BrowseDatasType &selection = b->BrowseSelection();
        selection.Types = 14;
        selection.SeqNo = head;
        selection.setModelName(TestSupport::dbScalar(QStringLiteral("Select Model From Log_head Where SeqNo = ?"), {head}).toString());
        w->optBrowse[0]->setChecked(true);
        QString error;
        QVERIFY2(w->findChild<DataViewer *>()->OpenDataView(&error), qPrintable(error));
        const GeneralDateFormat dates;
        // newest first; the first image, compared with unwritten memory, changes every setting
        QVERIFY(table().rows() > 5);
        QCOMPARE(column(1).mid(0, 7), (QStringList{dates.general(t1.addDays(4)), dates.general(t1.addDays(3)),
                                                   dates.general(t1.addDays(3)), dates.general(t1.addDays(3)),
                                                   dates.general(t1.addDays(2)), dates.general(t1.addDays(1)),
                                                   dates.general(t1)}));
        const QString unread = u"A stored setting image cannot be read."_qs;
        QCOMPARE(column(2).mid(0, 7), (QStringList{u"SEP No"_qs,
                                                   "Compared with the settings of " + dates.general(t1)
                                                       + ": the settings stored between cannot be read.",
                                                   u"★ gas1 COMB"_qs, u"gas1 SUBCOMB"_qs, unread, unread,
                                                   u"★ gas1 COMB"_qs}));
        QCOMPARE(column(3).mid(0, 7), (QStringList{u"AB\n12     "_qs, "", "5", "3", "", "", "2"}));
        // the value's line break is shown as a mark, the whole value on the cell's one line
        QCOMPARE(table().model()->index(1, 3).data().toString(), u"AB¶12     "_qs);

        // The Japanese interface names the unreadable image in Japanese.
        SetResLanguage(ResLanguage::Japanese);
        QVERIFY2(w->findChild<DataViewer *>()->OpenDataView(&error), qPrintable(error));
        SetResLanguage(ResLanguage::English);
        QCOMPARE(column(2).at(4), QString::fromUtf8("保存されている設定データを読み取れません。"));
        QCOMPARE(column(2).at(1), dates.general(t1) + QString::fromUtf8(" の設定と比較しています（その間に保存された設定は読み取れません）。"));
    }

    // Stored times are the instrument's wall-clock times, also where the local clock skips them.
    void wallClockTimesAreKept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("stored") << "2024-03-31 02:30:00";
        QTest::newRow("slashes") << "2024/03/31 02:30:00";
        QTest::newRow("short") << "2024/3/31 2:30:0";
    }
    void wallClockTimesAreKept()
    {
        QFETCH(QString, text);
        const VbDate expected = VbDate::fromParts(2024, 3, 31, 2, 30, 0);
        VbDate read;
        QVERIFY(LogValue(text).toDateValue(read));
        QCOMPARE(read, expected);
        if (text.contains(u'-'))
            QCOMPARE(DbReadDate(text).value(), expected);
    }

    void aSkippedTimeIsShownInTheTables()
    {
        storeScenario<clsAlarmEvents>("events");
        const qint32 head = firstLog(5);
        QVERIFY(head > 0);
        QVERIFY(TestSupport::dbExec(QStringLiteral("Update Alarm_Event Set Dates = '2024-03-31 02:30:00' Where SeqNo = "
                                                   "(Select Max(SeqNo) From Alarm_Event Where RelNo = ?)"),
                                    {head}));
        view(5, false);
        QVERIFY(column(1).contains(GeneralDateFormat().general(VbDate::fromParts(2024, 3, 31, 2, 30, 0))));
    }
};

QTEST_MAIN(TestWholeLogs)
#include "tst_wholelogs.moc"
