// Acknowledgements, completion checks and calibration results: they answer into the link's state.
#include "core/VbText.h"
#include "link/InstrumentReplies.h"

namespace {
constexpr char ACK = 6;
constexpr char SUB = 26;

ReplyLinkState &state(ReplyCall &c)
{
    if (!c.State)
        throw ReplyConversionError();
    return *c.State;
}

bool zeroCheck(ReplyCall &c)
{
    const QString t = TrimBlanks(c.Fields[0]);
    if (t.size() == 5) {
        state(c).ZeroResult = t;
        return true;
    }
    if (c.FirstData == SUB) {
        state(c).ZeroResult.clear();  // still calibrating
        return true;
    }
    c.log(ReplyLog::ResponseError);
    return false;
}

// A calibration's result: one character a channel, five in all; anything else is no result.
QString channelResult(const ReplyCall &c)
{
    const QString t = TrimBlanks(c.Fields[0]);
    return t.size() == 5 ? t : QString();
}

// A write the instrument confirms with an acknowledgement, or where it may answer so, by repeating
// the frame; anything else is a response error.
bool confirmed(ReplyCall &c, bool echoConfirms)
{
    if (c.FirstData == ACK || (echoConfirms && c.repeatsSent()))
        return true;
    c.log(ReplyLog::ResponseError);
    return false;
}
}  // namespace

bool ChannelPassed(const QString &result, int index)
{
    return result.size() == 5 && index >= 0 && index <= 4 && result.at(index) == QLatin1Char('0');
}

void AddAckReplies(InstrumentReplies &r)
{
    for (const char *code : {"SZ,W", "XC,W", "XY,W", "RO,W", "XH,W", "UX,W", "DW,W"})
        r.add(code, [](ReplyCall &c) { return confirmed(c, false); });
    // The switches have no acknowledgement of their own: the instrument acknowledges or echoes them.
    for (const char *code : {"LR,W", "SQ,W"})
        r.add(code, [](ReplyCall &c) { return confirmed(c, true); });
    for (const char *code : {"FB,R", "FB,W"})
        r.add(code, [](ReplyCall &c) { return c.FirstData == ACK; });
    for (const char *code : {"XC,C", "XY,C", "UX,C", "DW,C", "LR,C"})
        r.add(code, [](ReplyCall &c) {
            state(c).PollDone = c.FirstData == ACK;
            return true;
        });
    r.add("SZ,C", zeroCheck);
    for (const char *code : {"S1,W", "S2,W", "S2,C"})
        r.add(code, [](ReplyCall &c) {
            state(c).SpanResult = channelResult(c);
            return true;
        });
    r.add("SN,W", [](ReplyCall &c) {
        state(c).ZCalResult = channelResult(c);
        return true;
    });
    r.add("SZ,R", [](ReplyCall &c) {
        if (c.Fields.count() == 5)
            return true;
        c.log(ReplyLog::FormatError);
        return false;
    });
}
