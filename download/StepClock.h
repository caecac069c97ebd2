#pragma once
#include <QDateTime>
#include <QString>

// Times in the download steps' serial-log lines.
namespace StepClock {
// The current date and time as "General Date", as the serial log writes it (FormatFileDate).
QString NowText();
// "hh:nn:ss" from start to now.
QString ElapsedText(const QDateTime &start);
}  // namespace StepClock
