// The summary sheet of an interval trend or a bar-hole measurement: the log's identity and period,
// and per gas channel and the temperature its title, statistics with the times of the extremes and
// the alarm points stored with the log, all from its Log_head row.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <array>
#include <vector>

#include "browser/LogSummaries.h"
#include "browser/PreviewSupport.h"
#include "browser/StoredRow.h"
#include "browser/PreviewSheet.h"
#include "core/BrowseKey.h"
#include "core/Database.h"
#include "core/GasFormat.h"
#include "core/GeneralDate.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "download/FillGridRow.h"
#include "logs/trend/StoredTrendLog.h"
#include "logs/trend/modTrendFile.h"
#include "platform/QmGrid.h"

namespace {
constexpr int kChannels = 6;  // gas channels 1 to 5 and the temperature channel
constexpr int kLastRow = 18;
constexpr int kMaxDateRow = 11;
constexpr int kMinDateRow = 13;
const QString kNoValue = QStringLiteral("-----");
const QString kNoData = QStringLiteral("*****");

// What the cells of one channel column are formatted with.
struct TrendChannel {
    bool enabled = false;
    GasRange range;
    QString unit;
    float upperLimit = ValueCode::NoValue;
    qint16 loFlag = 0;
};

TrendChannel readChannel(StoredRow &head, int n)
{
    TrendChannel c;
    c.enabled = ChannelSwitchOn(head.record(), n);
    ReadNormalRange(head, n, c.range);
    ReadLowRange(head, n, c.range);
    c.unit = head.text(GasColumn(n, "Unit"));
    // Rows stored before the column existed hold Null: no "-OVER" test.
    c.upperLimit = float(head.number(GasColumn(n, "UpperLimit")));
    c.loFlag = head.int16(GasColumn(n, "LoFlag"));
    return c;
}

// How a cell of a statistic row is made: a reading of the row's column, the time of the channel's
// maximum or minimum, or the fixed no-data text.
enum class Cell { Reading, MaxDate, MinDate, NoData };

struct StatisticRow {
    int label;
    const char *field;
    int loBit;          // the bit of Gas<n>LoFlag saying the value is stored in the low range
    Cell gas;           // columns 1 to 5
    Cell temperature;   // column 6
    bool barHoleHidden;
    bool nullIsNoValue; // the third alarm point may be Null
};

// Rows 9 to 18. The temperature's statistics are not shown, the times of its extremes are.
constexpr StatisticRow kStatistics[] = {
    {5613, "Avr", 16, Cell::Reading, Cell::NoData, true, false},
    {5614, "Max", 32, Cell::Reading, Cell::NoData, false, false},
    {5663, "Max", 0, Cell::MaxDate, Cell::MaxDate, false, false},
    {5615, "Min", 64, Cell::Reading, Cell::NoData, false, false},
    {5664, "Min", 0, Cell::MinDate, Cell::MinDate, false, false},
    {5642, "Warning", 1, Cell::Reading, Cell::NoData, true, false},
    {5643, "Alarm", 2, Cell::Reading, Cell::Reading, true, false},
    {5658, "Third", 2, Cell::Reading, Cell::Reading, true, true},
    {5644, "STEL", 4, Cell::Reading, Cell::Reading, true, false},
    {5645, "TWA", 8, Cell::Reading, Cell::Reading, false, false},
};

VbDate dateOrEmpty(StoredRow &head, const QString &column)
{
    return head.isNull(column) ? VbDate::emptyDate() : head.date(column);
}

QString cellText(StoredRow &head, const StatisticRow &row, Cell cell, int n, const TrendChannel &c)
{
    const QString column = GasColumn(n, row.field);
    switch (cell) {
    case Cell::Reading: {
        const float value = row.nullIsNoValue ? float(head.number(column, ValueCode::NoValue)) : head.single(column);
        return c.range.reading(value, c.loFlag & row.loBit, c.unit, c.upperLimit);
    }
    case Cell::MaxDate: return MaxDateText(head.single(column), dateOrEmpty(head, GasColumn(n, "MaxDate")));
    case Cell::MinDate: return MinDateText(head.single(column), dateOrEmpty(head, GasColumn(n, "MinDate")));
    case Cell::NoData: break;
    }
    return kNoData;
}

// "start (After Lunch break)  to end"; without an end the text stops after "to".
QString periodText(StoredRow &head)
{
    const QString lunch = head.int16(QStringLiteral("LunchBreak"), 0) != 0
                              ? QLatin1Char(' ') + GetResText(5674) + QLatin1Char(' ')
                              : QString();
    const QString start = FieldDateText(head, QStringLiteral("Dates")) + lunch;
    const VbDate last = dateOrEmpty(head, QStringLiteral("Last"));
    if (last.isEmptyDate())
        return start + QStringLiteral(" to ");
    return start + GetResText(5676) + FormatGeneralDate(last);
}

}  // namespace

// Its folder and name are read whole: the row the pane is given holds them only as far as a cell
// shows them.
bool TrendFileReadable(QSqlDatabase db, const QSqlRecord &headRow, QString *error)
{
    StoredRow head(headRow, QStringLiteral("Log_head"), true);
    const qint32 seqNo = head.int32(QStringLiteral("SeqNo"));
    QSqlQuery q(db);
    if (!DbSelect(q,
                  QStringLiteral("Select FolderID, Names, (Select Count(*) From Interval_Event Where RelNo = ?)"
                                 " From Log_head Where SeqNo = ?"),
                  {seqNo, seqNo}, error))
        return false;
    if (!q.next())
        return QueryEndedWell(q, error);
    const qint64 records = qint64(head.int32(QStringLiteral("Dcount"))) - q.value(2).toLongLong();
    if (records < 0) {
        if (error)
            *error = GetResText(30747, {QStringLiteral("Log_head"), QStringLiteral("Dcount")});
        return false;
    }
    std::vector<TrendRecord> read;
    return ReadStoredTrendFile(seqNo, StoredText(q.value(0)), StoredText(q.value(1)), records, read, error);
}

// (from the head row alone: the trend file is not read)
bool PreviewTrendLog(QmGrid *grid, const QString &key, const QSqlRecord *headRow, QSqlDatabase, QString *error)
{
    StartSummarySheet(grid, kChannels + 1, kLastRow + 1);
    if (!headRow)
        return true;
    StoredRow head(*headRow, QStringLiteral("Log_head"), true);

    const bool intervalTrend = KeyKind(key) == QLatin1String("G");
    if (!WriteIdentityRows(grid, head, periodText(head), error))
        return false;
    const QStringList countRow = intervalTrend ? QStringList{GetResText(5611),
                                                             FormatFixed(head.int32(QStringLiteral("Dcount")), 0)}
                                               : QStringList{kNoValue, kNoValue};
    const QString interval = IntervalText(head.int32(QStringLiteral("Interval")));

    std::array<TrendChannel, kChannels> channels;
    for (int n = 1; n <= kChannels; ++n)
        channels[size_t(n - 1)] = readChannel(head, n);
    QStringList titles{GetResText(5750)};
    for (int n = 1; n < kChannels; ++n) {
        QString name = head.text(GasColumn(n, "Name"));
        if (HidesThirdChannel(n, name)) {
            channels[2].enabled = false;
            name.clear();
        }
        const TrendChannel &c = channels[size_t(n - 1)];
        titles << GasTitleText(name, c.unit, c.range.fullScale, c.range.decimals);
    }
    titles << QStringLiteral("Temperature");

    QList<QStringList> statistics;
    for (const StatisticRow &row : kStatistics) {
        QStringList cells;
        for (int n = 1; n <= kChannels; ++n) {
            const TrendChannel &c = channels[size_t(n - 1)];
            const QString text = cellText(head, row, n < kChannels ? row.gas : row.temperature, n, c);
            cells << (c.enabled ? text : kNoValue);
        }
        statistics << cells;
    }
    const bool aH1 = head.int16(QStringLiteral("AH1"), 0) != 0;
    if (!RowReadWell(head, error))
        return false;

    FillGridRow(grid, 6, 0, true, countRow);
    FillGridRow(grid, 7, 0, true, {GetResText(5612), interval});
    FillGridRow(grid, kSummaryTitleRow, 0, false, titles);
    int r = kSummaryTitleRow + 1;
    for (const StatisticRow &row : kStatistics) {
        const QString label = row.label == 5645 ? GetResText(5645, {aH1 ? GetResText(20016) : QString()})
                                                : GetResText(row.label);
        FillGridRow(grid, r, 0, false, QStringList{label} + statistics.at(r - kSummaryTitleRow - 1));
        if (!intervalTrend && row.barHoleHidden)
            grid->setRowHidden(r, true);
        ++r;
    }

    FinishSummarySheet(grid);
    const int lastCol = grid->cols() - 1;
    AlignCells(grid, kMaxDateRow, 0, kMaxDateRow, lastCol, QmGrid::AlignLeftCenter);
    AlignCells(grid, kMinDateRow, 0, kMinDateRow, lastCol, QmGrid::AlignLeftCenter);
    MarkMergeRows(grid, 1, kSummaryTitleRow - 1, true);
    MarkMergeRows(grid, kSummaryTitleRow, grid->rows() - 1, false);
    // the times of the extremes may break too, between date and time
    grid->setTwoLineRows(SummaryLabelRows() << kMaxDateRow << kMinDateRow);
    return true;
}
