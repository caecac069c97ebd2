// Alarm point and accepted-range replies.
#include "instrument/clsInstrument.h"
#include "link/InstrumentReplies.h"

namespace {
constexpr int kChannels = clsInstrument::Channels;
using ValueSetter = void (clsInstrument::*)(int, const float &);
using FlagSetter = void (clsInstrument::*)(int, bool);

// One value per channel under a read and a write code; clear lowers the change flag that belongs
// to the value set stores.
struct ChannelReply {
    const char *read;
    const char *write;
    ValueSetter set;
    FlagSetter clear;
};

// A channel that fails the value test keeps its value and rejects the reply; the others are stored.
void addChannelReply(InstrumentReplies &r, const ChannelReply &row)
{
    // The row is captured by copy, because the list it comes from in AddAlarmReplies lives only as
    // long as the loop there.
    r.add(row.read, [row](ReplyCall &c) {
        bool accepted = true;
        for (int k = 0; k < kChannels; ++k) {
            const QString f = c.Fields[k];
            // A bad field does not end the loop: if only channel 2 fails, channels 0, 1, 3 and 4
            // are stored and their flags lowered, channel 2 keeps value and flag, and the reply is
            // rejected.
            if (!ReplyFields::isValueToken(f)) {
                accepted = false;
                continue;
            }
            (c.inst().*row.set)(k, ReplyFields::toValue(f));
            (c.inst().*row.clear)(k, false);
        }
        return accepted;
    });
    // The write reply is only checked for five value tokens; it stores nothing and lowers no flag.
    r.add(row.write, [](ReplyCall &c) {
        for (int k = 0; k < kChannels; ++k)
            if (!ReplyFields::isValueToken(c.Fields[k]))
                return false;
        return true;
    });
}

// Low and high bounds arrive under the same code, one side per reply, so a row carries setters for
// both. Both codes get the same handler, so a write's reply is stored like a read's.
struct RangeReply {
    const char *codes[2];
    ValueSetter low, high;
    FlagSetter clearLow, clearHigh;
};

// Field 0 of a range reply: 0 names the low bounds, any other number the high ones.
std::optional<qint64> rangeBound(const QString &f)
{
    // Used both as the registered selector and inside the handler, so the two classify a reply
    // alike; "3" and "1" both give 1.
    if (!ReplyFields::isNumber(f))
        return std::nullopt;
    return ReplyFields::toNumber(f) != 0 ? 1 : 0;
}

void addRangeReply(InstrumentReplies &r, const RangeReply &row)
{
    for (const char *code : row.codes) {
        r.addSelectors(code, {rangeBound});
        r.add(code, [row](ReplyCall &c) {
            // Set before the bound is looked at, so it holds on the early return too.
            c.Accepted = true;
            const std::optional<qint64> bound = rangeBound(c.Fields[0]);
            if (!bound)
                return true;  // no bound named: nothing stored, still accepted
            const bool high = *bound != 0;
            // Field 0 holds the bound, so channel k's value is in field k + 1, and channel 4 reads
            // field 5.
            for (int k = 0; k < kChannels; ++k) {
                (c.inst().*(high ? row.high : row.low))(k, ReplyFields::toValue(c.Fields[k + 1]));
                (c.inst().*(high ? row.clearHigh : row.clearLow))(k, false);
            }
            return true;
        });
    }
}
}  // namespace

void AddAlarmReplies(InstrumentReplies &r)
{
    using I = clsInstrument;
    // The setters share one signature, as do the flag functions, so the compiler cannot catch a
    // swapped pair: each row must name the flag of its own value.
    for (const ChannelReply &row : {
             ChannelReply{"A1,R", "A1,W", &I::setWarning, &I::setChange_Warn},
             ChannelReply{"A2,R", "A2,W", &I::setAlarm, &I::setChange_Alarm},
             ChannelReply{"A3,R", "A3,W", &I::setAlarmH, &I::setChange_AlarmH},
             ChannelReply{"AS,R", "AS,W", &I::setStel, &I::setChange_Stel},
             ChannelReply{"AW,R", "AW,W", &I::setTwa, &I::setChange_Twa},
             ChannelReply{"SA,R", "SA,W", &I::setAutoCalib, &I::setChange_AutoCal},
         })
        addChannelReply(r, row);
    // The order within a row matters: low setter, high setter, low flag, high flag.
    for (const RangeReply &row : {
             RangeReply{{"B9,R", "B9,W"}, &I::setAlarmLoLimit, &I::setAlarmHiLimit, &I::setChange_AlarmLoLimit,
                        &I::setChange_AlarmHiLimit},
             RangeReply{{"B8,R", "B8,W"}, &I::setStelLoLimit, &I::setStelHiLimit, &I::setChange_StelLoLimit,
                        &I::setChange_StelHiLimit},
             RangeReply{{"B7,R", "B7,W"}, &I::setTWALoLimit, &I::setTWAHiLimit, &I::setChange_TWALoLimit,
                        &I::setChange_TWAHiLimit},
             RangeReply{{"S4,R", "S4,W"}, &I::setCalLoLimit, &I::setCalHiLimit, &I::setChange_CalLoLimit,
                        &I::setChange_CalHiLimit},
         })
        addRangeReply(r, row);
}
