/*
 * Writes a calibration or bump-test history as a block of lines per entry. Each block opens with a
 * line of number, date and gas names, followed by two lines for a calibration or three for a bump
 * test. gasLine builds these following lines by calling a cell function once per channel, so the
 * kinds differ only in the labels and functions passed to it.
 */
#include "viewer/export/HistorySampleExport.h"

#include <functional>

#include "core/GasFormat.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "logs/history/clsHistory.h"
#include "viewer/export/DataSampleText.h"

namespace {
constexpr int kGases = 5;
// Bits of an entry's LoFlag, one for each reading: with a LoFlag of 2 the reading after is shown
// in the low range and the one before is not.
constexpr int kBeforeLowRange = 1;
constexpr int kAfterLowRange = 2;
constexpr qint16 kPass = 2;
constexpr qint16 kFail = 1;
constexpr int kLelRange = -173;

QString readingText(const HistoryEntry &e, float reading, int lowBit)
{
    QString unitOut;
    return PlainDigits(FormatGasReading(reading, e.Points, 0, e.FullScale, e.Point_l, e.FullScale_l, e.LoFlag & lowBit,
                                        e.unit, e.unit_l, unitOut));
}

// A bump test's result with no unit in force gets the unit its ratio implies.
QString testResultText(const HistoryEntry &e)
{
    const QString text = readingText(e, e.Before, kBeforeLowRange);
    // The unit is added only to a number; other text is returned as it came.
    return IsShownNumber(text) ? text + UnitSuffixText(kLelRange, e.Ratio, e.Before, e.FullScale, QString(), e.unit) : text;
}

QString judgeText(const HistoryEntry &e)
{
    if (e.Judge == kPass)
        return QStringLiteral("PASS");
    if (e.Judge == kFail)
        return QStringLiteral("FAIL");
    // Any judgement other than 1 or 2 is shown as dashes, never as a pass or a fail.
    return QStringLiteral("-----");
}

void gasLine(const clsHistory &record, int entry, int label, const std::function<QString(const HistoryEntry &)> &cell,
             DataSampleText &out)
{
    // Two empty cells stand under the number and the date, and the label under the blank heading,
    // so the values fall under Ch1 to Ch5.
    QStringList cells{QString(), QString(), GetResText(label)};
    for (int g = 0; g < kGases; ++g)
        cells << cell(record.entry(g, entry));
    out.line(cells);
}
}  // namespace

void ExportHistory(const clsHistory &record, bool bump, DataSampleText &out)
{
    out.title(bump ? QStringLiteral("Bump Test") : QStringLiteral("Cal. History"));
    out.property(5608, record.GasBaseInfo(BaseInfo::SerialNo).toString());
    out.property(5609, record.GasBaseInfo(BaseInfo::StationID).toString());
    out.property(5610, record.GasBaseInfo(BaseInfo::UserID).toString());
    const VbDate last = record.GasBaseInfo(BaseInfo::Dates).toDate();
    out.property(5668, StoredSampleDate(last));
    out.emptyLine();
    out.line({GetResText(5620), GetResText(5621), QString(), QStringLiteral("Ch1"), QStringLiteral("Ch2"),
              QStringLiteral("Ch3"), QStringLiteral("Ch4"), QStringLiteral("Ch5")});
    for (int i = 0; i < record.DataCount(); ++i) {
        // The entry index counts from 0 and the shown number from 1. Only this line of the block
        // carries number and date.
        QStringList gases{QString::number(i + 1), StoredSampleDate(record.Dates(i)), GetResText(5631)};
        for (int g = 0; g < kGases; ++g)
            gases << record.entry(g, i).fileGasName;
        out.line(gases);
        if (bump) {
            gasLine(record, i, 5682, testResultText, out);
            gasLine(record, i, 5681, [](const HistoryEntry &e) { return readingText(e, e.After, kAfterLowRange); }, out);
            gasLine(record, i, 5683, judgeText, out);
        } else {
            gasLine(record, i, 5633, [](const HistoryEntry &e) { return readingText(e, e.Before, kBeforeLowRange); }, out);
            gasLine(record, i, 5634, [](const HistoryEntry &e) { return readingText(e, e.After, kAfterLowRange); }, out);
        }
    }
}
