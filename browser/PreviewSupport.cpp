/*
 * Serves the detail pane's previews with grid set-up, detail row queries and readings of stored
 * channels. A preview finds its log number, has SelectNewestRows count and open the detail rows,
 * steps through them, and then asks QueryEndedWell whether the stepping ended or broke off.
 * Channel ranges are gathered into a GasRange, which then formats readings without going back to
 * the row.
 */
#include "browser/PreviewSupport.h"

#include <QSqlError>

#include "browser/StoredRow.h"
#include "core/DbErrorText.h"
#include "core/Database.h"
#include "core/GasFormat.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/ShownColumns.h"
#include "core/ValueCodes.h"
#include "core/VbText.h"
#include "download/FillGridRow.h"
#include "platform/QmGrid.h"

void ResetDetailPane(QmGrid *grid)
{
    grid->setTwoLineRows({});
    // Dropping to zero rows before the new size is set lets the old cells go, instead of carrying
    // the first two rows and their formats over.
    grid->setRows(0);
    grid->setMergeCells(QmGrid::MergeNever);
    grid->setCols(2);
    grid->setRows(2);
    grid->setColHidden(1, false);
    FillGridRow(grid, 0, 0, false, {GetResText(5105), GetResText(5106)});
}

void ShowFolderSheet(QmGrid *grid)
{
    grid->setCols(2);
    grid->setRows(2);
    // whatever the pane showed before, the sheet shows both its columns
    for (int c = 0; c < 2; ++c)
        grid->setColHidden(c, false);
    FillGridRow(grid, 0, 0, false, {GetResText(5604), GetResText(5605)});
    FillGridRow(grid, 1, 0, false, {GetResText(5622), GetResText(5623)});
    AlignAllColumns(grid, QmGrid::AlignLeftCenter);
    AlignCells(grid, 0, 0, 0, grid->cols() - 1, QmGrid::AlignCenterCenter);
}

void AlignAllColumns(QmGrid *grid, int code)
{
    for (int c = 0; c < grid->cols(); ++c)
        grid->setColAlignment(c, code);
}

void AlignCells(QmGrid *grid, int row1, int col1, int row2, int col2, int code)
{
    // Both ends are included, and a range whose end lies before its start touches nothing.
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c)
            grid->setCellAlignment(r, c, code);
}

void MarkMergeRows(QmGrid *grid, int row1, int row2, bool merge)
{
    for (int r = row1; r <= row2; ++r)
        grid->setMergeRow(r, merge);
}

qint32 LogNumberOfKey(const QString &keyBase, bool *ok)
{
    // Text that is no whole number, or one beyond 32 bits, gives 0 with ok false, so ok has to be
    // looked at before the number is used.
    return TrimBlanks(keyBase).toInt(ok);
}

qint32 HeadSeqNo(const QSqlRecord *head)
{
    // A record without the column, or with Null in it, gives 0 as well.
    return head ? head->value(QStringLiteral("SeqNo")).toInt() : 0;
}

bool SelectNewestRows(QSqlDatabase db, QSqlQuery &query, const QString &table, qint32 relNo, int limit,
                      qint64 &count, QString *error, const QString &newest)
{
    count = 0;
    QSqlQuery total(db);
    // A table name cannot be bound as a parameter, so it is put into the text, while the log
    // number is bound.
    if (!DbSelect(total, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RelNo = ?").arg(table), {relNo}, error)) {
        NameMissingTable(db, table, error);
        return false;
    }
    if (total.next())
        count = total.value(0).toLongLong();
    if (!QueryEndedWell(total, error))
        return false;
    // Rows stored at one moment (the events of one download) stand in the order they were stored,
    // oldest first: the last stored is the newest.
    const QString order = newest.isEmpty() ? DbNewestFirstSql(QStringLiteral("Dates"), QStringLiteral("rowid")) : newest;
    // The newest rows are chosen first, so that only theirs of the texts are read.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (SELECT rowid FROM %2 WHERE RelNo = ? ORDER BY %3 LIMIT %4) ORDER BY %3");
    // The count is of all the log's rows, whatever the limit: with 500 rows and a limit of 1,
    // count is 500 and the query gives one row. The order is repeated outside because IN keeps
    // none. The four texts are replaced in a single pass, so a percent sign within one of them is
    // not taken for a place marker.
    return DbSelect(query, sql.arg(ShownColumns(db, table), table, order, QString::number(limit)), {relNo}, error);
}

bool QueryEndedWell(const QSqlQuery &query, QString *error)
{
    // Running out of rows leaves no error on the query, which is what tells a normal end from a
    // failed step.
    if (query.lastError().type() == QSqlError::NoError)
        return true;
    if (error)
        *error = DbErrorText(query.lastError());
    return false;
}

QString FieldDateText(StoredRow &row, const QString &name)
{
    // A column that the row lacks is not Null here, so it goes on to date(), which records the
    // failure.
    return row.isNull(name) ? QString() : FormatStoredDate(row.date(name));
}

QString GasRange::reading(float value, int lowFlag, const QString &unit, float upperLimit) const
{
    QString unitOut;
    return FormatGasReading(value, decimals, upperLimit, fullScale, lowDecimals, lowFullScale, lowFlag, unit, lowUnit,
                            unitOut);
}

GasRange GasRangeOf(StoredRow &row, int channel)
{
    GasRange range;
    range.decimals = row.int16OrMissing(GasColumn(channel, "Point"), ValueCode::NoValue);
    range.fullScale = float(row.numberOrMissing(GasColumn(channel, "Full"), ValueCode::NoValue));
    // the low range only where a reading is flagged in it; one not stored (or older rows without it)
    // shows such a reading as none
    const QString point = GasColumn(channel, "Point_l"), full = GasColumn(channel, "Full_l");
    // Null is tested first because int16OrMissing covers only an absent column and would record a
    // Null as a failure in a row that is not ruled. The normal range above has no such test, so
    // there a Null does fail such a row.
    range.lowDecimals = row.isNull(point) ? qint16(ValueCode::NoValue) : row.int16OrMissing(point, ValueCode::NoValue);
    range.lowFullScale = float(row.isNull(full) ? ValueCode::NoValue : row.numberOrMissing(full, ValueCode::NoValue));
    range.lowUnit = row.textOr(GasColumn(channel, "Unit_l"));
    return range;
}
