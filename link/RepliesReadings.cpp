// Live reading and analog value replies.
#include "core/VbText.h"
#include "instrument/clsInstrument.h"
#include "link/InstrumentReplies.h"

namespace {
// "+20.9" loses its sign; no reading and a failed sensor become -101.
QString normalised(const QString &f)
{
    if (f.startsWith(QLatin1Char('+')))
        return f.mid(1);
    if (f == QLatin1String("********") || TrimBlanks(f) == QLatin1String("FAIL"))
        return QStringLiteral("-101");
    return f;
}

bool liveReadings(ReplyCall &c)
{
    // A field that does not convert throws in the middle of the loop: channels before it keep
    // their new readings and Densty is not called.
    clsInstrument &r = c.inst();
    std::array<float, 5> values{};
    for (int k = 0; k < clsInstrument::Channels; ++k) {
        r.setLimitValue(k, ReplyFields::toDotNumber(normalised(c.Fields[k])));
        values[k] = r.LimitValue(k);
    }
    if (c.Densty)
        c.Densty(values);
    return true;
}

bool statusReadings(ReplyCall &c)
{
    // The first three fields are status, alarm number and voltage, so channel k reads field 3 + k.
    clsInstrument &r = c.inst();
    r.setStatus(c.Fields[0]);
    r.setAlarmNo(c.Fields[1]);
    r.setVolt(ReplyFields::toNumber(c.Fields[2]));
    for (int k = 0; k < clsInstrument::Channels; ++k)
        r.setLimitValue(k, ReplyFields::toNumber(normalised(c.Fields[3 + k])));
    return true;
}

bool analogValues(ReplyCall &c)
{
    c.Accepted = true;
    // isHex passes up to eight digits while toHex takes four significant ones: "00012" stores 18,
    // "12345" throws and ends the loop with Accepted already set. An empty or absent field fails
    // isHex and keeps its old value.
    for (int i = 0; i < 16; ++i)
        if (ReplyFields::isHex(c.Fields[i]))
            c.inst().setAnalogValue(i, ReplyFields::toHex(c.Fields[i]));
    return true;
}
}  // namespace

void AddReadingReplies(InstrumentReplies &r)
{
    r.add("DN,R", liveReadings);
    r.add("DH,R", statusReadings);
    r.add("HA,R", analogValues);
}
