#pragma once
#include <QString>

#include "core/LocaleNumbers.h"

class clsInstrument;
class LogRecord;

// The title of a channel: "name(full scale + unit)", or "----(---)" when the channel has no name.
// The name and unit are as stored; digits says how the full scale is written.
QString GasTitleOf(const clsInstrument &instrument, int channel);
// From the values themselves: a range other than the channel's main one.
QString GasTitleOf(const QString &name, float fullScale, int decimals, const QString &unit,
                   NumberDigits digits = NumberDigits::Shown);
// From a log record's channel values (name, full scale, decimals, unit). Trend records pass
// trendRecord: their channel 5 with a name is the temperature channel, titled "Temperature".
QString GasTitleOf(const LogRecord &record, int channel, bool trendRecord = false,
                   NumberDigits digits = NumberDigits::Shown);
