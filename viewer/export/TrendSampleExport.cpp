/*
 * Writes interval, bar hole and alarm trends as delimited text: title and properties, a table of
 * channel statistics, then the readings. Both exports share the helpers for titles, alarm points
 * and identity rows, and SampleCells turns each reading into cells. An interval trend is walked in
 * the record's own time order, which mixes readings and events, while an alarm trend is read by
 * index. A bar hole ends after its channel table. Failure to write is not returned from here; it
 * shows in the written() state of out.
 */
#include "viewer/export/TrendSampleExport.h"

#include <QCoreApplication>

#include <array>

#include "core/GasFormat.h"
#include "core/GasTitle.h"
#include "core/IdText.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "core/ShownText.h"
#include "core/ValueCodes.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "viewer/DataTableGrid.h"
#include "viewer/SummarySheet.h"
#include "viewer/TrendTables.h"
#include "viewer/export/DataSampleText.h"

namespace {
constexpr int kChannels = 6;
// Walk steps between two turns of the window's painting.
constexpr qint64 kStepsPerTurn = 256;

// Small whole numbers are held exactly in a float, so comparing with == is reliable here.
bool isUnitSwitch(float code)
{
    return code == -173.0f || code == -174.0f || code == -175.0f;
}

// A channel statistic of the log; bit picks the value's low-range flag.
QString statisticCell(const LogRecord &record, int channel, float LogChannel::*value, int bit)
{
    // The member pointer lets this one function serve average, maximum, minimum and the alarm
    // points, each with the flag bit of its own.
    return PlainDigits(SummarySheet::ChannelValueCell(record, channel, record.channel(channel).*value, bit, true));
}

QString channelTitle(const LogRecord &record, int channel)
{
    return GasTitleOf(record, channel, true, NumberDigits::Plain);
}

// Headings and cells run through the same AlarmPointRows in the same order, which keeps the
// columns aligned; a row added there widens both.
QStringList alarmPointHeadings(const LogRecord &record)
{
    QStringList headings;
    for (const SummarySheet::AlarmPointRow &p : SummarySheet::AlarmPointRows)
        headings << SummarySheet::AlarmPointLabel(record, p);
    return headings;
}

QStringList alarmPointCells(const LogRecord &record, int channel)
{
    QStringList cells;
    for (const SummarySheet::AlarmPointRow &p : SummarySheet::AlarmPointRows)
        cells << statisticCell(record, channel, p.value, p.loFlagBit);
    return cells;
}

QString baseText(const LogRecord &record, int index)
{
    return record.GasBaseInfo(index).toString();
}

// the interval in plain digits; one not stored (read as a negative) is an empty cell
QString intervalCell(const LogRecord &record)
{
    // An interval of 0 is still written; only values below it give the empty cell.
    return record.GasBaseInfo(BaseInfo::Interval).toDouble() >= 0 ? baseText(record, BaseInfo::Interval) : QString();
}

void identityRows(const LogRecord &record, DataSampleText &out)
{
    out.property(5608, baseText(record, BaseInfo::SerialNo));
    out.property(5609, baseText(record, BaseInfo::StationID));
    out.property(5610, baseText(record, BaseInfo::UserID));
}

// The reading cells of the six channels: the number and its unit, in one cell or, in the unit
// layout, two; shown as the data table shows them, a long unit cut. A stored unit of megabytes
// written whole into every reading would make a file of gigabytes; the channel's title holds it whole.
class SampleCells {
public:
    // Looks up each channel's range, factor and units once, because add runs six times for every
    // row. The values are copies, so a change to the record afterwards does not reach them.
    SampleCells(const LogRecord &record, const DataSampleText &out)
        : m_separator(out.separator()), m_unitCells(out.unitCells())
    {
        for (int c = 0; c < kChannels; ++c) {
            Channel &ch = m_channels[size_t(c)];
            ch.range = SampleRangeOf(record, c);
            ch.range.unit = ShownStart(ch.range.unit);
            ch.range.lowUnit = ShownStart(ch.range.lowUnit);
            ch.factor = float(record.GasListInfo(c, ListInfo::Factor).toDouble());
            ch.divides = DividesByFactor(record, c);
        }
    }

    // Appends the cells of one reading to line: with 12 and ppm, the unit layout gives "12" and "
    // ppm", the other layout the single cell "12 ppm".
    void add(QStringList &line, int c, float value, qint16 lowFlags) const
    {
        const Channel &ch = m_channels[size_t(c)];
        // One flag word covers all channels of a row. The result is used twice, for applying the
        // factor and for choosing the range's decimals, full scale and unit.
        const bool low = InLowRange(lowFlags, c);
        const ChannelRange &r = ch.range;
        QString unit = m_separator;  // asks for the unit apart from the number
        const QString number = PlainDigits(FormatGasReading(ShownReading(value, ch.factor, ch.divides, low),
                                                            r.decimals, r.upperLimit, r.fullScale, r.lowDecimals,
                                                            r.lowFullScale, low ? 1 : 0, r.unit, r.lowUnit, unit));
        if (m_unitCells)
            line << number << ShownText(QLatin1Char(' ') + unit);
        else
            line << ShownText(number + QLatin1Char(' ') + unit);
    }

    // Starts a row with its number and time. The time has to stay at index 1, where intervalRows
    // clears it for events without a stored time.
    QStringList row(qint32 number, const VbDate &time) const
    {
        QStringList cells;
        // Room for the wider layout: 2 + 2 * 6 = 14 cells, against 8 when number and unit share a
        // cell.
        cells.reserve(2 + 2 * kChannels);
        cells << QString::number(number) << SampleDate(time);
        return cells;
    }

private:
    struct Channel {
        ChannelRange range;
        float factor = 0;
        bool divides = false;
    };
    QString m_separator;
    bool m_unitCells = false;
    std::array<Channel, kChannels> m_channels;
};

// "No", "Date/Time" and the channel titles; in the unit layout each but the last is followed by an
// empty cell over its unit column.
void dataHeading(const LogRecord &record, DataSampleText &out)
{
    QStringList cells{GetResText(5620), GetResText(5621)};
    for (int c = 0; c < kChannels; ++c) {
        cells << channelTitle(record, c);
        // The unit layout thus has 2 + 6 + 5 = 13 heading cells over rows of 14.
        if (out.unitCells() && c < kChannels - 1)
            cells << QString();
    }
    out.line(cells);
}

// A bar hole has neither average nor alarm points. The heading and the rows test the same flag,
// and have to go on doing so, or the columns would shift.
void intervalChannels(const clsInterval &record, bool barHole, DataSampleText &out)
{
    QStringList heading{GetResText(5750)};
    if (!barHole)
        heading << GetResText(5613);
    heading << GetResText(5614) << GetResText(5663) << GetResText(5615) << GetResText(5664);
    if (!barHole)
        heading << alarmPointHeadings(record);
    out.line(heading);

    // "/", ":" and ASCII digits, as the file's other dates ("yyyy/mm/dd hh:nn:ss"), under every locale
    const QLocale fileForm(QLocale::English, QLocale::UnitedStates);
    for (int c = 0; c < kChannels; ++c) {
        const LogChannel &ch = record.channel(c);
        // The maximum alone decides for both dates: without one, neither time means anything and
        // both cells show dashes.
        const bool hasData = ch.Max != float(ValueCode::NoValue);
        QStringList cells{channelTitle(record, c)};
        if (!barHole)
            cells << statisticCell(record, c, &LogChannel::Avr, 16);
        cells << statisticCell(record, c, &LogChannel::Max, 32)
              << (hasData ? MaxDateText(ch.Max, ch.MaxDate, fileForm) : QStringLiteral("-----"))
              << statisticCell(record, c, &LogChannel::Min, 64)
              << (hasData ? MinDateText(ch.Min, ch.MinDate, fileForm) : QStringLiteral("-----"));
        if (!barHole)
            cells << alarmPointCells(record, c);
        out.line(cells);
    }
}

// One row per reading and per event, in time order; an entry that only switches display units is
// no row of its own unless debug is set.
void intervalRows(clsInterval &record, bool debug, DataSampleText &out)
{
    const SampleCells cells(record, out);
    // Decimals for the event words, read once per channel rather than at every event.
    std::array<int, kChannels> decimals{};
    for (int c = 0; c < kChannels; ++c)
        decimals[size_t(c)] = int(record.GasListInfo(c, ListInfo::Point).toDouble());

    qint32 row = 0;
    // Sets the record's own walk back to its start; each getOrder below moves it on. The position
    // is kept in the record, which is why it is not const here.
    record.setGetOrder(0);
    // Stops as soon as out can no longer write, so that a long log is not formatted for nothing.
    for (qint64 step = 0; out.written(); ++step) {
        // Runs at steps 0, 256, 512 and so on, to keep the window painted. User input is held
        // back, so a click cannot start something else in the middle of the walk; other events are
        // still handled.
        if (step % kStepsPerTurn == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The sign tells the sort and 0 the end, so indexes are shifted by one: 3 is reading 2, -1
        // is event 0 and -3 is event 2.
        const qint32 n = record.getOrder();
        if (n == 0)
            break;
        if (n > 0) {
            const qint32 i = n - 1;
            QStringList line = cells.row(++row, record.DateTimes(i));
            const qint16 lowFlags = record.LoFlag(i);
            for (int c = 0; c < kChannels; ++c)
                cells.add(line, c, record.Reading(c, i), lowFlags);
            out.line(line);
            continue;
        }
        const qint32 k = -n - 1;
        std::array<float, kChannels> codes{};
        std::array<bool, kChannels> stored{};
        bool unitSwitch = false;
        bool event = false;
        for (int c = 0; c < kChannels; ++c) {
            const LogValue value = record.GasEvent(c, k);
            stored[size_t(c)] = !value.isNull();
            const float code = float(value.toDouble());
            codes[size_t(c)] = code;
            // The switch is tested first, so its code cannot count as an event while debug is off.
            // With debug set it goes on to the test below like any other code.
            if (isUnitSwitch(code) && !debug)
                unitSwitch = true;
            else if (code < float(ValueCode::NoValue))
                event = true;
        }
        // Skipped before the row number is raised, so the numbers have no gaps. An entry with a
        // switch in one channel and an event in another is written, with dashes for the switch.
        if (unitSwitch && !event)
            continue;
        QStringList line = cells.row(++row, record.EventDateTimes(k));
        if (!record.EventTimeStored(k))
            line[1].clear();
        for (int c = 0; c < kChannels; ++c) {
            const float code = codes[size_t(c)];
            // Whether a value is stored has to be asked first, because codes holds a number for a
            // missing value too.
            const QString text = !stored[size_t(c)]                   ? QString()
                                 : isUnitSwitch(code) && !debug ? QStringLiteral("-----")
                                                                : PlainDigits(ReadingToText(code, decimals[size_t(c)]));
            // In the unit layout the word stands in the unit column.
            if (out.unitCells())
                line << QString();
            line << text;
        }
        out.line(line);
    }
}
}  // namespace

void ExportIntervalTrend(clsInterval &record, bool barHole, bool debug, DataSampleText &out)
{
    out.title(barHole ? QStringLiteral("Bar Hole") : QStringLiteral("Interval Trend"));
    out.propertyHeading();
    out.property(5606, baseText(record, BaseInfo::Names));
    // Stands between the start and end dates of the period, with its own blanks; without the lunch
    // break setting nothing is put there.
    const QString lunchBreak = record.GasBaseInfo(BaseInfo::LunchBreak).toDouble() != 0
                                   ? QStringLiteral(" ") + GetResText(5674) + QStringLiteral(" ")
                                   : QString();
    const VbDate last = record.GasBaseInfo(BaseInfo::Last).toDate();
    out.property(5607, StoredSampleDate(record.GasBaseInfo(BaseInfo::Dates).toDate()) + lunchBreak + GetResText(5676)
                           + StoredSampleDate(last));
    identityRows(record, out);
    // A bar hole gets a row of dashes in place of the entry count. The sum of events and readings
    // is made in 64 bits, so two large counts cannot overflow.
    if (barHole)
        out.line({QStringLiteral("-----"), QStringLiteral("-----")});
    else
        out.property(5611, QString::number(qint64(record.EventCount()) + record.DataCount()));
    out.property(5612, intervalCell(record));
    intervalChannels(record, barHole, out);
    out.emptyLine();
    // No heading and no readings follow for a bar hole, only a second empty line.
    if (barHole) {
        out.emptyLine();
        return;
    }
    dataHeading(record, out);
    intervalRows(record, debug, out);
}

// Differs from the interval trend in that the statistics table holds only the alarm points, and
// the rows are taken by index with no events among them, so the row number is simply i + 1.
void ExportAlarmTrend(const clsAlarm &record, DataSampleText &out)
{
    out.title(QStringLiteral("Alarm Trend"));
    out.propertyHeading();
    out.property(5606, baseText(record, BaseInfo::Names));
    out.property(5616, StoredSampleDate(record.GasBaseInfo(BaseInfo::Dates).toDate()));
    identityRows(record, out);
    out.property(5611, QString::number(record.DataCount()));
    out.property(5612, intervalCell(record));

    out.line(QStringList{GetResText(5750)} + alarmPointHeadings(record));
    for (int c = 0; c < kChannels; ++c)
        out.line(QStringList{channelTitle(record, c)} + alarmPointCells(record, c));
    out.emptyLine();
    dataHeading(record, out);
    // Built once before the loop, since it reads the settings of all six channels.
    const SampleCells cells(record, out);
    for (int i = 0; i < record.DataCount(); ++i) {
        QStringList line = cells.row(i + 1, record.DateTimes(i));
        const qint16 lowFlags = record.LoFlag(i);
        for (int c = 0; c < kChannels; ++c)
            cells.add(line, c, record.Value(c, i), lowFlags);
        out.line(line);
    }
}
