/*
 * Shows one browse key at a time in the detail pane. ShowLogPreview resets the pane and names the
 * log in the browse selection; dispatch then picks the folder sheet, or opens the database, reads
 * the head row and hands it to the preview for the kind. Failure reasons travel back through the
 * error strings, while m_fault carries what is wrong with a log that is shown all the same.
 * AttachLogPreview connects this to the browser and turns both texts into message boxes.
 */
#include "browser/LogPreview.h"

#include <QPushButton>

#include "browser/BrowseDatasType.h"
#include "browser/BrowseKinds.h"
#include "browser/LogBrowser.h"
#include "browser/LogSummaries.h"
#include "browser/PreviewSheet.h"
#include "browser/PreviewSupport.h"
#include "core/BrowseKey.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "logs/LogStore.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"

namespace {
constexpr qint32 kSensorHistoryTypes = 8;  // its rows have no record: the browser names them itself

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}
}  // namespace

LogPreview::LogPreview(frmMain *window, BrowseDatasType &selection, QObject *parent)
    : QObject(parent), w(window), m_selection(selection)
{
}

LogPreview::LogPreview(LogBrowser *browser) : LogPreview(browser->window(), browser->BrowseSelection(), browser) {}

QmGrid *LogPreview::grid() const { return w->vfgLog; }

void LogPreview::enableLogButtons(bool enabled)
{
    w->cmdDetail->setEnabled(enabled);
    w->cmdLogInst->setEnabled(enabled);
}

bool LogPreview::ShowLogPreview(const QString &key, const QString &model, QString *error, QString *fault)
{
    m_fault.clear();
    enableLogButtons(true);
    m_selection.setModelName(model);
    const QString letter = KeyKind(key);
    const BrowseKind *kind = KindOfItemLetter(letter);
    bool ok = true;
    // A folder or group key has no kind, so ok stays true and the number 0; only an item key can
    // fail here.
    const qint32 seqNo = kind ? LogNumberOfKey(KeyBase(key), &ok) : 0;

    QmGrid *g = grid();
    // No return stands between here and setRedraw(true), so a failure cannot leave the grid
    // frozen.
    g->setRedraw(false);
    ResetDetailPane(g);
    QString why;
    bool shown = ok || fail(&why, GetResText(30005));
    // Types and SeqNo change together, and only after the number was read; for kind 8 both stay as
    // they were.
    if (shown && kind && kind->types != kSensorHistoryTypes) {
        m_selection.Types = kind->types;
        m_selection.SeqNo = seqNo;
    }
    if (shown)
        shown = dispatch(letter, key, model, &why);
    // A preview may have written rows before it failed.
    if (!shown)
        ResetDetailPane(g);
    g->setRedraw(true);
    w->Form_Resize();
    if (shown && fault)
        *fault = m_fault;
    return shown || fail(error, why);
}

bool LogPreview::dispatch(const QString &letter, const QString &key, const QString &model, QString *error)
{
    // Folders are answered before the database is opened, so their sheet shows even when it cannot
    // be.
    if (IsGroupLetter(letter) || KindOfFolderLetter(letter)) {
        showFolderSheet();
        return true;
    }
    const BrowseKind *kind = KindOfItemLetter(letter);
    if (!kind)
        return true;
    QSqlDatabase db;
    if (!OpenLogDatabase(gDatabasePath, db, error))
        return false;
    const qint32 seqNo = LogNumberOfKey(KeyBase(key), nullptr);
    // a log is refused as the data viewer refuses it, by the same rule, before any preview reads it;
    // the previews take the row as read here, its long texts read once
    QSqlQuery query(db);
    bool found = false;
    if (!SelectSummaryHead(db, query, key, model, found, error))
        return false;
    // Copied before finish() gives up the result; head points to this local copy, so it holds only
    // until dispatch returns.
    const QSqlRecord headRow = query.record();
    query.finish();
    if (found && !LogHeadShowable(headRow, kind->types, error))
        return false;
    const QSqlRecord *head = found ? &headRow : nullptr;
    // An unset hook counts as success and leaves the pane as it was emptied.
    auto summary = [&](const SummaryPreview &preview) { return !preview || preview(key, head, db, error); };
    switch (kind->types) {
    case 1:
    case 9:
        // the summary is the head row's; what of the log cannot be read is said beside it
        if (found)
            TrendFileReadable(db, headRow, &m_fault);
        return summary(PreviewTrendLog);
    case 3: return summary(PreviewCalHistory);
    case 11: return summary(PreviewSnapShot);
    case 13: return summary(PreviewLeakCheck);
    case 16: return summary(PreviewBenzene);
    case 2: return previewAlarmTrend(seqNo, model, head, error);
    case 10: return previewBumpTest(db, head, error);
    // Every other kind lands here, 8 for one, told apart by its item letter.
    default: return previewEventList(db, kind->itemLetter, head, error);
    }
}

void LogPreview::showFolderSheet()
{
    ShowFolderSheet(grid());
    enableLogButtons(false);
}

LogPreview *AttachLogPreview(LogBrowser *browser)
{
    auto *preview = new LogPreview(browser);
    frmMain *window = browser->window();
    ResetDetailPane(window->vfgLog);  // the headings show before anything is chosen
    // The hook keeps a bare pointer to preview, whose parent is the browser that holds the hook.
    browser->ShowLogPreview = [preview, window](const QString &key, const QString &model) {
        QString error, fault;
        if (!preview->ShowLogPreview(key, model, &error, &fault))
            Dialogs::message(error, int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QString(), window);
        else if (!fault.isEmpty())
            Dialogs::message(fault, int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QString(), window);
    };
    return preview;
}
