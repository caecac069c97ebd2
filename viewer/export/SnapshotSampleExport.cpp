/*
 * Writes the three snapshot kinds as delimited text from records already in memory. Each export
 * begins with head for the title, period and serial number, then writes one heading row and the
 * numbered rows. Cells are matched to headings by position only, and snapReading formats the
 * readings of all three kinds.
 */
#include "viewer/export/SnapshotSampleExport.h"

#include "core/GasFormat.h"
#include "core/GasTitle.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "logs/snapshot/clsLeak.h"
#include "logs/snapshot/clsSnapShot.h"
#include "viewer/DataTableGrid.h"
#include "viewer/SnapshotTables.h"
#include "viewer/export/DataSampleText.h"

namespace {
constexpr int kChannels = 6;
// The bit of a status value that selects the low range: 65 has it set, 1 does not.
constexpr int kLowRangeFlag = 64;
// Channels count from 0, so this is the fourth.
constexpr int kLeakSecondChannel = 3;

// A reading in the range its status byte flags.
QString snapReading(const LogRecord &record, int channel, float value, int status)
{
    return PlainDigits(StoredReadingText(value, ChannelRangeOf(record, channel, false), (status & kLowRangeFlag) != 0));
}

void head(const SnapShotLog &record, int kindText, DataSampleText &out)
{
    out.title(GetResText(kindText));
    out.propertyHeading();
    out.property(5607, SampleDate(record.GasBaseInfo(4).toDate()) + QStringLiteral(" - ") +
                           SampleDate(record.GasBaseInfo(5).toDate()));
    out.property(5608, record.GasBaseInfo(BaseInfo::SerialNo).toString());
    out.emptyLine();
}

// The user comes before the station here, and the rows of all three tables start with number, user
// and station in that order; a change has to be made in all of them.
QStringList identityHeading()
{
    return {GetResText(5620), GetResText(5610), GetResText(5609)};
}

bool enabled(const LogRecord &record, int channel)
{
    return record.GasListInfo(channel, ListInfo::Enable).toBool();
}

// Puts the title together from the channel's stored name, unit, full scale and decimals.
QString leakTitle(const clsLeak &record, int channel)
{
    const auto info = [&](int index) { return record.GasListInfo(channel, index); };
    return GasTitleText(info(ListInfo::Name).toString(), info(ListInfo::Unit).toString(),
                        float(info(ListInfo::Full).toDouble()), int(info(ListInfo::Point).toDouble()),
                        NumberDigits::Plain);
}
}  // namespace

void ExportNormalSnapShot(const clsSnapShot &record, DataSampleText &out)
{
    head(record, 5679, out);
    QStringList heading = identityHeading();
    heading << GetResText(5621);
    for (int c = 0; c < kChannels; ++c)
        heading << GasTitleOf(record, c, false, NumberDigits::Plain);
    out.line(heading);
    for (int r = 0; r < record.SnapCount(); ++r) {
        QStringList reading{QString::number(r + 1), record.UserID(r), record.StationID(r), SampleDate(record.GasDate(r))};
        // The four empty cells stand under number, user, station and date, so each status word
        // falls below the reading it belongs to.
        QStringList status{QString(), QString(), QString(), QString()};
        for (int c = 0; c < kChannels; ++c) {
            // One status value serves both lines: its range bit formats the reading, and the whole
            // of it is turned into the code for the word.
            const int flags = int(record.GasEvent(c, r));
            reading << snapReading(record, c, record.GasValue(c, r), flags);
            status << PlainDigits(ReadingToText(StatusFlagsToCode(qint16(flags)),
                                                int(record.GasListInfo(c, ListInfo::Point).toDouble())));
        }
        out.line(reading);
        out.line(status);
    }
}

void ExportBenzeneSelect(const clsSnapShot &record, DataSampleText &out)
{
    head(record, 5689, out);
    // Negative when the record has no such channel.
    const int channel = BenzeneShownChannel(record);
    QStringList heading = identityHeading();
    // The column is kept even without a channel, under the title of channel 0, because the rows
    // below still write a cell for it, then empty.
    heading << GetResText(5621) << GetResText(5690)
            << GasTitleOf(record, qMax(channel, 0), false, NumberDigits::Plain);
    out.line(heading);
    for (int r = 0; r < record.SnapCount(); ++r) {
        // without a named channel there is no reading, as on the screen
        out.line({QString::number(r + 1), record.UserID(r), record.StationID(r), SampleDate(record.GasDate(r)),
                  clsSnapShot::ModeText(record.LunchBreak(r)),
                  channel < 0 ? QString()
                              : snapReading(record, channel, record.GasValue(channel, r), int(record.GasEvent(channel, r)))});
    }
}

void ExportLeakCheck(const clsLeak &record, DataSampleText &out)
{
    head(record, 5720, out);
    // Asked once, so that the heading and all rows agree on whether the second column exists.
    const bool second = enabled(record, kLeakSecondChannel);
    QStringList heading = identityHeading();
    // The empty heading stands over the mode cell of the rows.
    heading << QString() << GetResText(5621) << leakTitle(record, 0);
    if (second)
        heading << leakTitle(record, kLeakSecondChannel);
    out.line(heading);
    for (int r = 0; r < record.LeakCount(); ++r) {
        QStringList cells{QString::number(r + 1), record.UserID(r), record.StationID(r), record.GasMode(r),
                          SampleDate(record.GasDate(r))};
        // A leak record takes the row first and then the channel, the reverse of the snapshot
        // record above; both are plain integers, so a mix-up would compile.
        for (int c : {0, kLeakSecondChannel}) {
            if (c == 0 || second)
                cells << snapReading(record, c, record.GasValue(r, c), record.GasEvent(r, c));
        }
        out.line(cells);
    }
}
