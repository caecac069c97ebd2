// The property sheet of a stored log at the top of its printed report: head rows and, for trend
// logs, the channel table with the stored statistics and alarm points. It never breaks the page.
#include <array>
#include <functional>
#include <vector>

#include "core/GasTitle.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "logs/events/clsSettingEvent.h"
#include "logs/history/clsHistory.h"
#include "logs/snapshot/clsLeak.h"
#include "logs/snapshot/clsSnapShot.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "platform/QmPrinter.h"
#include "print/ReportBodies.h"
#include "print/frmPrint.h"
#include "viewer/SummaryBlocks.h"
#include "viewer/SummarySheet.h"

namespace {

constexpr int kChannels = 6;
constexpr int kTemperature = 5;
constexpr int kThickRule = 4;
const QString kNoValue = QStringLiteral("-----");
const QString kNoReading = QStringLiteral("*****");
// A third channel of this name is the combined sensor's hydrogen part, shown only on "-7T" models.
const QString kCombinedSensor = QStringLiteral("H2_CO-H2");

using Shown = std::array<bool, kChannels>;

// The channel table's first row: the titles under their label.
QStringList ChannelTitleRow(const LogRecord &record)
{
    // Seven cells, the label and six channel titles. SummaryTableHeadings returns this same row,
    // so the headings given out for fitting are those the sheet prints.
    QStringList cells{GetResText(5750)};
    for (int c = 0; c < kChannels; ++c)
        cells << GasTitleOf(record, c, true);
    return cells;
}

// Writes the sheet row by row through the print window's table functions. It keeps references
// only, so the print window and the printer must outlive it, and the column edges must be set
// before the first row.
class SummaryPrint {
public:
    SummaryPrint(frmPrint &print, QmPrinter &target) : f(print), t(target) {}

    void row(const QStringList &cells) { f.PrintTableRow(t, cells); }
    void headRows(const HeadRows &rows)
    {
        for (const auto &[label, value] : rows)
            row({label, value});
    }
    void opening()
    {
        row({GetResText(5604), GetResText(5605)});
        f.PrintRule(t);
        // A single empty cell makes a blank row between the rule and the head rows.
        row({QString()});
    }
    void thickRule() { f.PrintRule(t, kThickRule); }

    void historySheet(const LogRecord &record)
    {
        opening();
        headRows(IdentityRows(record));
        thickRule();
    }

    void snapshotSheet(const LogRecord &record)
    {
        opening();
        headRows(SnapshotRows(record));
        f.PrintRule(t);
        thickRule();
    }

    // Prints the head rows at once but gathers the channel table first, because ShareColumns has
    // to see every row before one is printed. The three flags choose which groups of rows the
    // table gets.
    void trendSheet(const LogRecord &record, const HeadRows &head, bool statistics, bool alarmPoints,
                    bool average)
    {
        Shown shown{};
        for (int c = 0; c < kChannels; ++c)
            shown[size_t(c)] = record.channel(c).Enable;
        // Overrules the stored Enable flag. The date rows and the third channel's alarm points
        // follow this array, while the statistic values do not consult it.
        if (record.channel(2).Name == kCombinedSensor && !gModelSwitch)
            shown[2] = false;
        opening();
        headRows(head);
        f.PrintRule(t);
        // Must come after the head rows, which use the alignment 0 that PrintLogSummary set for
        // all columns. From here only the label column keeps 0 and the channel columns take 1.
        f.ColumnAlign.fill(1);
        f.ColumnAlign[0] = 0;
        row({QString()});
        m_channelRows.clear();
        m_channelRows.push_back(ChannelTitleRow(record));
        if (statistics)
            statisticRows(record, shown, average);
        if (alarmPoints)
            alarmPointRows(record, shown);
        // every title and value at the sheet's size: the channel columns share the line
        f.ShareColumns(t, kChannels + 1, int(m_channelRows.size()),
                       [this](int r, int c) { return m_channelRows[size_t(r)].value(c); });
        for (const QStringList &cells : m_channelRows)
            row(cells);
        thickRule();
    }

private:
    // Asks the callback for channels 0 to 5 in order and stores the row without printing it. The
    // callback is used only during this call, so callers may capture their locals by reference.
    void channelRow(const QString &label, const std::function<QString(int)> &cell)
    {
        QStringList cells{label};
        for (int c = 0; c < kChannels; ++c)
            cells << cell(c);
        m_channelRows.push_back(cells);
    }

    // A stored statistic; the temperature channel keeps none.
    void statisticRow(const LogRecord &record, int label, float LogChannel::*value, int loFlagBit)
    {
        // The member pointer lets one function serve average, maximum and minimum; each passes its
        // own flag bit on to ChannelValueCell.
        channelRow(GetResText(label), [&](int c) {
            return c == kTemperature
                ? kNoReading
                : SummarySheet::ChannelValueCell(record, c, record.channel(c).*value, loFlagBit, true);
        });
    }

    void statisticRows(const LogRecord &record, const Shown &shown, bool average)
    {
        // The text function gets the value along with its date, so both must belong to the same
        // statistic. A channel that is not shown gets dashes; unlike in the statistic rows, the
        // temperature channel has no special case here.
        const auto dateRow = [&](int label, QString (*text)(float, const VbDate &, const QLocale &),
                                 float LogChannel::*value, VbDate LogChannel::*date) {
            channelRow(GetResText(label), [&](int c) {
                const LogChannel &ch = record.channel(c);
                return shown[size_t(c)] ? text(ch.*value, ch.*date, UserLocale()) : kNoValue;
            });
        };
        // Without the average the table has four statistic rows: the maximum, its date, the
        // minimum and its date.
        if (average)
            statisticRow(record, 5613, &LogChannel::Avr, 16);
        statisticRow(record, 5614, &LogChannel::Max, 32);
        dateRow(5663, MaxDateText, &LogChannel::Max, &LogChannel::MaxDate);
        statisticRow(record, 5615, &LogChannel::Min, 64);
        dateRow(5664, MinDateText, &LogChannel::Min, &LogChannel::MinDate);
    }

    // Only the third channel hides its alarm points when it is not shown.
    void alarmPointRows(const LogRecord &record, const Shown &shown)
    {
        for (const SummarySheet::AlarmPointRow &r : SummarySheet::AlarmPointRows)
            channelRow(SummarySheet::AlarmPointLabel(record, r), [&](int c) {
                // The last argument is true for channels 0, 1, 3, 4 and 5 even when they are
                // disabled. For channel 2 it follows shown[2], which is false when the channel is
                // disabled or hidden as the combined sensor's part.
                return SummarySheet::ChannelValueCell(record, c, record.channel(c).*r.value, r.loFlagBit,
                                                      c != 2 || shown[2]);
            });
    }

    frmPrint &f;
    QmPrinter &t;
    std::vector<QStringList> m_channelRows;  // the channel table, printed once its columns are shared
};

// The date and count rows come from the caller as label and value pairs, because they differ
// between log kinds. The other five rows are read from the record.
HeadRows TrendHead(const LogRecord &record, const std::pair<QString, QString> &dates,
                   const std::pair<QString, QString> &count)
{
    const LogHeaderValues &h = record.header();
    return {{GetResText(5606), record.GasBaseInfo(BaseInfo::Names).toString()},
            dates,
            {GetResText(5608), record.GasBaseInfo(BaseInfo::SerialNo).toString()},
            {GetResText(5609), record.GasBaseInfo(BaseInfo::StationID).toString()},
            {GetResText(5610), record.GasBaseInfo(BaseInfo::UserID).toString()},
            count,
            {GetResText(5612), IntervalText(h.Interval)}};
}

// A bar hole log gets dashes for both the label and the value of the count row, and neither
// average nor alarm points. For other interval logs the count includes the events: 100 readings
// and 3 events give 103.
void IntervalSheet(SummaryPrint &sheet, const clsInterval &r, bool barHole)
{
    const LogHeaderValues &h = r.header();
    const QString period = FormatStoredDate(h.Dates) + GetResText(5676) + FormatStoredDate(h.Last);
    const auto count = barHole ? std::pair{kNoValue, kNoValue}
                               : std::pair{GetResText(5611), FormatFixed(r.DataCount() + r.EventCount(), 0)};
    sheet.trendSheet(r, TrendHead(r, {GetResText(5607), period}, count), true, !barHole, !barHole);
}

// Alarm logs print alarm points but no statistics, so the average flag has no effect here. The
// sampling mode only changes the label of the date row.
void AlarmSheet(SummaryPrint &sheet, const clsAlarm &r)
{
    const LogHeaderValues &h = r.header();
    const int dateLabel = h.Sampling == 2 ? 5607 : 5616;
    sheet.trendSheet(r,
                     TrendHead(r, {GetResText(dateLabel), FormatStoredDate(h.Dates)},
                               {GetResText(5611), FormatFixed(r.DataCount(), 0)}),
                     false, true, false);
}

}  // namespace

// An empty list means the log has no channel table, and ReportTableRows then leaves the table out.
QStringList SummaryTableHeadings(const frmPrint &print)
{
    switch (print.DataType) {
    case frmPrint::IntervalTrend:
    case frmPrint::BarHole: return ChannelTitleRow(frmPrint::Required(print.IntervalData));
    case frmPrint::AlarmTrend: return ChannelTitleRow(frmPrint::Required(print.AlarmData));
    default: return {};
    }
}

// Sets the columns, alignment, colour and start height before any row is printed, since the row
// functions depend on them, then picks the sheet by log kind.
void PrintLogSummary(frmPrint &print, QmPrinter &target)
{
    const double w = target.ScaleWidth();
    const double columns[] = {0.02, 0.25, 0.37, 0.49, 0.61, 0.73, 0.85, 1.00};
    // Eight edges bound seven columns, one for labels and six for channels. On a page 10000 wide
    // the first channel column runs from 2500 to 3700.
    for (size_t i = 0; i < std::size(columns); ++i)
        print.ColumnX[i] = float(columns[i] * w);
    print.ColumnAlign.fill(0);
    target.ForeColor = QColor(0, 0, 0);
    target.CurrentY = target.ScaleHeight() / 20;
    SummaryPrint sheet(print, target);
    switch (print.DataType) {
    case frmPrint::IntervalTrend: IntervalSheet(sheet, frmPrint::Required(print.IntervalData), false); return;
    case frmPrint::BarHole: IntervalSheet(sheet, frmPrint::Required(print.IntervalData), true); return;
    case frmPrint::CalibrationHistory:
    case frmPrint::BumpTest: sheet.historySheet(frmPrint::Required(print.HistData)); return;
    case frmPrint::SettingChanges: sheet.historySheet(frmPrint::Required(print.SettingData)); return;
    case frmPrint::NormalSnapshot:
    case frmPrint::BenzeneSelect: sheet.snapshotSheet(frmPrint::Required(print.SnapData)); return;
    case frmPrint::LeakCheck: sheet.snapshotSheet(frmPrint::Required(print.LeakData)); return;
    // Every kind not named above is taken as an alarm trend, so the caller must pass only kinds
    // that have a property sheet. PrintReportBody sees to that.
    default: AlarmSheet(sheet, frmPrint::Required(print.AlarmData)); return;
    }
}
