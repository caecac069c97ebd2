/*
 * Decodes one alarm trend from a memory image and reads a stored one back. On the parse path
 * SetHeader has the header read first, then SetData turns raw samples into trend-file records,
 * timed and scaled by that header and its channels. On reload ReadStored takes the Log_head row,
 * whose Dcount tells loadSamples how many records to fetch from the trend file into m_samples.
 * That vector stays empty until a sample is written, which the binary parse does not do. The
 * fixed-column text methods fill the same header, channels and samples.
 */
#include "logs/trend/clsAlarm.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "core/GasFormat.h"
#include "core/IdText.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/Rounding.h"
#include "link/modBinaryDump.h"
#include "logs/LogHeadRow.h"
#include "logs/LogHeader.h"
#include "logs/LogStore.h"
#include "logs/TextLineFields.h"
#include "logs/trend/modTrendFile.h"

namespace {
LogRecordTraits alarmTraits()
{
    LogRecordTraits t;
    t.channels = 6;
    return t;
}

bool isDigit(const QString &c)
{
    // The size test comes first, so an empty string is answered with false before at(0) is
    // reached.
    return c.size() == 1 && c.at(0) >= QLatin1Char('0') && c.at(0) <= QLatin1Char('9');
}
}  // namespace

clsAlarm::clsAlarm() : TrendLogRecord(alarmTraits(), 30701)
{
    clsAlarm::ClearDatas();
}

// The index is not checked here: callers test it with reachable or stay below the count just
// loaded. Until the first write one shared cleared sample answers for every index.
const clsAlarm::Sample &clsAlarm::sample(int i) const
{
    static const Sample cleared;
    return m_samples.empty() ? cleared : m_samples[size_t(i)];
}

clsAlarm::Sample &clsAlarm::writableSample(int i)
{
    // The 721 slots are made in one go, so later writes do not move them and references handed out
    // earlier stay valid.
    if (m_samples.empty())
        m_samples.resize(SampleSlots);
    return m_samples[size_t(i)];
}

void clsAlarm::ClearDatas()
{
    TrendLogRecord::ClearDatas();
    // An unmade vector ends the loop at once, so clearing allocates nothing.
    for (int i = 0; i < Samples && !m_samples.empty(); ++i) {
        Sample &s = m_samples[size_t(i)];
        s.number = 0;
        for (int c = 0; c < 4; ++c)
            s.gas[size_t(c)] = 0;
        s.flag = 0;
    }
    m_dataCount = 0;
}

void clsAlarm::setDateTimes(int i, const VbDate &date)
{
    if (reachable(i))
        writableSample(i).time = date;
}

float clsAlarm::Value(int GasNo, int i) const
{
    return reachable(i) && GasNo >= 0 && GasNo <= 5 ? sample(i).gas[size_t(GasNo)] : 0.0f;
}

bool clsAlarm::setValue(int GasNo, int i, const LogValue &value)
{
    if (!reachable(i) || GasNo < 0 || GasNo > 5)
        return false;
    // Text that is no number and infinite values leave here, before writableSample could create
    // the slots.
    double d = 0;
    if (!value.toNumber(d) || !std::isfinite(d))
        return false;
    writableSample(i).gas[size_t(GasNo)] = float(d);
    return true;
}

bool clsAlarm::SetHeader(const QByteArray &vData, int &st)
{
    LogHeaderOptions options;
    options.namePrefix = QStringLiteral("al");
    options.forceTemperature = true;
    const bool accepted = ParseLogHeader(*this, vData, st, options);
    setHeaderAccepted(accepted);
    return accepted;
}

bool clsAlarm::SetData(const QByteArray &vData, int &st, TrendFile &Tfno, int Apnt)
{
    // Bit n of (presence byte + 32): channels 0 to 4 by their own bit, the temperature by bit 5 clear.
    const int presence = DumpByte(vData, st + 1) + 32;
    // From the start of the 16-byte sample, the six counts take bytes 2 to 13 and the sign bits
    // byte 14. The signs are read now because st moves on through the counts in the loop.
    st += 2;
    const quint8 signs = DumpByte(vData, st + 12);
    const LogHeaderValues &h = header();
    // Apnt is negative before the alarm: at an interval of 5 seconds, Apnt -360 lies 1800 seconds
    // before Dates.
    const VbDate time = h.Dates.addSeconds(qint64(Apnt) * h.Interval);
    std::array<qint32, 6> counts{};
    std::array<float, 6> values{};
    for (int ch = 0; ch < 6; ++ch) {
        // Counted even when the channel has no reading, so a gap still takes its place in the file
        // and the channels stay in step.
        counts[size_t(ch)] = ++sampleCount(ch);
        const quint8 high = DumpByte(vData, st), low = DumpByte(vData, st + 1);
        const LogChannel &c = channel(ch);
        float value = -101;
        if ((presence & (1 << ch)) && c.Enable) {
            // A status code is stored as it is: neither scaling nor the sign bit applies to it.
            if (const qint32 special = SpecialCode(high, low)) {
                value = float(special);
            } else {
                double v = DecodeRawCount(high * 256 + low);  // a whole number: only the over-range sum needs rounding
                // At full scale 100000 this count stands for the full scale plus one resolution
                // step: with a step of 100 it becomes 100100 before the decimals are applied.
                if (c.Full == 100000.0f && v == 34564.0)
                    v = RoundHalfEven(double(c.Full) + double(c.Desit));
                v /= PowerOfTen(c.Point);
                value = float((signs & (1 << ch)) ? -v : v);
            }
        }
        values[size_t(ch)] = value;
        st += 2;
    }
    // The channels' counts go together from the log's start: the sample is one record of the file.
    if (std::all_of(counts.begin(), counts.end(), [&counts](qint32 n) { return n == counts[0]; })) {
        Tfno.PutTrendRecord(counts[0], time, values);
    } else {
        // Where the counts differ, the values belong to different records, so each goes in by its
        // own count. The trend file numbers channels from 1.
        for (int ch = 0; ch < 6; ++ch)
            Tfno.PutTrendValue(counts[size_t(ch)], ch + 1, values[size_t(ch)], time);
    }
    st += 2;
    return true;
}

bool clsAlarm::SetData96(const QString &vData, bool TestFlag)
{
    // Each channel has three outcomes: a digit means its settings are read, a blank name without a
    // digit empties the channel, and a name without a digit makes the result false. A failure in
    // channel 2 does not stop channel 3 from being read.
    bool result = true;
    // name at, full scale at, resolution at, resolution digit at
    const auto channelFrom = [&](int n, int nameAt, int fullAt, int desitAt, int digitAt) {
        LogChannel &c = channel(n);
        const QString digit = LineChars(vData, digitAt, 1);
        if (isDigit(digit)) {
            if (!TestFlag) {
                c.Name = LineChars(vData, nameAt, 3);
                c.Full = ParseInstrumentValue(LineChars(vData, fullAt, 4));
                c.Desit = ParseInstrumentValue(LineChars(vData, desitAt, 3) + digit);
            }
        } else if (LineChars(vData, nameAt, 3) == QLatin1String("   ")) {
            if (!TestFlag) {
                c.Name.clear();
                c.Full = c.Desit = -101;
            }
        } else {
            result = false;
        }
    };
    channelFrom(2, 5, 8, 12, 11);
    channelFrom(3, 15, 18, 22, 20);
    return result;
}

bool clsAlarm::SetDataBC(const QString &vData, bool TestFlag)
{
    return ReadChannelSettingsLine(*this, vData, TestFlag);
}

bool clsAlarm::SetDataBB(const QString &vData, bool TestFlag)
{
    // A check with TestFlag rests on characters 18 to 21 alone; a real read also needs a digit at
    // 23.
    if (!TestFlag) {
        header().SerialNo = BlankIdText(LineChars(vData, 5, 12), 2);
        const QString flag = LineChars(vData, 23, 1);
        if (!isDigit(flag))
            return false;
        header().Sampling = qint16(flag.toInt());
    }
    return LineNumber(LineChars(vData, 18, 4));
}

bool clsAlarm::SetDataXX(const QString &vData, bool TestFlag)
{
    double n = 0;
    // The fraction and range tests come before the conversion to int, so n - 1 is a valid slot
    // from 0 to 719.
    if (vData.size() < 14 || !LineNumber(LineChars(vData, 11, 4), &n) || n != std::floor(n) || n < 1 || n > Samples)
        return false;
    if (!TestFlag) {
        Sample &s = writableSample(int(n) - 1);
        // Sample 181 falls on Dates itself and sample 1 lies 180 intervals before it.
        s.time = header().Dates.addSeconds((qint64(n) - 181) * header().Interval);
        for (int c = 0; c < 5; ++c)
            s.gas[size_t(c)] = -101;
    }
    return true;
}

bool clsAlarm::Update(QString *error)
{
    // An alarm trend has no events, hence the count 0 and no function to store them.
    return saveTrendLog(AlarmTypes, false, 0, nullptr, error);
}

bool clsAlarm::ReLoad(QString *error)
{
    // No database file means nothing to load, which is no error. The test stands here because
    // ReadStored expects the file to exist.
    if (!QFileInfo(DatabasePath()).isFile())
        return true;
    if (!ReadStored(error))
        return false;
    if (!gExportRawData)
        return true;
    QStringList lines;
    // Goes by the records read in this reload, not by m_dataCount, which setDataCount can change.
    for (int i = 0; i < m_samplesRead; ++i)
        lines << rawValueLine(sample(i).time, sample(i).gas.data());
    return writeRawData(lines, error);
}

bool clsAlarm::ReadStored(QString *error)
{
    QSqlDatabase db;
    if (!OpenLogDatabase(DatabasePath(), db, error))
        return false;
    LogHeadLoad load;
    load.headerColumns = {BaseInfo::Names,    BaseInfo::Dates,    BaseInfo::UserID,
                          BaseInfo::StationID, BaseInfo::SerialNo, BaseInfo::Interval,
                          BaseInfo::Sampling, BaseInfo::FolderID, BaseInfo::AH1, BaseInfo::Dcount};
    load.types = AlarmTypes;
    load.trendRules = true;
    bool found = false;
    if (!LoadLogHead(db, *this, load, found, error))
        return false;
    // Reset before loading, so a refused trend file leaves no samples counted as read.
    m_samplesRead = 0;
    return loadSamples(error);
}

bool clsAlarm::loadSamples(QString *error)
{
    if (header().Dcount < 0) {
        if (error)
            *error = GetResText(30747, {QStringLiteral("Log_head"), QStringLiteral("Dcount")});
        return false;
    }
    // Tested before the file is read, since the slots are fixed at 721 and writableSample does not
    // check its index. The path is fetched for the message alone; if that fails, its own error is
    // reported.
    if (header().Dcount > SampleSlots) {
        QString path;
        if (!storedTrendFile(path, error))
            return false;
        if (error)
            *error = GetResText(30707, {QDir::toNativeSeparators(path), header().Dcount, SampleSlots});
        return false;
    }
    std::vector<TrendRecord> records;
    if (!readStoredTrendFile(header().Dcount, records, error))
        return false;
    // The count follows the records actually delivered, not the header's Dcount.
    m_dataCount = qint32(records.size());
    for (int i = 0; i < m_dataCount; ++i) {
        Sample &s = writableSample(i);
        s.number = i;
        s.time = records[size_t(i)].time;
        for (int c = 0; c < 6; ++c)
            s.gas[size_t(c)] = records[size_t(i)].values[size_t(c)];
        s.flag = 0;
    }
    m_samplesRead = m_dataCount;
    return true;
}
