#pragma once
#include <QString>
#include <QtGlobal>

#include <array>

#include "core/VbDate.h"
#include "logs/LogValue.h"

class clsInstrument;
class QByteArray;

// The log record family. Every log kind (interval and alarm trends, events, histories, snapshots)
// derives its record class from LogRecord and its collection from LogCollection<Record>
// (logs/LogCollection.h). A new kind plugs in like this:
//   - give LogRecord the kind's LogRecordTraits (which header and channel indexes it offers, what
//     ClearDatas resets) and implement DataCount, Update and ReLoad;
//   - SetHeader: call ParseLogHeader (logs/LogHeader.h) with the kind's LogHeaderOptions;
//   - storage: the Log_head row through LogHeadRow (logs/LogHeadRow.h): InsertLogHead, FindStoredLog,
//     NextSeqNo, LoadLogHead, all with bound values inside one DbTransaction per Update;
//   - the collection: derive from LogCollection<Record> and implement ReadImage over the image, which
//     ReadBinaryLog loads once with LoadDumpImage (link/modBinaryDump.h);
//   - the image builder: add the kind's writer under tests/tools/imagebuilder/.

// One channel record: the per-channel columns of Log_head ("Gas" + channel + 1 + field name).
struct LogChannel {
    QString Name;
    float Full = -101;
    float Desit = -101;
    qint16 Point = -101;
    QString Unit;
    float Avr = -101;
    float Max = -101;
    float Min = -101;
    VbDate MaxDate = VbDate::emptyDate();
    VbDate MinDate = VbDate::emptyDate();
    bool Enable = false;
    float Warning = -101;
    float Alarm = -101;
    float Stel = -101;
    float Twa = -101;
    float Ratio = -101;
    float Third = -101;
    qint16 LoFlag = 0;
    float Change = -101;
    float Factor = -101;
    float Full_l = -101;
    float Desit_l = -101;
    qint16 Point_l = -101;
    QString Unit_l = QStringLiteral("-101");
    float UpperLimit = -101;

    // The channel of a new record, before any clearing: every field zero, false or empty.
    static LogChannel zero();
};

// The header values of one log: the header columns of Log_head.
struct LogHeaderValues {
    QString Names;
    qint32 LogNo = 0;
    VbDate Dates = VbDate::emptyDate();
    VbDate Last = VbDate::emptyDate();
    QString UserID;
    QString StationID;
    QString SerialNo;
    QString FolderID;
    qint32 Interval = 0;
    qint16 Sampling = 0;
    qint32 Dcount = 0;
    qint16 LunchBreak = 0;
    qint16 AH1 = 0;
    qint32 LEL_lo = 0, LEL_hi = 0, ppm_lo = 0, ppm_hi = 0, vol_lo = 0, vol_hi = 0;
};

// Where the record classes differ in the family's shared members.
struct LogRecordTraits {
    int channels = 6;              // channels GasListInfo reaches: 0 .. channels - 1
    int clearedChannels = 6;       // channels ClearDatas resets: 0 .. clearedChannels - 1
    bool hasLast = false;          // GasBaseInfo(3), the end of the log
    bool hasThird = true;          // GasListInfo(n, 16)
    bool hasUpperLimit = true;     // GasListInfo(n, 24)
    bool clearsAH1 = false;        // ClearDatas resets AH1
    bool clearsRanges = true;      // ClearDatas resets the six range values (LEL_lo .. vol_hi)
    bool clearsThirdLoFlag = false;  // ClearDatas resets Third and LoFlag
    bool clearsErrorAndDuplicate = true;  // ClearDatas resets Error and Duplicate
    bool hasAH1 = true;            // GasBaseInfo(15)
    int lastListIndex = 24;        // GasListInfo gives Null beyond this index
    int lastSettableListIndex = 23;  // the GasListInfo set ignores indexes beyond this one
};

// Header value indexes of GasBaseInfo.
namespace BaseInfo {
enum : int { Names = 0, LogNo = 1, Dates = 2, Last = 3, UserID = 6, StationID = 7, SerialNo = 8, FolderID = 10,
             Interval = 11, Sampling = 12, Dcount = 13, LunchBreak = 14, AH1 = 15, LEL_lo = 16, LEL_hi = 17,
             ppm_lo = 18, ppm_hi = 19, vol_lo = 20, vol_hi = 21 };
}
// Channel value indexes of GasListInfo.
namespace ListInfo {
enum : int { Name = 0, Full = 1, Desit = 2, Point = 3, Unit = 4, Max = 5, Min = 6, Avr = 7, MaxDate = 8,
             MinDate = 9, Enable = 10, Warning = 11, Alarm = 12, Stel = 13, Twa = 14, Ratio = 15, Third = 16,
             LoFlag = 17, Change = 18, Factor = 19, Full_l = 20, Desit_l = 21, Point_l = 22, Unit_l = 23,
             UpperLimit = 24, Count = 25 };
}

class LogRecord {
public:
    static constexpr int kChannelRecords = 7;

    explicit LogRecord(const LogRecordTraits &traits);
    virtual ~LogRecord();
    LogRecord(const LogRecord &) = delete;
    LogRecord &operator=(const LogRecord &) = delete;

    QString ModelName() const { return m_modelName; }
    void setModelName(const QString &name) { m_modelName = name; }
    QString Key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    qint32 SeqNo() const { return m_seqNo; }
    void setSeqNo(qint32 seqNo) { m_seqNo = seqNo; }
    bool Error() const { return m_error; }
    void setError(bool error) { m_error = error; }
    bool Duplicate() const { return m_duplicate; }
    void setDuplicate(bool duplicate) { m_duplicate = duplicate; }
    clsInstrument *Instrument() const { return m_instrument; }
    void setInstrument(clsInstrument *instrument) { m_instrument = instrument; }
    // The database the record stores into and reloads from; ClearDatas takes the program's.
    QString DatabasePath() const { return m_databasePath; }
    void setDatabasePath(const QString &path) { m_databasePath = path; }

    // Resets the record's counts, header and channel table to their defaults.
    virtual void ClearDatas();

    // Header values by index (BaseInfo); unknown indexes give Null. The set returns false and keeps
    // the stored value when the value cannot be converted or the index takes no value.
    // A kind with header values of its own (a second serial number, a power-on period) adds them.
    virtual LogValue GasBaseInfo(int Types) const;
    virtual bool setGasBaseInfo(int Types, const LogValue &value);
    // Channel values by channel and index (ListInfo); a channel out of reach gives Empty.
    LogValue GasListInfo(int GasNo, int Types) const;
    bool setGasListInfo(int GasNo, int Types, const LogValue &value);

    virtual qint32 DataCount() const = 0;
    // Reads the log header at st (the first marker byte) and moves st past it.
    virtual bool SetHeader(const QByteArray &vData, int &st) = 0;
    // Stores the log: all of it in one transaction, or nothing; false with the reason on failure.
    virtual bool Update(QString *error = nullptr) = 0;
    // Loads the stored log SeqNo of ModelName back; false with the reason on failure.
    virtual bool ReLoad(QString *error = nullptr) = 0;
    // ReLoad for the windows that show or print the record: the reason of a failure is kept, so
    // that nothing of a log that could not be read is printed.
    bool Load(QString *error = nullptr);
    // Why the last Load failed; empty after one that succeeded (or before the first).
    const QString &LoadFailure() const { return m_loadFailure; }
    // Whether a reload reads the stored texts (IDs, channel names and units, those of the detail
    // rows) whole. Off, they are read only as far as a window shows them (core/ShownText.h), so
    // that texts of megabytes another program stored open as fast as short ones; an export, which
    // writes them whole, turns it on for its own reload (logs/WholeLogTexts.h).
    bool WholeTexts() const { return m_wholeTexts; }
    void setWholeTexts(bool whole) { m_wholeTexts = whole; }
    // Whether a text the record holds may have been read cut.
    virtual bool HoldsCutTexts() const;

    // Direct access for the family's parsers and stores.
    LogHeaderValues &header() { return m_header; }
    const LogHeaderValues &header() const { return m_header; }
    LogChannel &channel(int n) { return m_channels[size_t(n)]; }
    const LogChannel &channel(int n) const { return m_channels[size_t(n)]; }
    const LogRecordTraits &traits() const { return m_traits; }

private:
    LogRecordTraits m_traits;
    QString m_modelName;
    QString m_key;
    qint32 m_seqNo = 0;
    bool m_error = false;
    bool m_duplicate = false;
    clsInstrument *m_instrument = nullptr;
    QString m_databasePath;
    QString m_loadFailure;
    bool m_wholeTexts = false;
    LogHeaderValues m_header;
    std::array<LogChannel, kChannelRecords> m_channels;
};
