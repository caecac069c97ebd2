#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

#include "logs/trend/TrendLogRecord.h"

class TrendFile;

// One alarm trend log (Log_head Types 2): 720 samples of the six channels around one alarm, sample
// 360 at the alarm moment (Dates). The parse writes the samples straight into the log's parsed trend
// file; a reload holds them.
class clsAlarm : public TrendLogRecord {
public:
    static constexpr qint32 AlarmTypes = 2;
    static constexpr int Samples = 720;     // the samples the members reach
    static constexpr int SampleSlots = 721; // the samples a reload can hold

    clsAlarm();

    void ClearDatas() override;

    qint32 DataCount() const override { return m_dataCount; }
    // Stores n, at most 720.
    void setDataCount(qint32 n) { m_dataCount = qBound(0, n, Samples); }
    // Sample i (0 to 719) and channel GasNo (0 to 5); outside, the gets give 0 (the date 0) and the
    // sets do nothing.
    VbDate DateTimes(int i) const { return reachable(i) ? sample(i).time : VbDate(); }
    void setDateTimes(int i, const VbDate &date);
    float Value(int GasNo, int i) const;
    bool setValue(int GasNo, int i, const LogValue &value);
    qint16 LoFlag(int i) const { return reachable(i) ? sample(i).flag : qint16(0); }

    bool SetHeader(const QByteArray &vData, int &st) override;
    // One 16-byte sample at st into the trend file, Apnt sampling intervals from the alarm; st moves on
    // by 16. Throws DumpRangeError when the sample lies outside vData.
    bool SetData(const QByteArray &vData, int &st, TrendFile &Tfno, int Apnt);

    // The fixed-column text lines of an alarm trend (characters counted from 1); with TestFlag a line
    // is only checked. Names, full scales and resolutions of channels 2 and 3 (5-24): false when a
    // channel has a name but no resolution digit.
    bool SetData96(const QString &vData, bool TestFlag);
    // The channel-settings line of channels 3 and 4.
    bool SetDataBC(const QString &vData, bool TestFlag);
    // Serial number (5-16) and sampling flag (23); false when characters 18-21 are no number.
    bool SetDataBB(const QString &vData, bool TestFlag);
    // Sample number (11-14, 1 to 720) of a sample without readings, at Dates + (n - 181) intervals.
    bool SetDataXX(const QString &vData, bool TestFlag);

    // Stores the log once (its Log_head row, Types 2) in one transaction.
    bool Update(QString *error = nullptr) override;
    bool ReLoad(QString *error = nullptr) override;
    // What ReLoad reads of the stored log, its header row and its samples, refused for the same
    // reasons, without the raw-data file; the database file is to be there.
    bool ReadStored(QString *error = nullptr);

private:
    struct Sample {
        qint32 number = 0;
        VbDate time;
        std::array<float, kChannelRecords> gas{};
        qint16 flag = 0;
    };
    static bool reachable(int i) { return i >= 0 && i < Samples; }
    // The samples are made on their first write: a parse writes the trend file, never them, and
    // until then every sample reads as cleared.
    const Sample &sample(int i) const;
    Sample &writableSample(int i);
    bool loadSamples(QString *error);

    std::vector<Sample> m_samples;
    qint32 m_dataCount = 0;
    qint32 m_samplesRead = 0;  // records of the last reload's trend file
};
