// Writing to the instrument: the upload of flagged settings, the clock, factory set and span factors.
#include <QDateTime>

#include <utility>

#include "core/Cp1252.h"
#include "core/GasFormat.h"
#include "core/GeneralDate.h"
#include "core/ResourceStrings.h"
#include "instrument/clsInstrument.h"
#include "link/modHexSingle.h"
#include "link/uclQmif.h"

namespace {
using I = clsInstrument;

// Fills a fixed-width field: shorter text gets trailing spaces, longer text is cut to width
// characters before it is encoded.
QByteArray padded(const QString &text, int width)
{
    return EncodeCp1252(text.leftJustified(width, QLatin1Char(' '), true));
}

// Two upper-case hex digits for a list index: 10 gives "0A" and 127 gives "7F".
QByteArray hex2(int n)
{
    return QByteArray::number(n, 16).toUpper().rightJustified(2, '0');
}

// One row describes a per-channel setting by its command head and the accessors of clsInstrument,
// so that SetInstrument handles all of them with the same loop.
struct ChannelWrite {
    const char *command;
    float (I::*value)(int) const;
    bool (I::*flag)(int) const;
    void (I::*clear)(int, bool);
    bool needsEcho;  // the flags fall only when the instrument repeats the frame exactly
};

// Rows are sent in this order within a pass. A row added here is also covered by the check for
// unconfirmed values.
const ChannelWrite kChannelWrites[] = {
    {"A1,W,", &I::Warning, &I::Change_Warn, &I::setChange_Warn, true},
    {"A2,W,", &I::Alarm, &I::Change_Alarm, &I::setChange_Alarm, true},
    {"A3,W,", &I::AlarmH, &I::Change_AlarmH, &I::setChange_AlarmH, true},
    {"AS,W,", &I::Stel, &I::Change_Stel, &I::setChange_Stel, false},
    {"AW,W,", &I::Twa, &I::Change_Twa, &I::setChange_Twa, false},
    {"SA,W,", &I::AutoCalib, &I::Change_AutoCal, &I::setChange_AutoCal, true},
};

// One flagged channel is enough to send the command, which then carries the values of all
// channels.
bool anyChannelFlag(const clsInstrument &r, const ChannelWrite &w)
{
    for (int ch = 0; ch < I::Channels; ++ch)
        if ((r.*w.flag)(ch))
            return true;
    return false;
}

// The five channels' values, each in its channel's decimals; none when a value does not fit.
std::optional<QByteArray> channelValues(const clsInstrument &r, const ChannelWrite &w)
{
    QByteArray out = w.command;
    for (int ch = 0; ch < I::Channels; ++ch) {
        const std::optional<QString> v = FormatCommandNumber((r.*w.value)(ch), r.GasPoint(ch));
        if (!v)
            return std::nullopt;
        // The command head already ends in a comma, so only the values after the first get one in
        // front.
        out += (ch ? "," : "") + v->toLatin1();
    }
    return out;
}

// Hours are not wrapped at a day: 3725 s gives "01:02:05" and 360000 s gives "100:00:00".
QString elapsed(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

// Sends only what is flagged as changed and drops a flag once its write has succeeded, so whatever
// failed stays flagged for the next upload. The result is true only when something was written, no
// write failed and no channel value was left unconfirmed.
bool uclQmif::SetInstrument(clsInstrument *iObj, bool AsfactorySave)
{
    if (!iObj) {
        AddLog(GetResText(5538, {FormatFileDate(QDateTime::currentDateTime())}));
        return false;
    }
    clsInstrument &r = *iObj;
    // A cancel left standing would make WaitWhileStatus end the first write as cancelled.
    m_cancel = false;
    m_uploadAttempted = false;
    // Kept beyond this call: UpdateCalibrationFactor stores its accepted factors in this object.
    m_instrument = iObj;
    bool go = true;          // no write has failed
    bool written = false;    // some write succeeded
    bool unconfirmed = false;  // a value the instrument did not repeat after every pass
    const QDateTime start = QDateTime::currentDateTime();
    AddLog(GetResText(5536, {FormatFileDate(start)}));

    // After the first failure each later call returns false without sending, so the steps below
    // need no check of their own. SettingsWriting is emitted once, before the first command.
    auto write = [&](const QByteArray &command) {
        if (!go)
            return false;
        if (!std::exchange(m_uploadAttempted, true))
            emit SettingsWriting();
        if (Transact(command, StWaitWrite))
            written = true;
        else
            go = false;
        return go;
    };

    // The flag is tested first, so an unchanged value costs no transaction, and it is cleared only
    // after the write has succeeded.
    if (r.Change_SerialNo() && write("IN,W," + padded(r.SerialNo(), 20)))
        r.setChange_SerialNo(false);
    if (r.Change_StationID() && write("XS,W,**," + padded(r.StationID(), 16)))
        r.setChange_StationID(false);
    if (r.Change_UserID() && write("XZ,W,**," + padded(r.UserID(), 16)))
        r.setChange_UserID(false);

    // A row whose echo did not match keeps its flags and is sent again in the next pass, three
    // times at most; confirmed rows are skipped. If only "SA,W," was not repeated in pass 1, pass
    // 2 sends that command alone.
    for (int pass = 1; pass <= 3; ++pass)
        for (const ChannelWrite &w : kChannelWrites) {
            if (!go || !anyChannelFlag(r, w))
                continue;
            const std::optional<QByteArray> command = channelValues(r, w);
            if (!command) {
                go = false;  // a value too wide for its field is never sent cut
                // Marked although nothing was sent, so that this failure is not taken for an
                // upload with nothing to do.
                m_uploadAttempted = true;
                continue;
            }
            if (!write(*command))
                continue;
            // The comparison works on a copy, with each CR turned into a comma, and covers the
            // whole frame as DataSend last sent it.
            if (!w.needsEcho || QByteArray(m_lastReceived).replace(LinkChar::CR, ',') == m_lastFrame)
                for (int ch = 0; ch < I::Channels; ++ch)
                    (r.*w.clear)(ch, false);
        }
    // Flags still standing here do not stop the writes below, but they make the upload report
    // failure.
    for (const ChannelWrite &w : kChannelWrites)
        if (anyChannelFlag(r, w))
            unconfirmed = true;

    if (r.Change_Interval() && write("XP,W," + QByteArray::number(r.Intervals()).rightJustified(3, '0').right(3)))
        r.setChange_Interval(false);
    if (r.Change_LogOverWrite() && write("XW,W," + QByteArray::number(r.LogOverWrite())))
        r.setChange_LogOverWrite(false);
    if (r.Change_DateDispType() && write("UW,W," + QByteArray::number(r.DateDispType())))
        r.setChange_DateDispType(false);
    // Both values travel in one command, so a change to either sends both, and a -1 in either
    // holds the command back. The flags then stay set, without counting as a failure.
    if ((r.Change_BumpInitialGo() || r.Change_CalInitialGo()) && r.BumpInitialGo() != -1 && r.CalInitialGo() != -1
        && write("OI,W," + QByteArray::number(r.BumpInitialGo()) + "," + QByteArray::number(r.CalInitialGo()))) {
        r.setChange_BumpInitialGo(false);
        r.setChange_CalInitialGo(false);
    }
    if (r.Change_BLEsuspendON() && r.BLEsuspendON() != -1 && write("O4,W," + QByteArray::number(r.BLEsuspendON())))
        r.setChange_BLEsuspendON(false);
    // -1 means the instrument has no alarm-silence switch: never sent.
    if (r.Change_BuzzerSilence() && r.BuzzerSilence() != -1
        && write("XA,W," + QByteArray::number(r.BuzzerSilence())))
        r.setChange_BuzzerSilence(false);
    // Each flagged entry is a transaction of its own, addressed by its index in hex, "00" to "7F".
    for (int n = 0; n < 128; ++n)
        if (r.Change_StationList(n) && write("XS,W," + hex2(n) + "," + padded(r.StationList(n), 16)))
            r.setChange_StationList(n, false);
    for (int n = 0; n < 128; ++n)
        if (r.Change_UserList(n) && write("XZ,W," + hex2(n) + "," + padded(r.UserList(n), 16)))
            r.setChange_UserList(n, false);
    // Follows the settings once at least one was written; after a failed write the lambda refuses
    // it.
    if (written)
        write("DW,W,");
    // Does not depend on a setting having been written: on its own it still counts as a write and
    // can make the result true.
    if (AsfactorySave)
        write("FB,W,");

    const QDateTime end = QDateTime::currentDateTime();
    if (go && !unconfirmed)
        AddLog(GetResText(5537, {FormatFileDate(end), elapsed(start.secsTo(end))}));
    else
        AddLog(GetResText(5538, {FormatFileDate(end)}));
    // With nothing flagged and no factory save, go stays true and text 5537 is logged, yet the
    // result is false. m_uploadAttempted, still false then, tells this case from a failed upload.
    return go && written && !unconfirmed;
}

bool uclQmif::SetDateTime(const QDateTime &vData)
{
    m_cancel = false;  // a cancel left from an earlier download is not meant for the clock
    emit SettingsWriting();
    // Twelve digits with a two-digit year first; a time of 14:07:09 ends the command as "140709".
    return Transact("HC,W," + vData.toString(QStringLiteral("yyMMddHHmmss")).toLatin1(), StWaitWrite);
}

bool uclQmif::RestoreFactorySet()
{
    m_cancel = false;
    const bool ok = Transact("FB,R,", StWaitWrite);
    AddLog(ok ? QStringLiteral("---Factory Settings Restored---") : QStringLiteral("---Factory Settings Restore Failed---"));
    return ok;
}

// Leaves one digit per channel in failes, '0' for stored and '1' for refused, so a mismatch in the
// third channel alone gives "00100". When the transaction itself fails, failes stays empty.
bool uclQmif::UpdateCalibrationFactor(const QString &Datas, QString &failes)
{
    m_cancel = false;
    failes.clear();
    bool ok = Transact("S1,D," + Datas.toLatin1(), StWaitWrite);
    if (ok) {
        const QStringList sent = Datas.split(QLatin1Char(','), Qt::SkipEmptyParts);
        const QStringList echoed = m_replyData.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int k = 0; k < clsInstrument::Channels; ++k) {
            // value() gives an empty string for a missing part, so a reply that is too short is
            // compared without reading past its end.
            const QString a = sent.value(k), b = echoed.value(k);
            bool same = a == b;
            float factor = 0;
            if (same) {
                try {
                    factor = HexToSingle(a);
                } catch (const std::exception &) {
                    // Text that cannot be read as a number fails its own channel and leaves the
                    // others to be checked.
                    same = false;
                }
            }
            // Channels are settled one by one: those that match are stored and lose their flag
            // even when another makes the result false. With no instrument object set, every
            // channel counts as refused.
            if (same && m_instrument) {
                failes += QLatin1Char('0');
                m_instrument->setSpanData(k, factor);
                m_instrument->setChange_SpanData(k, false);
            } else {
                failes += QLatin1Char('1');
                ok = false;
            }
        }
    }
    AddLog(ok ? QStringLiteral("---Calibration Factor Updated---")
              : QStringLiteral("---Calibration Factor Update Failed---") + QStringLiteral(" ( ") + failes
                    + QStringLiteral(" )"));
    return ok;
}
