/*
 * Leads from an event of the interval trend to the alarm trend recorded around it. Presses on the
 * graph arrive as its signals and presses on the table through an event filter; both check that an
 * event is under the pointer, take its time and end in open(). That runs FindAlarmTrend on the
 * database, stores the hit in gTrendSearchTarget, then loads and shows the one reused window.
 * Pointer moves go through the same checks, so the picture shown and the press agree on what is
 * searchable.
 */
#include "viewer/TrendSearch.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QSqlQuery>

#include <cmath>
#include <cstdlib>

#include "browser/BrowseDatasType.h"
#include "browser/BrowseIcons.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/uclTsmGraph.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "viewer/DataViewer.h"
#include "viewer/trendsearch/frmIntermittence.h"

namespace {
constexpr qint64 kSearchBound = 600;  // seconds: a log starting farther away is never chosen
constexpr int kEventBox = 6;
constexpr qint16 kDefaultPointer = 0;
constexpr qint16 kHourglass = 11;
constexpr qint16 kOwnPicture = 99;

// Graph marks carry the whole word, so the comparison is exact.
bool searchableMark(const QString &label)
{
    static const QStringList words{"MODE", "WARNING", "ALARM", "OVER", "DOWN", "PANIC"};
    return words.contains(label);
}

// Only the first four characters count, so "WARNING" and "WARN" both match, while a text shorter
// than four characters never does.
bool searchableCellText(const QString &text)
{
    static const QStringList words{"MODE", "WARN", "ALAR", "OVER", "DOWN", "PANI"};
    return words.contains(text.left(4));
}

// The pointer over a searchable event: the interval picture for a mode change, else the alarm's.
QCursor searchPicture(const QString &text)
{
    const bool mode = text.startsWith(QLatin1String("MODE"));
    return QCursor(BrowseIcon(mode ? QStringLiteral("Interval0") : QStringLiteral("Alarm0")).pixmap(32, 32));
}
}  // namespace

// The query narrows the logs by model, type, serial number and date range, and the loop picks the
// nearest start. found is set to -1 before anything can fail, so a caller never sees an old value.
bool FindAlarmTrend(const QString &databasePath, qint32 seqNo, const QString &serialNo, const VbDate &eventTime,
                    const QString &modelName, qint32 &found, QString *error)
{
    found = -1;
    QSqlDatabase db = Database::connection(databasePath, error);
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    // Both offsets are added to the event time, so a range that begins before the event needs a
    // negative gTrendSearchBefore.
    const QString from = eventTime.addSeconds(gTrendSearchBefore).toIso();
    const QString to = eventTime.addSeconds(gTrendSearchAfter).toIso();
    if (!DbSelect(q,
                  QStringLiteral("SELECT DISTINCT SeqNo, Dates FROM Log_head WHERE Model = ? COLLATE NOCASE AND ( Types = ? AND "
                                 "SerialNo = ? AND SeqNo <> ? AND Dates >= ? AND Dates <= ? ) ORDER BY Dates"),
                  {modelName, clsAlarm::AlarmTypes, serialNo, seqNo, from, to}, error))
        return false;
    // Starting from the bound makes it exclusive: a log 599 seconds away is taken, one 600 seconds
    // away is not, even if the query's range is wider.
    qint64 nearest = kSearchBound;
    while (q.next()) {
        bool ok = false;
        const VbDate start = VbDate::fromIso(q.value(1).toString(), &ok);
        // A row whose date cannot be read is passed over; it does not fail the search.
        if (!ok)
            continue;
        const qint64 d = std::llabs(eventTime.secondsTo(start));
        // Rows come in date order and only a strictly smaller distance replaces the hit, so of two
        // logs 40 seconds before and after the event the earlier stays.
        if (d < nearest) {
            nearest = d;
            found = q.value(0).toInt();
        }
    }
    return true;
}

// The viewer becomes the QObject parent and so deletes this object along with itself.
TrendSearch::TrendSearch(DataViewer *viewer) : QObject(viewer), m_viewer(viewer)
{
    frmMain *w = viewer->window();
    connect(w->tsmGraph, &uclTsmGraph::MouseDown, this,
            [this](qint16 &, qint16 &, float &X, float &Y) { tsmGraph_MouseDown(X, Y); });
    connect(w->tsmGraph, &uclTsmGraph::MouseMove, this,
            [this](qint16 &, qint16 &, float &X, float &Y) { tsmGraph_MouseMove(X, Y); });
    // Without tracking, Qt reports moves only while a button is held, and the picture would not
    // appear on mere hovering.
    w->vfgBrowse->viewport()->setMouseTracking(true);
    // The viewport, not the grid itself, receives the mouse events, and their positions are in the
    // coordinates indexAt() expects.
    w->vfgBrowse->viewport()->installEventFilter(this);
}

bool TrendSearch::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        vfgBrowse_MouseDown(mouse->button(), mouse->position().toPoint());
    } else if (event->type() == QEvent::MouseMove) {
        vfgBrowse_MouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
    }
    // Passing the event on keeps the grid's own selection and scrolling working.
    return false;
}

QString TrendSearch::graphMarkAt(float X, float Y, VbDate *time) const
{
    const uclTsmGraph &g = *m_viewer->window()->tsmGraph;
    QString label;
    // X is converted to the graph's data scale first, while Y stays a pixel position, only
    // rounded.
    g.SearchEvent(g.xData(X), qint32(std::lround(Y)), *time, label);
    return label;
}

void TrendSearch::tsmGraph_MouseDown(float X, float Y)
{
    frmMain *w = m_viewer->window();
    // With the Event box unticked a press searches nothing and only drops a cursor set on the
    // window.
    if (!w->chkBrowse[kEventBox]->isChecked()) {
        w->unsetCursor();
        return;
    }
    VbDate time;
    if (!searchableMark(graphMarkAt(X, Y, &time)))
        return;
    // open() reports its failures itself and returns normally, so the default pointer comes back
    // after a failed search too.
    w->tsmGraph->setMousePointer(kHourglass);
    open(time);
    w->tsmGraph->setMousePointer(kDefaultPointer);
}

void TrendSearch::tsmGraph_MouseMove(float X, float Y)
{
    uclTsmGraph *g = m_viewer->window()->tsmGraph;
    VbDate time;
    const QString label = graphMarkAt(X, Y, &time);
    // The box is tested here as well, so no mark looks clickable while a press on it would do
    // nothing.
    if (m_viewer->window()->chkBrowse[kEventBox]->isChecked() && searchableMark(label)) {
        g->setMouseIcon(searchPicture(label));
        g->setMousePointer(kOwnPicture);
    } else {
        g->setMousePointer(kDefaultPointer);
    }
}

// row is written as soon as the cell is valid, even if the colour or text then rules it out; use
// it only when the result is true.
bool TrendSearch::searchableCell(const QPoint &pos, int *row) const
{
    const QmGrid *grid = m_viewer->window()->vfgBrowse;
    const QModelIndex cell = grid->indexAt(pos);
    // Other kinds of log, the heading row and the number column lead to no search.
    if (m_viewer->BrowseSelection().Types != clsInterval::IntervalTypes || !cell.isValid() || cell.row() <= 0 ||
        cell.column() <= 0)
        return false;
    *row = cell.row();
    // Event cells carry a colour of their own; a reading above full scale also reads "OVER" but has none.
    return grid->cellBackColor(cell.row(), cell.column()).isValid() &&
           searchableCellText(grid->textMatrix(cell.row(), cell.column()));
}

void TrendSearch::vfgBrowse_MouseDown(Qt::MouseButton button, const QPoint &pos)
{
    int row = 0;
    // Every button but the right one starts a search.
    if (button == Qt::RightButton || !searchableCell(pos, &row))
        return;
    const QmGrid *grid = m_viewer->window()->vfgBrowse;
    QWidget *viewport = grid->viewport();
    viewport->setCursor(Qt::WaitCursor);
    // the row keeps its time as a date: its text is for reading, in the user's locale
    open(grid->rowData(row).value<VbDate>());
    viewport->unsetCursor();
}

void TrendSearch::vfgBrowse_MouseMove(const QPoint &pos)
{
    int row = 0;
    const QmGrid *grid = m_viewer->window()->vfgBrowse;
    QWidget *viewport = grid->viewport();
    // May be an invalid index; it is read only after searchableCell() has accepted the same
    // position.
    const QModelIndex cell = grid->indexAt(pos);
    if (searchableCell(pos, &row))
        viewport->setCursor(searchPicture(grid->textMatrix(cell.row(), cell.column())));
    else
        viewport->unsetCursor();
}

// The same window is handed out each time, so open() sets its model name and IR unit and loads it
// again before every showing.
frmIntermittence &TrendSearch::window()
{
    if (!m_window)
        m_window = new frmIntermittence(m_viewer->window());
    return *m_window;
}

void TrendSearch::open(const VbDate &eventTime)
{
    BrowseDatasType &sel = m_viewer->BrowseSelection();
    qint32 found = -1;
    QString error;
    if (!FindAlarmTrend(gDatabasePath, sel.SeqNo, sel.Interval().header().SerialNo, eventTime, sel.ModelName(), found,
                        &error)) {
        m_viewer->reportFailure(error);
        return;
    }
    // Finding nothing is an ordinary outcome, told as information and not as a failure.
    if (found < 0) {
        Dialogs::message(GetResText(5162), int(Dialogs::OkOnly) + int(Dialogs::Information), GetResText(5163),
                         m_viewer->window());
        return;
    }
    // The target, model name and IR unit are all set before Form_Load runs, and the window is
    // shown only once that has succeeded.
    gTrendSearchTarget.SeqNo = found;
    gTrendSearchTarget.Types = clsAlarm::AlarmTypes;
    gTrendSearchTarget.BaseDate = eventTime;
    frmIntermittence &w = window();
    w.setModelName(sel.ModelName());
    w.setUnitIR(m_viewer->IrRangeCode);
    if (!w.Form_Load(&error)) {
        m_viewer->reportFailure(error);
        return;
    }
    Dialogs::exec(&w);
}

// The returned object belongs to the viewer; the caller must not delete it.
TrendSearch *AttachTrendSearch(DataViewer *viewer)
{
    return new TrendSearch(viewer);
}
