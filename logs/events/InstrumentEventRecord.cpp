/*
 * Ties events that come without a log header to the connected instrument, whose IDs identity hands
 * over; without an instrument it fails with a message. The traits, the header insert and the
 * reload agree on leaving out AH1, Third and the upper limit, so a change to one of them has to be
 * carried through the others.
 */
#include "logs/events/InstrumentEventRecord.h"

#include "instrument/clsInstrument.h"
#include "logs/LogHeadRow.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"

namespace {
LogRecordTraits instrumentEventTraits()
{
    LogRecordTraits t = EventRecord::eventTraits();
    t.hasAH1 = false;
    t.lastListIndex = ListInfo::LoFlag;
    return t;
}
}  // namespace

InstrumentEventRecord::InstrumentEventRecord(const EventLogKind &kind) : EventRecord(instrumentEventTraits(), kind) {}

bool InstrumentEventRecord::identity(Identity &id, QString *error) const
{
    // Checked before id is touched, so a failure leaves the caller's identity unchanged.
    if (!Instrument()) {
        if (error)
            *error = GetResText(30703, {GetResText(kind().text)});
        return false;
    }
    id.UserID = Instrument()->UserID();
    id.StationID = Instrument()->StationID();
    // Uses the same BlankIdText argument, 2, as the serial numbers of GasEventRecord's text lines.
    id.SerialNo = BlankIdText(Instrument()->SerialNo(), 2);
    return true;
}

void InstrumentEventRecord::headerInsert(LogHeadInsert &insert) const
{
    // Matches channels 0 to 4 of the event traits.
    insert.channels = 5;
    insert.lowRange = false;
    insert.upperLimit = false;
    insert.withLogNo = false;
    insert.withAH1 = false;
    insert.withThird = false;
}

bool InstrumentEventRecord::ReLoad(QString *error)
{
    LogHeadLoad load;
    load.headerColumns = {BaseInfo::Names,    BaseInfo::Dates,  BaseInfo::UserID,   BaseInfo::StationID,
                          BaseInfo::SerialNo, BaseInfo::Interval, BaseInfo::Sampling, BaseInfo::Dcount,
                          BaseInfo::FolderID, BaseInfo::LunchBreak, BaseInfo::LEL_lo, BaseInfo::LEL_hi,
                          BaseInfo::ppm_lo,   BaseInfo::ppm_hi, BaseInfo::vol_lo,   BaseInfo::vol_hi};
    load.modelAlways = true;
    load.thirdAndUpperLimit = false;
    load.types = kind().types;
    bool found = false;
    return reloadHeader(load, found, error);
}
