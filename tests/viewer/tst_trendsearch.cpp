// The trend search: an alarm event of an interval trend on the data viewer page opens the
// trend-search window on the alarm trend the instrument recorded around it. The logs are parsed from
// one image and stored by the program's own records into a real SQLite file and trend files; the
// windows are real widgets.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "browser/BrowseDatasType.h"
#include "browser/BrowseIcons.h"
#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "imagebuilder/MemoryImage.h"
#include "imagebuilder/TrendImageBytes.h"
#include "instrument/clsInstrument.h"
#include "link/modBinaryDump.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsInterval.h"
#include "logs/trend/clsIntervals.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/QmGrid.h"
#include "platform/Twips.h"
#include "support/ImageLogs.h"
#include "support/MainWindowFolder.h"
#include "support/PdfText.h"
#include "support/PostedClick.h"
#include "viewer/DataViewer.h"
#include "viewer/TrendSearch.h"
#include "viewer/trendsearch/frmIntermittence.h"

namespace {
const QString kModel = QStringLiteral("QM-7T");
const VbDate kStart = VbDate::fromParts(2024, 3, 7, 9, 0, 0);
// The interval trend's alarm, written after the second sample of channel 0: one interval later.
const VbDate kEvent = kStart.addSeconds(20);

LogHeaderSpec header(const VbDate &date, const QByteArray &serial, quint16 interval)
{
    LogHeaderSpec h;
    h.userId = QStringLiteral("USER-1");
    h.stationId = QStringLiteral("ST-1");
    h.serial = serial;
    h.interval = interval;
    h.date = date;
    h.channels = {GasChannelBlock(0, "CH4", 0x10, 100), GasChannelBlock(1, "O2", 0x01, 250)};
    for (ChannelBlockSpec &c : h.channels)
        c.upperLimit = c.full;
    return h;
}

// Sample k: CH4 k % 100, O2 20.9.
QList<AlarmSampleSpec> alarmSamples()
{
    QList<AlarmSampleSpec> samples;
    for (int k = 0; k < 720; ++k) {
        AlarmSampleSpec s;
        s.presence = 0x03;
        s.readings = {quint16(k % 100), 209, 0xFFFF, 0xFFFF, 0xFFFF, 250};
        samples << s;
    }
    return samples;
}

// An interval trend of five samples with an alarm on CH4 at kEvent, and alarm trends of the same
// instrument 10 and 20 seconds after it, and one of another instrument at the event itself.
MemoryImage searchImage()
{
    MemoryImage image;
    IntervalRingWriter ring(image, DumpLayout::IntervalAreaStart);
    ring.header(header(kStart, "SN0042", 10));
    for (int k = 0; k < 5; ++k) {
        ring.records({IntervalValue(0, quint16(k), 1), IntervalValue(1, quint16(200 + k), 1)});
        if (k == 1)
            ring.records({IntervalEvent(0, 0, 2)});
    }
    ring.trailer(IntervalTrailerSpec{{TrailerChannelSpec{0, 0x20, 2, 4, 0, kStart, kStart}}, kStart.addSeconds(50)});
    const struct {
        qint64 after;
        QByteArray serial;
    } alarms[] = {{20, "SN0042"}, {10, "SN0042"}, {0, "SN9999"}};
    for (int i = 0; i < 3; ++i) {
        LogHeaderSpec h = header(kEvent.addSeconds(alarms[i].after), alarms[i].serial, 1);
        h.logNo = quint16(i);
        WriteAlarmBlock(image, i, EncodeAlarmBlock(h, alarmSamples()));
    }
    return image;
}

QStringList cells(const QString &line, const QString &separator)
{
    return line.split(separator);
}
}  // namespace

class TestTrendSearch : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> w;
    LogBrowser *b = nullptr;
    DataViewer *v = nullptr;
    TrendSearch *search = nullptr;
    clsInstrument m_instrument;

    template <class Collection>
    void storeKind(const QString &imagePath)
    {
        const QString why = TestSupport::storeImageLogs<Collection>(imagePath, &m_instrument);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    QVariant scalar(const QString &sql, const QVariantList &binds = {})
    {
        QSqlQuery q(Database::connection(gDatabasePath));
        if (!DbSelect(q, sql, binds) || !q.next())
            return QVariant();
        return q.value(0);
    }

    qint32 alarmTrendAt(const VbDate &dates, const QString &serial = QStringLiteral("SN0042"))
    {
        return scalar(QStringLiteral("Select SeqNo From Log_head Where Types = 2 And Dates = ? And SerialNo = ?"),
                      {dates.toIso(), serial})
            .toInt();
    }

    // The stored interval trend on the data viewer page, in the table or the graph view.
    void viewIntervalTrend(bool graph)
    {
        BrowseDatasType &s = b->BrowseSelection();
        s.Types = clsInterval::IntervalTypes;
        s.SeqNo = scalar(QStringLiteral("Select SeqNo From Log_head Where Types = 1")).toInt();
        s.setModelName(kModel);
        w->optBrowse[graph ? 1 : 0]->setChecked(true);
        QString error;
        QVERIFY2(v->OpenDataView(&error), qPrintable(error));
        w->ShowPage(3);
        v->optBrowse_Click();
        QVERIFY(w->fraMenu[3]->isVisible());
    }

    // The trend-search window on a stored log, as the data viewer opens it.
    frmIntermittence &openOn(qint32 seqNo)
    {
        gTrendSearchTarget = TrendSearchTargetType{seqNo, clsAlarm::AlarmTypes, kEvent};
        frmIntermittence &t = search->window();
        t.setModelName(kModel);
        t.setUnitIR(frmIntermittence::IrLel);
        QString error;
        if (!t.Form_Load(&error))
            qWarning() << error;
        t.show();
        return t;
    }

    QStringList zooms(const QComboBox *list) const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }

    // What the window showed while it was open modally.
    struct Opened {
        bool shown = false;
        QString caption;
        qint32 seqNo = 0;
        int rows = 0;
        qint32 graphSamples = 0;
        QSize size;
    };
    void expectWindow(Opened &seen)
    {
        Dialogs::onNextModal([&seen](QDialog *d) {
            auto *t = qobject_cast<frmIntermittence *>(d);
            seen.shown = t != nullptr;
            if (t) {
                seen.caption = t->fraMenu->title();
                seen.seqNo = t->BrowseSelection().Alarm().SeqNo();
                seen.rows = t->vfgBrowse->rows();
                seen.graphSamples = t->tsmGraph->SampleCount();
                seen.size = t->frameGeometry().size();
            }
            return int(QDialog::Rejected);
        });
    }

    QList<Dialogs::Shown> shownOf(const QString &kind) const
    {
        QList<Dialogs::Shown> out;
        for (const Dialogs::Shown &s : Dialogs::shown())
            if (s.kind == kind)
                out << s;
        return out;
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
        b = w->findChild<LogBrowser *>();
        v = w->findChild<DataViewer *>();
        search = w->findChild<TrendSearch *>();
        QVERIFY(b && v && search);
        const QString path = QDir(gStartFolder).filePath(QStringLiteral("QM7T.DAT"));
        QVERIFY(searchImage().save(path));
        storeKind<clsIntervals>(path);
        storeKind<clsAlarms>(path);
        gTrendSearchBefore = -30;
        gTrendSearchAfter = 45;
        Dialogs::clearAnswers();
        Dialogs::clearShown();
    }

    void cleanup()
    {
        w.reset();
        Database::closeAll();
    }

    // Log_head rows of alarm trends around the event; which one the finder takes.
    void theNearestAlarmTrendOfTheInstrumentIsFound_data()
    {
        QTest::addColumn<QList<qint64>>("starts");  // seconds from the event, SeqNo 101, 102 ...
        QTest::addColumn<qint32>("found");
        QTest::newRow("10 and 20 after") << QList<qint64>{20, 10} << 102;
        QTest::newRow("10 before and 10 after: the earlier") << QList<qint64>{10, -10} << 102;
        QTest::newRow("at the event") << QList<qint64>{-5, 0, 3} << 102;
        QTest::newRow("31 before and 46 after: outside the range") << QList<qint64>{-31, 46} << -1;
        QTest::newRow("the range's ends") << QList<qint64>{-30} << 101;
    }
    void theNearestAlarmTrendOfTheInstrumentIsFound()
    {
        QFETCH(QList<qint64>, starts);
        QFETCH(qint32, found);
        QSqlDatabase db = Database::connection(gDatabasePath);
        QVERIFY(DbExec(db, QStringLiteral("Delete From Log_head Where Types = 2")));
        const auto insert = [&db](qint32 seqNo, const QString &model, qint32 types, const QString &serial,
                                  const VbDate &dates) {
            return DbExec(db,
                          QStringLiteral("Insert Into Log_head (SeqNo, Model, Types, SerialNo, Dates) "
                                         "Values (?, ?, ?, ?, ?)"),
                          {seqNo, model, types, serial, dates.toIso()});
        };
        for (int i = 0; i < starts.size(); ++i)
            QVERIFY(insert(101 + i, kModel, 2, QStringLiteral("SN0042"), kEvent.addSeconds(starts[i])));
        // At the event itself, but of another instrument, another model, another kind or the log on view.
        QVERIFY(insert(201, kModel, 2, QStringLiteral("SN9999"), kEvent));
        QVERIFY(insert(202, QStringLiteral("QM-7X"), 2, QStringLiteral("SN0042"), kEvent));
        QVERIFY(insert(203, kModel, 1, QStringLiteral("SN0042"), kEvent));
        QVERIFY(insert(204, kModel, 2, QStringLiteral("SN0042"), kEvent.addSeconds(1)));
        qint32 result = 0;
        QString error;
        QVERIFY2(FindAlarmTrend(gDatabasePath, 204, QStringLiteral("SN0042"), kEvent, kModel, result, &error),
                 qPrintable(error));
        QCOMPARE(result, found);

        // An apostrophe in the serial number is a value like any other.
        QVERIFY(FindAlarmTrend(gDatabasePath, 0, QStringLiteral("SN'0042"), kEvent, kModel, result, &error));
        QCOMPARE(result, -1);
    }

    void anAlarmCellOfTheTableOpensTheWindowOnTheTrendAroundIt()
    {
        viewIntervalTrend(false);
        QmGrid *table = w->vfgBrowse;
        int alarmRow = -1;
        for (int r = 1; r < table->rows(); ++r)
            if (table->textMatrix(r, 2).startsWith(QLatin1String("ALARM")))
                alarmRow = r;
        QVERIFY(alarmRow > 0);
        const QRect cell = table->visualRect(table->model()->index(alarmRow, 2));
        const QRect valueCell = table->visualRect(table->model()->index(alarmRow - 1, 2));

        Opened seen;
        expectWindow(seen);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, valueCell.center());
        QVERIFY(shownOf(QStringLiteral("modal")).isEmpty());  // a reading opens nothing
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(seen.shown);
        QCOMPARE(seen.seqNo, alarmTrendAt(kEvent.addSeconds(10)));
        QCOMPARE(gTrendSearchTarget.SeqNo, seen.seqNo);
        QCOMPARE(gTrendSearchTarget.Types, 2);
        QCOMPARE(gTrendSearchTarget.BaseDate.toIso(), kEvent.toIso());
        QCOMPARE(seen.caption, QStringLiteral("Data View(Alarm Trend)"));
        QCOMPARE(seen.rows, 721);
        QCOMPARE(seen.size, w->frameGeometry().size());

        // Without an alarm trend around the event: the message, no window.
        QVERIFY(DbExec(Database::connection(gDatabasePath), QStringLiteral("Delete From Log_head Where Types = 2")));
        Dialogs::clearShown();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(shownOf(QStringLiteral("modal")).isEmpty());
        const QList<Dialogs::Shown> messages = shownOf(QStringLiteral("message"));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("Trend data not found"));
        QCOMPARE(messages[0].title, QStringLiteral("Trend search"));
    }

    void anAlarmMarkOfTheGraphOpensTheWindowWhileEventsAreShown()
    {
        w->chkBrowse[6]->setChecked(true);
        viewIntervalTrend(true);
        uclTsmGraph *g = w->tsmGraph;
        QVERIFY(g->EventCount(0) >= 1);
        QCOMPARE(g->EventFlag(0, 0), QStringLiteral("ALARM"));
        const float x = g->xPos(float(g->EventX(0, 0).toSeconds() - g->valueX(0).toSeconds()));
        // The mark's height is the graph's own; the pointer shows the alarm picture over it.
        float markY = -1;
        for (float y = 0; y < Twips::height(g) && markY < 0; y += 100) {
            search->tsmGraph_MouseMove(x, y);
            if (g->MousePointer() == 99)
                markY = y;
        }
        QVERIFY(markY >= 0);

        w->chkBrowse[6]->setChecked(false);
        search->tsmGraph_MouseDown(x, markY);
        QVERIFY(shownOf(QStringLiteral("modal")).isEmpty());

        w->chkBrowse[6]->setChecked(true);
        Opened seen;
        expectWindow(seen);
        search->tsmGraph_MouseDown(x, markY);
        QVERIFY(seen.shown);
        QCOMPARE(seen.seqNo, alarmTrendAt(kEvent.addSeconds(10)));
        // The window shows the graph, as the main window did.
        QCOMPARE(seen.graphSamples, qint32(720));
        QCOMPARE(g->MousePointer(), qint16(0));
    }

    // A mode-change mark leads to the search as an alarm mark does.
    void aModeMarkIsSearchedToo()
    {
        w->chkBrowse[6]->setChecked(true);
        viewIntervalTrend(true);
        uclTsmGraph *g = w->tsmGraph;
        g->setEventFlag(0, 0, QStringLiteral("MODE"));
        g->Refresh();
        const float x = g->xPos(float(g->EventX(0, 0).toSeconds() - g->valueX(0).toSeconds()));
        float markY = -1;
        for (float y = 0; y < Twips::height(g) && markY < 0; y += 100) {
            search->tsmGraph_MouseMove(x, y);
            if (g->MousePointer() == 99)
                markY = y;
        }
        QVERIFY(markY >= 0);
        Opened seen;
        expectWindow(seen);
        search->tsmGraph_MouseDown(x, markY);
        QVERIFY(seen.shown);
        QCOMPARE(seen.seqNo, alarmTrendAt(kEvent.addSeconds(10)));
    }

    // Shown, the window has the alarm moment in the middle of its table, and its chart in bold.
    void theWindowCentresTheAlarmAndDrawsInBold()
    {
        w->optBrowse[0]->setChecked(true);
        frmIntermittence &t = openOn(alarmTrendAt(kEvent.addSeconds(10)));
        QmGrid *table = t.vfgBrowse;
        QVERIFY(table->isVisible());
        const int middle = (table->topRow() + table->bottomRow()) / 2;
        QVERIFY2(std::abs(middle - 361) <= 1, qPrintable(QString::number(middle)));
        // The window's icon is the table's alarm picture, then the graph's.
        const auto picture = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
        QVERIFY(picture(BrowseIcon(QStringLiteral("AlarmG"))) != picture(BrowseIcon(QStringLiteral("Alarm0"))));
        QCOMPARE(picture(t.windowIcon()), picture(BrowseIcon(QStringLiteral("AlarmG"))));
        t.close();

        w->optBrowse[1]->setChecked(true);
        openOn(alarmTrendAt(kEvent.addSeconds(10)));
        QVERIFY(t.tsmGraph->isVisible());
        QVERIFY(t.tsmGraph->Font().bold());
        QCOMPARE(picture(t.windowIcon()), picture(BrowseIcon(QStringLiteral("Alarm0"))));
        t.close();
    }

    // Opened on the graph, the first time in the program's run, then switched to the table: the
    // alarm stands in the middle all the same; a switch back and forth keeps where the user scrolled.
    void openedOnTheGraphTheTableCentresTheAlarm()
    {
        w->optBrowse[1]->setChecked(true);
        frmIntermittence &t = openOn(alarmTrendAt(kEvent.addSeconds(10)));
        QmGrid *table = t.vfgBrowse;
        QVERIFY(t.tsmGraph->isVisible() && !table->isVisible());
        t.optBrowse[0]->click();
        QVERIFY(table->isVisible());
        const int middle = (table->topRow() + table->bottomRow()) / 2;
        QVERIFY2(std::abs(middle - 361) <= 1, qPrintable(QString::number(middle)));
        table->setTopRow(100);
        t.optBrowse[1]->click();
        t.optBrowse[0]->click();
        QCOMPARE(table->topRow(), 100);
        t.close();
    }

    // The user meets one drawing of the graph, at the size it is shown, per opening on the graph,
    // per switch to it and per zoom chosen; none for a switch to the table.
    void theGraphIsDrawnOncePerLoad()
    {
        w->optBrowse[1]->setChecked(true);
        frmIntermittence &t = search->window();
        QSignalSpy drawings(t.tsmGraph, &uclTsmGraph::PictureDrawn);
        const auto drawnOnceAtItsSize = [&] {
            QCoreApplication::processEvents();  // the paints that follow
            QCOMPARE(drawings.count(), 1);
            QVERIFY(t.tsmGraph->isVisible());
            QCOMPARE(t.tsmGraph->Picture()->image().size(),
                     t.tsmGraph->Picture()->size() * t.tsmGraph->Picture()->devicePixelRatioF());
            t.tsmGraph->Picture()->repaint();
            QCOMPARE(drawings.count(), 1);
            drawings.clear();
        };
        openOn(alarmTrendAt(kEvent.addSeconds(10)));
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        drawnOnceAtItsSize();
        t.optBrowse[0]->click();
        QCoreApplication::processEvents();
        QCOMPARE(drawings.count(), 0);
        t.optBrowse[1]->click();
        drawnOnceAtItsSize();
        QTest::keyClick(t.cmbBrowse, Qt::Key_Down);  // zoom 3
        QCOMPARE(t.tsmGraph->Zoom(), qint16(3));
        drawnOnceAtItsSize();
        t.close();
        openOn(alarmTrendAt(kEvent.addSeconds(20)));  // a later opening
        drawnOnceAtItsSize();
        t.close();
    }

    void theWindowTakesTheMainWindowsViewAndLoadsTheLog()
    {
        w->optBrowse[1]->setChecked(true);
        w->chkBrowse[6]->setChecked(true);
        w->chkBrowse[7]->setChecked(false);
        frmIntermittence &t = openOn(alarmTrendAt(kEvent.addSeconds(10)));
        QVERIFY(t.optBrowse[1]->isChecked());
        QVERIFY(t.optBrowse[1]->isEnabled());
        QVERIFY(!t.tsmGraph->isHidden());
        QVERIFY(t.vfgBrowse->isHidden());
        QCOMPARE(t.tsmGraph->SampleCount(), qint32(720));
        QCOMPARE(t.tsmGraph->EventFlag(1000, 360), QStringLiteral("Alarm"));
        QVERIFY(t.tsmGraph->EventVisible(1000));
        QVERIFY(!t.tsmGraph->CursorVisible());
        QCOMPARE(zooms(t.cmbBrowse), (QStringList{"1", "3", "5", "10", "20", "30", "50"}));
        // Channels in use are ticked and shown, the others cleared and hidden.
        QVERIFY(t.chkBrowse[0]->isChecked() && !t.chkBrowse[0]->isHidden());
        QVERIFY(!t.chkBrowse[3]->isChecked() && t.chkBrowse[3]->isHidden());
        QCOMPARE(t.chkBrowse[0]->text(), QStringLiteral("CH4(100%LEL)"));
        // The table and the summary are built whichever view shows.
        QCOMPARE(t.vfgBrowse->rows(), 721);
        QCOMPARE(t.vfgSummary->textMatrix(3, 1), QStringLiteral("SN0042"));
        QCOMPARE(t.vfgSummary->textMatrix(6, 1), QStringLiteral("720"));
        QVERIFY(t.windowTitle().endsWith(QStringLiteral("[P.No.20518]")));
        t.close();

        // A second opening on a log that is gone: emptied, the table alone, no message.
        w->optBrowse[1]->setChecked(true);
        t.LastExportFile = QStringLiteral("/tmp/kept.csv");
        openOn(99999);
        QCOMPARE(t.BrowseSelection().Alarm().DataCount(), 0);
        QVERIFY(t.optBrowse[0]->isChecked());
        QVERIFY(!t.optBrowse[1]->isEnabled());
        QVERIFY(!t.vfgBrowse->isHidden());
        QCOMPARE(t.vfgBrowse->rows(), 1);
        QCOMPARE(t.fraMenu->title(), QStringLiteral("Data View(Alarm Trend)"));
        QCOMPARE(t.LastExportFile, QStringLiteral("/tmp/kept.csv"));
        QVERIFY(shownOf(QStringLiteral("message")).isEmpty());
    }

    void theGraphBoxesShowAndHideSeriesAndMarks()
    {
        w->optBrowse[1]->setChecked(true);
        w->chkBrowse[6]->setChecked(true);
        frmIntermittence &t = openOn(alarmTrendAt(kEvent.addSeconds(10)));
        uclTsmGraph *g = t.tsmGraph;
        t.chkBrowse[0]->click();
        QVERIFY(!g->SampleVisible(0) && !g->EventVisible(0));
        t.chkBrowse[6]->click();
        QVERIFY(!g->EventVisible(1) && !g->EventVisible(1000));
        t.chkBrowse[0]->click();
        QVERIFY(g->SampleVisible(0) && !g->EventVisible(0));
        t.chkBrowse[6]->click();
        QVERIFY(g->EventVisible(0) && g->EventVisible(1000));

        t.cmbBrowse->setCurrentIndex(2);
        t.cmbBrowse_Click();
        QCOMPARE(g->Zoom(), qint16(5));

        // The summary sheet shown and hidden again gives back the first layout.
        const QRect graph = g->geometry();
        t.cmdBrowse[3]->click();
        QVERIFY(!t.vfgSummary->isHidden());
        QVERIFY(g->geometry().top() > graph.top());
        t.cmdBrowse[3]->click();
        QCOMPARE(g->geometry(), graph);

        // The table view hides what belongs to the graph; a second click on it keeps it, though the
        // IR range frame holds a selected option.
        t.optIr[0]->setChecked(true);
        t.optBrowse[0]->click();
        t.optBrowse[0]->click();
        QVERIFY(t.optBrowse[0]->isChecked() && t.optIr[0]->isChecked());
        QVERIFY(g->isHidden() && !t.vfgBrowse->isHidden());
        QVERIFY(t.cmbBrowse->isHidden() && t.lblTitle[1]->isHidden() && t.fraIr->isHidden());
        for (QCheckBox *box : t.chkBrowse)
            QVERIFY(box->isHidden());
        t.cmdBrowse[4]->click();
        QVERIFY(!t.isVisible());
    }

    void exportWritesTheTableOrThePictureAndRemembersTheFile()
    {
        w->optBrowse[0]->setChecked(true);
        frmIntermittence &t = openOn(alarmTrendAt(kEvent.addSeconds(10)));
        QTemporaryDir out;
        const QString csv = out.filePath(QStringLiteral("trend.csv"));

        // Cancelled: nothing written, nothing said.
        t.cmdBrowse[2]->click();
        QCOMPARE(shownOf(QStringLiteral("save")).value(0).dir, QDir(gStartFolder).filePath(QStringLiteral("Sample.csv")));
        QVERIFY(t.LastExportFile.isEmpty());
        QVERIFY(shownOf(QStringLiteral("message")).isEmpty());

        Dialogs::queueAnswer(QVariantList{csv, 1});  // "Tab csv"
        t.cmdBrowse[2]->click();
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        file.close();
        QCOMPARE(lines.value(0), QStringLiteral("QM-7T Data Sample (Alarm Trend)"));
        QCOMPARE(lines.value(2), QStringLiteral("Name\t") + t.BrowseSelection().Alarm().header().Names);
        QCOMPARE(lines.value(3), QStringLiteral("Alarm Date/Time\t2024/03/07 09:00:30"));
        QCOMPARE(lines.value(7), QStringLiteral("Data Count\t720"));
        QCOMPARE(cells(lines.value(17), QStringLiteral("\t")).mid(0, 3),
                 (QStringList{"No", "Date/Time", "CH4(100%LEL)"}));
        QCOMPARE(cells(lines.value(18), QStringLiteral("\t")).mid(0, 4),
                 (QStringList{"1", "2024/03/07 08:54:30", "0 %LEL", "20.9 vol%"}));
        QCOMPARE(lines.size(), 18 + 720 + 2);  // the text's line ends and one more
        QCOMPARE(lines.value(18 + 720), QString());
        QCOMPARE(t.LastExportFile, csv);

        // A click given while the export runs is refused, not replayed afterwards as a second save dialog.
        Dialogs::clearShown();
        Dialogs::queueAnswer(QVariantList{csv, 1});
        Dialogs::queueAnswer(int(Dialogs::Yes));
        Dialogs::queueAnswer(QVariantList{csv, 1});
        TestSupport::postClick(t.cmdBrowse[2]);
        t.cmdBrowse[2]->click();
        QCoreApplication::processEvents();
        QCOMPARE(shownOf(QStringLiteral("save")).size(), 1);
        Dialogs::clearAnswers();

        // The graph's picture; the next table export proposes the same name as csv again.
        t.optBrowse[1]->click();
        const QString bmp = out.filePath(QStringLiteral("trend.bmp"));
        Dialogs::clearShown();
        Dialogs::queueAnswer(bmp);
        t.cmdBrowse[2]->click();
        QCOMPARE(shownOf(QStringLiteral("save")).value(0).dir, out.filePath(QStringLiteral("trend.bmp")));
        QVERIFY(QImage(bmp).width() > 0);
        t.optBrowse[0]->click();
        Dialogs::clearShown();
        Dialogs::queueAnswer(QVariantList{csv, 0});
        Dialogs::queueAnswer(int(Dialogs::No));  // keep the file there
        t.cmdBrowse[2]->click();
        QCOMPARE(shownOf(QStringLiteral("save")).value(0).dir, csv);
        QCOMPARE(shownOf(QStringLiteral("message")).value(0).text, QStringLiteral("File Found. Over Write OK?"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readLine().startsWith("QM-7T"));
        QVERIFY(file.readAll().contains('\t'));  // still the tab-separated text
        QCOMPARE(t.LastExportFile, bmp);
    }

    void printPrintsTheTableOnTheChosenPrinter()
    {
        w->optBrowse[0]->setChecked(true);
        frmIntermittence &t = openOn(alarmTrendAt(kEvent.addSeconds(10)));
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("trend.pdf"));
        Printers::setPdfFile(pdf);
        Dialogs::onNextModal([&pdf](QDialog *d) {
            auto *list = d->findChild<QComboBox *>(QStringLiteral("cmbList"));
            list->setCurrentIndex(list->findText(Printers::PdfDeviceName(pdf)));
            return int(QDialog::Accepted);
        });
        t.cmdBrowse[0]->click();
        Printers::setPdfFile(QString());
        const QString text = TestSupport::pdfPages(pdf).join(u'\n');
        QVERIFY2(text.contains(QStringLiteral("Alarm Trend")), qPrintable(text.left(400)));
        // The report copies the window's own table.
        QVERIFY(text.contains(t.vfgBrowse->textMatrix(361, 1)));
        QVERIFY(shownOf(QStringLiteral("message")).isEmpty());

        // No printer chosen: nothing printed, nothing said.
        QFile::remove(pdf);
        t.cmdBrowse[0]->click();
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(shownOf(QStringLiteral("message")).isEmpty());
    }

    // An in-memory alarm trend: channel 0 an IR channel (factor 20, step 0.5, "%LEL" low range up to
    // 100, "vol%" main range up to 5), channel 1 plain, channel 2 disabled.
    void irChannel_data()
    {
        QTest::addColumn<float>("afterAlarm");  // channel 0 at sample 361
        QTest::addColumn<bool>("keepUnit");
        QTest::addColumn<qint16>("unitBefore");
        QTest::addColumn<qint16>("unit");
        QTest::addColumn<float>("plotted55");
        QTest::addColumn<float>("plotted120");
        QTest::addColumn<float>("fullScale");   // channel 0's main full scale; -101: not stored
        QTest::addColumn<float>("plainAfter");  // channel 1 (no low range: its factor not stored) at sample 361
        QTest::newRow("low range") << 4.0f << false << qint16(-175) << qint16(-173) << 55.0f << 100.0f << 5.0f << -107.0f;
        QTest::newRow("main range: above full scale after the alarm")
            << 150.0f << false << qint16(-173) << qint16(-175) << 3.0f << 5.0f << 5.0f << -107.0f;
        QTest::newRow("main range kept") << 4.0f << true << qint16(-175) << qint16(-175) << 3.0f << 5.0f << 5.0f << -107.0f;
        // a value not stored never decides: no full scale to be above, no low range to leave
        QTest::newRow("main full scale not stored")
            << 150.0f << false << qint16(-175) << qint16(-173) << 55.0f << 100.0f << -101.0f << -107.0f;
        QTest::newRow("a channel without a low range above its full scale")
            << 4.0f << false << qint16(-175) << qint16(-173) << 55.0f << 100.0f << 5.0f << 150.0f;
    }
    void irChannel()
    {
        QFETCH(float, afterAlarm);
        QFETCH(bool, keepUnit);
        QFETCH(qint16, unitBefore);
        QFETCH(qint16, unit);
        QFETCH(float, plotted55);
        QFETCH(float, plotted120);
        QFETCH(float, fullScale);
        QFETCH(float, plainAfter);
        frmIntermittence &t = search->window();
        t.optBrowse[1]->setChecked(true);
        BrowseDatasType &sel = t.BrowseSelection();
        sel.Types = clsAlarm::AlarmTypes;
        clsAlarm &r = sel.Alarm();
        r.ClearDatas();
        r.header().Names = QStringLiteral("ir");
        for (int c = 0; c < 3; ++c) {
            LogChannel &ch = r.channel(c);
            ch.Name = QStringLiteral("G%1").arg(c);
            ch.Full = c == 0 ? fullScale : 100;
            ch.Desit = 0.5f;
            ch.Point = 1;
            ch.Unit = c == 0 ? QStringLiteral("vol%") : QStringLiteral("ppm");
            ch.Enable = c != 2;
        }
        r.channel(0).Factor = 20;
        r.channel(0).Unit_l = QStringLiteral("%LEL");
        r.channel(0).Full_l = 100;
        r.channel(0).Point_l = 0;
        r.setDataCount(400);
        for (int i = 0; i < 400; ++i) {
            r.setDateTimes(i, kStart.addSeconds(i));
            r.setValue(0, i, LogValue(i == 0 ? 55.0f : i == 1 ? 120.0f : i == 2 ? -101.0f : i == 361 ? afterAlarm : 1.0f));
            r.setValue(1, i, LogValue(i == 0 ? 120.0f : i == 361 ? plainAfter : -107.0f));
        }
        t.UnitIR = unitBefore;
        QString error;
        QVERIFY2(t.LoadSearchGraph(keepUnit, &error), qPrintable(error));
        QCOMPARE(t.UnitIR, unit);
        QVERIFY(t.optIr[unit == frmIntermittence::IrLel ? 0 : 1]->isChecked());
        // the channel's box names the range it is drawn in
        // (a full scale not stored is no part of the title)
        const auto caption = [fullScale](qint16 code) {
            return code == frmIntermittence::IrLel ? QStringLiteral("G0(100%LEL)")
                   : fullScale < 0                 ? QStringLiteral("G0(vol%)")
                                                   : QStringLiteral("G0(5.0vol%)");
        };
        QCOMPARE(t.chkBrowse[0]->text(), caption(unit));
        const uclTsmGraph &g = *t.tsmGraph;
        QCOMPARE(g.valueY(0, 0), plotted55);
        QCOMPARE(g.valueY(0, 1), plotted120);
        QCOMPARE(g.valueY(0, 2), -0.01f);  // no data is a gap, never divided
        QCOMPARE(g.valueY(1, 0), 100.0f);  // a plain channel at its full scale
        QCOMPARE(g.valueY(1, 1), -0.01f);  // and a value code as a gap
        QCOMPARE(t.fraIr->property("Tag").toString(), QStringLiteral("True"));
        QCOMPARE(t.lblIrCh[0]->palette().color(QPalette::Window), t.chkBrowse[0]->palette().color(QPalette::WindowText));
        if (!keepUnit)
            QVERIFY(!t.chkBrowse[2]->isChecked() && t.chkBrowse[2]->isHidden());

        // An IR option clicked while the loading sets the options changes nothing.
        t.IrOptionGuard = true;
        t.optIr_Click(unit == frmIntermittence::IrLel ? 1 : 0);
        QCOMPARE(t.UnitIR, unit);
        t.IrOptionGuard = false;
        t.optIr_Click(unit == frmIntermittence::IrLel ? 1 : 0);
        QCOMPARE(t.UnitIR, qint16(unit == frmIntermittence::IrLel ? -175 : -173));
        QCOMPARE(t.chkBrowse[0]->text(), caption(t.UnitIR));
    }

    void theTextHoldsAlarmPointsAndReadingsWithTheirUnits()
    {
        frmIntermittence &t = search->window();
        BrowseDatasType &sel = t.BrowseSelection();
        sel.Types = clsAlarm::AlarmTypes;
        clsAlarm &r = sel.Alarm();
        r.ClearDatas();
        r.header().AH1 = 1;
        LogChannel &ir = r.channel(0);
        ir.Name = QStringLiteral("CH4");
        ir.Full = 5;
        ir.Point = 1;
        ir.Unit = QStringLiteral("vol%");
        ir.Factor = 20;
        ir.Unit_l = QStringLiteral("%LEL");
        ir.Full_l = 100;
        ir.Point_l = 0;
        ir.Warning = 10;
        ir.Alarm = 6;
        ir.LoFlag = 1;  // the warning point in the low range
        ir.Enable = true;
        r.setDataCount(3);
        const float readings[] = {40, 120, -101};
        for (int i = 0; i < 3; ++i) {
            r.setDateTimes(i, kStart.addSeconds(i));
            r.setValue(0, i, LogValue(readings[i]));
        }
        QString text, error;
        t.ExportFilterIndex = 0;
        QVERIFY2(t.ExportLogText(QStringLiteral(","), &text, &error), qPrintable(error));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));
        QCOMPARE(lines[9], QStringLiteral("Gas(FullScale),Warning,Alarm,AlarmH,STEL,TWA (A-1H)"));
        // An alarm point above its full scale is "OVER" alone.
        QCOMPARE(cells(lines[10], QStringLiteral(",")).mid(0, 3), (QStringList{"CH4(5.0vol%)", "10 %LEL", "OVER"}));
        QCOMPARE(lines[16], QString());
        QCOMPARE(cells(lines[17], QStringLiteral(",")).size(), 8);
        // Readings divided by the factor; above full scale "OVER" with its unit; no data undivided.
        QCOMPARE(cells(lines[18], QStringLiteral(",")).value(2), QStringLiteral("2.0 vol%"));
        QCOMPARE(cells(lines[19], QStringLiteral(",")).value(2), QStringLiteral("OVER vol%"));
        QCOMPARE(cells(lines[20], QStringLiteral(",")).value(2), QStringLiteral("----- "));

        // The fourth filter: each unit in a cell of its own.
        t.ExportFilterIndex = 3;
        QVERIFY(t.ExportLogText(QStringLiteral(","), &text, &error));
        const QStringList unitLines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(cells(unitLines[17], QStringLiteral(",")).size(), 13);
        QCOMPARE(cells(unitLines[18], QStringLiteral(",")).size(), 14);
        QCOMPARE(cells(unitLines[18], QStringLiteral(",")).mid(2, 2), (QStringList{"2.0", " vol%"}));
        QCOMPARE(cells(unitLines[20], QStringLiteral(",")).mid(2, 2), (QStringList{"-----", " "}));

        r.header().AH1 = 0;
        QVERIFY(t.ExportLogText(QStringLiteral(","), &text, &error));
        QVERIFY(text.split(QStringLiteral("\r\n"))[9].endsWith(QStringLiteral(",TWA ")));
    }

    void theLayoutFollowsTheClientArea()
    {
        w->optBrowse[1]->setChecked(true);
        frmIntermittence &t = openOn(alarmTrendAt(kEvent.addSeconds(10)));
        const double px = Twips::perPixelX();
        // A client area of 12000 x 9000: the frame 12000 - 0.12 x 12000 - 240 wide, 9000 - 180 high.
        t.resize(Twips::toPixelsX(12000), Twips::toPixelsY(9000));
        QCOMPARE(Twips::left(t.fraMenu), 0.0);
        QVERIFY(qAbs(Twips::width(t.fraMenu) - 10320) <= px);
        QVERIFY(qAbs(Twips::height(t.fraMenu) - 8820) <= px);
        QVERIFY(qAbs(Twips::left(t.optBrowse[1]) - 1332) <= px);
        QVERIFY(qAbs(Twips::top(t.vfgBrowse) - 612) <= px);
        QVERIFY(qAbs(Twips::height(t.tsmGraph) - (8820 - 492 - 1200)) <= 2 * px);
        QVERIFY(qAbs(Twips::left(t.chkBrowse[2]) - 3 * 10320 / 7.0) <= 2 * px);
        QCOMPARE(Twips::top(t.fraIr), Twips::top(t.cmbBrowse));
        const QRect table = t.vfgBrowse->geometry(), ret = t.cmdBrowse[4]->geometry();
        QVERIFY(qAbs(ret.right() - table.right()) <= 1);
        QVERIFY(qAbs(t.cmdBrowse[2]->geometry().right() + 1 - t.cmdBrowse[3]->geometry().left()) <= 1);

        // In the graph view the IR frame follows its tag in any letter case; another tag leaves it.
        const struct {
            const char *tag;
            bool before, after;
        } tags[] = {{"true", false, true}, {"FALSE", true, false}, {"", true, true}, {"", false, false}};
        for (const auto &c : tags) {
            t.fraIr->setVisible(c.before);
            t.fraIr->setProperty("Tag", QString::fromLatin1(c.tag));
            t.Form_Resize();
            QCOMPARE(!t.fraIr->isHidden(), c.after);
        }

        // Narrower than the minimum: back to 11640 wide, the height kept.
        const int height = t.height();
        t.resize(Twips::toPixelsX(5000), height);
        const QSize frame = t.frameGeometry().size() - t.geometry().size();
        QCOMPARE(t.width() + frame.width(), Twips::toPixelsX(11640));
        QCOMPARE(t.height(), height);
    }
};

QTEST_MAIN(TestTrendSearch)
#include "tst_trendsearch.moc"
