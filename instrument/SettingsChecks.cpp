/*
 * Decides whether alarm points and calibration concentrations fit together, reading the
 * instrument's values and changing nothing. Oxygen gets its own comparisons because its alarms lie
 * below its warning. The level check takes its bounds for the other channels from EditLimits,
 * while for oxygen it builds them from neighbouring alarm points and fixed levels.
 */
#include "instrument/SettingsChecks.h"

#include "instrument/clsInstrument.h"

namespace SettingsChecks {
namespace {
constexpr int OxygenChannel = 1;

bool isOxygenGas(const QString &name)
{
    // The comparison is exact, so case and blanks count: "o2" is not oxygen here.
    return name == QLatin1String("O2") || name == QLatin1String("OXY");
}
}  // namespace

bool CheckAlarmOrder(const clsInstrument &r, int channel)
{
    // Equal neighbours pass. On channel 0, 10, 20, 30 is in order and 10, 20, 15 is not; on
    // channel 1 a Warning of 19.5 with Alarm 18 and AlarmH 23.5 is.
    const float W = r.Warning(channel), A = r.Alarm(channel), H = r.AlarmH(channel);
    if (W < 0 || A < 0)
        return true;
    // AlarmH has no such exception: every read asks it, and its grid cell takes a value.
    if (channel == OxygenChannel)
        return A <= W && W <= H;
    return W <= A && A <= H;
}

bool CheckAutoCalRange(const clsInstrument &r, int GasNo, float Values)
{
    // Indexed by channel, and used when no warning was read. With Warning unread on a non-oxygen
    // channel 0, 9 fails and 10 passes; with Warning 20, 15 fails.
    static constexpr float defaultLevel[4] = {10.0f, 19.5f, 10.0f, 25.0f};
    if (Values < 0 || GasNo < 0 || GasNo > 3)
        return true;
    const float d = defaultLevel[GasNo];
    const float W = r.Warning(GasNo);
    // Oxygen is found by gas name here, not by channel number. With Warning 19 a value of 19.2
    // fails, but with AlarmO2 at 2 the default level replaces the warning and channel 1 accepts it
    // up to 19.5.
    if (isOxygenGas(r.gasName(GasNo)))
        return (r.AlarmO2() == 2 || W < 0) ? Values <= d : Values <= W;
    return W < 0 ? Values >= d : Values >= W;
}

bool CheckAlarmLevelRange(const clsInstrument &r, int channel, float v, int column)
{
    // Tested before the column, so a missing value passes even for a column that has no range.
    if (v == clsInstrument::NoValue)
        return true;
    float lower = 0, upper = 0;
    if (channel == OxygenChannel) {
        // The bounds depend on the other points: with Alarm at 18, a Warning of 19.5 passes and
        // 20.5 fails. Columns 4 and 5 have no range on this channel.
        switch (column) {
        case 1: lower = r.Alarm(channel); upper = 20.0f; break;
        case 2: lower = r.AlarmLoLimit(channel); upper = r.Warning(channel); break;
        case 3: lower = 21.8f; upper = r.AlarmHiLimit(channel); break;
        default: return false;
        }
    } else if (column < 1 || column > 5 || !EditLimits(r, channel, column, lower, upper)) {
        return false;
    }
    return lower <= v && v <= upper;
}

// On false, lower and upper keep what the caller put in, so the result must be checked before they
// are used.
bool EditLimits(const clsInstrument &r, int channel, int column, float &lower, float &upper)
{
    switch (column) {
    case 1:
    case 2:
    case 3: lower = r.AlarmLoLimit(channel); upper = r.AlarmHiLimit(channel); return true;
    case 4: lower = r.StelLoLimit(channel); upper = r.StelHiLimit(channel); return true;
    case 5: lower = r.TWALoLimit(channel); upper = r.TWAHiLimit(channel); return true;
    case 6: lower = r.CalLoLimit(channel); upper = r.CalHiLimit(channel); return true;
    default: return false;
    }
}
}  // namespace SettingsChecks
