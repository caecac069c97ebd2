// Stored texts of any length, as a database written by another program may hold them: a log whose
// name, serial number, station and user IDs run to kilobytes or megabytes is browsed and viewed as
// any other. Each long text shows cut, whole in its tool tip, and every window stays answering: the
// tree, the list, the pane, View Data and the time summary.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <utility>

#include "browser/LogBrowser.h"
#include "browser/PreviewSheet.h"
#include "core/AnsiCodePage.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/frmUpload.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "logs/trend/clsAlarm.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/ItemText.h"
#include "platform/QmGrid.h"
#include "support/DownloadedProgram.h"
#include "support/LayoutCheck.h"
#include "support/ProgramChild.h"
#include "support/TreeNodes.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"

namespace {
// One line of a list, tree or cell never shows more of a text than this.
constexpr qsizetype kLongestShown = 257;
// A kind whose data the name does not lead to (a trend's file is named after its log).
constexpr int kAlarmEvents = 5;
constexpr int kNormalSnapshot = 11;

// The text of that many characters for one column: a letter of its own, then an end that only the
// whole text holds.
QString longText(QChar letter, qsizetype size)
{
    return QString(size - 6, letter) + QStringLiteral("-end-") + letter;
}

// Stores the texts into the columns of table's rows whose keyColumn holds key; false when none is.
bool storeTexts(const QString &table, const QStringList &columns, const QStringList &texts, const QString &keyColumn, qint32 key)
{
    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral(" = ?");
    QSqlQuery q(Database::connection(gDatabasePath));
    q.prepare(QStringLiteral("Update %1 Set %2 Where %3 = ?").arg(table, sets.join(u','), keyColumn));
    for (const QString &text : texts)
        q.addBindValue(text);
    q.addBindValue(key);
    return q.exec() && q.numRowsAffected() > 0;
}

void clickItem(QTreeWidget *view, QTreeWidgetItem *item)
{
    view->scrollToItem(item);
    const QRect r = view->visualItemRect(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 24, r.center().y()));
}

// On the browse page: the log's row in a folder of its kind, the folder clicked as a user does;
// nullptr when no folder lists it.
QTreeWidgetItem *logRow(frmMain &w, QChar folderLetter, qint32 log)
{
    QTest::mouseClick(w.cmdInst[2], Qt::LeftButton);
    w.findChild<LogBrowser *>()->MakeEveryNode();
    const QString folderEnd = QStringLiteral(" ") + folderLetter;
    QTreeWidgetItem *row = nullptr;
    TestSupport::FindNode(w.tvwLog->topLevelItem(0), [&](QTreeWidgetItem *n) {
        if (!n->data(0, LogBrowser::KeyRole).toString().endsWith(folderEnd))
            return false;
        n->parent()->setExpanded(true);
        clickItem(w.tvwLog, n);
        for (int i = 0; i < w.lvwLog->topLevelItemCount() && !row; ++i)
            if (LogBrowser::RowKey(w.lvwLog->topLevelItem(i)).section(u' ', 0, 0).toInt() == log)
                row = w.lvwLog->topLevelItem(i);
        return row != nullptr;
    });
    return row;
}

// The sizes a stored text is tried at: longer than a line shows, than a tool tip shows, and far longer.
void textSizes()
{
    QTest::addColumn<int>("size");
    QTest::newRow("1 KB") << 1024;
    QTest::newRow("1 MB") << 1024 * 1024;
    QTest::newRow("10 MB") << 10 * 1024 * 1024;
}

// Why a long stored text is not shown as its beginning cut with "…", the whole in the tip.
QString shownBadly(const QString &shown, const QString &tip, const QString &whole)
{
    if (shown.size() > kLongestShown || !shown.endsWith(QChar(0x2026)) || !whole.startsWith(shown.chopped(1)))
        return QStringLiteral("shown: %1 characters").arg(shown.size());
    if (!tip.contains(whole.left(100)))
        return QStringLiteral("no whole text in the tip");
    return QString();
}
// Why a grid's long cells are not shown as they should be, or not as many as expected of them.
QString cutBadly(const QmGrid *grid, int expected = 0)
{
    int longCells = 0;
    for (int r = 0; r < grid->rows(); ++r)
        for (int c = 0; c < grid->cols(); ++c) {
            const QString whole = grid->textMatrix(r, c);
            if (whole.size() <= kLongestShown)
                continue;
            ++longCells;
            const QModelIndex index = grid->model()->index(r, c);
            const QString why = shownBadly(index.data(Qt::DisplayRole).toString(), index.data(Qt::ToolTipRole).toString(), whole);
            if (!why.isEmpty())
                return QStringLiteral("%1 %2,%3: %4").arg(grid->objectName()).arg(r).arg(c).arg(why);
        }
    return longCells >= expected ? QString() : QStringLiteral("%1: %2 long cells").arg(grid->objectName()).arg(longCells);
}
}  // namespace

class TestLongStoredTexts : public QObject {
    Q_OBJECT
    // one downloaded program for the cases of the snapshot pane
    std::unique_ptr<TestSupport::DownloadedProgram> m_snapshot;

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }

    void aLongStoredTextNeverStallsAWindow_data()
    {
        textSizes();
    }
    void aLongStoredTextNeverStallsAWindow()
    {
        QFETCH(int, size);
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        frmMain &w = *p.w;
        const qint32 log = TestSupport::firstLog(kAlarmEvents);
        const QString name = longText(u'N', size), serial = longText(u'R', size), station = longText(u'S', size),
                      user = longText(u'U', size);
        QVERIFY(storeTexts(QStringLiteral("Log_head"), {"Names", "SerialNo", "StationID", "UserID"},
                           {name, serial, station, user}, QStringLiteral("SeqNo"), log));

        // grouped by serial number, station and user, as the boxes are ticked
        QTest::mouseClick(w.cmdInst[2], Qt::LeftButton);
        for (QCheckBox *box : w.chkLog)
            box->click();
        QTRY_VERIFY(w.tvwLog->topLevelItemCount() > 0);
        w.findChild<LogBrowser *>()->MakeEveryNode();
        const auto groupOf = [&](const QString &text) {
            return TestSupport::FindNode(w.tvwLog->topLevelItem(0), [&](QTreeWidgetItem *n) { return ItemText(n, 0) == ShownStart(text); });
        };
        for (const QString &text : {serial, station, user}) {
            const QTreeWidgetItem *node = groupOf(text);
            QVERIFY(node);
            QCOMPARE(shownBadly(node->text(0), node->toolTip(0), text), QString());
        }
        QTreeWidgetItem *folder = TestSupport::FindNode(groupOf(user), [](QTreeWidgetItem *n) {
            return n->data(0, LogBrowser::KeyRole).toString().endsWith(QLatin1String(" E"));
        });
        QVERIFY(folder);
        clickItem(w.tvwLog, folder);
        QTRY_COMPARE(w.lvwLog->topLevelItemCount(), 1);
        QTreeWidgetItem *row = w.lvwLog->topLevelItem(0);
        QCOMPARE(row->data(0, LogBrowser::KeyRole).toString(), QStringLiteral("%1 V").arg(log));
        const QStringList stored{name, serial, station, user};
        for (int c = 0; c < stored.size(); ++c)
            QCOMPARE(shownBadly(row->text(c), row->toolTip(c), stored.at(c)), QString());
        // the list keeps its columns' shares of its width
        QVERIFY(w.lvwLog->header()->length() <= w.lvwLog->viewport()->width() + 1);

        // the row previewed in the pane, then opened in View Data, whose summary names the log
        clickItem(w.lvwLog, row);
        QTRY_VERIFY(w.vfgLog->rows() > 2);
        QCOMPARE(cutBadly(w.vfgLog), QString());
        QTest::mouseClick(w.cmdDetail, Qt::LeftButton);
        QTRY_VERIFY(w.fraMenu[3]->isVisible());
        QCOMPARE(cutBadly(w.vfgSummary, 3), QString());
        QCOMPARE(cutBadly(w.vfgBrowse), QString());

        // the time summary lists the instrument by its number, cut, and sums its events
        QTest::mouseClick(w.cmdInst[6], Qt::LeftButton);
        QTRY_VERIFY(w.fraMenu[6]->isVisible());
        const int entry = w.cmbSerial->findData(ShownStart(serial));
        QVERIFY(entry >= 0);
        QCOMPARE(shownBadly(w.cmbSerial->itemText(entry), w.cmbSerial->itemData(entry, Qt::ToolTipRole).toString(), serial),
                 QString());
        w.cmbSerial->setCurrentIndex(entry);
        QTRY_VERIFY(w.vfgTimeSummary->rows() > 1);

        // the instrument that recorded the log, its IDs cut
        row = logRow(w, u'E', log);
        QVERIFY(row);
        clickItem(w.lvwLog, row);
        QTest::mouseClick(w.cmdLogInst, Qt::LeftButton);
        QTRY_VERIFY(w.fraMenu[1]->isVisible());
        const std::pair<int, QString> ids[] = {{3, serial}, {4, station}, {5, user}};
        for (const auto &[label, text] : ids)
            QCOMPARE(shownBadly(w.lblInst[size_t(label)]->text(), w.lblInst[size_t(label)]->toolTip(), text), QString());
        QVERIFY(w.isVisible());
        QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shown().value(0).text.left(300)));
    }

    // A channel named at length by another program: every window of the log shows the name cut where
    // it stands and the rest of the log beside it. The alarm-trend pane keeps every value of rows 9 to
    // 14 in view, View Data draws the graph with the name cut in its box, the log prints, and the
    // export writes the name as stored.
    void aLongChannelNameIsCutWhereverItStands_data()
    {
        textSizes();
    }
    void aLongChannelNameIsCutWhereverItStands()
    {
        QFETCH(int, size);
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        frmMain &w = *p.w;
        const QString name = longText(u'G', size);
        QSqlQuery q(Database::connection(gDatabasePath));
        q.prepare(QStringLiteral("Update Log_head Set Gas1Name = ? Where Types = ?"));
        q.addBindValue(name);
        q.addBindValue(clsAlarm::AlarmTypes);
        QVERIFY(q.exec());

        w.cmdInst_Click(2);
        p.chooseAlarmTrend();
        QmGrid *pane = w.vfgLog;
        QTRY_COMPARE(pane->rows(), 15);
        QCOMPARE(cutBadly(pane, 1), QString());
        QVERIFY(pane->textMatrix(8, 1).startsWith(name.left(1000)));
        // the layout settled, each value cell of the channels stands whole in the pane
        QTRY_VERIFY(!pane->horizontalScrollBar()->isVisible());
        for (int c = 1; c < pane->cols(); ++c) {
            const int right = pane->columnViewportPosition(c) + pane->columnWidth(c);
            QVERIFY2(pane->columnWidth(c) > 0 && right <= pane->viewport()->width(),
                     qPrintable(QStringLiteral("column %1 ends at %2 px of %3").arg(c).arg(right).arg(pane->viewport()->width())));
            for (int r = 9; r <= 14; ++r)
                QVERIFY(!pane->textMatrix(r, c).isEmpty());
        }
        QVERIFY(TestSupport::saveScreenshot(&w, QStringLiteral("long_channel_name_pane_%1").arg(size)));

        QTest::mouseClick(w.cmdDetail, Qt::LeftButton);
        QTRY_VERIFY(w.fraMenu[3]->isVisible());
        QVERIFY(w.optBrowse[1]->isEnabled());
        QTest::mouseClick(w.optBrowse[1], Qt::LeftButton);
        QTRY_VERIFY(w.tsmGraph->isVisible());
        QCheckBox *box = w.chkBrowse[0];
        QCOMPARE(shownBadly(box->text(), box->toolTip(), name), QString());
        QVERIFY(w.rect().contains(QRect(box->mapTo(&w, QPoint(0, 0)), box->size())));
        // the cursor's read-out, on either side of the line, stands in the graph with every value
        if (!w.chkBrowse[7]->isChecked())
            QTest::mouseClick(w.chkBrowse[7], Qt::LeftButton);  // "Cursor"
        QVERIFY(w.chkBrowse[7]->isChecked());
        QWidget *picture = w.tsmGraph->Picture();
        const auto *readout = w.tsmGraph->findChild<QLabel *>(QStringLiteral("lblMsg"));
        for (const int x : {picture->width() / 8, picture->width() * 7 / 8}) {
            QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(x, picture->height() / 2));
            QTRY_VERIFY(readout->isVisible());
            const QRect shown(readout->mapTo(picture, QPoint(0, 0)), readout->size());
            QVERIFY2(picture->rect().contains(shown), qPrintable(QStringLiteral("read-out at %1 px, %2 px wide, in %3 px")
                                                                     .arg(shown.left()).arg(shown.width()).arg(picture->width())));
            const QStringList lines = readout->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            QVERIFY(lines.size() > 1);
            QVERIFY2(lines.at(1).startsWith(name.left(3)) && lines.at(1).contains(QStringLiteral("\u2026 : ")),
                     qPrintable(lines.at(1).left(300)));
            for (const QString &line : lines.mid(1))
                QVERIFY2(!line.section(QStringLiteral(" : "), 1).isEmpty(), qPrintable(line.left(300)));
        }
        QVERIFY(TestSupport::saveScreenshot(&w, QStringLiteral("long_channel_name_graph_%1").arg(size)));

        TestSupport::PdfPrint pdf;
        pdf.choosePdf();
        w.cmdBrowse[0]->click();
        QVERIFY(!TestSupport::pdfPages(pdf.file).isEmpty());
        QTest::mouseClick(w.optBrowse[0], Qt::LeftButton);  // the table's text, not the graph's picture
        const QString exported = pdf.dir.filePath(QStringLiteral("alarm.csv"));
        Dialogs::queueAnswer(QVariantList{exported, 0});
        w.cmdBrowse[2]->click();
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.contains(name.toUtf8()), bytes.left(600).constData());
        QVERIFY2(Dialogs::shown().isEmpty() || Dialogs::shown().back().kind != QLatin1String("message"),
                 qPrintable(Dialogs::shown().back().text.left(300)));
    }

    // The texts of a log's detail rows and of its header, as another program may store them at length:
    // the pane and View Data show them cut, and the export writes each of them whole, as stored.
    void aLogsLongTextsShowCutAndExportWhole_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QChar>("folderLetter");
        QTest::addColumn<QString>("detailTable");
        QTest::addColumn<QString>("detailColumn");
        QTest::newRow("calibration history") << 3 << QChar(u'D') << QStringLiteral("cHistory") << QStringLiteral("Gas1Name");
        QTest::newRow("alarm events") << kAlarmEvents << QChar(u'E') << QStringLiteral("Alarm_Event") << QStringLiteral("GasName");
    }
    void aLogsLongTextsShowCutAndExportWhole()
    {
        QFETCH(int, types);
        QFETCH(QChar, folderLetter);
        QFETCH(QString, detailTable);
        QFETCH(QString, detailColumn);
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        frmMain &w = *p.w;
        const qint32 log = TestSupport::firstLog(types);
        QVERIFY(log > 0);
        constexpr qsizetype kSize = 1024 * 1024;
        const QString user = longText(u'U', kSize), station = longText(u'S', kSize), detail = longText(u'D', kSize);
        QVERIFY(storeTexts(QStringLiteral("Log_head"), {"UserID", "StationID"}, {user, station}, QStringLiteral("SeqNo"), log));
        QVERIFY(storeTexts(detailTable, {detailColumn}, {detail}, QStringLiteral("RelNo"), log));

        // the log's row in a folder of its kind, previewed in the pane
        QTreeWidgetItem *row = logRow(w, folderLetter, log);
        QVERIFY(row);
        clickItem(w.lvwLog, row);
        QTRY_VERIFY(w.vfgLog->rows() > 2);
        QCOMPARE(cutBadly(w.vfgLog, 1), QString());

        // View Data: the header's IDs and the detail rows' texts cut where they stand
        w.optBrowse[0]->setChecked(true);
        QTest::mouseClick(w.cmdDetail, Qt::LeftButton);
        QTRY_VERIFY(w.fraMenu[3]->isVisible());
        QCOMPARE(cutBadly(w.vfgSummary, 2), QString());
        QCOMPARE(cutBadly(w.vfgBrowse, 1), QString());

        TestSupport::PdfPrint pdf;
        const QString exported = pdf.dir.filePath(QStringLiteral("log.csv"));
        Dialogs::queueAnswer(QVariantList{exported, 0});
        w.cmdBrowse[2]->click();
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (const QString &text : {user, station, detail})
            QVERIFY2(bytes.contains(text.toLatin1()), qPrintable(text.right(6)));
        QVERIFY2(Dialogs::shown().isEmpty() || Dialogs::shown().back().kind != QLatin1String("message"),
                 qPrintable(Dialogs::shown().back().text.left(300)));

        // after the export the windows show the texts cut again
        QCOMPARE(cutBadly(w.vfgSummary, 2), QString());
        QTest::mouseClick(w.cmdDetail, Qt::LeftButton);
        QTRY_VERIFY(w.fraMenu[3]->isVisible());
        QCOMPARE(cutBadly(w.vfgBrowse, 1), QString());
    }

    // A snapshot's channel named or measured in a unit at length: the pane keeps every channel's title
    // and reading in view beside it.
    void aSnapshotPaneKeepsEveryChannelBesideALongTitle_data()
    {
        QTest::addColumn<QString>("column");
        for (int n = 1; n <= 5; ++n)
            for (const char *part : {"Name", "Unit"}) {
                const QString column = QStringLiteral("Gas%1%2").arg(n).arg(QLatin1String(part));
                QTest::newRow(qPrintable(column)) << column;
            }
    }
    void aSnapshotPaneKeepsEveryChannelBesideALongTitle()
    {
        QFETCH(QString, column);
        if (!m_snapshot) {
            m_snapshot = std::make_unique<TestSupport::DownloadedProgram>();
            QVERIFY(m_snapshot->start());
            QVERIFY(m_snapshot->download());
        }
        frmMain &w = *m_snapshot->w;
        const qint32 log = TestSupport::firstLog(kNormalSnapshot);
        QVERIFY(log > 0);
        QSqlDatabase db = Database::connection(gDatabasePath);
        QVERIFY(db.transaction());
        const auto undone = qScopeGuard([&db] { db.rollback(); });
        QVERIFY(storeTexts(QStringLiteral("SnapShot"), {column}, {longText(u'L', 1024)}, QStringLiteral("RelNo"), log));
        QTreeWidgetItem *row = logRow(w, u'O', log);
        QVERIFY(row);
        clickItem(w.lvwLog, row);
        QmGrid *pane = w.vfgLog;
        QTRY_COMPARE(pane->cols(), 7);
        QTRY_VERIFY(!pane->horizontalScrollBar()->isVisible());
        for (int c = 1; c < pane->cols(); ++c) {
            const int right = pane->columnViewportPosition(c) + pane->columnWidth(c);
            QVERIFY2(pane->columnWidth(c) > 20 && right <= pane->viewport()->width(),
                     qPrintable(QStringLiteral("column %1: %2 px wide, ends at %3 px of %4")
                                    .arg(c).arg(pane->columnWidth(c)).arg(right).arg(pane->viewport()->width())));
            for (const int r : {kSummaryTitleRow, kSummaryTitleRow + 1})
                QVERIFY2(!pane->model()->index(r, c).data(Qt::DisplayRole).toString().isEmpty(), qPrintable(QString::number(c)));
        }
        QVERIFY(TestSupport::saveScreenshot(&w, QStringLiteral("long_snapshot_%1").arg(column)));
    }
    void cleanupTestCase() { m_snapshot.reset(); }

    // A trend's channel unit stored at length by another program: the export and the copy hold the
    // unit whole in the channel's title and give each reading as the table shows it, so that the
    // text is as long as the log's, not as the unit times its readings.
    void aLongUnitStandsWholeOnceAndEachReadingAsShown_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QChar>("folderLetter");
        QTest::newRow("interval trend") << 1 << QChar(u'I');
        QTest::newRow("alarm trend") << int(clsAlarm::AlarmTypes) << QChar(u'A');
    }
    void aLongUnitStandsWholeOnceAndEachReadingAsShown()
    {
        QFETCH(int, types);
        QFETCH(QChar, folderLetter);
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        frmMain &w = *p.w;
        const qint32 log = TestSupport::firstLog(types);
        constexpr qsizetype kSize = 1024 * 1024;
        const QString unit = longText(u'U', kSize);
        QVERIFY(storeTexts(QStringLiteral("Log_head"), {"Gas1Unit"}, {unit}, QStringLiteral("SeqNo"), log));
        QTreeWidgetItem *row = logRow(w, folderLetter, log);
        QVERIFY(row);
        clickItem(w.lvwLog, row);
        w.optBrowse[0]->setChecked(true);
        QTest::mouseClick(w.cmdDetail, Qt::LeftButton);
        QTRY_VERIFY(w.fraMenu[3]->isVisible());
        QSet<QString> shownCells;
        const QmGrid *table = w.vfgBrowse;
        for (int r = table->fixedRows(); r < table->rows(); ++r)
            for (int c = 0; c < table->cols(); ++c)
                shownCells << table->model()->index(r, c).data(Qt::DisplayRole).toString();

        TestSupport::PdfPrint pdf;
        const QString exported = pdf.dir.filePath(QStringLiteral("trend.csv"));
        Dialogs::queueAnswer(QVariantList{exported, 0});
        w.cmdBrowse[2]->click();
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.size() < 8 * kSize, qPrintable(QString::number(file.size())));
        const QString fileText = DecodeAnsi(file.readAll());
        QGuiApplication::clipboard()->clear();
        w.cmdBrowse[1]->click();
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(Dialogs::shown().isEmpty() || Dialogs::shown().back().kind != QLatin1String("message"),
                 qPrintable(Dialogs::shown().back().text.left(300)));

        const std::pair<QString, QChar> texts[] = {{fileText, u','}, {copied, u'\t'}};
        for (const auto &[text, separator] : texts) {
            QVERIFY(text.contains(unit));
            int readings = 0;
            for (const QString &line : text.split(QStringLiteral("\r\n"))) {
                const QStringList cells = line.split(separator);
                // a data row: its number, its time, the readings
                if (cells.size() < 3 || !cells.at(1).contains(u'/') || cells.at(0).toInt() <= 0)
                    continue;
                for (const QString &cell : cells.mid(2))
                    if (cell.contains(unit.left(10))) {
                        ++readings;
                        QVERIFY2(shownCells.contains(cell), qPrintable(cell.left(300)));
                    }
            }
            QVERIFY(readings > 0);
        }
    }

    // "Time.csv" holds the names and units of the entries whole, where the table shows them cut: of
    // the alarm events' own rows, of a calibration's gases, and of an interval trend's channels that
    // name its events.
    void theTimeSummaryExportHoldsEveryTextWhole()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        frmMain &w = *p.w;
        constexpr qsizetype kSize = 10 * 1024;
        const QString event = longText(u'E', kSize), gas = longText(u'C', kSize), channel = longText(u'I', kSize),
                      unit = longText(u'u', kSize);
        QVERIFY(storeTexts(QStringLiteral("Alarm_Event"), {"GasName"}, {event}, QStringLiteral("RelNo"), TestSupport::firstLog(kAlarmEvents)));
        QVERIFY(storeTexts(QStringLiteral("cHistory"), {"Gas1Name"}, {gas}, QStringLiteral("RelNo"), TestSupport::firstLog(3)));
        const qint32 trend = TestSupport::firstLog(1);
        QSqlQuery events(Database::connection(gDatabasePath));
        QVERIFY(events.exec(QStringLiteral("Select Count(*) From Interval_Event Where RelNo = %1 And Gas1Event <> -101").arg(trend)));
        QVERIFY(events.next() && events.value(0).toInt() > 0);
        events.finish();
        QVERIFY(storeTexts(QStringLiteral("Log_head"), {"Gas1Name", "Gas1Unit"}, {channel, unit}, QStringLiteral("SeqNo"), trend));

        QTest::mouseClick(w.cmdInst[6], Qt::LeftButton);
        QTRY_VERIFY(w.fraMenu[6]->isVisible());
        TestSupport::PdfPrint pdf;
        const QString path = pdf.dir.filePath(QStringLiteral("Time.csv"));
        const std::pair<qint32, QString> entries[] = {{TestSupport::firstLog(kAlarmEvents), event},
                                                      {TestSupport::firstLog(3), gas},
                                                      {trend, channel + u'(' + unit + u')'}};
        for (const auto &[log, stored] : entries) {
            // the summary of the log's instrument
            QSqlQuery serial(Database::connection(gDatabasePath));
            QVERIFY(serial.exec(QStringLiteral("Select SerialNo From Log_head Where SeqNo = %1").arg(log)) && serial.next());
            w.cmbSerial->setCurrentIndex(w.cmbSerial->findData(serial.value(0)));
            QTRY_VERIFY(w.vfgTimeSummary->rows() > 1);
            QFile::remove(path);
            Dialogs::queueAnswer(path);
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(QString::fromLatin1(file.readAll()).contains(stored), qPrintable(stored.left(20)));
        }
        QVERIFY2(Dialogs::shown().back().kind != QLatin1String("message"), qPrintable(Dialogs::shown().back().text.left(300)));
    }

    // Cancel in the progress window of a long export stops it: the file it was to replace stays as it was.
    void anExportStopsOnCancelItsFileAsItWas()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        frmMain &w = *p.w;
        const qint32 log = TestSupport::firstLog(1);
        QTreeWidgetItem *row = logRow(w, u'I', log);
        QVERIFY(row);
        clickItem(w.lvwLog, row);
        w.optBrowse[0]->setChecked(true);
        QTest::mouseClick(w.cmdDetail, Qt::LeftButton);
        QTRY_VERIFY(w.fraMenu[3]->isVisible());

        TestSupport::PdfPrint pdf;
        const QString path = pdf.dir.filePath(QStringLiteral("kept.csv"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("kept\r\n");
        }
        Dialogs::clearShown();
        Dialogs::queueAnswer(QVariantList{path, 0});
        Dialogs::queueAnswer(int(Dialogs::Yes));  // "File Found. Over Write OK?"
        // the user presses Cancel as soon as the progress window shows it
        bool exporting = true, cancelled = false;
        std::function<void()> pressCancel = [&] {
            const auto *progress = w.findChild<frmUpload *>();
            if (progress && progress->isVisible() && progress->cmdUpload->isVisible()) {
                QTest::mouseClick(progress->cmdUpload, Qt::LeftButton);
                cancelled = true;
            } else if (exporting) {
                QTimer::singleShot(0, &w, pressCancel);
            }
        };
        QTimer::singleShot(0, &w, pressCancel);
        w.cmdBrowse[2]->click();
        exporting = false;
        QVERIFY(cancelled);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("kept\r\n"));
        QCOMPARE(Dialogs::shown().size(), 2);  // the save dialog and the question, no failure
        QVERIFY(w.isVisible());
    }

    // A log-off at any moment of a window on texts of megabytes: the request is served as soon as
    // the window is done, and the program ends in order (exit 0, settings written, no lock left).
    void aCloseRequestEndsTheProgramInOrderAtAnyWindow_data()
    {
        QTest::addColumn<QStringList>("steps");
        const QStringList browse{"cmdInst_2"};
        const QStringList view = browse + QStringList{"folder:A", "cmdDetail"};
        QTest::newRow("tree") << browse;
        QTest::newRow("folder, list and pane") << browse + QStringList{"folder:A"};
        QTest::newRow("View Data") << view;
        QTest::newRow("graph") << view + QStringList{"optBrowse_1"};
        QTest::newRow("Instrument") << browse + QStringList{"folder:I", "cmdLogInst"};
        QTest::newRow("interval trend to clipboard") << browse + QStringList{"folder:I", "cmdDetail", "cmdBrowse_1"};
        QTest::newRow("interval trend export") << browse + QStringList{"folder:I", "cmdDetail", "cmdBrowse_2", "enter"};
        QTest::newRow("alarm trend export") << view + QStringList{"cmdBrowse_2", "enter"};
    }
    void aCloseRequestEndsTheProgramInOrderAtAnyWindow()
    {
        QFETCH(QStringList, steps);
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        const QString text = longText(u'T', 10 * 1024 * 1024);
        QSqlQuery q(Database::connection(gDatabasePath));
        q.prepare(QStringLiteral("Update Log_head Set Gas1Name = ?, Gas1Unit = ?, SerialNo = ?, StationID = ?, UserID = ?"
                                 " Where Types In (1, ?)"));
        for (int i = 0; i < 5; ++i)
            q.addBindValue(text);
        q.addBindValue(clsAlarm::AlarmTypes);
        QVERIFY(q.exec());
        q.finish();
        p.w->closeWithoutQuestion();
        QTRY_VERIFY(!p.w->isVisible());
        p.w.reset();
        Database::closeAll();

        const QString folder = p.dir.path();
        TestSupport::ProgramChild child;
        child.start(folder, steps + QStringList{"cmdInst_0"});  // a step that waits for the last one
        QVERIFY2(child.waitForStep(steps.last()), qPrintable(child.output()));
        ::kill(pid_t(child.process.processId()), SIGTERM);
        QVERIFY2(child.process.waitForFinished(-1), qPrintable(child.output()));
        const QString said = child.output() + QString::fromUtf8(child.process.readAll());
        QVERIFY2(child.process.exitStatus() == QProcess::NormalExit && child.process.exitCode() == 0, qPrintable(said));
        QVERIFY2(!said.contains(QLatin1String("shown QMessageBox")), qPrintable(said));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/.qm7t-running.lock")));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/QM7T.LCK")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/QM7T.ini")));
        // an export is there whole, its last reading ended, or not at all
        QFile exported(folder + QStringLiteral("/Sample.csv"));
        if (exported.open(QIODevice::ReadOnly))
            QVERIFY(exported.readAll().endsWith("\r\n"));
    }

    // A trend's value file is named after its log: a name of megabytes names no file there can be, and
    // the pane and View Data say so alike in a message whose lines the box can lay out, the name cut.
    void aTrendOfALongNameIsRefusedInLinesABoxCanHold()
    {
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        const QString name = longText(u'N', 10 * 1024 * 1024);
        QSqlQuery q(Database::connection(gDatabasePath));
        q.prepare(QStringLiteral("Update Log_head Set Names = ? Where Types = ?"));
        q.addBindValue(name);
        q.addBindValue(clsAlarm::AlarmTypes);
        QVERIFY(q.exec());
        Dialogs::clearShown();
        p.viewAlarmTrend();
        QTRY_COMPARE(Dialogs::shown().size(), 2);
        const QString said = Dialogs::shown().first().text;
        QCOMPARE(Dialogs::shown().last().text, said);
        QVERIFY2(said.startsWith(GetResText(30004, {QString()})), qPrintable(said.left(300)));
        QVERIFY(said.contains(name.left(1000)));
        for (const QString &line : said.split(u'\n'))
            QVERIFY(line.size() <= 4097);
        QVERIFY(p.w->isVisible());
    }
};

// The test binary is also the program that aCloseRequestEndsTheProgramInOrderAtAnyWindow drives.
int main(int argc, char *argv[])
{
    if (const int code = TestSupport::ProgramChild::runIfChild(argc, argv); code >= 0)
        return code;
    QApplication app(argc, argv);
    TestLongStoredTexts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_longstoredtexts.moc"
