/*
 * Turns an alarm trend record into one string from top to bottom and writes no file itself. The
 * alarm points and the samples walk the channels in the same order, so a channel's line above and
 * its column below correspond. Readings go through ShownReading and FormatGasReading with the
 * sample's low-range flag, which decides the range they are shown in.
 */
#include "viewer/trendsearch/AlarmTrendText.h"

#include <QStringList>

#include <array>

#include "core/GasFormat.h"
#include "core/GasTitle.h"
#include "core/ResourceStrings.h"
#include "logs/trend/clsAlarm.h"
#include "viewer/SummarySheet.h"
#include "viewer/TrendTables.h"

namespace {
constexpr int kChannels = 6;
const QString kLineEnd = QStringLiteral("\r\n");

// Slash and colon whatever the locale: the file is read by programs, not only by people.
QString dateCell(const VbDate &d)
{
    return d.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}
}  // namespace

QString AlarmTrendText(const clsAlarm &record, const QString &separator, bool unitCells)
{
    const QString S = separator;
    // With unit cells a reading is number, separator, space and unit; without them U is empty and
    // the result is one cell such as "12 ppm".
    const QString U = unitCells ? separator : QString();
    const LogHeaderValues &h = record.header();
    QString text = QStringLiteral("QM-7T Data Sample (Alarm Trend)") + kLineEnd;
    const auto line = [&text, &S](const QStringList &cells) { text += cells.join(S) + kLineEnd; };

    line({GetResText(5604), GetResText(5605)});
    line({GetResText(5606), h.Names});
    line({GetResText(5616), dateCell(h.Dates)});
    line({GetResText(5608), h.SerialNo});
    line({GetResText(5609), h.StationID});
    line({GetResText(5610), h.UserID});
    line({GetResText(5611), QString::number(record.DataCount())});
    line({GetResText(5612), QString::number(h.Interval)});

    QStringList pointsHeader{GetResText(5750)};
    for (const SummarySheet::AlarmPointRow &p : SummarySheet::AlarmPointRows)
        pointsHeader << SummarySheet::AlarmPointLabel(record, p);
    line(pointsHeader);
    for (int c = 0; c < kChannels; ++c) {
        QStringList cells{GasTitleOf(record, c, true)};
        // Runs over the same list as the heading line, so each value stands under its label.
        for (const SummarySheet::AlarmPointRow &p : SummarySheet::AlarmPointRows)
            cells << SummarySheet::ChannelValueCell(record, c, record.channel(c).*p.value, p.loFlagBit, true);
        line(cells);
    }
    text += kLineEnd;

    QString header = GetResText(5620) + S + GetResText(5621);
    // With unit cells an empty heading stands over each unit except the last: the header has 2 + 6
    // + 5 = 13 cells, a sample row 2 + 12 = 14.
    for (int c = 0; c < kChannels; ++c)
        header += S + GasTitleOf(record, c, true) + (c < kChannels - 1 ? U : QString());
    text += header + kLineEnd;

    // Depends on the channel and not on the sample, so it is worked out once before the loop.
    std::array<bool, kChannels> divides{};
    for (int c = 0; c < kChannels; ++c)
        divides[size_t(c)] = DividesByFactor(record, c);
    for (int i = 0; i < record.DataCount(); ++i) {
        QString row = QString::number(i + 1) + S + dateCell(record.DateTimes(i));
        const qint16 lo = record.LoFlag(i);
        for (int c = 0; c < kChannels; ++c) {
            const LogChannel &ch = record.channel(c);
            const bool low = InLowRange(lo, c);
            // A unit text on entry asks for the number alone and hands the range's unit back.
            QString unit = S;
            // The low-range argument is the channel's own bit: 4 for channel 2 in low range, 0
            // otherwise.
            const QString number =
                FormatGasReading(ShownReading(record.Value(c, i), ch.Factor, divides[size_t(c)], low), ch.Point,
                                 ch.UpperLimit, ch.Full, ch.Point_l, ch.Full_l, low ? 1 << c : 0, ch.Unit, ch.Unit_l,
                                 unit);
            row += S + number + U + u' ' + unit;
        }
        text += row + kLineEnd;
    }
    return text;
}
