/*
 * Cuts fields out of fixed-column text lines and reads the settings of channels 3 and 4 from them
 * into a record. ReadChannelSettingsLine() runs one lambda per channel, built on the small field
 * helpers.
 */
#include "logs/TextLineFields.h"

#include "core/GasFormat.h"
#include "logs/LogRecord.h"

QString LineChars(const QString &line, int from, int count)
{
    return line.mid(from - 1, count);
}

bool LineNumber(const QString &text, double *value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (value)
        *value = v;
    return ok;
}

bool LineNotFitted(const QString &field)
{
    return field.trimmed().isEmpty() || field == QString(field.size(), QLatin1Char('*'));
}

bool ReadChannelSettingsLine(LogRecord &record, const QString &vData, bool TestFlag)
{
    // The last field starts at character 66, so a line of 69 still gives it four of its five
    // characters.
    if (vData.size() < 69)
        return false;
    bool result = true;
    const auto channelFrom = [&](int n, const QString &marker, const QString &name, int fullAt, int desitAt) {
        LogChannel &c = record.channel(n);
        if (LineNotFitted(marker)) {
            if (!TestFlag)
                c.Enable = false;
            return;
        }
        const QString full = LineChars(vData, fullAt, 5);
        const QString desit = LineChars(vData, desitAt, 5);
        if (!LineNumber(full) || !LineNumber(desit)) {
            // The other channel is still processed, so a false result can leave one channel
            // stored; a call with TestFlag checks the line without changing the record.
            result = false;
            return;
        }
        if (TestFlag)
            return;
        c.Enable = true;
        c.Name = name;
        c.Full = ParseInstrumentValue(full);
        c.Desit = ParseInstrumentValue(desit);
        // The decimals come from the resolution's text: "0.10" and "0.1" are the same number but
        // differ in digits.
        c.Point = CountDecimals(desit);
    };
    const QString name3 = LineChars(vData, 5, 3);
    // Channel 3's name is split into four pieces of three characters, joined before trimming.
    channelFrom(3, name3,
                (name3 + LineChars(vData, 18, 3) + LineChars(vData, 31, 3) + LineChars(vData, 44, 3)).trimmed(), 47, 52);
    channelFrom(4, LineChars(vData, 57, 4), LineChars(vData, 57, 4), 61, 66);
    return result;
}
