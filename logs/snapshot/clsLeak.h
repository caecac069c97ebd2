#pragma once
#include <QString>
#include <QtGlobal>

#include "logs/snapshot/SnapShotLog.h"

// A stored leak-check log (Log_head Types 13) as the views read it: the head row, its first and fourth
// gas channels, and every leak check of that instrument and model in the same power-on period.
// Only ever loaded from the database.
class clsLeak : public SnapShotLog {
public:
    static constexpr qint32 LeakTypes = 13;

    clsLeak();

    qint32 DataCount() const override { return LeakCount(); }
    qint32 LeakCount() const { return RowCount(); }
    void setLeakCount(qint32 count) { setRowCount(qMax(0, count)); }

    // Row accessors: channel 0 to 5; a row below 0 or another channel throws std::out_of_range.
    QString StationID(int row) const { return rows().at(row).StationID; }
    QString UserID(int row) const { return rows().at(row).UserID; }
    VbDate GasDate(int row) const { return rows().at(row).Date; }
    QString GasMode(int row) const { return rows().at(row).Mode; }
    float GasValue(int row, int GasNo) const { return channelOf(row, GasNo).Value; }
    qint16 GasEvent(int row, int GasNo) const;
    QString GasUnit(int row, int GasNo) const { return channelOf(row, GasNo).Unit; }
    qint16 GasPoint(int row, int GasNo) const { return channelOf(row, GasNo).Point; }
    qint16 GasDesit(int row, int GasNo) const;
    float GasFullScale(int row, int GasNo) const { return channelOf(row, GasNo).Full; }

    bool SetHeader(const QByteArray &, int &) override { return false; }
    bool Update(QString * = nullptr) override { return false; }
    // Loads the stored leak-check log SeqNo of ModelName and the leak checks of its power-on period.
    bool ReLoad(QString *error = nullptr) override;

protected:
    bool readRow(LogRowReader &r, SnapRow &row) override;

private:
    const SnapRowChannel &channelOf(int row, int GasNo) const;
};
