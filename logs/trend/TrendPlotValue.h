#pragma once
#include <optional>

struct LogChannel;

// The one rule by which the trend graphs, on screen and on paper, turn a stored reading into the
// value they draw.
namespace TrendPlot {
inline constexpr float Gap = -0.01f;  // the graph draws no value there

// The unit a dual-unit channel is drawn in.
enum class Unit { Main, Low };

// A channel whose low range has a unit of its own (an IR channel: %LEL and vol%).
bool DualUnit(const LogChannel &c);

// No data and every status code (-101 and below, or no number) are a gap, whatever the ceiling, and
// so is every reading of a range whose ceiling or decimals are not stored (-101); a reading at or
// above the ceiling is drawn at the ceiling; any other is rounded to the decimals it is shown with.
float Reading(float v, float ceiling, int decimals);

// A reading of one channel as drawn. A dual-unit channel is drawn in the unit asked, its main unit
// being the low-range reading divided by the factor, on the reading step; any other channel takes
// the low range's decimals below the low full scale. Nothing when the reading cannot be put into
// the main unit (no step, or a step count beyond 16 bits).
std::optional<float> ChannelReading(float v, const LogChannel &c, Unit unit);
}  // namespace TrendPlot
