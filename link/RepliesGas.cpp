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
    for (int k = 0; k < kChannels; ++k) {
        pieces[k] = c.Data.mid(34 * k, 33);
        if (pieces[k].size() != 33)
            return false;
    }
    for (int k = 0; k < kChannels; ++k) {
        ParseGasInfoRecord(pieces[k], c.inst(), k);
        c.inst().setChange_GasEnable(k, false);
    }
    return true;
}

bool libraryEntry(ReplyCall &c)
{
    c.Accepted = true;
    const ReplyFields &f = c.Fields;
    const int g = ReplyFields::toHex(f[0]);
    const int e = ReplyFields::toHex(f[1]);
    clsInstrument &r = c.inst();
    r.setLI_Name3(g, e, f[2]);
    r.setLI_Name(g, e, TrimBlanks(f[3]));
    r.setLI_FullScale(g, e, ReplyFields::toLocaleNumber(f[4]));
    r.setLI_Digit(g, e, ReplyFields::toLocaleNumber(f[5]));
    r.setLI_Point(g, e, CountDecimals(f[5]));
    r.setLI_Unit(g, e, TrimBlanks(f[6]));
    return true;
}

using TextSetter = void (clsInstrument::*)(int, const QString &);
using FlagSetter = void (clsInstrument::*)(int, bool);

// Five dated texts per channel; a wrong field count stores nothing.
void addChannelDates(InstrumentReplies &r, const char *code, TextSetter set, FlagSetter clear)
{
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
    r.add(code, [set](ReplyCall &c) {
        for (int k = 0; k < kChannels; ++k)
            (c.inst().*set)(k, c.Fields[k]);
        return true;
    });
}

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
    r.add("GJ,W", [](ReplyCall &) { return true; });
    r.add("LI,R", libraryEntry);
    r.add("LQ,R", [](ReplyCall &c) {
        for (int k = 0; k < kChannels; ++k)
            c.inst().setCalGroup(k, ReplyFields::toHex(c.Fields[k]));
        c.inst().setChange_CalGroup(false);
        return true;
    });
    r.add("LQ,W", [](ReplyCall &c) {
        bool same = true;
        for (int k = 0; k < kChannels; ++k)
            if (ReplyFields::toHex(c.Fields[k]) != c.inst().CalGroup(k))
                same = false;
        return same;
    });
    r.add("S1,R", [](ReplyCall &c) {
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
    for (const char *code : {"PS,R", "PS,W"})
        addChannelDates(r, code, &clsInstrument::setMainteDate, &clsInstrument::setChange_MainteDate);
    for (const char *code : {"W9,R", "W9,W"})
        addChannelDates(r, code, &clsInstrument::setSensorDate, &clsInstrument::setChange_SensorDate);
}
