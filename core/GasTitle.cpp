/*
 * Builds the title of a gas channel, name first and then full scale and unit in brackets, from
 * loose values, a live instrument or a log record. The last two only fetch their fields and hand
 * them to the first, so the layout is decided in one place.
 */
#include "core/GasTitle.h"

#include "core/GasFormat.h"
#include "core/VbText.h"
#include "instrument/clsInstrument.h"
#include "logs/LogRecord.h"

namespace {
// The same text that GasTitleText gives for a blank name.
const QString kNoTitle = QStringLiteral("----(---)");
}  // namespace

QString GasTitleOf(const QString &name, float fullScale, int decimals, const QString &unit, NumberDigits digits)
{
    if (TrimBlanks(name).isEmpty())
        return kNoTitle;
    // one copy of a stored name and unit of any length; a full scale not stored is left out
    const QString scale = fullScale == -101.0f ? QString() : InDigits(FullScaleText(fullScale, decimals), digits);
    QString title;
    // The 2 is for the brackets.
    title.reserve(name.size() + scale.size() + unit.size() + 2);
    title.append(name).append(QLatin1Char('(')).append(scale).append(unit).append(QLatin1Char(')'));
    return title;
}

QString GasTitleOf(const clsInstrument &instrument, int channel)
{
    return GasTitleOf(instrument.gasName(channel), instrument.GasFullScale(channel), instrument.GasPoint(channel),
                      instrument.GasUnit(channel));
}

QString GasTitleOf(const LogRecord &record, int channel, bool trendRecord, NumberDigits digits)
{
    const QString name = record.GasListInfo(channel, ListInfo::Name).toString();
    // The blank name is tested before the trend case, so an unnamed channel 5 gets the placeholder
    // and not "Temperature".
    if (TrimBlanks(name).isEmpty())
        return kNoTitle;
    if (trendRecord && channel == 5)
        return QStringLiteral("Temperature");
    return GasTitleOf(name, static_cast<float>(record.GasListInfo(channel, ListInfo::Full).toDouble()),
                      static_cast<int>(record.GasListInfo(channel, ListInfo::Point).toDouble()),
                      record.GasListInfo(channel, ListInfo::Unit).toString(), digits);
}
