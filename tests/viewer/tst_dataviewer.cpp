// The data viewer page on logs the program stored itself: every kind a download imports is parsed
// from one image and stored by its records into a real SQLite file and trend files, the log is
// chosen in the browser and opened with "View Data".
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "browser/BrowseDatasType.h"
#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "imagebuilder/ImageScenarios.h"
#include "instrument/clsInstrument.h"
#include "logs/events/clsAlarmEvents.h"
#include "logs/events/clsPowerEvents.h"
#include "logs/events/clsSettingEvents.h"
#include "logs/events/clsTroubleEvents.h"
#include "logs/history/clsHistorys.h"
#include "logs/snapshot/SnapShotImport.h"
#include "logs/snapshot/clsLeak.h"
#include "logs/snapshot/clsSnapShot.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsInterval.h"
#include "logs/trend/clsIntervals.h"
#include "graph/uclTsmGraph.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/DatabaseQueries.h"
#include "support/ChangingIntervalTrend.h"
#include "support/FullDisk.h"
#include "viewer/DataTables.h"
#include "support/ImageLogs.h"
#include "support/InterfaceLanguage.h"
#include "support/LayoutCheck.h"
#include "support/MainWindowFolder.h"
#include "support/PdfPrint.h"
#include "support/PostedClick.h"
#include "support/ViewStoredLog.h"
#include "viewer/DataViewer.h"

namespace {
QStringList rowTexts(const QmGrid *grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->cols(); ++c)
        cells << grid->textMatrix(row, c);
    return cells;
}

QList<Dialogs::Shown> messages()
{
    QList<Dialogs::Shown> out;
    for (const Dialogs::Shown &s : Dialogs::shown())
        if (s.kind == QLatin1String("message"))
            out << s;
    return out;
}
}  // namespace

class TestDataViewer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> w;
    LogBrowser *b = nullptr;
    DataViewer *v = nullptr;
    int m_tableFills = 0;
    QList<bool> m_graphLoads;
    std::function<bool(bool, QString *)> m_realGraphLoad;

    qint32 firstLog(int types)
    {
        return TestSupport::dbScalar(QStringLiteral("Select Min(SeqNo) From Log_head Where Types = ?"), {types}).toInt();
    }

    // Chooses the log in the browse list and presses "View Data".
    void viewLog(qint32 seqNo, int types)
    {
        const QString why = TestSupport::viewStoredLog(*w, *b, types, seqNo);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // Every log of a kind in the image, stored as a download stores it.
    template <class Collection>
    void storeKind(const QString &image)
    {
        const QString why = TestSupport::storeImageLogs<Collection>(image, &w->CurrentInstrument());
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // Six series of ten samples, as the trend graph's loading leaves them.
    void loadGraph()
    {
        uclTsmGraph *g = w->tsmGraph;
        g->Clear();
        for (int c = 0; c < 6; ++c)
            g->AddSample(QStringLiteral("G%1").arg(c), Qt::red, QStringLiteral("ppm"), QStringLiteral("#0"), 100,
                         QString(), 0);
        const VbDate start = VbDate::fromParts(2024, 3, 7, 9, 0, 0);
        for (int n = 0; n < 10; ++n) {
            g->setValueX(n, start.addSeconds(10 * n));
            for (int c = 0; c < 6; ++c)
                g->setValueY(c, n, float(n));
        }
        g->setSampleCount(10);
    }

    QString caption() const { return w->fraMenu[3]->title(); }
    bool commandsEnabled(std::initializer_list<int> indexes) const
    {
        for (int i : indexes)
            if (!w->cmdBrowse[size_t(i)]->isEnabled())
                return false;
        return true;
    }

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Dialogs::setScripted(true);
    }

    void init()
    {
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        gModelSwitch = true;  // the browser lists power and setting events
        b = w->findChild<LogBrowser *>();
        v = w->findChild<DataViewer *>();
        QVERIFY(b && v);
        m_tableFills = 0;
        m_graphLoads.clear();
        w->FillDataTable = [this](QString *) { ++m_tableFills; return true; };
        m_realGraphLoad = v->LoadTrendGraph;
        v->LoadTrendGraph = [this](bool keep, QString *) {
            m_graphLoads << keep;
            loadGraph();
            return true;
        };

        MemoryImage image;
        CombinedScenario(image, {QStringLiteral("download"), QStringLiteral("snapshots")});
        QVERIFY(image.save(w->DumpFilePath));
        QString error;
        QVERIFY2(ImportSnapShots(w->DumpFilePath, QStringLiteral("QM-7T"), &w->CurrentInstrument(), &error),
                 qPrintable(error));
        storeKind<clsIntervals>(w->DumpFilePath);
        storeKind<clsAlarms>(w->DumpFilePath);
        storeKind<clsAlarmEvents>(w->DumpFilePath);
        storeKind<clsTroubleEvents>(w->DumpFilePath);
        storeKind<clsHistorys>(w->DumpFilePath);
        storeKind<clsPowerEvents>(w->DumpFilePath);
        storeKind<clsSettingEvents>(w->DumpFilePath);
        QVERIFY(firstLog(1) > 0 && firstLog(2) > 0 && firstLog(9) > 0);
        Dialogs::clearShown();
    }

    void cleanup()
    {
        w.reset();
        Database::closeAll();
        SetResLanguage(ResLanguage::English);
    }

    // Caption, commands and options of every kind the import stored.
    void controlsPerKind_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("kindText");
        QTest::addColumn<bool>("graph");
        QTest::addColumn<bool>("intervalBoxes");
        QTest::newRow("interval trend") << 1 << "Interval Trend" << true << true;
        QTest::newRow("alarm trend") << 2 << "Alarm Trend" << true << false;
        QTest::newRow("calibration history") << 3 << "Calibration History" << false << false;
        QTest::newRow("bump test") << 10 << "BumpTest" << false << false;
        QTest::newRow("alarm events") << 5 << "Alarm Events" << false << false;
        QTest::newRow("trouble events") << 6 << "Trouble Events" << false << false;
        QTest::newRow("power events") << 7 << "Power Events" << false << false;
        QTest::newRow("setting changes") << 14 << "Change Settings" << false << false;
    }
    void controlsPerKind()
    {
        QFETCH(int, types);
        QFETCH(QString, kindText);
        QFETCH(bool, graph);
        QFETCH(bool, intervalBoxes);
        // A graph chosen before: a kind without one falls back to the table.
        w->optBrowse[1]->setChecked(true);
        viewLog(firstLog(types), types);
        QVERIFY(w->fraMenu[3]->isVisible());
        QCOMPARE(caption(), "Data View(" + kindText + ")");
        QVERIFY(commandsEnabled({0, 1, 2, 3, 4}));
        QCOMPARE(w->optBrowse[1]->isEnabled(), graph);
        QCOMPARE(w->optBrowse[0]->isChecked(), !graph);
        QCOMPARE(w->chkEvent->isEnabled(), intervalBoxes);
        QCOMPARE(w->chkOutline->isEnabled(), intervalBoxes);
        QCOMPARE(m_graphLoads, graph ? QList<bool>{false} : QList<bool>{});
        // The table is built only in the table view.
        QCOMPARE(m_tableFills, graph ? 0 : 1);
        for (int c = 0; c < 5 && !graph; ++c)
            QCOMPARE(w->chkBrowse[size_t(c)]->isChecked(), w->CurrentInstrument().GasEnabled(c));
        QVERIFY(!v->ViewSwitched);
        QVERIFY(messages().isEmpty());
    }

    void identityBlock_data()
    {
        QTest::addColumn<int>("types");
        for (int types : {3, 10, 5, 6, 7, 14})
            QTest::newRow(qPrintable(QString::number(types))) << types;
    }
    // Histories and event logs: the five-row block of identities and the last download.
    void identityBlock()
    {
        QFETCH(int, types);
        const qint32 seqNo = firstLog(types);
        viewLog(seqNo, types);
        const QmGrid *s = w->vfgSummary;
        QCOMPARE(s->rows(), 5);
        QCOMPARE(s->cols(), 2);
        QSqlQuery q(Database::connection(gDatabasePath));
        QVERIFY(DbSelect(q, QStringLiteral("Select SerialNo, StationID, UserID, Dates From Log_head Where SeqNo = ?"),
                         {seqNo}) && q.next());
        const auto orDashes = [](const QString &id, int n) { return id.trimmed().isEmpty() ? QString(n, u'-') : id; };
        QCOMPARE(rowTexts(s, 0), (QStringList{"Property", "Value"}));
        QCOMPARE(rowTexts(s, 1), (QStringList{"Serial No.", orDashes(q.value(0).toString(), 20)}));
        QCOMPARE(rowTexts(s, 2), (QStringList{"Station ID", orDashes(q.value(1).toString(), 16)}));
        QCOMPARE(rowTexts(s, 3), (QStringList{"User ID", orDashes(q.value(2).toString(), 16)}));
        QCOMPARE(rowTexts(s, 4),
                 (QStringList{"Last Download", FormatGeneralDate(VbDate::fromIso(q.value(3).toString()))}));
        QCOMPARE(s->cellAlignment(0, 1), int(QmGrid::AlignCenterCenter));
        QCOMPARE(s->cellAlignment(3, 1), int(QmGrid::AlignLeftCenter));
    }

    void snapshotBlock_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("kindText");
        QTest::newRow("normal operation") << 11 << "Normal Op Snap Log";
        QTest::newRow("leak check") << 13 << "Leak Check Snap Log";
        QTest::newRow("benzene select") << 16 << "Benzene Select";
    }
    // Snapshot logs: the power-on period and the serial number, on the table.
    void snapshotBlock()
    {
        QFETCH(int, types);
        QFETCH(QString, kindText);
        w->optBrowse[1]->setChecked(true);
        viewLog(firstLog(types), types);
        QCOMPARE(caption(), "Data View(" + kindText + ")");
        QVERIFY(w->optBrowse[0]->isChecked() && !w->optBrowse[1]->isEnabled());
        const QmGrid *s = w->vfgSummary;
        QCOMPARE(s->rows(), 3);
        QCOMPARE(rowTexts(s, 0), (QStringList{"Property", "Value"}));
        QCOMPARE(s->textMatrix(1, 0), QStringLiteral("Sampling Date/Time"));
        const QStringList period = s->textMatrix(1, 1).split(QStringLiteral(" - "));
        QCOMPARE(period.size(), 2);
        BrowseDatasType &sel = b->BrowseSelection();
        const LogRecord &record = types == 13 ? static_cast<const LogRecord &>(sel.Leak())
                                              : (types == 16 ? sel.Benzene() : sel.Snap());
        QCOMPARE(period[0], FormatGeneralDate(record.GasBaseInfo(4).toDate()));
        QCOMPARE(period[1], FormatGeneralDate(record.GasBaseInfo(5).toDate()));
        QVERIFY(!record.GasBaseInfo(4).toDate().isEmptyDate());
        QCOMPARE(rowTexts(s, 2),
                 (QStringList{"Serial No.", TestSupport::dbScalar(QStringLiteral("Select SerialNo From Log_head Where SeqNo = ?"),
                                                   {firstLog(types)}).toString()}));
    }

    // The interval trend's sheet: head block, titles, statistics and alarm points.
    void intervalTrendSheet()
    {
        const qint32 seqNo = firstLog(1);
        // Edge cases the stored log lacks: a lunch break, the A-1H flag, a low-range maximum, a point
        // below minus a tenth of the upper limit.
        QVERIFY(TestSupport::dbExec(QStringLiteral("Update Log_head Set LunchBreak = 1, AH1 = 1, Gas1LoFlag = 32, Gas1Full_l = 10,"
                                    " Gas1Point_l = 1, Gas1Unit_l = 'ppm', Gas1Max = 5, Gas3Warning = -60"
                                    " Where SeqNo = ?"),
                     {seqNo}));
        viewLog(seqNo, 1);
        const QmGrid *s = w->vfgSummary;
        QCOMPARE(s->rows(), 19);
        QCOMPARE(s->cols(), 7);
        QSqlQuery q(Database::connection(gDatabasePath));
        QVERIFY(DbSelect(q, QStringLiteral("Select Names, Dates, Last From Log_head Where SeqNo = ?"), {seqNo}) && q.next());
        const QString start = FormatGeneralDate(VbDate::fromIso(q.value(1).toString()));
        const QString end = FormatGeneralDate(VbDate::fromIso(q.value(2).toString()));
        QCOMPARE(rowTexts(s, 0), (QStringList{"Property"} << QStringList(6, "Value")));
        QCOMPARE(rowTexts(s, 1), (QStringList{"Name"} << QStringList(6, q.value(0).toString())));
        QCOMPARE(s->textMatrix(2, 1), start + " (After Lunch break)  to " + end);
        QCOMPARE(s->textMatrix(3, 1), QStringLiteral("SN0042"));
        const clsInterval &record = b->BrowseSelection().Interval();
        QCOMPARE(s->textMatrix(6, 1), QString::number(record.DataCount() + record.EventCount()));
        QCOMPARE(s->textMatrix(6, 1), QStringLiteral("6"));  // five samples and one alarm
        QCOMPARE(s->textMatrix(7, 1), QStringLiteral("10"));
        QCOMPARE(rowTexts(s, 8),
                 (QStringList{"Gas(FullScale)", "CH4(100%LEL)", "O2(25.0vol%)", "CO(500ppm)", "----(---)", "----(---)",
                              "Temperature"}));
        // The maximum in its low range ("over" above it), the average in the normal one.
        QCOMPARE(s->textMatrix(10, 0), QStringLiteral("Max"));
        QCOMPARE(s->textMatrix(10, 1), QStringLiteral("5.0 ppm"));
        QCOMPARE(s->textMatrix(9, 1), QStringLiteral("10 %LEL"));
        // No maximum: placeholders in the statistics, "*****" in the temperature column.
        QCOMPARE(s->textMatrix(10, 4), QStringLiteral("-----"));
        QCOMPARE(s->textMatrix(10, 6), QStringLiteral("*****"));
        QCOMPARE(s->textMatrix(14, 0), QStringLiteral("Warning"));
        QCOMPARE(s->textMatrix(14, 1), QStringLiteral("100 %LEL"));
        QCOMPARE(s->textMatrix(15, 1), QStringLiteral("OVER"));  // alarm 200 above the full scale 100
        QCOMPARE(s->textMatrix(14, 3), QStringLiteral("-OVER"));
        QCOMPARE(s->textMatrix(14, 4), QStringLiteral("-----"));  // channel not in use
        QCOMPARE(s->textMatrix(18, 0), QStringLiteral("TWA (A-1H)"));
        QCOMPARE(s->cellBackColor(8, 3), QColor(224, 224, 224));
        QVERIFY(!s->cellBackColor(8, 0).isValid());
        QVERIFY(s->mergeRow(7) && !s->mergeRow(8));
        QCOMPARE(s->cellAlignment(11, 2), int(QmGrid::AlignLeftCenter));
        QCOMPARE(s->cellAlignment(12, 2), int(QmGrid::AlignCenterCenter));
        for (int r = 0; r < 19; ++r)
            QVERIFY(!s->rowHidden(r));
    }

    // A bar hole shows its sheet alone, hides five rows and empties the table.
    void barHole()
    {
        viewLog(firstLog(1), 1);
        w->vfgBrowse->setTextMatrix(0, 0, QStringLiteral("old"));
        const int rows = w->vfgBrowse->rows();
        viewLog(firstLog(9), 9);
        QCOMPARE(caption(), QStringLiteral("Data View(BarHole)"));
        QVERIFY(commandsEnabled({0, 1, 2}));
        QVERIFY(!w->cmdBrowse[3]->isEnabled());
        QVERIFY(!w->optBrowse[0]->isChecked() && !w->optBrowse[1]->isChecked());
        QVERIFY(!w->optBrowse[0]->isEnabled() && !w->optBrowse[1]->isEnabled());
        QVERIFY(w->vfgSummary->isVisible());
        QVERIFY(v->TextView());
        const QmGrid *s = w->vfgSummary;
        for (int r = 0; r < 19; ++r)
            QCOMPARE(s->rowHidden(r), r == 9 || (r >= 14 && r <= 17));
        QCOMPARE(rowTexts(s, 6).mid(0, 2), (QStringList{"-----", "-----"}));
        QCOMPARE(s->textMatrix(7, 1), QStringLiteral("30"));
        QCOMPARE(w->vfgBrowse->textMatrix(0, 0), QString());
        QCOMPARE(w->vfgBrowse->rows(), rows);
        // An interval trend after it shows every row again.
        viewLog(firstLog(1), 1);
        for (int r = 0; r < 19; ++r)
            QVERIFY(!s->rowHidden(r));
    }

    void alarmTrendSheet()
    {
        const qint32 seqNo = firstLog(2);
        viewLog(seqNo, 2);
        const QmGrid *s = w->vfgSummary;
        QCOMPARE(s->rows(), 14);
        QCOMPARE(s->textMatrix(2, 0), QStringLiteral("Alarm Date/Time"));
        QCOMPARE(s->textMatrix(2, 1), FormatGeneralDate(VbDate::fromParts(2024, 4, 1, 12, 0, 0)));
        QCOMPARE(s->textMatrix(6, 1), QStringLiteral("720"));
        QCOMPARE(s->textMatrix(7, 1), QStringLiteral("1"));
        QCOMPARE(s->textMatrix(9, 0), QStringLiteral("Warning"));
        QCOMPARE(s->textMatrix(9, 2), QStringLiteral("10.0 vol%"));
        QCOMPARE(s->textMatrix(13, 0), QStringLiteral("TWA "));
        // Sampling 2 makes it an interval trend by caption (the browser files it elsewhere, so the
        // selection is named here).
        QVERIFY(TestSupport::dbExec(QStringLiteral("Update Log_head Set Sampling = 2 Where SeqNo = ?"), {seqNo}));
        w->cmdDetail->click();
        QCOMPARE(caption(), QStringLiteral("Data View(Interval Trend)"));
    }

    // Table and graph: the first switch builds the view the opening did not build, later ones only
    // show it; the graph's channels come back on every later switch to it.
    void viewSwitches()
    {
        uclTsmGraph *g = w->tsmGraph;
        w->optBrowse[0]->setChecked(true);
        viewLog(firstLog(1), 1);
        QCOMPARE(m_tableFills, 1);
        QCOMPARE(m_graphLoads, QList<bool>{false});
        w->optBrowse[1]->click();
        QVERIFY(g->isVisible() && !w->vfgBrowse->isVisible());
        QCOMPARE(m_graphLoads, (QList<bool>{false, false}));
        QVERIFY(v->ViewSwitched);
        w->optBrowse[0]->click();
        QVERIFY(w->vfgBrowse->isVisible() && !g->isVisible());
        QCOMPARE(m_tableFills, 1);
        w->chkBrowse[0]->setChecked(false);
        g->setSampleVisible(0, false);
        g->setSampleVisible(3, true);
        w->optBrowse[1]->click();
        QCOMPARE(m_graphLoads.size(), 2);
        QVERIFY(w->chkBrowse[0]->isChecked() && w->chkBrowse[0]->isVisible());
        QVERIFY(!w->chkBrowse[3]->isVisible());  // channel not in use
        QVERIFY(g->SampleVisible(0) && !g->SampleVisible(3));
        QVERIFY(w->chkBrowse[6]->isVisible() && w->chkBrowse[7]->isVisible());
    }

    // Each switch to the graph and each opening on it draws the picture once, at the size it is
    // shown; a switch to the table draws nothing.
    void oneSwitchOneDrawing()
    {
        v->LoadTrendGraph = m_realGraphLoad;
        uclTsmGraph *g = w->tsmGraph;
        int drawings = 0;
        connect(g, &uclTsmGraph::PictureDrawn, this, [&drawings] { ++drawings; });
        const auto drawnOnceAtItsSize = [&] {
            QCoreApplication::processEvents();  // the paints that follow
            QCOMPARE(drawings, 1);
            QVERIFY(g->isVisible());
            QCOMPARE(g->Picture()->image().size(), g->Picture()->size() * g->Picture()->devicePixelRatioF());
            g->Picture()->repaint();
            QCOMPARE(drawings, 1);
            drawings = 0;
        };
        w->optBrowse[0]->setChecked(true);
        viewLog(firstLog(1), 1);
        QCoreApplication::processEvents();
        drawings = 0;
        w->optBrowse[1]->click();
        drawnOnceAtItsSize();
        w->optBrowse[0]->click();
        QCoreApplication::processEvents();
        QCOMPARE(drawings, 0);
        w->optBrowse[1]->click();
        drawnOnceAtItsSize();
        viewLog(firstLog(2), 2);
        drawnOnceAtItsSize();
    }

    // A table opens at its first row, wherever the table before was scrolled to (also one of as
    // many columns); an alarm trend opens at its alarm row.
    void aTableOpensAtItsFirstRow_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("an alarm trend, then a long interval trend") << 2 << 1;
        QTest::newRow("an alarm trend scrolled to its end, then again") << 2 << 2;
    }
    void aTableOpensAtItsFirstRow()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        AttachDataTables(w.get(), b);  // the real tables
        QString names;
        VbDate start;
        QVERIFY(storeChangingIntervalTrend(gStartFolder, 300, w->CurrentInstrument(), names, start));
        const qint32 longTrend = TestSupport::dbScalar(QStringLiteral("Select SeqNo From Log_head Where Names = ?"),
                                                       {names}).toInt();
        QmGrid &table = *w->vfgBrowse;
        w->optBrowse[0]->setChecked(true);
        viewLog(firstLog(before), before);
        QCoreApplication::processEvents();
        table.scrollToBottom();
        table.horizontalScrollBar()->setValue(table.horizontalScrollBar()->maximum());
        QVERIFY2(table.verticalScrollBar()->value() > 0, qPrintable(QStringLiteral("the first table, of %1 rows, %2 visible, does not scroll").arg(table.rows()).arg(table.isVisible())));
        w->cmdBrowse[4]->click();  // back to the browse page

        viewLog(after == 1 ? longTrend : firstLog(after), after);
        QCoreApplication::processEvents();
        QVERIFY(table.verticalScrollBar()->maximum() > 0);
        QCOMPARE(table.horizontalScrollBar()->value(), 0);
        if (after == 2) {
            QVERIFY2(table.topRow() < 361 && 361 < table.bottomRow(),
                     qPrintable(QStringLiteral("rows %1 to %2").arg(table.topRow()).arg(table.bottomRow())));
        } else {
            QCOMPARE(table.verticalScrollBar()->value(), 0);
            QCOMPARE(table.topRow(), 0);
        }
    }

    // A click on the selected "Table" keeps it selected while the IR range frame of the graph holds a
    // selected option of its own; the IR options exclude each other only.
    void tableStaysSelectedOnClick_data()
    {
        QTest::addColumn<int>("types");
        QTest::newRow("calibration history") << 3;
        QTest::newRow("bump test") << 10;
        QTest::newRow("alarm events") << 5;
    }
    void tableStaysSelectedOnClick()
    {
        QFETCH(int, types);
        w->optIr[0]->setChecked(true);
        viewLog(firstLog(types), types);
        QVERIFY(w->optBrowse[0]->isChecked());
        w->optBrowse[0]->click();
        QVERIFY(w->optBrowse[0]->isChecked() && !w->optBrowse[1]->isChecked());
        QVERIFY(w->vfgBrowse->isVisible());
        w->optIr[1]->click();
        QVERIFY(!w->optIr[0]->isChecked() && w->optIr[1]->isChecked());
        QVERIFY(w->optBrowse[0]->isChecked());
    }

    // Switching to the graph leaves the table's cells but shows the columns an earlier table hid.
    void graphViewShowsHiddenColumns()
    {
        w->optBrowse[1]->setChecked(true);
        viewLog(firstLog(1), 1);
        QmGrid *table = w->vfgBrowse;
        table->setCols(10);
        table->setTextMatrix(0, 2, QStringLiteral("kept"));
        for (int c : {2, 8, 9})
            table->setColHidden(c, true);
        v->ShowDetailView();
        QCOMPARE(m_tableFills, 0);
        QCOMPARE(table->textMatrix(0, 2), QStringLiteral("kept"));
        for (int c : {2, 8, 9})
            QVERIFY(!table->colHidden(c));
        QVERIFY(table->redraw());
    }

    void graphBoxes()
    {
        uclTsmGraph *g = w->tsmGraph;
        w->optBrowse[1]->setChecked(true);
        viewLog(firstLog(1), 1);
        w->chkBrowse[6]->setChecked(false);
        w->chkBrowse[1]->setChecked(false);
        w->chkBrowse[1]->click();  // shown, its marks not without the Event box
        QVERIFY(g->SampleVisible(1) && !g->EventVisible(1));
        w->chkBrowse[6]->click();
        for (int s = 0; s < 6; ++s)
            QVERIFY(g->EventVisible(s));
        QVERIFY(g->EventVisible(DataViewer::CommonEvents));
        w->chkBrowse[1]->click();
        QVERIFY(!g->SampleVisible(1) && !g->EventVisible(1));
        w->chkBrowse[1]->click();
        QVERIFY(g->SampleVisible(1) && g->EventVisible(1));
        w->chkBrowse[7]->setChecked(false);
        w->chkBrowse[7]->click();
        QVERIFY(g->CursorVisible());
        w->cmbBrowse->clear();
        w->cmbBrowse->addItems({"1", "3"});
        w->cmbBrowse->setCurrentIndex(1);
        v->cmbBrowse_Click();
        QCOMPARE(g->Zoom(), qint16(3));
        // The IR option reloads the graph keeping the boxes, except while the loading selects it.
        v->optIr_Click(1);
        QCOMPARE(v->IrRangeCode, DataViewer::IrVol);
        QCOMPARE(m_graphLoads.last(), true);
        const int loads = m_graphLoads.size();
        v->IrRangeUpdating = true;
        v->optIr_Click(0);
        QCOMPARE(m_graphLoads.size(), loads);
        QCOMPARE(v->IrRangeCode, DataViewer::IrVol);
        QVERIFY(messages().isEmpty());
    }

    void eventOnlyAndCondensed()
    {
        w->optBrowse[0]->setChecked(true);
        viewLog(firstLog(1), 1);
        w->chkEvent->click();
        QCOMPARE(m_tableFills, 2);
        QVERIFY(!w->chkOutline->isEnabled());
        w->chkEvent->click();
        QVERIFY(w->chkOutline->isEnabled());
        // Condensed reloads the log and sets the page up again.
        const bool before = gCondensedView;
        if (w->chkOutline->isChecked() != before)
            w->chkOutline->setChecked(before);
        w->chkOutline->click();
        QCOMPARE(gCondensedView, !before);
        QCOMPARE(m_tableFills, 4);
        QCOMPARE(caption(), QStringLiteral("Data View(Interval Trend)"));
        QVERIFY(messages().isEmpty());
    }

    // Copy: the log's text in the text view, the graph's picture otherwise.
    void toClipboard()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        QString separator;
        v->ExportLogText = [&separator](const QString &sep, const SampleLineSink &, QString *text, QString *) {
            separator = sep;
            *text = QStringLiteral("a\tb");
            return true;
        };
        w->optBrowse[0]->setChecked(true);
        viewLog(firstLog(3), 3);
        w->cmdBrowse[1]->click();
        QCOMPARE(separator, QStringLiteral("\t"));
        QCOMPARE(clipboard->text(), QStringLiteral("a\tb"));
        w->optBrowse[1]->setChecked(true);
        viewLog(firstLog(2), 2);
        QVERIFY(!v->TextView());
        w->tsmGraph->Refresh();
        const QImage drawn = w->tsmGraph->Picture()->image();
        QVERIFY(!drawn.isNull());
        w->cmdBrowse[1]->click();
        QCOMPARE(clipboard->image().size(), drawn.size());
        // A failed text is reported; the clipboard keeps what it had.
        v->ExportLogText = [](const QString &, const SampleLineSink &, QString *, QString *error) {
            *error = QStringLiteral("no text");
            return false;
        };
        w->optBrowse[0]->click();
        w->cmdBrowse[1]->click();
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages().last().text, QStringLiteral("no text"));
        QCOMPARE(clipboard->image().size(), drawn.size());
    }

    // Export: the chosen file written whole, the list separator or TAB by the filter, an existing
    // file kept on No, the name proposed again with the other extension.
    void exportFile()
    {
        v->ExportLogText = [](const QString &sep, const SampleLineSink &, QString *text, QString *) {
            *text = QStringLiteral("x") + sep + QStringLiteral("y");
            return true;
        };
        w->optBrowse[0]->setChecked(true);
        viewLog(firstLog(1), 1);
        const QString path = QDir::current().filePath(QStringLiteral("out.txt"));
        Dialogs::queueAnswer(path);
        w->cmdBrowse[2]->click();
        QCOMPARE(Dialogs::shown().last().dir, gStartFolder + QStringLiteral("/Sample.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("x,y"));  // an interval trend's text as it stands
        file.close();
        QCOMPARE(w->LastExportFile, path);
        QCOMPARE(gBusyState, 0);
        QCOMPARE(Dialogs::shown().last().text,
                 QStringLiteral("Comma csv (*.csv);;Tab csv (*.csv);;Text Comma (*.txt);;"
                                "As a unit is indicated with the separation output (*.csv)"));
        // The second filter writes TAB; the answer No keeps the old file.
        Dialogs::queueAnswer(QVariantList{path, 1});
        Dialogs::queueAnswer(int(Dialogs::No));
        w->cmdBrowse[2]->click();
        QCOMPARE(Dialogs::shown().at(Dialogs::shown().size() - 2).dir, QDir::current().filePath(QStringLiteral("out.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("x,y"));
        file.close();
        QCOMPARE(messages().last().text, QStringLiteral("File Found. Over Write OK?"));
        Dialogs::queueAnswer(QVariantList{path, 1});
        Dialogs::queueAnswer(int(Dialogs::Yes));
        w->cmdBrowse[2]->click();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("x\ty"));
        file.close();
        // Cancel writes nothing and says nothing.
        const int shownMessages = messages().size();
        w->cmdBrowse[2]->click();
        QCOMPARE(messages().size(), shownMessages);
        // Other kinds end their text with a line break.
        viewLog(firstLog(5), 5);
        const QString events = QDir::current().filePath(QStringLiteral("events.csv"));
        Dialogs::queueAnswer(events);
        w->cmdBrowse[2]->click();
        QFile eventFile(events);
        QVERIFY(eventFile.open(QIODevice::ReadOnly));
        QCOMPARE(eventFile.readAll(), QByteArray("x,y\r\n"));
        QCOMPARE(Dialogs::shown().last().text.count(QStringLiteral(";;")), 2);
    }

    // On a disk without room, or one that fills while the export is written, an older file of that
    // name stays whole and the user reads the system's reason in the interface language.
    void exportOnAFullDisk_data()
    {
        QTest::addColumn<qint64>("room");  // bytes left on the disk
        QTest::addColumn<bool>("japanese");
        for (const bool japanese : {false, true}) {
            QTest::addRow("full before, %s", japanese ? "Japanese" : "English") << qint64(0) << japanese;
            QTest::addRow("fills part-way, %s", japanese ? "Japanese" : "English") << qint64(12 * 1024) << japanese;
        }
    }
    void exportOnAFullDisk()
    {
        QFETCH(qint64, room);
        QFETCH(bool, japanese);
        FullDisk disk;
        QVERIFY(disk.isValid());
        const QString path = disk.filePath(QStringLiteral("events.csv"));
        const QByteArray old = "older export\r\n";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        }
        // A log's lines come in pieces, many times the room left.
        v->ExportLogText = [](const QString &sep, const SampleLineSink &sink, QString *, QString *) {
            for (int n = 0; n < 5000; ++n)
                if (!sink(QString::number(n) + sep + QStringLiteral("2024/03/07 09:00:00")))
                    return false;
            return true;
        };
        viewLog(firstLog(5), 5);
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        Dialogs::queueAnswer(path);
        Dialogs::queueAnswer(int(Dialogs::Yes));
        disk.fillLeaving(room);
        w->cmdBrowse[2]->click();
        disk.free();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList{QStringLiteral("events.csv")});
        QVERIFY2(messages().last().text.endsWith(QStringLiteral("events.csv: ") + disk.reason()),
                 qPrintable(messages().last().text));
        QCOMPARE(w->LastExportFile, QString());
    }

    // A click on the page's command while its printout or export runs is refused, not held and
    // replayed afterwards as a second printout or save dialog.
    void clickDuringTheWorkIsRefused_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("print") << 0;
        QTest::newRow("export") << 2;
    }
    void clickDuringTheWorkIsRefused()
    {
        QFETCH(int, command);
        int works = 0;
        QPushButton *button = w->cmdBrowse[size_t(command)];
        const auto clickAgain = [&works, button] {
            ++works;
            TestSupport::postClick(button);
        };
        v->PrintLog = [&clickAgain](bool, QString *) {
            clickAgain();
            return true;
        };
        v->ExportLogText = [&clickAgain](const QString &, const SampleLineSink &, QString *text, QString *) {
            clickAgain();
            *text = QStringLiteral("x");
            return true;
        };
        w->optBrowse[0]->setChecked(true);
        viewLog(firstLog(5), 5);
        const QString path = QDir::current().filePath(QStringLiteral("held.csv"));
        Dialogs::queueAnswer(path);
        Dialogs::queueAnswer(path);  // a replayed export would be answered too
        Dialogs::queueAnswer(int(Dialogs::Yes));
        button->click();
        QCoreApplication::processEvents();  // whatever was held comes now
        QCOMPARE(works, 1);
        Dialogs::clearAnswers();
        // once the work is over the command works as before
        Dialogs::queueAnswer(path);
        Dialogs::queueAnswer(int(Dialogs::Yes));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(works, 2);
        Dialogs::clearAnswers();
    }

    // The wait cursor is up while the program works, never while it waits for the user: not over the
    // printer choice of a printout, nor over the failure box of a view switch; it is gone after both.
    void noWaitCursorOverAQuestion()
    {
        w->optBrowse[0]->setChecked(true);
        viewLog(firstLog(1), 1);
        int choices = 0;
        bool waitCursor = true;
        Dialogs::onNextModal([&](QDialog *) {
            ++choices;
            waitCursor = QGuiApplication::overrideCursor() != nullptr;
            return int(QDialog::Rejected);
        });
        w->cmdBrowse[0]->click();
        QCOMPARE(choices, 1);
        QVERIFY(!waitCursor);
        QVERIFY(!QGuiApplication::overrideCursor());

        v->LoadTrendGraph = [](bool, QString *error) {
            *error = QStringLiteral("graph failed");
            return false;
        };
        w->optBrowse[1]->click();
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages().last().text, QStringLiteral("graph failed"));
        QVERIFY(!messages().last().waitCursor);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // The graph view saves the drawn graph as a bitmap under the last export's name.
    void exportBitmap()
    {
        w->optBrowse[1]->setChecked(true);
        viewLog(firstLog(2), 2);
        w->tsmGraph->Refresh();
        const QImage drawn = w->tsmGraph->Picture()->image();
        QVERIFY(!drawn.isNull());
        w->LastExportFile = QDir::current().filePath(QStringLiteral("table.CSV"));
        const QString path = QDir::current().filePath(QStringLiteral("graph.bmp"));
        Dialogs::queueAnswer(path);
        w->cmdBrowse[2]->click();
        QCOMPARE(Dialogs::shown().last().dir, QDir::current().filePath(QStringLiteral("table.bmp")));
        QCOMPARE(Dialogs::shown().last().text, QStringLiteral("Bitmap bmp (*.bmp)"));
        QImage saved(path, "BMP");
        QCOMPARE(saved.size(), drawn.size());
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(w->LastExportFile, path);
        QVERIFY(messages().isEmpty());
    }

    // A graph printout in the graph view, a table report otherwise; a bar hole is always a report.
    void printKind()
    {
        QList<bool> printouts;
        v->PrintLog = [&printouts](bool graph, QString *) {
            printouts << graph;
            return true;
        };
        w->optBrowse[1]->setChecked(true);
        viewLog(firstLog(2), 2);
        w->cmdBrowse[0]->click();
        w->optBrowse[0]->click();
        w->cmdBrowse[0]->click();
        viewLog(firstLog(9), 9);
        w->cmdBrowse[0]->click();
        QCOMPARE(printouts, (QList<bool>{true, false, false}));
    }

    // Every kind's table in both languages, the long interval trend's also with Event Only: the
    // columns reach the table's edge as the page opens, with the summary sheet shown and hidden, and
    // at the window's other sizes; so do those of the browse page's preview of the log.
    void everyTableToItsEdge_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<bool>("eventOnly");
        QTest::addColumn<bool>("japanese");
        const struct {
            const char *name;
            int types;
            bool eventOnly;
        } kinds[] = {{"long interval trend", 1, false}, {"long interval trend, Event Only", 1, true},
                     {"alarm trend", 2, false},         {"calibration history", 3, false},
                     {"bump test", 10, false},          {"alarm events", 5, false},
                     {"trouble events", 6, false},      {"power events", 7, false},
                     {"setting changes", 14, false},    {"bar hole", 9, false},
                     {"snapshots", 11, false}};
        for (const bool japanese : {false, true})
            for (const auto &kind : kinds)
                QTest::addRow("%s, %s", kind.name, japanese ? "Japanese" : "English")
                    << kind.types << kind.eventOnly << japanese;
    }
    void everyTableToItsEdge()
    {
        QFETCH(int, types);
        QFETCH(bool, eventOnly);
        QFETCH(bool, japanese);
        AttachDataTables(w.get(), b);  // the real tables
        QString names;
        VbDate start;
        QVERIFY(storeChangingIntervalTrend(gStartFolder, 300, w->CurrentInstrument(), names, start));
        const qint32 seqNo = types == 1 ? TestSupport::dbScalar(QStringLiteral("Select SeqNo From Log_head Where Names = ?"),
                                                                {names}).toInt()
                                        : firstLog(types);
        QVERIFY(seqNo > 0);
        const TestSupport::InterfaceLanguage interfaceLanguage(japanese);
        QLocale::setDefault(japanese ? QLocale(QLocale::Japanese, QLocale::Japan) : QLocale(QLocale::English, QLocale::UnitedStates));
        w->optBrowse[0]->setChecked(true);
        viewLog(seqNo, types);
        // a bar hole shows its sheet alone
        QVERIFY(types == 9 ? w->vfgSummary->isVisible() : w->vfgBrowse->isVisible() && w->vfgBrowse->rows() > 1);
        const auto toTheEdge = [this](const QString &step) {
            for (const QmGrid *grid : {w->vfgBrowse, w->vfgSummary})
                if (grid->isVisible()) {
                    const QString fault = TestSupport::columnsEdgeFault(grid);
                    QVERIFY2(fault.isEmpty(), qPrintable(step + QStringLiteral(": ") + fault));
                }
            const QStringList faults = TestSupport::layoutFaults(w->fraMenu[3]);
            QVERIFY2(faults.isEmpty(), qPrintable(step + QStringLiteral(": ") + faults.join(QLatin1Char('\n'))));
        };
        toTheEdge(QStringLiteral("opened"));
        if (eventOnly) {
            QVERIFY(w->vfgBrowse->verticalScrollBar()->isVisible());
            w->chkEvent->click();
            toTheEdge(QStringLiteral("Event Only"));
            QVERIFY(!w->vfgBrowse->verticalScrollBar()->isVisible());  // the readings are gone
        }
        if (w->cmdBrowse[3]->isEnabled()) {
            w->cmdBrowse[3]->click();  // "Summary"
            toTheEdge(w->vfgSummary->isVisible() ? QStringLiteral("summary shown") : QStringLiteral("summary hidden"));
        }
        for (const QSize size : {QSize(1, 1), QSize(1400, 1000)}) {
            w->resize(size);  // the smallest is the first size
            toTheEdge(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height()));
        }
        QVERIFY(w->grab().save(TestSupport::screenshotFolder() + QStringLiteral("/viewer_%1_%2%3.png")
                                                                  .arg(japanese ? "ja" : "en")
                                                                  .arg(types)
                                                                  .arg(eventOnly ? "_event_only" : "")));
        // "Return": the browse page, its pane previewing the log, at both sizes
        w->cmdBrowse[4]->click();
        for (const QSize size : {QSize(1400, 1000), QSize(1, 1)}) {
            w->resize(size);
            const QString fault = TestSupport::columnsEdgeFault(w->vfgLog);
            QVERIFY2(w->vfgLog->isVisible() && fault.isEmpty(), qPrintable(fault));
        }
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void summaryAndReturn()
    {
        viewLog(firstLog(1), 1);
        const bool shown = w->vfgSummary->isVisible();
        w->cmdBrowse[3]->click();
        QCOMPARE(w->vfgSummary->isVisible(), !shown);
        w->cmdBrowse[3]->click();
        QCOMPARE(w->vfgSummary->isVisible(), shown);
        w->cmdBrowse[4]->click();
        QVERIFY(w->fraMenu[2]->isVisible() && !w->fraMenu[3]->isVisible());
        QCOMPARE(b->BrowseSelection().Types, 1);
    }

    void failedReloadIsReported_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("japanese");
        for (const bool japanese : {false, true}) {
            const char *language = japanese ? ", Japanese" : "";
            for (const char *damage : {"gone", "4 bytes short", "all FF", "random bytes", "a reading no number",
                                       "readings without a time"})
                QTest::addRow("trend file %s%s", damage, language) << QString::fromLatin1(damage) << japanese;
        }
    }
    // A trend file gone, short by less than a record, or of the right size whose bytes are damaged
    // (no record of a sample holds no time, nor a reading that is no number): the reload fails, the
    // user is told in the interface language what failed, the file and the reason, the page is not
    // shown (and nothing can be printed).
    void failedReloadIsReported()
    {
        QFETCH(QString, damage);
        QFETCH(bool, japanese);
        const qint32 seqNo = firstLog(1);
        viewLog(seqNo, 1);
        QVERIFY(w->fraMenu[3]->isVisible());
        clsInterval &record = b->BrowseSelection().Interval();
        QFile file(record.TrendFilePath());
        const qint64 whole = file.size();
        QVERIFY(whole > 64 && whole % 32 == 0);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        QList<qint64> damagedRecords;  // where a record is damaged, from 1
        if (damage == "all FF") {
            bytes.fill('\xFF');
            damagedRecords << 1;
        } else if (damage == "random bytes") {
            QRandomGenerator random(95);
            for (char &c : bytes)
                c = char(random.bounded(256));
            for (qint64 n = 1; n <= whole / 32; ++n)
                damagedRecords << n;  // which is first depends on the bytes drawn
        } else if (damage == "a reading no number") {
            bytes.replace(4 * 32 + 8 + 2 * 4, 4, QByteArray::fromHex("0000C07F"));  // record 5, channel 3: NaN
            damagedRecords << 5;
        } else if (damage == "readings without a time") {
            bytes.replace(2 * 32, 8, QByteArray(8, '\0'));
            damagedRecords << 3;
        }
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), whole);
        file.close();
        QVERIFY(damage == "gone" ? file.remove() : damage != "4 bytes short" || file.resize(whole - 4));
        const TestSupport::InterfaceLanguage interfaceLanguage(japanese);
        QStringList reasons;
        if (damage == "gone")
            reasons << GetResText(30203);
        else if (damage == "4 bytes short")
            reasons << GetResText(30400, {whole - 4, whole / 32, whole});
        for (qint64 n : damagedRecords)
            reasons << GetResText(30936, {n});
        QStringList said;
        for (const QString &reason : reasons)
            said << GetResText(30004, {QDir::toNativeSeparators(file.fileName()) + QStringLiteral(": ") + reason});
        // From the page: Condensed reloads and fails; the page is emptied.
        w->chkOutline->click();
        QCOMPARE(messages().size(), 1);
        QVERIFY2(said.contains(messages().last().text), qPrintable(messages().last().text));
        QCOMPARE(messages().last().style, int(Dialogs::OkOnly) + int(Dialogs::Exclamation));
        QCOMPARE(caption(), GetResText(5151));
        QVERIFY(!w->cmdBrowse[0]->isEnabled() && !w->cmdBrowse[3]->isEnabled());
        QCOMPARE(w->vfgSummary->rows(), 1);
        // From the browser: the pane, which reads the file as the page does, says the same, and the
        // page stays hidden.
        viewLog(seqNo, 1);
        QCOMPARE(messages().size(), 3);
        QVERIFY2(said.contains(messages().last().text), qPrintable(messages().last().text));
        QCOMPARE(messages().at(1).text, messages().last().text);
        QVERIFY(w->fraMenu[2]->isVisible() && !w->fraMenu[3]->isVisible());
        // The program goes on: another log opens.
        viewLog(firstLog(2), 2);
        QVERIFY(w->fraMenu[3]->isVisible());
        QCOMPARE(caption(), GetResText(5151) + u'(' + GetResText(5625) + u')');
    }

    // Every kind that reads a trend file (interval, alarm and bar-hole trends) says a file of the
    // right size filled with FF bytes is damaged, naming it and its first record, and shows nothing
    // of it as readings; the pane, which reads the file as the data viewer does, says the same.
    void aDamagedTrendFileOfEachKindIsSaid_data()
    {
        QTest::addColumn<int>("types");
        for (int types : {1, 2, 9})
            QTest::addRow("kind %d", types) << types;
    }
    void aDamagedTrendFileOfEachKindIsSaid()
    {
        QFETCH(int, types);
        const qint32 seqNo = firstLog(types);
        viewLog(seqNo, types);
        QVERIFY(w->fraMenu[3]->isVisible());
        BrowseDatasType &sel = b->BrowseSelection();
        QFile file(types == 2 ? sel.Alarm().TrendFilePath() : sel.Interval().TrendFilePath());
        const qint64 whole = file.size();
        QVERIFY(whole >= 32 && file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(QByteArray(whole, '\xFF')), whole);
        file.close();
        w->cmdBrowse[4]->click();
        viewLog(seqNo, types);
        QCOMPARE(messages().size(), 2);
        for (const Dialogs::Shown &m : messages())
            QCOMPARE(m.text, GetResText(30004, {QDir::toNativeSeparators(file.fileName()) + QStringLiteral(": ")
                                                + GetResText(30936, {1})}));
        QVERIFY(w->fraMenu[2]->isVisible() && !w->fraMenu[3]->isVisible());
    }

    // A trend file cut short by a record or grown by ten: the pane and View Data say the file and the
    // log's count disagree, and the print command, graph or report, says the same words and prints nothing.
    void printRefusedAfterADamagedTrendFile_data()
    {
        QTest::addColumn<int>("change");  // bytes added to the trend file's end
        QTest::addRow("cut by 32 bytes") << -32;
        QTest::addRow("grown by 320 bytes") << 320;
    }
    void printRefusedAfterADamagedTrendFile()
    {
        QFETCH(int, change);
        TestSupport::PdfPrint pdf;
        const qint32 seqNo = firstLog(1);
        viewLog(seqNo, 1);
        QVERIFY(w->cmdBrowse[0]->isEnabled());
        QFile file(b->BrowseSelection().Interval().TrendFilePath());
        const qint64 whole = file.size();
        QVERIFY(file.resize(whole + change));
        w->cmdBrowse[4]->click();
        viewLog(seqNo, 1);
        // the pane's summary and View Data, in the same words
        QCOMPARE(messages().size(), 2);
        QCOMPARE(messages().first().text, messages().last().text);
        const QString said = messages().last().text;
        // whole records more or fewer than the log counts: the count is named beside the file
        const QString path = QDir::toNativeSeparators(b->BrowseSelection().Interval().TrendFilePath());
        QVERIFY2(said.contains(GetResText(30790, {QStringLiteral("Log_head"), QStringLiteral("Dcount"), whole / 32,
                                                  path, (whole + change) / 32})),
                 qPrintable(said));
        QVERIFY(!w->cmdBrowse[0]->isEnabled());
        const qsizetype shown = Dialogs::shown().size();
        for (const bool graph : {true, false}) {
            pdf.choosePdf();
            QString error;
            QVERIFY(!v->PrintLog(graph, &error));
            QCOMPARE(error, said);
            Dialogs::clearAnswers();
        }
        QVERIFY(!QFile::exists(pdf.file));
        // no printer was asked for
        QCOMPARE(Dialogs::shown().size(), shown);
    }

    // A table that cannot be built is reported and not shown half built.
    void failedRefreshIsReported()
    {
        w->FillDataTable = [](QString *error) {
            *error = QStringLiteral("table failed");
            return false;
        };
        w->optBrowse[0]->setChecked(true);
        viewLog(firstLog(5), 5);
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages().last().text, QStringLiteral("table failed"));
        QVERIFY(!w->fraMenu[3]->isVisible());
        QVERIFY(w->vfgBrowse->redraw());
    }
};

QTEST_MAIN(TestDataViewer)
#include "tst_dataviewer.moc"
