#include "viewer/latestlists/HistoryPage.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "browser/frmPassword.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "logs/LogStore.h"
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
    for (int i = 0; i < 3; ++i) {
        connect(w->optHistory[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optHistory_Click(i);
        });
        connect(w->optBumpHistory[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optBumpHistory_Click(i);
        });
    }
    connect(w->cmdLastCal, &QPushButton::clicked, this, [this] { cmdLastCal_Click(); });
    connect(w->cmdLastBump, &QPushButton::clicked, this, [this] { cmdLastBump_Click(); });
    OnMouseDown(w->vfgHistory->viewport(), [this](Qt::MouseButton b, const QPoint &) { vfgHistory_MouseDown(b); });
    OnMouseDown(w->vfgBumpHistory->viewport(),
                [this](Qt::MouseButton b, const QPoint &) { vfgBumpHistory_MouseDown(b); });
    connect(mnuHistDel, &QAction::triggered, this, [this] { mnuHistDel_Click(); });
    connect(mnuBumpHistDel, &QAction::triggered, this, [this] { mnuBumpHistDel_Click(); });
}

void HistoryPage::report(const QString &error)
{
    Dialogs::message(error, int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QString(), w);
}

void HistoryPage::ShowLatestCalibrationList()
{
    QString error;
    if (!FillLatestList(w, w->vfgHistory, w->optHistory, LatestCalibrationKind(), &error))
        report(error);
}

void HistoryPage::ShowLatestBumpList()
{
    QString error;
    if (!FillLatestList(w, w->vfgBumpHistory, w->optBumpHistory, LatestBumpKind(), &error))
        report(error);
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

void HistoryPage::vfgHistory_MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton && oneRowView(w->optHistory))
        mnuHistDels->popup(QCursor::pos());
}

void HistoryPage::vfgBumpHistory_MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton && oneRowView(w->optBumpHistory))
        mnuBumpHistDels->popup(QCursor::pos());
}

void HistoryPage::mnuHistDel_Click()
{
    deleteRow(false);
}

void HistoryPage::mnuBumpHistDel_Click()
{
    deleteRow(true);
}

// Deletes the instrument of the grid's current row (every station of its serial number and user),
// behind the access password and a question naming it.
void HistoryPage::deleteRow(bool bump)
{
    QmGrid *grid = bump ? w->vfgBumpHistory : w->vfgHistory;
    if (grid->row() <= 0)
        return;
    if (!AskAccessPassword(w))
        return;
    const QString prompt = GetResText(bump ? 5382 : 5357, {grid->textMatrix(grid->row(), 1)});
    if (Dialogs::message(prompt, int(Dialogs::YesNo) + int(Dialogs::Information), GetResText(bump ? 5383 : 5358), w)
        != Dialogs::Yes)
        return;
    const int r = grid->row();
    const QString serial = BlankIdText(grid->textMatrix(r, 1), 2);
    const QString user = BlankIdText(grid->textMatrix(r, 2), 0);
    QSqlDatabase db;
    QString error;
    const QString table = bump ? QStringLiteral("cLatestBumpHist") : QStringLiteral("cLatestHist");
    if (!OpenLogDatabase(gDatabasePath, db, &error)
        || !DbExec(db, QStringLiteral("Delete From %1 Where SerialNo = ? And UserID = ?").arg(table), {serial, user},
                   &error)) {
        report(error);
        return;
    }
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
