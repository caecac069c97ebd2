/*
 * Reloads leak checks through the shared period reload, which calls readRow back for each row it
 * finds, and gives the views each row's values by channel. Just the first and fourth gas channels
 * are loaded.
 */
#include "logs/snapshot/clsLeak.h"

#include "core/Rounding.h"
#include "logs/LogHeadRow.h"
#include "logs/LogRowReader.h"

clsLeak::clsLeak()
{
    // Named with its class because a virtual call in a constructor would not reach a derived
    // override anyway.
    clsLeak::ClearDatas();
}

// The channel is checked before it indexes the array; a row never written gives the cleared
// values.
const SnapRowChannel &clsLeak::channelOf(int row, int GasNo) const
{
    SnapRows::checkChannel(GasNo);
    return rows().at(row).Channels[size_t(GasNo)];
}

// The cast drops the fraction, so a status of 2.9 gives 2.
qint16 clsLeak::GasEvent(int row, int GasNo) const
{
    return qint16(channelOf(row, GasNo).Status);
}

// Halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
qint16 clsLeak::GasDesit(int row, int GasNo) const
{
    return qint16(RoundHalfEven(channelOf(row, GasNo).Desit));
}

bool clsLeak::ReLoad(QString *error)
{
    LogHeadLoad load;
    load.headerColumns = {BaseInfo::Names, BaseInfo::Dates, BaseInfo::Last, BaseInfo::UserID, BaseInfo::StationID,
                          BaseInfo::SerialNo, BaseInfo::Interval, BaseInfo::Sampling, BaseInfo::FolderID,
                          BaseInfo::LunchBreak, BaseInfo::AH1, BaseInfo::LEL_lo, BaseInfo::LEL_hi,
                          BaseInfo::ppm_lo, BaseInfo::ppm_hi, BaseInfo::vol_lo, BaseInfo::vol_hi};
    load.modelAlways = true;
    load.types = 13;
    load.thirdAndUpperLimit = false;
    load.channelMask = (1u << 0) | (1u << 3);  // the first and the fourth gas channel
    return reloadPeriod(load, PeriodQuery{QStringLiteral("Leak"), QString()}, error);
}

bool clsLeak::readRow(LogRowReader &r, SnapRow &row)
{
    if (!r.requiredDate(QStringLiteral("Dates"), row.Date) || !r.text(QStringLiteral("UserID"), QString(), row.UserID)
        || !r.text(QStringLiteral("StationID"), QString(), row.StationID)
        || !r.requiredText(QStringLiteral("Mode"), row.Mode))
        return false;
    // Indexes 0 and 3 read the Gas1 and Gas4 columns and must agree with channelMask in ReLoad;
    // the other channels keep what the row held.
    for (int n : {0, 3}) {
        SnapRowChannel &c = row.Channels[size_t(n)];
        const QString g = QStringLiteral("Gas%1").arg(n + 1);
        // (its title was checked with the row, RowShowable; a reading not stored is none)
        if (!r.single(g + QStringLiteral("Full"), -101, c.Full) || !r.single(g + QStringLiteral("Desit"), -101, c.Desit)
            || !r.int16(g + QStringLiteral("Point"), -101, c.Point)
            || !r.text(g + QStringLiteral("Unit"), QString(), c.Unit)
            || !r.single(g + QStringLiteral("val"), -101, c.Value) || !r.single(g + QStringLiteral("sts"), -101, c.Status))
            return false;
    }
    return true;
}
