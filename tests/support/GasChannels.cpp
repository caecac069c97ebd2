/*
 * Puts one gas channel in use with points derived from its full scale: 100 gives warning 10, alarm
 * 20, TWA 5.
 */
#include "support/GasChannels.h"

#include "logs/LogRecord.h"

void TestSupport::setGasChannel(LogRecord &record, int c, const QString &name, float full, qint16 point,
                                const QString &unit)
{
    LogChannel &ch = record.channel(c);
    ch.Name = name;
    ch.Full = full;
    ch.Point = point;
    ch.Unit = unit;
    ch.Enable = true;
    ch.Warning = full / 10;
    ch.Alarm = full / 5;
    ch.Twa = full / 20;
}
