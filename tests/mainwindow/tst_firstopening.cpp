// Windows as they first open in a run of the program. Each case runs in a process of its own (the
// test starts itself once per case and language), at the window's first size, after a complete
// download from the simulator. The main window's size and place are checked under a window
// manager (xvfb-run with jwm), over three starts and exits and on a screen lower than the window.
// The pictures go to the build's screens folder.
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include "browser/BrowseKinds.h"
#include "browser/LogBrowser.h"
#include "core/BrowseKey.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/MainWindowSize.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "platform/Twips.h"
#include "support/DatabaseQueries.h"
#include "support/DownloadedProgram.h"
#include "support/GraphTexts.h"
#include "support/LayoutCheck.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"
#include "support/TestSupport.h"
#include "support/ViewStoredLog.h"
#include "viewer/TrendSearch.h"
#include "viewer/trendsearch/frmIntermittence.h"

namespace {
constexpr const char *kCaseVariable = "QM7T_FIRST_OPENING_LANGUAGE";

QString language() { return qEnvironmentVariable(kCaseVariable); }

// Named by language and, where the case runs in a locale of its own, by that locale too.
QString shotName(const QString &what)
{
    const QString locale = qEnvironmentVariable("LC_ALL").section(QLatin1Char('.'), 0, 0);
    return QStringLiteral("first_%1_%2").arg(locale.isEmpty() ? language() : language() + QLatin1Char('_') + locale, what);
}

// A preview scrolls sideways only where it cannot show its columns whole (the seven columns of a
// trend or snapshot sheet of names too wide for the pane, mayScroll), and then with every column no
// wider than its texts.
QStringList sidewaysFaults(const QmGrid *sheet, bool mayScroll, const QString &at)
{
    QStringList faults;
    if (sheet->horizontalScrollBar()->maximum() == 0)
        return faults;
    if (!mayScroll || sheet->cols() < 7)
        faults << at + QStringLiteral("the preview scrolls sideways by %1 px").arg(sheet->horizontalScrollBar()->maximum());
    for (int c = 0; c < sheet->cols(); ++c)
        if (sheet->columnWidth(c) > sheet->textWidthNeeded(c))
            faults << at + QStringLiteral("column %1 is %2 px wide for %3 px of text while the preview scrolls sideways")
                               .arg(c)
                               .arg(sheet->columnWidth(c))
                               .arg(sheet->textWidthNeeded(c));
    qInfo("%s", qPrintable(at + QStringLiteral("scrolls sideways by %1 px").arg(sheet->horizontalScrollBar()->maximum())));
    return faults;
}

// The browse page's folders of one log kind each, the whole tree opened.
QList<QTreeWidgetItem *> kindFolders(frmMain &w)
{
    w.cmdInst_Click(2);
    w.tvwLog->expandAll();
    QList<QTreeWidgetItem *> folders;
    for (QTreeWidgetItemIterator it(w.tvwLog); *it; ++it)
        if (KindOfFolderLetter(KeyKind((*it)->data(0, LogBrowser::KeyRole).toString())))
            folders << *it;
    return folders;
}

int columnsTotal(const QmGrid *grid, int from, int to)
{
    int total = 0;
    for (int c = from; c <= to; ++c)
        total += grid->columnWidth(c);
    return total;
}

// "Size Values" of a settings file: state, outer width and height in twips.
QStringList sizeValues(const QString &ini)
{
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QString &line : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("Size Values\t")))
            return line.split(QLatin1Char('\t')).mid(1);
    return {};
}

// The trend-search window on the first alarm trend, loaded and shown; null with the reason when
// it did not load.
frmIntermittence *openTrendSearch(frmMain &w, QString *error)
{
    const qint32 trend = TestSupport::firstLog(clsAlarm::AlarmTypes);
    gTrendSearchTarget = TrendSearchTargetType{trend, clsAlarm::AlarmTypes, TestSupport::datesOf(trend)};
    frmIntermittence &t = w.findChild<TrendSearch *>()->window();
    t.setModelName(QStringLiteral("QM-7T"));
    if (!t.Form_Load(error))
        return nullptr;
    t.show();
    return &t;
}

// The alarm trend in the viewer, its summary shown where asked, then the trend-search window on it,
// shown on the screen; null with the reason when it did not load.
frmIntermittence *searchFromTheViewer(TestSupport::DownloadedProgram &p, bool summary, QString *error)
{
    p.viewAlarmTrend();
    if (summary)
        QTest::mouseClick(p.w->cmdBrowse[3], Qt::LeftButton);  // the summary opens with the window
    frmIntermittence *search = openTrendSearch(*p.w, error);
    if (search && !QTest::qWaitForWindowExposed(search))
        *error = QStringLiteral("the trend-search window is not shown");
    QCoreApplication::processEvents();
    return search && search->isVisible() ? search : nullptr;
}

// What is wrong under a window's graph with `channels` channels in use: any fault of the window's
// layout, a channel without its box, a box in a font smaller than its page's.
QStringList channelBoxFaults(QWidget *window, const QWidget *page, const std::array<QCheckBox *, 8> &boxes, int channels)
{
    QStringList faults = TestSupport::layoutFaults(window);
    int shown = 0;
    for (int c = 0; c < channels; ++c) {
        const QCheckBox *box = boxes[size_t(c)];
        if (!box->isVisible())
            continue;
        ++shown;
        if (box->font().pointSizeF() < page->font().pointSizeF())
            faults << QStringLiteral("\"%1\" in %2 pt, its page in %3 pt")
                          .arg(box->text())
                          .arg(box->font().pointSizeF())
                          .arg(page->font().pointSizeF());
    }
    if (shown != channels)
        faults << QStringLiteral("%1 boxes shown").arg(shown);
    return faults;
}

// A click on a check box's box, as the user ticks or clears it.
void clickBox(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

// The data viewer's print to a PDF, read back: its words that stand on one another or off the page.
QStringList printedGraphFaults(frmMain &w, TestSupport::PdfPrint &print)
{
    QFile::remove(print.file);
    print.choosePdf();
    w.cmdBrowse[0]->click();
    const std::vector<TestSupport::PdfPage> pages = TestSupport::pdfLayout(print.file);
    return pages.empty() ? QStringList{QStringLiteral("no page printed")} : TestSupport::pdfLayoutFaults(pages);
}

// The log list's dates as the list shows them: a date column cut shows a time without its minutes
// or its "PM".
QStringList listDateFaults(const QTreeWidget *list, const QString &at)
{
    QStringList faults;
    const QFontMetrics fm(list->font());
    for (int c = 0; c < list->columnCount(); ++c) {
        if (!list->headerItem()->text(c).endsWith(QLatin1String("Date/Time")))
            continue;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QString date = list->topLevelItem(r)->text(c);
            if (fm.horizontalAdvance(date) >= list->columnWidth(c)) {
                faults << at + QStringLiteral("the list shows \"%1\" in %2 px").arg(date).arg(list->columnWidth(c));
                break;
            }
        }
    }
    return faults;
}

// Every kind's preview of its first log at the window's first size, each looked at (shot: the
// pictures' name): the faults of the window's layout and of a sheet that scrolls sideways.
QStringList previewFaults(frmMain &w, bool mayScroll, const QString &shot)
{
    QTreeWidget *tree = w.tvwLog;
    QTreeWidget *list = w.lvwLog;
    const QList<QTreeWidgetItem *> folders = kindFolders(w);
    if (folders.size() < 10)
        return {QStringLiteral("%1 kinds of log in the tree").arg(folders.size())};
    if (w.size() != MainWindowSize::first())
        return {QStringLiteral("the window is not at its first size")};
    QStringList faults;
    for (QTreeWidgetItem *folder : folders) {
        tree->scrollToItem(folder);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(folder).center());
        if (list->topLevelItemCount() == 0) {
            faults << folder->text(0) + QStringLiteral(": no log listed");
            continue;
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        QCoreApplication::processEvents();
        const QString kind = KeyKind(folder->data(0, LogBrowser::KeyRole).toString());
        const QString at = QStringLiteral("%1 (%2): ").arg(folder->text(0), kind);
        faults << sidewaysFaults(w.vfgLog, mayScroll, at) << listDateFaults(list, at);
        for (const QString &f : TestSupport::layoutFaults(&w))
            faults << at + f;
        if (!TestSupport::saveScreenshot(&w, shotName(shot + kind)))
            faults << at + QStringLiteral("no screenshot");
    }
    return faults;
}

// The latest calibrations and bump tests, each of their views as the user picks it: the faults of
// the window's layout and a list that scrolls sideways (shot: the pictures' name).
QStringList latestListFaults(frmMain &w, const QString &shot)
{
    QTest::mouseClick(w.cmdInst[3], Qt::LeftButton);
    if (!w.vfgHistory->isVisible() || !w.vfgBumpHistory->isVisible())
        return {QStringLiteral("the latest lists are not shown")};
    QStringList faults;
    for (int view : {0, 1, 2, 0}) {
        QTest::mouseClick(w.optHistory[size_t(view)], Qt::LeftButton, {}, QPoint(8, w.optHistory[size_t(view)]->height() / 2));
        QTest::mouseClick(w.optBumpHistory[size_t(view)], Qt::LeftButton, {},
                          QPoint(8, w.optBumpHistory[size_t(view)]->height() / 2));
        QCoreApplication::processEvents();
        const QString at = QStringLiteral("view %1: ").arg(view);
        for (QmGrid *list : {w.vfgHistory, w.vfgBumpHistory})
            if (list->horizontalScrollBar()->maximum() > 0)
                faults << at + QStringLiteral("%1 scrolls sideways by %2 px").arg(list->objectName()).arg(list->horizontalScrollBar()->maximum());
        for (const QString &f : TestSupport::layoutFaults(&w))
            faults << at + f;
        if (!TestSupport::saveScreenshot(&w, shotName(shot + QString::number(view))))
            faults << at + QStringLiteral("no screenshot");
    }
    return faults;
}

QString xvfbFailure(QProcess &p)
{
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Channel names of ten letters, the longest an instrument gives, for five gases in use.
bool tenLetterNames()
{
    const QStringList names{"ISOBUTYLEN", "PHOSPHINES", "HYDROGENCY", "CHLORINEDI", "AMMONIAGAS"};
    const QStringList ranges{"100, 0, '%LEL'", "25, 1, 'vol%'", "30, 1, 'ppm'", "500, 0, 'ppm'", "20, 1, 'ppm'"};
    QStringList set;
    for (int n = 1; n <= 5; ++n) {
        const QStringList range = ranges[n - 1].split(QStringLiteral(", "));
        set << QStringLiteral("Gas%1Name = '%2', Gas%1Full = %3, Gas%1Point = %4, Gas%1Unit = %5, Gas%1Enable = 1")
                   .arg(n)
                   .arg(names[n - 1], range[0], range[1], range[2]);
    }
    for (const char *table : {"Log_head", "Bump", "cHistory", "cLatestHist", "cLatestBumpHist"})
        if (!TestSupport::dbExec(QStringLiteral("UPDATE %1 SET %2").arg(QLatin1String(table), set.join(u','))))
            return false;
    return true;
}

// Every page as the user walks through it with the menu buttons, the latest lists in each view,
// each kind's first log in the browse pane and, where it opens, in the data viewer as a table with
// its summary: the window's picture of each, by name.
QList<std::pair<QString, QImage>> walkThrough(frmMain &w)
{
    QList<std::pair<QString, QImage>> pictures;
    // the page as it settles: a picture taken, the events it brought handled, and taken again
    const auto look = [&](const QString &name) {
        QCoreApplication::processEvents();
        w.grab();
        QCoreApplication::processEvents();
        pictures.append({name, w.grab().toImage()});
    };
    for (int page : {0, 1, 4, 5, 6}) {
        QTest::mouseClick(w.cmdInst[size_t(page)], Qt::LeftButton);
        look(QStringLiteral("page%1").arg(page));
    }
    QTest::mouseClick(w.cmdInst[3], Qt::LeftButton);
    for (int view : {1, 2, 0}) {
        QTest::mouseClick(w.optHistory[size_t(view)], Qt::LeftButton, {}, QPoint(8, w.optHistory[size_t(view)]->height() / 2));
        QTest::mouseClick(w.optBumpHistory[size_t(view)], Qt::LeftButton, {},
                          QPoint(8, w.optBumpHistory[size_t(view)]->height() / 2));
        look(QStringLiteral("history_view%1").arg(view));
    }
    for (QTreeWidgetItem *folder : kindFolders(w)) {
        const QString kind = KeyKind(folder->data(0, LogBrowser::KeyRole).toString());
        QTest::mouseClick(w.cmdInst[2], Qt::LeftButton);
        w.tvwLog->scrollToItem(folder);
        QTest::mouseClick(w.tvwLog->viewport(), Qt::LeftButton, {}, w.tvwLog->visualItemRect(folder).center());
        if (w.lvwLog->topLevelItemCount() == 0)
            continue;
        QTest::mouseClick(w.lvwLog->viewport(), Qt::LeftButton, {}, w.lvwLog->visualItemRect(w.lvwLog->topLevelItem(0)).center());
        look(QStringLiteral("browse_") + kind);
        if (!w.cmdDetail->isEnabled())
            continue;
        QTest::mouseClick(w.cmdDetail, Qt::LeftButton);
        if (!w.fraMenu[3]->isVisible())
            continue;
        look(QStringLiteral("viewer_") + kind);
        if (w.cmdBrowse[3]->isEnabled()) {
            QTest::mouseClick(w.cmdBrowse[3], Qt::LeftButton);
            look(QStringLiteral("viewer_summary_") + kind);
            QTest::mouseClick(w.cmdBrowse[3], Qt::LeftButton);
        }
    }
    return pictures;
}
}  // namespace

// The cases, each run in a fresh process by the driver below.
class FirstOpenings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Dialogs::setScripted(true);
        SetResLanguage(language() == QLatin1String("ja") ? ResLanguage::Japanese : ResLanguage::English);
    }

    // "To clipboard", "Print", "Export", "Summary" and "Return" stay where they are when the view
    // changes from the table to the graph.
    void viewerCommands()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        frmMain &w = *p.w;
        p.viewAlarmTrend();
        QVERIFY(w.fraMenu[3]->isVisible());
        w.optBrowse[0]->click();
        QCoreApplication::processEvents();
        QList<QRect> table;
        for (QPushButton *b : w.cmdBrowse)
            table << b->geometry();
        QVERIFY(TestSupport::saveScreenshot(&w, shotName(QStringLiteral("viewer_table"))));
        w.optBrowse[1]->click();
        QCoreApplication::processEvents();
        QVERIFY(w.tsmGraph->isVisible());
        QVERIFY(TestSupport::saveScreenshot(&w, shotName(QStringLiteral("viewer_graph"))));
        for (size_t i = 0; i < w.cmdBrowse.size(); ++i)
            QCOMPARE(w.cmdBrowse[i]->geometry(), table.at(qsizetype(i)));
        const QStringList faults = TestSupport::layoutFaults(&w);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The table's and the summary's columns fill their grids at the window's first opening, with
    // and without the summary, and once it is resized.
    void trendSearchColumns() { trendSearchOpening(true); }
    void trendSearchColumnsWithoutSummary() { trendSearchOpening(false); }

    void trendSearchOpening(bool summary)
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        QString error;
        frmIntermittence *search = searchFromTheViewer(p, summary, &error);
        QVERIFY2(search, qPrintable(error));
        QCOMPARE(p.w->vfgSummary->isVisible(), summary);
        frmIntermittence &t = *search;
        const QString name = summary ? QStringLiteral("trend_search") : QStringLiteral("trend_search_no_summary");
        QVERIFY(TestSupport::saveScreenshot(&t, shotName(name)));
        QCOMPARE(t.vfgBrowse->cols(), 8);
        QCOMPARE(t.vfgSummary->isVisible(), summary);
        const int table = t.vfgBrowse->viewport()->width();
        QVERIFY2(columnsTotal(t.vfgBrowse, 0, 7) == table,
                 qPrintable(QStringLiteral("%1 of %2 px").arg(columnsTotal(t.vfgBrowse, 0, 7)).arg(table)));
        if (summary) {
            // the summary's last column keeps its width: the others fill the rest
            const int n = t.vfgSummary->cols();
            const int sheet = t.vfgSummary->viewport()->width();
            QVERIFY2(columnsTotal(t.vfgSummary, 0, n - 2) >= sheet - t.vfgSummary->columnWidth(n - 1) - n,
                     qPrintable(QStringLiteral("%1 of %2 px").arg(columnsTotal(t.vfgSummary, 0, n - 2)).arg(sheet)));
        }
        const QStringList faults = TestSupport::layoutFaults(&t);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // resized, the grids' columns reach their edges again once a scroll bar has come or gone
        for (const QSize size : {QSize(1100, 820), QSize(1400, 1000), MainWindowSize::first(), QSize(1100, 820)}) {
            t.resize(size);
            for (QmGrid *grid : {t.vfgBrowse, t.vfgSummary})
                if (grid->isVisible())
                    QVERIFY2(TestSupport::columnsEdgeFault(grid).isEmpty(), qPrintable(TestSupport::columnsEdgeFault(grid)));
            const QStringList resizedFaults = TestSupport::layoutFaults(&t);
            QVERIFY2(resizedFaults.isEmpty(), qPrintable(resizedFaults.join(QLatin1Char('\n'))));
        }
        QVERIFY(TestSupport::saveScreenshot(&t, shotName(name + QStringLiteral("_1100x820"))));
        // the graph view at the same size: the channel boxes side by side
        t.optBrowse[1]->click();
        QCoreApplication::processEvents();
        QVERIFY(TestSupport::saveScreenshot(&t, shotName(name + QStringLiteral("_graph"))));
        const QStringList graphFaults = TestSupport::layoutFaults(&t);
        QVERIFY2(graphFaults.isEmpty(), qPrintable(graphFaults.join(QLatin1Char('\n'))));
        t.hide();
    }

    // The summary of a trend of the longest names at the window's first size, wider than its
    // sheet: scrolled from one end to the other, its merged heading "Value" and the log's name
    // merged over the channel columns stay whole in view, never a row that looks empty.
    void trendSearchSummaryOfLongNames()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        QVERIFY(TestSupport::dbExec(QStringLiteral(
            "UPDATE Log_head SET Gas1Name = 'WWWWWWWWWW', Gas2Name = 'WWWWWWWWWW', Gas3Name = 'WWWWWWWWWW', "
            "Gas4Name = 'WWWWWWWWWW', Gas5Name = 'WWWWWWWWWW', Gas4Full = 100, Gas4Unit = '%LEL', Gas5Full = 100, "
            "Gas5Unit = '%LEL', Gas4Enable = 1, Gas5Enable = 1 WHERE Types = 2")));
        QString error;
        frmIntermittence *search = searchFromTheViewer(p, true, &error);
        QVERIFY2(search, qPrintable(error));
        frmIntermittence &t = *search;
        QCOMPARE(t.size(), MainWindowSize::first());
        QmGrid *sheet = t.vfgSummary;
        QVERIFY(sheet->isVisible());
        QVERIFY(sheet->mergedRange(0, 1).width() > 1);
        QScrollBar *bar = sheet->horizontalScrollBar();
        QVERIFY2(bar->maximum() > 0, "the sheet fits: the names are too short for this case");
        QStringList faults;
        for (int step = 0; step <= 8; ++step) {
            const int at = bar->maximum() * step / 8;
            bar->setValue(at);
            QCoreApplication::processEvents();
            const QImage image = sheet->grab().toImage();
            // right of the fixed column, the merged heading and the log's name: the ink of each as
            // wide as its text
            for (const int row : {0, 1}) {
                const QString text = sheet->textMatrix(row, 1);
                const int textWidth = sheet->fontMetrics().horizontalAdvance(text);
                const int top = sheet->viewport()->y() + sheet->rowViewportPosition(row);
                const int left = sheet->viewport()->x() + sheet->columnWidth(0) + 2;
                const int right = sheet->viewport()->x() + sheet->viewport()->width() - 2;
                const QColor back = image.pixelColor(left + 1, top + 2);
                int inkLeft = right;
                int inkRight = left;
                for (int y = top + 2; y < top + sheet->rowHeight(row) / Twips::perPixelY() - 2; ++y)
                    for (int x = left; x < right; ++x)
                        if (qAbs(qGray(image.pixel(x, y)) - qGray(back.rgb())) > 96) {
                            inkLeft = std::min(inkLeft, x);
                            inkRight = std::max(inkRight, x);
                        }
                if (inkRight - inkLeft + 3 < textWidth)
                    faults << QStringLiteral("scrolled to %1 of %2: row %3 shows %4 px of \"%5\" (%6 px)")
                                  .arg(at)
                                  .arg(bar->maximum())
                                  .arg(row)
                                  .arg(std::max(0, inkRight - inkLeft + 1))
                                  .arg(text)
                                  .arg(textWidth);
            }
            QVERIFY(image.save(TestSupport::screenshotFolder() + QLatin1Char('/')
                               + shotName(QStringLiteral("trend_search_long_names_%1.png").arg(step))));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        t.hide();
    }

    // After a view switch both latest lists show their identity columns from the left, and their
    // columns reach the grid's edge.
    void latestListsAfterViewSwitch()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        frmMain &w = *p.w;
        // dates on one line in the lists' own type, so that the lists are wider than their grids at
        // the window's size
        for (QmGrid *list : {w.vfgHistory, w.vfgBumpHistory}) {
            list->setTwoLineFit(false);
            list->setSmallerTypeToFit(1);
        }
        w.cmdInst_Click(3);
        QVERIFY(w.vfgHistory->rows() > 1 && w.vfgBumpHistory->isVisible());
        QCoreApplication::processEvents();
        bool wider = false;
        // each refill starts from a list wider than its grid (all but the record view)
        for (int view : {1, 0, 2, 0, 1}) {
            w.optHistory[size_t(view)]->click();
            w.optBumpHistory[size_t(view)]->click();
            QCoreApplication::processEvents();
            for (QmGrid *list : {w.vfgHistory, w.vfgBumpHistory})
                QVERIFY2(TestSupport::columnsEdgeFault(list).isEmpty(), qPrintable(TestSupport::columnsEdgeFault(list)));
            QVERIFY(TestSupport::saveScreenshot(&w, shotName(QStringLiteral("history_view%1").arg(view))));
            for (QmGrid *list : {w.vfgHistory, w.vfgBumpHistory}) {
                wider = wider || list->horizontalScrollBar()->maximum() > 0;
                QVERIFY2(list->horizontalScrollBar()->value() == 0,
                         qPrintable(QStringLiteral("%1 view %2 scrolled by %3 px")
                                        .arg(list->objectName())
                                        .arg(view)
                                        .arg(list->horizontalScrollBar()->value())));
            }
        }
        QVERIFY2(wider, "no list was wider than its grid: the scroll was not put to the test");
    }

    // The list and the pane carry their headings before anything is chosen; the list's columns show
    // the logs' names and IDs whole when filled, and widen with the window.
    void browsePage()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        frmMain &w = *p.w;
        w.cmdInst_Click(2);
        QCoreApplication::processEvents();
        QVERIFY(TestSupport::saveScreenshot(&w, shotName(QStringLiteral("browse_before_click"))));
        QCOMPARE(w.lvwLog->columnCount(), 3);
        QCOMPARE(w.lvwLog->headerItem()->text(0), QStringLiteral("DataName"));
        QCOMPARE(w.lvwLog->headerItem()->text(2), QStringLiteral("Date/Time"));
        QCOMPARE(w.vfgLog->textMatrix(0, 0), GetResText(5105));
        QCOMPARE(w.vfgLog->textMatrix(0, 1), GetResText(5106));

        p.chooseAlarmTrend();
        QCoreApplication::processEvents();
        QVERIFY(w.lvwLog->topLevelItemCount() > 0);
        QVERIFY(TestSupport::saveScreenshot(&w, shotName(QStringLiteral("browse_filled"))));
        const QFontMetrics fm(w.lvwLog->font());
        for (int r = 0; r < w.lvwLog->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *row = w.lvwLog->topLevelItem(r);
            for (int c = 0; c < w.lvwLog->columnCount() - 1; ++c) {
                const int icon = c == 0 ? w.lvwLog->iconSize().width() : 0;
                QVERIFY2(fm.horizontalAdvance(row->text(c)) + icon < w.lvwLog->columnWidth(c),
                         qPrintable(QStringLiteral("\"%1\" in %2 px").arg(row->text(c)).arg(w.lvwLog->columnWidth(c))));
            }
        }
        const int nameColumn = w.lvwLog->columnWidth(0);
        w.resize(1280, 800);
        QCoreApplication::processEvents();
        QVERIFY(TestSupport::saveScreenshot(&w, shotName(QStringLiteral("browse_wider"))));
        QVERIFY(w.lvwLog->columnWidth(0) > nameColumn);
        QVERIFY2(w.lvwLog->columnWidth(0) >= int(0.24 * w.lvwLog->width()),
                 qPrintable(QStringLiteral("%1 of %2 px").arg(w.lvwLog->columnWidth(0)).arg(w.lvwLog->width())));
    }

    // The data viewer's graph at the window's first size and after resizes, with the longest names
    // an instrument gives its channels ("H2_CO-H2" as the third, "ISOBUTYLEN" three times) and the
    // logs' own titles: no text stands on another or is cut, on the screen, in the cursor's read-out
    // or on paper.
    void graphWhole()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start(QStringLiteral("-7T")));  // which shows a third channel "H2_CO-H2"
        QVERIFY(p.download());
        frmMain &w = *p.w;
        auto *browser = w.findChild<LogBrowser *>();
        TestSupport::PdfPrint print;
        QStringList faults;
        const QList<QStringList> nameSets{{"CH4", "O2", "H2_CO-H2", "H2S", "CO"},
                                          {"ISOBUTYLEN", "O2", "ISOBUTYLEN", "ISOBUTYLEN", "CO"},
                                          {"CH4", "O2", "ISOBUTYLEN", "ISOBUTYLEN", "ISOBUTYLEN"}};
        for (qsizetype set = 0; set < nameSets.size(); ++set) {
            for (int c = 0; c < 5; ++c)
                QVERIFY(TestSupport::dbExec(
                    QStringLiteral("UPDATE Log_head SET Gas%1Name = ? WHERE Types IN (1, 2)").arg(c + 1),
                    {nameSets[set][c]}));
            for (int types : {clsInterval::IntervalTypes, clsAlarm::AlarmTypes}) {
                const QString what = QStringLiteral("names %1, kind %2").arg(set).arg(types);
                w.resize(MainWindowSize::first());
                w.optBrowse[1]->setChecked(true);
                const QString why = TestSupport::viewStoredLog(w, *browser, types);
                QVERIFY2(why.isEmpty(), qPrintable(why));
                QVERIFY(w.tsmGraph->isVisible());
                QVERIFY(TestSupport::saveScreenshot(&w, shotName(QStringLiteral("graph_%1_%2").arg(set).arg(types))));
                for (const QSize size : {MainWindowSize::first(), QSize(1100, 820), QSize(1380, 980), MainWindowSize::first()}) {
                    w.resize(size);
                    QCoreApplication::processEvents();
                    const QString at = QStringLiteral("%1 at %2x%3: ").arg(what).arg(size.width()).arg(size.height());
                    for (const QString &f : TestSupport::graphTextOverlaps(*w.tsmGraph) + TestSupport::layoutFaults(&w))
                        faults << at + f;
                }
                // the read-out right of the cursor line: its last column blank
                if (!w.chkBrowse[7]->isChecked())
                    clickBox(w.chkBrowse[7]);
                QWidget *picture = w.tsmGraph->Picture();
                QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(picture->width() / 3, picture->height() / 2));
                auto *readout = w.tsmGraph->findChild<QLabel *>(QStringLiteral("lblMsg"));
                QVERIFY(readout->isVisible());
                const QImage box = readout->grab().toImage();
                for (int y = 0; y < box.height(); ++y)
                    if (box.pixel(box.width() - 1, y) != box.pixel(box.width() - 1, 0))
                        faults << what + QStringLiteral(": the read-out inked at its right edge in row %1").arg(y);
                for (const QString &f : printedGraphFaults(w, print))
                    faults << what + QStringLiteral(" printed: ") + f;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The channel boxes under the graph, on the data viewer page and in the trend-search window,
    // with one to six channels of the longest names an instrument gives them, or ten letters of
    // Latin or Japanese, at the window's first size, larger ones and back: each box stands clear of
    // the others in the page's font, its caption whole; the graph's plot keeps a third of its width
    // and no text of the graph stands on another or is cut, also with the boxes of all but one
    // channel cleared, and on paper.
    void channelBoxesApart()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start(QStringLiteral("-7T")));  // which shows a third channel "H2_CO-H2"
        QVERIFY(p.download());
        frmMain &w = *p.w;
        auto *browser = w.findChild<LogBrowser *>();
        TestSupport::PdfPrint print;
        const QList<QStringList> nameSets{
            {"ISOBUTYLEN", "WWWWWWWWWW", "H2_CO-H2", "ISOBUTYLEN", "WWWWWWWWWW", "ISOBUTYLEN"},
            QStringList(6, QStringLiteral("WWWWWWWWWW")),
            QStringList(6, QStringLiteral("可燃性ガス硫化水素計"))};
        const QList<QSize> sizes{MainWindowSize::first(), QSize(1100, 820), QSize(1475, 867), MainWindowSize::first()};
        QStringList faults;
        const auto graphFaults = [](const uclTsmGraph &graph) {
            QStringList found = TestSupport::graphTextOverlaps(graph);
            const double plot = graph.xPos(graph.MaxX()) - graph.xPos(graph.MinX());
            const double width = Twips::width(graph.Picture());
            if (plot < width / 3 - Twips::perPixelX())
                found << QStringLiteral("the plot %1 of the graph's %2 twips").arg(plot).arg(width);
            return found;
        };
        for (const QStringList &names : nameSets)
            for (int channels = 1; channels <= 6; ++channels) {
                // every gas channel with a range of the longest text ("(100%LEL)")
                for (int c = 0; c < 6; ++c)
                    QVERIFY(TestSupport::dbExec(
                        QStringLiteral("UPDATE Log_head SET Gas%1Name = ?, Gas%1Enable = ?, Gas%1Full = 100, Gas%1Point = 0, "
                                       "Gas%1Unit = ? WHERE Types = %2")
                            .arg(c + 1)
                            .arg(clsAlarm::AlarmTypes),
                        {names[c], c < channels ? 1 : 0, QStringLiteral("%LEL")}));
                w.resize(MainWindowSize::first());
                w.optBrowse[1]->setChecked(true);
                const QString why = TestSupport::viewStoredLog(w, *browser, clsAlarm::AlarmTypes);
                QVERIFY2(why.isEmpty(), qPrintable(why));
                QString error;
                frmIntermittence *search = openTrendSearch(w, &error);
                QVERIFY2(search, qPrintable(error));
                QVERIFY(QTest::qWaitForWindowExposed(search));
                QVERIFY(w.tsmGraph->isVisible() && search->tsmGraph->isVisible());
                const QString tag = names[0] != names[1]     ? QStringLiteral("mixed")
                                    : names[0].at(0) == u'W' ? QStringLiteral("latin")
                                                             : QStringLiteral("japanese");
                const QString shot = QStringLiteral("%1_%2").arg(tag).arg(channels);
                // all channels shown, then only the first: the cleared ones keep no room
                for (bool onlyFirst : {false, true}) {
                    if (onlyFirst) {
                        if (channels == 1)
                            break;
                        for (int c = 1; c < channels; ++c) {
                            clickBox(w.chkBrowse[size_t(c)]);
                            clickBox(search->chkBrowse[size_t(c)]);
                        }
                        QVERIFY(!w.tsmGraph->SampleVisible(1) && !search->tsmGraph->SampleVisible(1));
                    }
                    for (const QSize size : sizes) {
                        w.resize(size);
                        search->resize(size);
                        QCoreApplication::processEvents();
                        const QString at = QStringLiteral("%1 %2 channels%3 at %4x%5, ")
                                               .arg(names.join(u','))
                                               .arg(channels)
                                               .arg(onlyFirst ? QStringLiteral(" (the first shown)") : QString())
                                               .arg(size.width())
                                               .arg(size.height());
                        for (const QString &f : channelBoxFaults(&w, w.fraMenu[3], w.chkBrowse, channels))
                            faults << at + QStringLiteral("viewer: ") + f;
                        for (const QString &f : channelBoxFaults(search, search->fraMenu, search->chkBrowse, channels))
                            faults << at + QStringLiteral("trend search: ") + f;
                        for (const QString &f : graphFaults(*w.tsmGraph))
                            faults << at + QStringLiteral("viewer's graph: ") + f;
                        for (const QString &f : graphFaults(*search->tsmGraph))
                            faults << at + QStringLiteral("trend search's graph: ") + f;
                    }
                    const QString shown = shot + (onlyFirst ? QStringLiteral("_first_shown") : QString());
                    QVERIFY(TestSupport::saveScreenshot(&w, shotName(QStringLiteral("channel_boxes_viewer_") + shown)));
                    QVERIFY(TestSupport::saveScreenshot(search, shotName(QStringLiteral("channel_boxes_search_") + shown)));
                }
                search->hide();
                if (channels == 6) {
                    // the graph printed with its six channels
                    for (int c = 1; c < channels; ++c)
                        clickBox(w.chkBrowse[size_t(c)]);
                    for (const QString &f : printedGraphFaults(w, print))
                        faults << shot + QStringLiteral(" printed: ") + f;
                    QFile::copy(print.file, TestSupport::screenshotFolder() + QLatin1Char('/') + shotName(QStringLiteral("graph_printed_") + shot) + QStringLiteral(".pdf"));
                }
            }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The browse page at the window's first size and after resizes, every kind folder and the
    // preview of its first log: a list never scrolls sideways, its texts all whole where it holds
    // them (cut with an ellipsis where it cannot), and every preview sheet's columns whole in the pane
    // (titles and labels on two lines where that brings them in), never all rows two lines high
    // where that hides rows.
    void browseWhole()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        // the bump tests of the longest date ("12/28/2026 10:59:58 PM")
        QVERIFY(TestSupport::dbExec(QStringLiteral("UPDATE Bump SET Dates = '2026-12-28 22:59:58'")));
        frmMain &w = *p.w;
        QTreeWidget *tree = w.tvwLog;
        QTreeWidget *list = w.lvwLog;
        const QList<QTreeWidgetItem *> folders = kindFolders(w);
        QVERIFY(folders.size() >= 10);
        const auto click = [](QTreeWidget *view, QTreeWidgetItem *item) {
            view->scrollToItem(item);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
        };
        QStringList faults;
        for (const QSize size : {MainWindowSize::first(), QSize(1100, 820), QSize(1475, 867), QSize(1380, 980),
                                 MainWindowSize::first()}) {
            w.resize(size);
            for (QTreeWidgetItem *folder : folders) {
                click(tree, folder);
                QCOMPARE(tree->currentItem(), folder);
                QVERIFY(list->topLevelItemCount() > 0);
                click(list, list->topLevelItem(0));
                // the pane's columns settled, once a scroll bar has come or gone
                if (const QString edge = TestSupport::columnsEdgeFault(w.vfgLog); !edge.isEmpty())
                    faults << edge;
                const QString at = QStringLiteral("%1 at %2x%3: ").arg(folder->text(0)).arg(size.width()).arg(size.height());
                // what a column's heading and texts need, as the view measures them
                const auto need = [list](int c) {
                    return std::max(list->header()->sectionSizeHint(c),
                                    static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(c));
                };
                int total = 0;
                int needed = 0;
                for (int c = 0; c < list->columnCount(); ++c) {
                    total += list->columnWidth(c);
                    needed += need(c);
                }
                if (list->horizontalScrollBar()->maximum() > 0 || total > list->viewport()->width())
                    faults << at + QStringLiteral("the list's columns take %1 px of %2").arg(total).arg(list->viewport()->width());
                for (int c = 0; c < list->columnCount() && needed <= list->viewport()->width(); ++c)
                    if (list->columnWidth(c) < need(c))
                        faults << at + QStringLiteral("list column %1 cut where all fit").arg(c);
                if (size == MainWindowSize::first())
                    QVERIFY(TestSupport::saveScreenshot(
                        &w, shotName(QStringLiteral("browse_") + KeyKind(folder->data(0, LogBrowser::KeyRole).toString()))));
                // A sheet breaks its texts onto two lines where that brings it into the pane.
                const bool trendSheet = w.vfgLog->cols() >= 6;
                const int rowsHigh = w.vfgLog->verticalHeader()->length();
                const int room = w.vfgLog->viewport()->height();
                faults << sidewaysFaults(w.vfgLog, false, at);
                // a trend sheet's statistics and alarm points, down to its last row, in view from the
                // second size on
                if (trendSheet && size != MainWindowSize::first() && rowsHigh > room)
                    faults << at + QStringLiteral("%1 rows of the preview shown whole, of %2")
                                       .arg(w.vfgLog->rowAt(room) < 0 ? w.vfgLog->rows() : w.vfgLog->rowAt(room))
                                       .arg(w.vfgLog->rows());
                if (w.vfgLog->twoLines() && rowsHigh > room)
                    faults << at + QStringLiteral("the preview's rows two lines high hide some of them");
                for (const QString &f : TestSupport::layoutFaults(&w))
                    faults << at + f;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // At the window's first size, every kind's preview of names as long as an instrument keeps them
    // (ten of its widest letter), readings of the most digits, the dates of the longest form, and the
    // bump test filed under the placeholders of blank IDs: no text cut, in the preview, the tree and
    // the list.
    void previewsWholeOfLongNames()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        QStringList names;
        for (int n = 1; n <= 5; ++n)
            names << QStringLiteral("Gas%1Name = 'WWWWWWWWWW', Gas%1Full = 10000, Gas%1Point = 0").arg(n);
        for (const char *table : {"Log_head", "Bump", "cHistory"})
            QVERIFY(TestSupport::dbExec(QStringLiteral("UPDATE %1 SET %2").arg(QLatin1String(table), names.join(u','))));
        QVERIFY(TestSupport::dbExec(QStringLiteral("UPDATE Bump SET Dates = '2026-12-28 22:59:58', Gas1Before = 9999, "
                                                   "Gas1After = 9999")));
        QVERIFY(TestSupport::dbExec(QStringLiteral("UPDATE Log_head SET Gas1Max = 9999, Gas1Warning = 9999, "
                                                   "Gas1Alarm = 9999")));
        QVERIFY(TestSupport::dbExec(QStringLiteral("UPDATE Log_head SET UserID = '', StationID = '', SerialNo = '' "
                                                   "WHERE Types = 10")));
        // Six names of ten of the widest letter are wider than the pane of this size can hold
        // beside the tree: such a sheet shows its last columns whole behind its scroll bar, never
        // cut. Every other preview shows its columns whole.
        const QStringList faults = previewFaults(*p.w, true, QStringLiteral("long_names_browse_"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // At the window's first size, every kind's preview of an instrument of the four gases it comes
    // with, all in use: every sheet shows its columns whole, none scrolls sideways (a sheet that does
    // scroll ran its last column under the vertical scroll bar, "Temperature" cut), in Japanese too
    // beside its wider tree.
    void previewsWholeOfFourGases()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        const QString gases =
            QStringLiteral("Gas4Name = 'H2S', Gas4Full = 100, Gas4Point = 1, Gas4Unit = 'ppm', Gas4Enable = 1");
        for (const char *table : {"Log_head", "Bump", "cHistory"})
            QVERIFY(TestSupport::dbExec(QStringLiteral("UPDATE %1 SET %2").arg(QLatin1String(table), gases)));
        const QStringList faults = previewFaults(*p.w, false, QStringLiteral("four_gases_browse_"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // At the window's first size, an instrument of four or five gases in use, named as they come or
    // with ten letters each: every kind's preview whole in the pane, the log list's dates whole, and
    // the latest lists whole in each of their views, no heading broken inside a Japanese word. Of
    // ordinary names no preview scrolls sideways; names of ten letters, which cannot break, may make
    // a seven-column sheet scroll, its columns whole. The latest lists scroll for neither.
    void firstSizeWholeOfEachInstrument()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        const QList<std::pair<QString, QStringList>> nameSets{
            {QStringLiteral("ordinary"), {"CH4", "O2", "H2S", "CO", "SO2"}},
            {QStringLiteral("ten_letters"), {"ISOBUTYLEN", "PHOSPHINES", "HYDROGENCY", "CHLORINEDI", "AMMONIAGAS"}}};
        // each channel's range as the instrument gives it: full scale, decimals, unit
        const QStringList ranges{"100, 0, '%LEL'", "25, 1, 'vol%'", "30, 1, 'ppm'", "500, 0, 'ppm'", "20, 1, 'ppm'"};
        QStringList faults;
        QStringList scrolls;  // the sheets and lists of ordinary names that scroll sideways
        for (const auto &[tag, names] : nameSets)
            for (int gases : {4, 5}) {
                QStringList set;
                for (int n = 1; n <= 5; ++n) {
                    const QStringList range = ranges[n - 1].split(QStringLiteral(", "));
                    set << QStringLiteral("Gas%1Name = '%2', Gas%1Full = %3, Gas%1Point = %4, Gas%1Unit = %5, "
                                          "Gas%1Enable = %6")
                               .arg(n)
                               .arg(names[n - 1], range[0], range[1], range[2])
                               .arg(n <= gases ? 1 : 0);
                }
                for (const char *table : {"Log_head", "Bump", "cHistory", "cLatestHist", "cLatestBumpHist"})
                    QVERIFY(TestSupport::dbExec(QStringLiteral("UPDATE %1 SET %2").arg(QLatin1String(table), set.join(u','))));
                const QString shot = QStringLiteral("%1_%2_gases_").arg(tag).arg(gases);
                const QString at = QStringLiteral("%1 names, %2 gases: ").arg(tag).arg(gases);
                const bool ordinary = tag == QLatin1String("ordinary");
                for (const QString &f : previewFaults(*p.w, !ordinary, shot + QStringLiteral("browse_")))
                    if (!f.contains(QLatin1String("scrolls sideways by")))
                        faults << at + f;
                    else if (ordinary)
                        scrolls << at + f;
                // the latest lists break their headings and dates: of any names they scroll nowhere
                for (const QString &f : latestListFaults(*p.w, shot + QStringLiteral("history_view")))
                    faults << at + f;
            }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(scrolls.isEmpty(), qPrintable(scrolls.join(QLatin1Char('\n'))));
    }

    // The latest calibrations and bump tests at the window's first size, each of their views as the
    // user picks it: the frames' captions and the lists' columns whole, no list scrolls sideways.
    void historyPageWhole()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        QCOMPARE(p.w->size(), MainWindowSize::first());
        const QStringList faults = latestListFaults(*p.w, QStringLiteral("history_whole_view"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // With the longest names, every page at the window's first size and at 1280 x 1024 is the same
    // picture whether the window started at that size or came back to it from the other; none holds
    // a fault of its layout.
    void sameLayoutWhicheverRoad()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        QVERIFY(tenLetterNames());
        frmMain &w = *p.w;
        const QSize first = MainWindowSize::first();
        QStringList faults;
        QMap<QString, QImage> seen;
        int road = 0;
        for (const QSize size : {first, QSize(1280, 1024), first, QSize(1280, 1024)}) {
            w.resize(size);
            QCoreApplication::processEvents();
            const QString at = QStringLiteral("%1x%2_").arg(size.width()).arg(size.height());
            for (const auto &[name, picture] : walkThrough(w)) {
                const QString shot = at + name;
                if (road < 2) {
                    seen.insert(shot, picture);
                    picture.save(TestSupport::screenshotFolder() + QLatin1Char('/') + shotName(QStringLiteral("road_") + shot) + QStringLiteral(".png"));
                    for (const QString &f : TestSupport::layoutFaults(&w))
                        faults << shot + QStringLiteral(": ") + f;
                    continue;
                }
                const QImage before = seen.value(shot);
                if (before == picture)
                    continue;
                int differ = 0;
                for (int y = 0; y < std::min(before.height(), picture.height()); ++y)
                    for (int x = 0; x < std::min(before.width(), picture.width()); ++x)
                        differ += before.pixel(x, y) != picture.pixel(x, y);
                faults << QStringLiteral("%1: %2 pixels differ after the other size").arg(shot).arg(differ);
                before.save(TestSupport::screenshotFolder() + QLatin1Char('/') + shotName(QStringLiteral("road_started_") + shot) + QStringLiteral(".png"));
                picture.save(TestSupport::screenshotFolder() + QLatin1Char('/') + shotName(QStringLiteral("road_returned_") + shot) + QStringLiteral(".png"));
            }
            ++road;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // One start and exit of the main window under a window manager: the outer size the settings
    // ask for (at least the minimum), centred with its caption on the screen; the exit saves it.
    void mainWindowStartAndExit()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a display with a window manager");
        QDir::setCurrent(qEnvironmentVariable("QM7T_PROGRAM_FOLDER"));
        frmMain w;
        QVERIFY(w.Form_Load());
        const QSize minimum(Twips::toPixelsX(MainWindowSize::MinimumWidth), Twips::toPixelsY(MainWindowSize::MinimumHeight));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QSize asked;
        if (gExecuteCount == 1)
            asked = QSize(Twips::toPixelsX(std::max(0.8 * Twips::fromPixelsX(screen.width()), 11640.0)),
                          Twips::toPixelsY(std::max(0.6 * Twips::fromPixelsY(screen.height()), 8250.0)));
        else if (gMainWindowSettings.Width > 0)
            asked = QSize(Twips::toPixelsX(gMainWindowSettings.Width), Twips::toPixelsY(gMainWindowSettings.Height));
        const QSize designClient = w.size();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // the window manager's frame comes with its own time
        QTRY_VERIFY_WITH_TIMEOUT(w.frameGeometry().size() != w.geometry().size(), 600000);
        const QSize frame = w.frameGeometry().size() - w.geometry().size();
        const QSize outer = (asked.isValid() ? asked : designClient + frame).expandedTo(minimum);
        QTRY_COMPARE_WITH_TIMEOUT(w.frameGeometry().size(), outer, 600000);
        const QPoint centred(std::max(screen.x(), screen.x() + (screen.width() - outer.width()) / 2),
                             std::max(screen.y(), screen.y() + (screen.height() - outer.height()) / 2));
        QTRY_COMPARE_WITH_TIMEOUT(w.frameGeometry().topLeft(), centred, 600000);
        // the layout follows the final size: the pages and the menu column inside the client area
        QTRY_VERIFY_WITH_TIMEOUT(w.rect().contains(w.fraMenu[0]->geometry()) && w.rect().contains(w.cmdInst[5]->geometry()),
                                 600000);
        w.repaint();
        // the whole screen, the window manager's frame included
        const QString shot = QStringLiteral("%1/main_window_%2x%3_start%4.png")
                                 .arg(TestSupport::screenshotFolder())
                                 .arg(screen.width())
                                 .arg(screen.height())
                                 .arg(gExecuteCount + 1);
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(shot));
        w.closeWithoutQuestion();
        QVERIFY(!w.isVisible());
    }
};

// The driver: every case in a process of its own.
class TestFirstOpening : public QObject {
    Q_OBJECT
private slots:
    void eachWindowInAFreshProcess_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");  // the user's, where the case names one
        for (const char *window : {"viewerCommands", "trendSearchColumns", "trendSearchColumnsWithoutSummary",
                                   "latestListsAfterViewSwitch", "browsePage"})
            for (const char *language : {"en", "ja"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(window), QLatin1String(language))))
                    << QString::fromLatin1(window) << QString::fromLatin1(language) << QString();
        // in the user's locale: the graph also where the dates take digits of their own
        const std::tuple<const char *, const char *, const char *> inLocales[] = {
            {"graphWhole", "en_US", "en"}, {"graphWhole", "ja_JP", "ja"}, {"graphWhole", "bn_BD", "en"},
            {"browseWhole", "en_US", "en"}, {"browseWhole", "ja_JP", "ja"}, {"browseWhole", "ar_EG", "en"},
            {"browseWhole", "fa_IR", "en"},
            {"trendSearchSummaryOfLongNames", "en_US", "en"}, {"trendSearchSummaryOfLongNames", "ja_JP", "ja"},
            {"trendSearchSummaryOfLongNames", "ar_EG", "en"},
            {"previewsWholeOfLongNames", "en_US", "en"}, {"previewsWholeOfLongNames", "ja_JP", "ja"},
            {"previewsWholeOfLongNames", "ar_EG", "en"}, {"previewsWholeOfLongNames", "fa_IR", "en"},
            {"historyPageWhole", "en_US", "en"}, {"historyPageWhole", "de_DE", "en"},
            {"historyPageWhole", "ja_JP", "ja"}, {"historyPageWhole", "ar_EG", "en"},
            {"previewsWholeOfFourGases", "en_US", "en"}, {"previewsWholeOfFourGases", "de_DE", "en"},
            {"previewsWholeOfFourGases", "ja_JP", "ja"}, {"previewsWholeOfFourGases", "ar_EG", "en"},
            {"firstSizeWholeOfEachInstrument", "en_US", "en"}, {"firstSizeWholeOfEachInstrument", "de_DE", "en"},
            {"firstSizeWholeOfEachInstrument", "ja_JP", "ja"}, {"firstSizeWholeOfEachInstrument", "ar_EG", "en"},
            {"firstSizeWholeOfEachInstrument", "fa_IR", "en"},
            {"channelBoxesApart", "en_US", "en"}, {"channelBoxesApart", "ja_JP", "ja"},
            {"channelBoxesApart", "ar_EG", "en"},
            {"sameLayoutWhicheverRoad", "en_US", "en"}, {"sameLayoutWhicheverRoad", "de_DE", "en"},
            {"sameLayoutWhicheverRoad", "ja_JP", "ja"}, {"sameLayoutWhicheverRoad", "ar_EG", "en"},
            {"sameLayoutWhicheverRoad", "fa_IR", "en"}};
        for (const auto &[window, locale, language] : inLocales)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(window), QLatin1String(locale))))
                << QString::fromLatin1(window) << QString::fromLatin1(language) << QString::fromLatin1(locale);
    }

    void eachWindowInAFreshProcess()
    {
        QFETCH(QString, window);
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kCaseVariable), language);
        if (!locale.isEmpty())
            env.insert(QStringLiteral("LC_ALL"), locale + QStringLiteral(".UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {window});
        QVERIFY(p.waitForFinished(-1));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(xvfbFailure(p)));
    }

    // Three starts and exits in a fresh program folder, each a process of its own under jwm: the
    // second start takes its share of the screen, and the third comes back at the size the second
    // saved.
    void mainWindowSizeOverThreeStarts()
    {
        if (!haveWindowManager())
            QSKIP("xvfb-run or jwm not installed");
        QTemporaryDir folder;
        QProcess p;
        QVERIFY2(runUnderWindowManager(p, folder.path(), QStringLiteral("1280x1024"), 3), qPrintable(xvfbFailure(p)));
        const QStringList second = sizeValues(folder.filePath(QStringLiteral("start2.ini")));
        const QStringList third = sizeValues(folder.filePath(QStringLiteral("start3.ini")));
        // 80 % of 1280 px wide; 60 % of 1024 px is below the minimum of 9840 twips
        QCOMPARE(second, (QStringList{"0", "15360", "9840"}));
        QCOMPARE(third, second);
    }

    // A screen lower than the window's minimum: the window keeps the minimum and its caption.
    void mainWindowOnASmallScreen()
    {
        if (!haveWindowManager())
            QSKIP("xvfb-run or jwm not installed");
        QTemporaryDir folder;
        QFile ini(folder.filePath(QStringLiteral("QM7T.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("Execute Count\t5\r\nSize Values\t0\t9000\t7000\r\n");
        ini.close();
        QProcess p;
        QVERIFY2(runUnderWindowManager(p, folder.path(), QStringLiteral("800x600"), 1), qPrintable(xvfbFailure(p)));
        QCOMPARE(sizeValues(folder.filePath(QStringLiteral("start1.ini"))), (QStringList{"0", "11640", "9840"}));
    }

private:
    static bool haveWindowManager()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()
               && !QStandardPaths::findExecutable(QStringLiteral("jwm")).isEmpty();
    }

    // Runs mainWindowStartAndExit `starts` times under jwm on a virtual screen, copying the settings
    // file after each exit to start<n>.ini.
    static bool runUnderWindowManager(QProcess &p, const QString &folder, const QString &screen, int starts)
    {
        QFile config(folder + QStringLiteral("/jwmrc"));
        if (!config.open(QIODevice::WriteOnly) || config.write("<JWM></JWM>\n") < 0)
            return false;
        config.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QM7T_PROGRAM_FOLDER"), folder);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder);
        const QString script = QStringLiteral(
                                   "jwm -f jwmrc >/dev/null 2>&1 & wm=$!; n=1; "
                                   "while [ $n -le %1 ]; do \"$0\" mainWindowStartAndExit || { kill $wm; exit 1; }; "
                                   "cp QM7T.ini start$n.ini; n=$((n+1)); done; kill $wm")
                                   .arg(starts);
        p.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")), TestSupport::xvfbRunOptions()
                          + QStringList{QStringLiteral("-s"), QStringLiteral("-screen 0 %1x24").arg(screen),
                                        QStringLiteral("sh"), QStringLiteral("-c"), script,
                                        QCoreApplication::applicationFilePath()});
        return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (qEnvironmentVariableIsSet(kCaseVariable) || qEnvironmentVariableIsSet("QM7T_PROGRAM_FOLDER")) {
        FirstOpenings cases;
        return QTest::qExec(&cases, argc, argv);
    }
    TestFirstOpening driver;
    return QTest::qExec(&driver, argc, argv);
}

#include "tst_firstopening.moc"
