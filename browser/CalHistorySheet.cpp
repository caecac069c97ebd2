// The calibration-history sheet: the newest two calibrations of the log, one row per gas channel
// with the time, the channel title and the readings before and after, and the number of all
// calibrations when there are more. Its texts are the same in both languages.
#include <QSqlQuery>
#include <QStringList>

#include <array>

#include "browser/HistorySheet.h"
#include "browser/LogSummaries.h"
#include "browser/PreviewSupport.h"
#include "browser/StoredRow.h"
#include "browser/PreviewSheet.h"
#include "core/Database.h"
#include "core/GasFormat.h"
#include "core/GeneralDate.h"
#include "download/FillGridRow.h"
#include "platform/QmGrid.h"

namespace {
constexpr int kChannels = kHistoryChannels;
const QString kTable = QStringLiteral("cHistory");
const QString kNoValue = QStringLiteral("-----");
const QString kUnnamed = QStringLiteral("----(---)");

// A channel as the newest calibration names it; every record shown uses its title and ranges.
struct CalChannel {
    bool named = false;
    QString title = kUnnamed;
    GasRange range;
};

CalChannel channelOf(StoredRow &newest, int n)
{
    CalChannel c;
    // Rows of other programs may leave a channel they lack Null: it shows as unnamed.
    if (newest.isNull(GasColumn(n, "Name")))
        return c;
    c.range = GasRangeOf(newest, n);
    c.title = GasTitleText(newest.text(GasColumn(n, "Name")), newest.text(GasColumn(n, "Unit")), c.range.fullScale,
                           c.range.decimals);
    c.named = c.title != kUnnamed;
    return c;
}

// Channel n's row of one calibration; bit 1 of the low-range flags is the reading before, bit 2
// the reading after.
QStringList channelRow(StoredRow &record, int n, const CalChannel &c, const QString &time)
{
    if (!c.named)
        return {n == 1 ? time : QString(), kUnnamed, kNoValue, kNoValue};
    const QString unit = record.text(GasColumn(n, "Unit"));
    const qint16 loFlag = record.int16(GasColumn(n, "LoFlag"));
    return {time, c.title, c.range.reading(record.single(GasColumn(n, "Before")), loFlag & 1, unit),
            c.range.reading(record.single(GasColumn(n, "After")), loFlag & 2, unit)};
}

// The rows of the newest calibrations, newest first; false with the reason when the query or a row
// fails.
bool readRecords(QSqlDatabase db, qint32 logNo, QList<QStringList> &rows, qint64 &count, QString *error)
{
    QSqlQuery records(db);
    if (!SelectNewestRows(db, records, kTable, logNo, kHistoryShownRecords, count, error,
                          DbNewestFirstSql(QStringLiteral("Dates"), QStringLiteral("rowid"))))
        return false;
    std::array<CalChannel, kChannels> channels;
    for (int k = 0; k < kHistoryShownRecords && records.next(); ++k) {
        StoredRow record(records.record(), kTable, true);
        if (k == 0)
            for (int n = 1; n <= kChannels; ++n)
                channels[size_t(n - 1)] = channelOf(record, n);
        const QString time = FormatStoredDate(record.date(QStringLiteral("Dates")));
        for (int n = 1; n <= kChannels; ++n)
            rows << channelRow(record, n, channels[size_t(n - 1)], time);
        if (!RowReadWell(record, error))
            return false;
    }
    return QueryEndedWell(records, error);
}
}  // namespace

bool PreviewCalHistory(QmGrid *grid, const QString &, const QSqlRecord *head, QSqlDatabase db, QString *error)
{
    grid->setCols(4);
    grid->setRows(2);
    grid->setMergeCells(QmGrid::MergeRestrictRows);
    FillGridRow(grid, 0, 0, false, {QStringLiteral("DateTime"), QStringLiteral("Gas"), QStringLiteral("Before"),
                                    QStringLiteral("After")});

    QList<QStringList> rows;
    qint64 count = 0;
    if (head) {
        StoredRow headRow(*head, QStringLiteral("Log_head"));
        const qint32 logNo = headRow.int32(QStringLiteral("SeqNo"));
        // refused as the data viewer refuses it: every calibration, not only those shown
        if (!RowReadWell(headRow, error) || !LogRowsShowable(db, kTable, logNo, 3, error)
            || !readRecords(db, logNo, rows, count, error))
            return false;
    }
    WriteHistorySheet(grid, rows, count);
    return true;
}
