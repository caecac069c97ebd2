#include "core/GasInfoRecord.h"

#include "core/GasFormat.h"
#include "core/LocaleNumbers.h"
#include "core/VbText.h"
#include "instrument/clsInstrument.h"

void ParseGasInfoRecord(const QString &text, clsInstrument &r, int ch)
{
    r.setTableNo(ch, 0);
    if (text != QString(33, QLatin1Char('*'))) {
        r.setgasName(ch, TrimBlanks(text.mid(3, 10)));
        r.setGasEnabled(ch, true);
        r.setGasFullScale(ch, ParseSingle(text.mid(13, 8)));
        r.setGasDesit(ch, ParseSingle(text.mid(21, 8)));
        r.setGasPoint(ch, CountDecimals(text.mid(21, 8)));
        r.setGasUnit(ch, TrimBlanks(text.mid(29, 4)));
        return;
    }
    constexpr float none = clsInstrument::NoValue;
    r.setgasName(ch, QString());
    r.setGasEnabled(ch, false);
    r.setGasFullScale(ch, none);
    r.setGasDesit(ch, 0);
    r.setGasPoint(ch, -101);
    r.setGasUnit(ch, QString());
    r.setWarning(ch, none);
    r.setAlarm(ch, none);
    r.setStel(ch, none);
    r.setTwa(ch, none);
    r.setAutoCalib(ch, none);
}
