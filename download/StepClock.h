#pragma once
#include <QDateTime>
#include <QString>

// Times in the download steps' serial-log lines.
namespace StepClock {
// The current date and time as "General Date".
QString NowText();
// "hh:nn:ss" from start to now.
QString ElapsedText(const QDateTime &start);
}  // namespace StepClock
