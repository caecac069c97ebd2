#pragma once
#include <QString>
#include <QtGlobal>

#include "logs/LogRecord.h"
#include "logs/history/HistoryEntries.h"

class QSqlDatabase;
struct HistoryWalkState;

// One calibration history (Log_head Types 3) or bump-test history (Types 10) of one instrument: the
// header, the channel table and the dated entries with each channel's readings before and after.
// Parsed from one history block of the memory image, or reloaded with every stored entry.
class clsHistory : public LogRecord {
public:
    static constexpr qint32 CalibrationTypes = 3;
    static constexpr qint32 BumpTypes = 10;

    clsHistory();

    void ClearDatas() override;
    LogValue GasBaseInfo(int Types) const override;
    bool setGasBaseInfo(int Types, const LogValue &value) override;

    // Entries that ReLoad filled; the views read entries 0 to DataCount - 1. Its set is ignored.
    qint32 DataCount() const override { return m_dataCount; }
    // Entry dates gathered by the parser or AddHistory; the store writes entries 0 to Dcount - 1.
    qint16 Dcount() const { return m_dcount; }
    void setDcount(qint16 count) { m_dcount = count; }

    // Entry dates and the per-entry values of channel 0 to 5; a negative index or a channel
    // outside these throws std::out_of_range.
    VbDate Dates(int Index) const { return m_entries.date(Index); }
    void setDates(int Index, const VbDate &date) { m_entries.setDate(Index, date); }
    qint32 RealSeqNo(int Index) const { return m_entries.at(0, Index).RealSeqNo; }
    const HistoryEntry &entry(int GasNo, int Index) const { return m_entries.at(GasNo, Index); }
    HistoryEntry &entryRef(int GasNo, int Index) { return m_entries.ref(GasNo, Index); }
    // Judge and LoFlag are set as single values, kept as whole numbers (halves to even).
    void setJudge(int GasNo, int Index, float value);
    void setLoFlag(int GasNo, int Index, float value);

    // Puts one channel's readings at the entry of that date (a new entry when the date is new);
    // ignored once 300 dates are held. Throws std::out_of_range for a channel outside 0 to 5.
    void AddHistory(int GasNo, const VbDate &date, float Before, float After, const QString &no);

    // The history header at st (its first marker byte); st ends after the second serial number.
    bool SetHeader(const QByteArray &vData, int &st) override;
    // One 7-byte entry at st into the record; st moves on by 7. Throws DumpRangeError when the entry
    // runs past the block.
    bool SetData(const QByteArray &vData, int &st, HistoryWalkState &walk);

    // Stores the history under the instrument's one head row of its kind and adds the entries not
    // stored yet; all in one transaction. A failed head lookup sets Error and stores nothing.
    bool HistoryUpdate(QString *error = nullptr);
    bool Update(QString *error = nullptr) override { return HistoryUpdate(error); }
    // Loads the stored history SeqNo of ModelName with every stored entry, newest first.
    bool ReLoad(QString *error = nullptr) override;
    bool HoldsCutTexts() const override;

    // Appends one line to the serial log file.
    bool SetSerialLog(const QString &SetValue) const;

    QString DockSerialNo() const { return m_dockSerialNo; }
    // The kind by the header's Sampling: 3 calibration, 10 bump test.
    qint32 LogTypes() const { return header().Sampling == 0 ? CalibrationTypes : BumpTypes; }

private:
    bool findHead(QSqlDatabase db, qint32 &seqNo, bool &found, QString *error) const;
    bool storeEntries(QSqlDatabase db, qint32 headSeqNo, QString *error) const;
    bool loadEntries(QSqlDatabase db, bool bump, QString *error);

    HistoryEntries m_entries;
    QString m_dockSerialNo;
    qint16 m_dcount = 0;
    qint32 m_dataCount = 0;
};
