/*
 * Formats the current time and the time elapsed since a step's start for log lines.
 */
#include "download/StepClock.h"

#include "core/GeneralDate.h"

namespace StepClock {

QString NowText()
{
    return FormatFileDate(QDateTime::currentDateTime());
}

QString ElapsedText(const QDateTime &start)
{
    const qint64 secs = qMax<qint64>(0, start.secsTo(QDateTime::currentDateTime()));
    // Hours wrap at a day: 90061 seconds give 01:01:01.
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600 % 24, 2, 10, QLatin1Char('0'))
        .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace StepClock
