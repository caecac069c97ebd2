#pragma once
#include <QRgb>

// Colours of the log pane's lines.
namespace LogColors {
inline constexpr QRgb Step = qRgb(0, 192, 0);        // start, update, complete, connect retries
inline constexpr QRgb Failure = qRgb(255, 0, 0);     // failed, no response, cancelled, warnings
inline constexpr QRgb NoData = qRgb(192, 64, 64);    // a log kind without data
inline constexpr QRgb Relayed = qRgb(0, 0, 192);     // messages of the link
inline constexpr QRgb Connected = qRgb(0, 0, 255);   // connection established
inline constexpr QRgb AutoStart = qRgb(128, 32, 0);  // automatic-mode start, dump list
inline constexpr QRgb AutoEnd = qRgb(32, 128, 0);    // automatic-mode end
}  // namespace LogColors
