/*
 * Parses the header of one log in a memory image into a LogRecord. ParseLogHeader reads the fixed
 * fields, then a run of channel blocks led by a channel code, then an end code with optional
 * limits, the date, two flag bytes and optional upper limits. The position moves on as each part
 * is read, so a wrong length in one part shifts all that follow. On success st is left behind the
 * header; on failure it is moved by failureSkip, and fields already written stay in the record.
 */
#include "logs/LogHeader.h"

#include <QDateTime>

#include <cmath>

#include "core/AnsiCodePage.h"
#include "core/GasFormat.h"
#include "core/IdText.h"
#include "core/VbText.h"
#include "link/modBinaryDump.h"
#include "logs/LogRecord.h"

namespace {
constexpr int kChannelBlockSize = 28;

// P is the number of decimals: 209 with P = 1 gives 20.9.
float scaled(double v, int P)
{
    return float(v / std::pow(10.0, P));
}

QString unitText(int index)
{
    static const char *const units[] = {"vol%", "%LEL", "ppm", "ppb", "%"};
    return index >= 0 && index < 5 ? QString::fromLatin1(units[index]) : QStringLiteral(" ");
}

bool intervalAccepted(qint32 seconds)
{
    switch (seconds) {
    case 10: case 20: case 30: case 60: case 180: case 300: case 600: return true;
    default: return false;
    }
}

// Channel number of a channel code, -1 for an end code; sampling becomes 0 or 1 where the code says.
int channelOfCode(quint8 code, qint16 &sampling)
{
    if (code >= 0x02 && code <= 0x07) {
        sampling = 0;
        return code - 0x02;
    }
    // 0x45 is channel 3, counted from 0, with sampling 1.
    if (code >= 0x42 && code <= 0x47) {
        sampling = 1;
        return code - 0x42;
    }
    // These codes name a channel but leave sampling as it was.
    if (code >= 0x22 && code <= 0x27)
        return code - 0x22;
    return -1;
}

}  // namespace

// The marker words are tested before scaling, which would turn them into ordinary readings.
// ScaledCount knows only 0xDDDD and scales the other two like counts.
float ThresholdWord(quint16 w, int P)
{
    switch (w) {
    case 0xDDDD: return -121;
    case 0xFEFE: return -118;
    case 0xFFFF: return -101;
    default: return scaled(DecodeRawCount(w), P);
    }
}

float ScaledCount(quint16 w, int P)
{
    return w == 0xDDDD ? -121.0f : scaled(DecodeRawCount(w), P);
}

// pos is at the block's code byte; the last word, at 26, ends the 28 bytes. The low half of the
// format byte is the decimals and the high half the unit, so 0x21 means one decimal and ppm.
void ReadChannelBlock(LogChannel &c, const QByteArray &vData, int pos)
{
    const quint8 format = DumpByte(vData, pos + 15);
    const int P = format & 0x0F;
    c.Name = TrimBlanks(DumpText(vData, pos + 1, 10));
    c.Full = scaled(DecodeRawCount(DumpWord(vData, pos + 11)), P);
    c.Desit = scaled(DumpWord(vData, pos + 13), P);
    c.Point = qint16(P);
    c.Unit = unitText(format >> 4);
    c.Warning = ThresholdWord(DumpWord(vData, pos + 16), P);
    c.Alarm = ThresholdWord(DumpWord(vData, pos + 18), P);
    c.Stel = ThresholdWord(DumpWord(vData, pos + 20), P);
    c.Twa = ThresholdWord(DumpWord(vData, pos + 22), P);
    const float ratio = ScaledCount(DumpWord(vData, pos + 24), P);
    // Needs Unit set above: only a %LEL channel keeps its ratio.
    c.Ratio = c.Unit == QLatin1String("%LEL") ? ratio : -121.0f;
    c.Third = ScaledCount(DumpWord(vData, pos + 26), P);
    c.Enable = true;
}

void ForceTemperatureChannel(LogChannel &c)
{
    c.Name = QStringLiteral("Temperature");
    c.Point = 1;
    // The literal is split because C is a hex digit and would be taken into the escape.
    c.Unit = DecodeAnsi(QByteArray("\xB0" "C"));
    c.Full = 70.0f;
    c.Desit = 0.1f;
    c.Warning = c.Alarm = c.Stel = c.Twa = c.Third = -121;
    c.Enable = true;
}

bool ParseLogHeader(LogRecord &record, const QByteArray &vData, int &st, const LogHeaderOptions &options)
{
    LogHeaderValues &h = record.header();
    const int start = st;
    int pos = start;
    try {
        h.LogNo = DumpWord(vData, start + 2);
        h.UserID = BlankIdText(TrimBlanks(DumpText(vData, start + 5, 16)), 0);
        h.StationID = BlankIdText(TrimBlanks(DumpText(vData, start + 21, 16)), 1);
        h.SerialNo = BlankIdText(TrimBlanks(DumpText(vData, start + 38, 20)), 2);
        if (!IsHeaderTextValid(h.SerialNo)) {
            // Counted from the header's start, while a range error below skips from the position
            // reached.
            st = start + options.failureSkip;
            return false;
        }
        h.Interval = DumpWord(vData, start + 58);
        if (options.checkInterval && !intervalAccepted(h.Interval)) {
            st = start + options.failureSkip;
            return false;
        }
        pos = start + 60;
        // A code met twice overwrites the channel's earlier block.
        for (;;) {
            const int channel = channelOfCode(DumpByte(vData, pos), h.Sampling);
            if (channel < 0)
                break;
            ReadChannelBlock(record.channel(channel), vData, pos);
            pos += kChannelBlockSize;
        }
        const quint8 endCode = DumpByte(vData, pos);
        if (endCode == 0x08 || endCode == 0x28 || endCode == 0x48) {
            pos += 1;
            for (qint32 *limit : {&h.LEL_lo, &h.LEL_hi, &h.ppm_lo, &h.ppm_hi, &h.vol_lo, &h.vol_hi}) {
                const quint16 w = DumpWord(vData, pos);
                *limit = w == 0xDDDD ? -121 : qint32(w);
                pos += 2;
            }
        }
        // Without limits this steps over the end code itself; with them, over one byte after the
        // six words.
        pos += 1;
        h.Dates = DumpDate(vData, pos);
        pos += 6;
        h.LunchBreak = DumpByte(vData, pos++);
        h.AH1 = DumpByte(vData, pos++);
        if (options.readUpperLimits) {
            const quint16 mark = DumpWord(vData, pos);
            // A marker word is not stepped over. Otherwise this same word is the first enabled
            // channel's limit and is read again below.
            if (mark != 0xFFFF && !(options.upperLimitsStopAtMarker && mark == 0xEEEE)) {
                for (int n = 0; n < 5; ++n) {
                    LogChannel &c = record.channel(n);
                    // A disabled channel has no word: with only channels 0 and 2 enabled, pos
                    // moves by 4.
                    if (!c.Enable)
                        continue;
                    c.UpperLimit = scaled(DecodeRawCount(DumpWord(vData, pos)), c.Point);
                    pos += 2;
                }
            }
        }
        const QDateTime when = h.Dates.toDateTime();
        // A log of the 5th at 14:30:09 gets the prefix, then 05143009, an underscore and the
        // serial number.
        h.Names = options.namePrefix + when.toString(QStringLiteral("ddHHmmss")) + QLatin1Char('_') + h.SerialNo;
        h.FolderID = when.toString(QStringLiteral("MM/yy"));
        // Done last, so it replaces what a block gave for the sixth channel.
        if (options.forceTemperature)
            ForceTemperatureChannel(record.channel(5));
    } catch (const DumpRangeError &) {
        st = pos + options.failureSkip;
        return false;
    }
    st = pos;
    return true;
}
