// Gas channel, gas library and sensor replies.
#include "core/GasFormat.h"
#include "core/GasInfoRecord.h"
#include "core/VbText.h"
#include "instrument/clsInstrument.h"
#include "link/InstrumentReplies.h"
#include "link/modHexSingle.h"

namespace {
constexpr int kChannels = clsInstrument::Channels;

bool gasInformation(ReplyCall &c)
{
    // Five 33-character records at fixed places: a comma inside a record does not split it.
    QString pieces[kChannels];
    // All five records are cut and measured before any is stored, so a reply that is too short
    // leaves the instrument record untouched.
    for (int k = 0; k < kChannels; ++k) {
        // Each record takes 33 characters plus one separator: channel 4 starts at 136, so the data
        // must hold at least 169 characters.
        pieces[k] = c.Data.mid(34 * k, 33);
        if (pieces[k].size() != 33)
            return false;
    }
    clsInstrument &r = c.inst();
    for (int k = 0; k < kChannels; ++k) {
        // Storing the gas definition is no edit: the flags its stores raise fall again, so that
        // after a read a raised flag still means the user changed that value.
        using Flag = bool (clsInstrument::*)(int) const;
        using SetFlag = void (clsInstrument::*)(int, bool);
        // Each pair must name the getter and setter of the same flag, since the value read through
        // the first is written back through the second.
        const std::pair<Flag, SetFlag> flags[] = {
            {&clsInstrument::Change_GasPoint, &clsInstrument::setChange_GasPoint},
            {&clsInstrument::Change_Warn, &clsInstrument::setChange_Warn},
            {&clsInstrument::Change_Alarm, &clsInstrument::setChange_Alarm},
            {&clsInstrument::Change_Stel, &clsInstrument::setChange_Stel},
            {&clsInstrument::Change_Twa, &clsInstrument::setChange_Twa},
            {&clsInstrument::Change_AutoCal, &clsInstrument::setChange_AutoCal},
        };
        // Taken before the parse and written back after it. The old value is restored rather than
        // false, so an edit still pending on this channel stays marked.
        bool before[std::size(flags)];
        for (size_t i = 0; i < std::size(flags); ++i)
            before[i] = (r.*flags[i].first)(k);
        ParseGasInfoRecord(pieces[k], r, k);
        for (size_t i = 0; i < std::size(flags); ++i)
            (r.*flags[i].second)(k, before[i]);
        // This flag is lowered whatever it was before, unlike the six above.
        r.setChange_GasEnable(k, false);
    }
    return true;
}

bool libraryEntry(ReplyCall &c)
{
    // Set first, so that a reply naming no slot also leaves with it set.
    c.Accepted = true;
    const ReplyFields &f = c.Fields;
    // The same function is registered as the selector for both fields in AddGasReplies, so slot
    // matching and storing read them alike: "02" and "0A" mean 2 and 10.
    const std::optional<qint64> slotChannel = ReplyFields::hexSelector(f[0]), slotEntry = ReplyFields::hexSelector(f[1]);
    if (!slotChannel || !slotEntry)
        return true;  // no slot named: nothing stored, still accepted
    const int g = int(*slotChannel), e = int(*slotEntry);
    clsInstrument &r = c.inst();
    // This name is stored as received, blanks included, while the name and unit below are trimmed.
    r.setLI_Name3(g, e, f[2]);
    r.setLI_Name(g, e, TrimBlanks(f[3]));
    r.setLI_FullScale(g, e, ReplyFields::toNumber(f[4]));
    r.setLI_Digit(g, e, ReplyFields::toNumber(f[5]));
    // The point has no field of its own: it is derived from field 5, which also gives the digit.
    r.setLI_Point(g, e, CountDecimals(f[5]));
    r.setLI_Unit(g, e, TrimBlanks(f[6]));
    return true;
}

using TextSetter = void (clsInstrument::*)(int, const QString &);
using FlagSetter = void (clsInstrument::*)(int, bool);

// Five dated texts per channel; a wrong field count stores nothing.
void addChannelDates(InstrumentReplies &r, const char *code, TextSetter set, FlagSetter clear)
{
    // Accepted is set only after the field count has passed. The handler serves read and write
    // codes alike, so a write's reply also stores its dates and lowers the flags.
    r.add(code, [set, clear](ReplyCall &c) {
        if (c.Fields.count() != kChannels)
            return false;
        c.Accepted = true;
        for (int k = 0; k < kChannels; ++k) {
            (c.inst().*set)(k, c.Fields[k]);
            (c.inst().*clear)(k, false);
        }
        return true;
    });
}

void addDockSerials(InstrumentReplies &r, const char *code, TextSetter set)
{
    // Neither the field count nor the content is checked, and no change flag is touched.
    r.add(code, [set](ReplyCall &c) {
        for (int k = 0; k < kChannels; ++k)
            (c.inst().*set)(k, c.Fields[k]);
        return true;
    });
}

// Serves as the whole handler for "S1,D" and as the guard in front of the stores of "S1,R".
bool fiveFieldsOrFormatError(ReplyCall &c)
{
    if (c.Fields.count() == kChannels)
        return true;
    c.log(ReplyLog::FormatError);
    return false;
}
}  // namespace

void AddGasReplies(InstrumentReplies &r)
{
    r.add("GJ,R", gasInformation);
    // A reply to this write is accepted whatever it carries; nothing is compared or stored.
    r.add("GJ,W", [](ReplyCall &) { return true; });
    r.add("LI,R", libraryEntry);
    r.addSelectors("LI,R", {ReplyFields::hexSelector, ReplyFields::hexSelector});
    r.add("LQ,R", [](ReplyCall &c) {
        for (int k = 0; k < kChannels; ++k)
            c.inst().setCalGroup(k, ReplyFields::toHex(c.Fields[k]));
        // One flag covers the groups of all channels, so it falls once, after the last is stored.
        c.inst().setChange_CalGroup(false);
        return true;
    });
    // Confirms the write by comparing the parsed fields with the groups now in the record; one
    // difference rejects it, and nothing is stored.
    r.add("LQ,W", [](ReplyCall &c) {
        bool same = true;
        for (int k = 0; k < kChannels; ++k)
            if (ReplyFields::toHex(c.Fields[k]) != c.inst().CalGroup(k))
                same = false;
        return same;
    });
    r.add("S1,R", [](ReplyCall &c) {
        // The count is checked before the loop, so a reply with the wrong number of fields changes
        // no span value or flag.
        if (!fiveFieldsOrFormatError(c))
            return false;
        for (int k = 0; k < kChannels; ++k) {
            c.inst().setSpanData(k, HexToSingle(c.Fields[k]));
            c.inst().setChange_SpanData(k, false);
        }
        return true;
    });
    r.add("S1,D", fiveFieldsOrFormatError);
    addDockSerials(r, "H1,R", &clsInstrument::setDockCalSno);
    addDockSerials(r, "H3,R", &clsInstrument::setDockBumpSno);
    // Read and write codes share one handler here, and again for the sensor dates below.
    for (const char *code : {"PS,R", "PS,W"})
        addChannelDates(r, code, &clsInstrument::setMainteDate, &clsInstrument::setChange_MainteDate);
    for (const char *code : {"W9,R", "W9,W"})
        addChannelDates(r, code, &clsInstrument::setSensorDate, &clsInstrument::setChange_SensorDate);
}
