#include "viewer/SnapshotTables.h"

#include <array>
#include <vector>

#include "browser/BrowseDatasType.h"
#include "core/GasFormat.h"
#include "core/GasTitle.h"
#include "core/LocaleNumbers.h"
#include "core/GeneralDate.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "logs/snapshot/clsLeak.h"
#include "logs/snapshot/clsSnapShot.h"
#include "platform/QmGrid.h"
#include "viewer/DataTableContext.h"
#include "viewer/DataTableGrid.h"
#include "viewer/EventCodeColor.h"

namespace {
constexpr int kChannels = 6;
constexpr int kGasChannels = 5;
constexpr int kLowRangeFlag = 64;
const QString kNoTitle = QStringLiteral("----(---)");

QString snapReading(float value, qint16 flags, const ChannelRange &range)
{
    return ReadingText(value, range, (flags & kLowRangeFlag) != 0);
}

// A reading text that is a bare number (its unit was empty) gets the channel's unit after all.
QString withUnit(const QString &text, const QString &unit)
{
    return IsShownNumber(text) ? text + QLatin1Char(' ') + unit : text;
}

QStringList identityHeader()
{
    return {GetResText(5620), GetResText(5610), GetResText(5609)};
}

std::array<ChannelRange, kChannels> snapRanges(const LogRecord &rec)
{
    std::array<ChannelRange, kChannels> ranges;
    for (int c = 0; c < kChannels; ++c)
        ranges[size_t(c)] = ChannelRangeOf(rec, c, false);
    return ranges;
}

// Every cell centred, the header too.
void centreAll(QmGrid &grid)
{
    DataTable::Align(grid, QmGrid::AlignCenterCenter);
}
}  // namespace

bool FillSnapShotTable(const DataTableContext &ctx, QString *)
{
    const clsSnapShot &rec = ctx.selection.Snap();
    const GeneralDateFormat dates;
    const auto ranges = snapRanges(rec);
    QStringList header = identityHeader();
    header << GetResText(5621);
    for (int c = 0; c < kChannels; ++c)
        header << GasTitleOf(rec, c);

    std::vector<QStringList> rows;
    std::vector<DataTable::ColouredCell> colours;
    for (int i = 0; i < rec.SnapCount(); ++i) {
        QStringList reading{QString::number(i + 1), rec.UserID(i), rec.StationID(i), dates.general(rec.GasDate(i))};
        QStringList status{QString(), QString(), QString(), QString()};
        const int statusRow = 2 * i + 2;
        for (int c = 0; c < kChannels; ++c) {
            const ChannelRange &range = ranges[size_t(c)];
            const qint16 flags = qint16(rec.GasEvent(c, i));
            const QString text = snapReading(rec.GasValue(c, i), flags, range);
            // the temperature channel shows its reading as its settings give it, without completion
            reading << (c < kGasChannels ? withUnit(text, range.unit) : text);
            const qint16 code = StatusFlagsToCode(flags);
            status << ReadingToText(float(code), range.decimals);
            if (c < kGasChannels)
                if (const qint32 colour = EventCodeColor(code, 0))
                    colours.push_back({statusRow, c + 4, colour});
        }
        rows.push_back(std::move(reading));
        rows.push_back(std::move(status));
    }
    QmGrid &grid = ctx.table;
    DataTable::Start(grid, header);
    DataTable::PutRows(grid, std::move(rows));
    DataTable::SetBackColors(grid, colours);
    centreAll(grid);
    return true;
}

int BenzeneShownChannel(const clsSnapShot &rec)
{
    for (int c = 0; c < kChannels; ++c)
        if (GasTitleOf(rec, c) != kNoTitle)
            return c;
    return -1;
}

bool FillBenzeneTable(const DataTableContext &ctx, QString *)
{
    const clsSnapShot &rec = ctx.selection.Benzene();
    const GeneralDateFormat dates;
    const int shown = BenzeneShownChannel(rec);
    QStringList header = identityHeader();
    header << GetResText(5621) << GetResText(5690) << (shown < 0 ? kNoTitle : GasTitleOf(rec, shown));

    const ChannelRange range = shown < 0 ? ChannelRange() : ChannelRangeOf(rec, shown, false);
    std::vector<QStringList> rows;
    for (int i = 0; i < rec.SnapCount(); ++i) {
        // Without a named channel there is no reading to show: the data column stays empty.
        const QString reading =
            shown < 0 ? QString()
                      : withUnit(snapReading(rec.GasValue(shown, i), qint16(rec.GasEvent(shown, i)), range), range.unit);
        rows.push_back({QString::number(i + 1), rec.UserID(i), rec.StationID(i), dates.general(rec.GasDate(i)),
                        clsSnapShot::ModeText(rec.LunchBreak(i)), reading});
    }
    QmGrid &grid = ctx.table;
    DataTable::Start(grid, header);
    DataTable::PutRows(grid, std::move(rows));
    centreAll(grid);
    return true;
}

bool FillLeakTable(const DataTableContext &ctx, QString *)
{
    const clsLeak &rec = ctx.selection.Leak();
    const GeneralDateFormat dates;
    const bool third = rec.GasListInfo(3, ListInfo::Enable).toBool();
    const auto title = [&](int c) {
        return GasTitleText(rec.GasListInfo(c, ListInfo::Name).toString(), rec.GasListInfo(c, ListInfo::Unit).toString(),
                            float(rec.GasListInfo(c, ListInfo::Full).toDouble()),
                            int(rec.GasListInfo(c, ListInfo::Point).toDouble()));
    };
    QStringList header = identityHeader();
    header << QString() << GetResText(5621) << title(0);
    if (third)
        header << title(3);

    const ChannelRange range0 = ChannelRangeOf(rec, 0, false);
    const ChannelRange range3 = ChannelRangeOf(rec, 3, false);
    std::vector<QStringList> rows;
    std::vector<int> baseRows;
    for (int i = 0; i < rec.LeakCount(); ++i) {
        QStringList row{QString::number(i + 1), rec.UserID(i), rec.StationID(i), rec.GasMode(i),
                        dates.general(rec.GasDate(i)), snapReading(rec.GasValue(i, 0), rec.GasEvent(i, 0), range0)};
        if (third)
            row << snapReading(rec.GasValue(i, 3), rec.GasEvent(i, 3), range3);
        if (rec.GasMode(i) == QLatin1String("BASE"))
            baseRows.push_back(i + 1);
        rows.push_back(std::move(row));
    }
    QmGrid &grid = ctx.table;
    DataTable::Start(grid, header);
    DataTable::PutRows(grid, std::move(rows));
    for (int r : baseRows)
        DataTable::SetBackColor(grid, r, 0, grid.cols() - 1, VbRgb(255, 255, 0));
    DataTable::Align(grid, QmGrid::AlignCenterCenter, {{1, QmGrid::AlignLeftCenter}});
    return true;
}
