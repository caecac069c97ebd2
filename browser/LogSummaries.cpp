/*
 * Connects the pane's five summary hooks to the sheet functions, all filling the one grid given
 * here.
 */
#include "browser/LogSummaries.h"

#include "browser/LogPreview.h"

void AttachLogSummaries(LogPreview *preview, QmGrid *grid)
{
    using Sheet = bool (*)(QmGrid *, const QString &, const QSqlRecord *, QSqlDatabase, QString *);
    // The inner lambda copies both pointers, as it outlives this call; grid must last as long as
    // the hooks.
    auto hook = [grid](Sheet sheet) {
        return [grid, sheet](const QString &key, const QSqlRecord *head, QSqlDatabase db, QString *error) {
            return sheet(grid, key, head, db, error);
        };
    };
    preview->PreviewTrendLog = hook(PreviewTrendLog);
    preview->PreviewCalHistory = hook(PreviewCalHistory);
    preview->PreviewSnapShot = hook(PreviewSnapShot);
    preview->PreviewLeakCheck = hook(PreviewLeakCheck);
    preview->PreviewBenzene = hook(PreviewBenzene);
}
