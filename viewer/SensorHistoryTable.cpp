#include "viewer/SensorHistoryTable.h"

#include <QSqlError>
#include <QSqlQuery>

#include <vector>

#include "core/DbErrorText.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/ResourceStrings.h"
#include "core/ShownText.h"
#include "core/ValueCodes.h"
#include "download/FillGridRow.h"
#include "logs/LogRowReader.h"
#include "platform/QmGrid.h"
#include "viewer/DataTableContext.h"
#include "viewer/DataTableGrid.h"
#include "viewer/SelectedLog.h"

namespace {
void fillSummary(QmGrid &summary, const SelectedLog &log, const GeneralDateFormat &dates)
{
    summary.clear();
    summary.setCols(2);
    summary.setRows(4);
    summary.setMergeCells(QmGrid::MergeRestrictRows);
    FillGridRow(&summary, 0, 0, true, {GetResText(5604), GetResText(5605)});
    FillGridRow(&summary, 1, 0, true, {GetResText(5608), log.serialNo});
    FillGridRow(&summary, 2, 0, true, {GetResText(5610), log.userId});
    FillGridRow(&summary, 3, 0, true, {GetResText(5668), log.found && !log.dates.isEmptyDate() ? dates.general(log.dates) : QString()});
    for (int c = 0; c < summary.cols(); ++c) {
        summary.setCellAlignment(0, c, QmGrid::AlignCenterCenter);
        for (int r = 1; r < summary.rows(); ++r)
            summary.setCellAlignment(r, c, QmGrid::AlignLeftCenter);
    }
}

// The log's rows, newest change first. A database another program made may lack the table: the
// log then shows without rows, and the notes say why.
bool readRows(const SelectedLog &log, const DataTableContext &ctx, const GeneralDateFormat &dates,
              std::vector<QStringList> &rows, QString *error)
{
    QSqlQuery q(log.db);
    q.setForwardOnly(true);
    QString failure;
    if (!DbSelect(q,
                  QStringLiteral("Select Dates, SensorNo, %1, FullScale From SensorHistory Where RelNo = ? Order By %2")
                      .arg(ShownStartSql(QStringLiteral("gasName")), DbNewestFirstSql(QStringLiteral("Dates"), QString())),
                  {log.relNo}, &failure)) {
        QString missing;
        NameMissingTable(log.db, QStringLiteral("SensorHistory"), &missing);
        if (!missing.isEmpty() && ctx.notes) {
            *ctx.notes << missing;
            return true;
        }
        if (error)
            *error = missing.isEmpty() ? failure : missing;
        return false;
    }
    while (q.next()) {
        // a date that does not read is an empty cell, never shown as another; the sensor's number and
        // gas come from outside the program and are shown as stored, its full scale (a number
        // column) in the locale's form
        LogRowReader r(q, QStringLiteral("SensorHistory"), error, LogRowReader::Ruled);
        std::optional<VbDate> date;
        if (!r.date(QStringLiteral("Dates"), date))
            return false;
        rows.push_back({QString::number(rows.size() + 1), date ? dates.general(*date) : QString(),
                        StoredText(q.value(1)), StoredText(q.value(2)),
                        StoredValueText(q.value(3), NumberDigits::Shown)});
    }
    if (q.lastError().isValid()) {
        if (error)
            *error = DbErrorText(q.lastError());
        return false;
    }
    return true;
}

}  // namespace

bool FillSensorHistoryTable(const DataTableContext &ctx, QString *error)
{
    const GeneralDateFormat dates;
    SelectedLog log;
    if (!OpenSelectedLog(ctx.databasePath, ctx.selection, log, error))
        return false;
    fillSummary(ctx.summary, log, dates);

    std::vector<QStringList> rows;
    if (log.found && !readRows(log, ctx, dates, rows, error))
        return false;
    QmGrid &grid = ctx.table;
    grid.setMergeCells(QmGrid::MergeRestrictRows);
    DataTable::Start(grid, {GetResText(5620), GetResText(5621), QStringLiteral("SensorNO"), QStringLiteral("Gas"),
                            QStringLiteral("FullScale")});
    DataTable::PutRows(grid, std::move(rows));
    DataTable::Align(grid, QmGrid::AlignLeftCenter, {{0, QmGrid::AlignCenterCenter}, {4, QmGrid::AlignCenterCenter}});
    return true;
}
