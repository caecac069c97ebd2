#include "viewer/latestlists/HistoryPage.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "browser/frmPassword.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/MouseDownFilter.h"
#include "platform/QmGrid.h"
#include "viewer/latestlists/LatestList.h"

namespace {

bool oneRowView(const std::array<QRadioButton *, 3> &views)
{
    return views[0]->isChecked() || views[1]->isChecked();
}

}  // namespace

HistoryPage::HistoryPage(frmMain *window) : QObject(window), w(window)
{
    const auto menu = [window](const char *name, QAction *&item) {
        auto *m = new QMenu(window);
        m->setObjectName(QLatin1String(name));
        item = m->addAction(QStringLiteral("Delete"));
        return m;
    };
    mnuHistDels = menu("mnuHistDels", mnuHistDel);
    mnuBumpHistDels = menu("mnuBumpHistDels", mnuBumpHistDel);
    // A drag over the calibration list keeps to one row; the bump-test list's selection may span rows.
    w->vfgHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    w->vfgBumpHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    w->vfgBumpHistory->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connectControls();
}

void HistoryPage::connectControls()
{
    // A view switch fills the list through the toggle; a click on the view already shown refills it,
    // so that the user sees what a download has stored since.
    const auto views = [this](const std::array<QRadioButton *, 3> &buttons, void (HistoryPage::*click)(int)) {
        for (int i = 0; i < 3; ++i) {
            QRadioButton *button = buttons[size_t(i)];
            connect(button, &QRadioButton::toggled, this, [this, click, i](bool on) {
                if (on)
                    (this->*click)(i);
            });
            connect(button, &QRadioButton::pressed, this, [this, button] { m_pressedChecked = button->isChecked(); });
            connect(button, &QRadioButton::clicked, this, [this, click, i] {
                if (m_pressedChecked)
                    (this->*click)(i);
            });
        }
    };
    views(w->optHistory, &HistoryPage::optHistory_Click);
    views(w->optBumpHistory, &HistoryPage::optBumpHistory_Click);
    connect(w->cmdLastCal, &QPushButton::clicked, this, [this] { cmdLastCal_Click(); });
    connect(w->cmdLastBump, &QPushButton::clicked, this, [this] { cmdLastBump_Click(); });
    OnMouseDown(w->vfgHistory->viewport(), [this](Qt::MouseButton b, const QPoint &at) { vfgHistory_MouseDown(b, at); });
    OnMouseDown(w->vfgBumpHistory->viewport(),
                [this](Qt::MouseButton b, const QPoint &at) { vfgBumpHistory_MouseDown(b, at); });
    connect(mnuHistDel, &QAction::triggered, this, [this] { mnuHistDel_Click(); });
    connect(mnuBumpHistDel, &QAction::triggered, this, [this] { mnuBumpHistDel_Click(); });
}

void HistoryPage::report(const QString &error)
{
    Dialogs::message(error, int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QString(), w);
}

void HistoryPage::ShowLatestCalibrationList()
{
    fill(w->vfgHistory, w->optHistory, LatestCalibrationKind());
}

void HistoryPage::ShowLatestBumpList()
{
    fill(w->vfgBumpHistory, w->optBumpHistory, LatestBumpKind());
}

// The rows that do not read are named after the fill, the first few of a fleet's in full: those the
// user has not been told of yet. A view switch or a refill does not tell again; a row that reads again
// and later breaks is told anew.
void HistoryPage::fill(QmGrid *grid, const std::array<QRadioButton *, 3> &views, const LatestListKind &kind)
{
    QString error;
    QStringList found;
    if (!FillLatestList(w, grid, views, kind, &error, &found))
        report(error);
    QSet<QString> &told = m_told[grid];
    QStringList unread;
    for (const QString &row : found)
        if (!told.contains(row))
            unread << row;
    told = QSet<QString>(found.begin(), found.end());
    if (unread.isEmpty())
        return;
    constexpr int kNamed = 10;
    QStringList lines = unread.mid(0, kNamed);
    if (unread.size() > kNamed)
        lines << GetResText(30932, {unread.size() - kNamed});
    report(GetCountResText(unread.size(), 30933, 30931, {unread.size()}) + u'\n' + lines.join(u'\n'));
}

// While the window loads (no database yet, or not yet shown) the defaults' clicks fill nothing:
// the lists are filled when the page is opened.
bool HistoryPage::loading() const
{
    return w->FirstActivation || gDatabasePath.isEmpty();
}

void HistoryPage::optHistory_Click(int Index)
{
    if (!loading())
        ShowLatestCalibrationList();
    // The print window reads the ten columns of the one-row views.
    w->cmdLastCal->setEnabled(Index != 2);
}

void HistoryPage::optBumpHistory_Click(int Index)
{
    if (!loading())
        ShowLatestBumpList();
    w->cmdLastBump->setEnabled(Index != 2);
}

void HistoryPage::cmdLastCal_Click()
{
    if (w->vfgHistory->rows() > 0 && PrintList)
        PrintList(4);
}

void HistoryPage::cmdLastBump_Click()
{
    if (w->vfgBumpHistory->rows() > 0 && PrintList)
        PrintList(12);
}

void HistoryPage::vfgHistory_MouseDown(Qt::MouseButton button, const QPoint &pos)
{
    if (button == Qt::RightButton)
        popUpDelete(w->vfgHistory, w->optHistory, mnuHistDels, pos);
}

void HistoryPage::vfgBumpHistory_MouseDown(Qt::MouseButton button, const QPoint &pos)
{
    if (button == Qt::RightButton)
        popUpDelete(w->vfgBumpHistory, w->optBumpHistory, mnuBumpHistDels, pos);
}

// The delete acts on the current row: the row under the pointer becomes it, so that the row the
// user picked is the one asked about and deleted. Off the data rows there is nothing to delete.
void HistoryPage::popUpDelete(QmGrid *grid, const std::array<QRadioButton *, 3> &views, QMenu *menu, const QPoint &pos)
{
    const int r = grid->rowAt(pos.y());
    if (!oneRowView(views) || r <= 0 || !grid->rowData(r).isValid())
        return;
    grid->setRow(r);
    menu->popup(grid->viewport()->mapToGlobal(pos));
}

void HistoryPage::mnuHistDel_Click()
{
    deleteRow(false);
}

void HistoryPage::mnuBumpHistDel_Click()
{
    deleteRow(true);
}

// Deletes the row of the instrument (station, user and serial number as stored) of the grid's
// current row, behind the access password and a question naming it.
void HistoryPage::deleteRow(bool bump)
{
    QmGrid *grid = bump ? w->vfgBumpHistory : w->vfgHistory;
    const int r = grid->row();
    if (r <= 0 || !grid->rowData(r).isValid())
        return;
    if (!AskAccessPassword(w))
        return;
    const QString serial = grid->textMatrix(r, 1);
    const QString user = grid->textMatrix(r, 2);
    const QString station = grid->textMatrix(r, 3);
    if (Dialogs::message(GetResText(bump ? 5382 : 5357, {serial}) + GetResText(30000, {user, station}),
                         int(Dialogs::YesNo) + int(Dialogs::Information), GetResText(bump ? 5383 : 5358), w)
        != Dialogs::Yes)
        return;
    int deleted = 0;
    QString error;
    if (!DeleteLatestRow(bump ? LatestBumpKind() : LatestCalibrationKind(), grid->rowData(r), deleted, &error)) {
        report(GetResText(30002, {error}));
        return;
    }
    if (deleted == 0)
        report(GetResText(30001, {serial, user, station}));
    if (bump)
        ShowLatestBumpList();
    else
        ShowLatestCalibrationList();
}

HistoryPage *AttachHistoryPage(frmMain *window)
{
    auto *page = new HistoryPage(window);
    window->ShowLatestCalibrationList = [page] { page->ShowLatestCalibrationList(); };
    window->ShowLatestBumpList = [page] { page->ShowLatestBumpList(); };
    return page;
}
