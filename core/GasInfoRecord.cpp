/*
 * Reads a fixed-width gas record into one channel of the instrument, or empties that channel when
 * the record is all asterisks. Both number fields are parsed before the first setter runs, which
 * is what keeps the slot whole on failure.
 */
#include "core/GasInfoRecord.h"

#include "core/GasFormat.h"
#include "core/LocaleNumbers.h"
#include "core/ValueCodes.h"
#include "core/VbText.h"
#include "instrument/clsInstrument.h"

bool ParseGasInfoRecord(const QString &text, clsInstrument &instrument, int channel)
{
    // Emptying also resets the warning, alarm, STEL, TWA and calibration values, which a filled
    // record leaves as they were.
    if (text == QString(33, QLatin1Char('*'))) {
        instrument.setTableNo(channel, 0);
        instrument.setgasName(channel, QString());
        instrument.setGasEnabled(channel, false);
        instrument.setGasFullScale(channel, ValueCode::NoValue);
        instrument.setGasDesit(channel, 0);
        instrument.setGasPoint(channel, ValueCode::NoValue);
        instrument.setGasUnit(channel, QString());
        instrument.setWarning(channel, ValueCode::NoValue);
        instrument.setAlarm(channel, ValueCode::NoValue);
        instrument.setStel(channel, ValueCode::NoValue);
        instrument.setTwa(channel, ValueCode::NoValue);
        instrument.setAutoCalib(channel, ValueCode::NoValue);
        return true;
    }
    const QString resolution = text.mid(21, 8);
    bool fullOk = false;
    bool digitOk = false;
    const float fullScale = ParseSingle(text.mid(13, 8), &fullOk);
    const float digit = ParseSingle(resolution, &digitOk);
    if (!fullOk || !digitOk)
        return false;
    instrument.setTableNo(channel, 0);
    instrument.setgasName(channel, TrimBlanks(text.mid(3, 10)));
    instrument.setGasEnabled(channel, true);
    instrument.setGasFullScale(channel, fullScale);
    instrument.setGasDesit(channel, digit);
    // The decimals come from how the resolution is written, not from its value: "0.10" gives 2
    // where "0.1" gives 1. Blanks behind the number would count too.
    instrument.setGasPoint(channel, CountDecimals(resolution));
    instrument.setGasUnit(channel, TrimBlanks(text.mid(29, 4)));
    return true;
}
