#pragma once
#include <QString>
#include <QtGlobal>

#include "logs/snapshot/SnapShotLog.h"

class QSqlDatabase;

// One snapshot log: a page of spot readings the instrument took in normal operation (mode byte 0, 1:
// Log_head Types 11), as a leak check (2, 3: Types 13) or as a benzene-select reading (4, 5: Types 16).
// Parsed from one page of the memory image into row 0, or reloaded with every snapshot of its kind
// taken in the same power-on period.
class clsSnapShot : public SnapShotLog {
public:
    static constexpr qint32 NormalTypes = 11;
    static constexpr qint32 LeakTypes = 13;
    static constexpr qint32 BenzeneTypes = 16;

    clsSnapShot();

    void ClearDatas() override;
    qint32 DataCount() const override { return SnapCount(); }
    qint32 SnapCount() const { return RowCount(); }
    void setSnapCount(qint32 count) { setRowCount(qMax(0, count)); }

    // Row accessors: channel 0 to 5 (5 is the temperature channel); a row below 0 or another channel
    // throws std::out_of_range.
    float GasValue(int GasNo, int row) const;
    float GasEvent(int GasNo, int row) const;
    void setGasEvent(int GasNo, int row, float value);
    VbDate GasDate(int row) const { return rows().at(row).Date; }
    QString StationID(int row) const { return rows().at(row).StationID; }
    QString UserID(int row) const { return rows().at(row).UserID; }
    qint16 LunchBreak(int row) const { return qint16(rows().at(row).LunchBreak); }
    // The benzene-select mode of a log's LunchBreak: a concentration reading (4) or STEL; none when
    // it is not stored (-101).
    static QString ModeText(qint32 lunchBreak);

    // The page header at st; st ends after the mode bytes, or 96 bytes on from where a refused or
    // unreadable header stopped. A refused header is never stored.
    bool SetHeader(const QByteArray &vData, int &st) override;
    // The reading block at st into row 0 by the mode byte; st moves on by 18 (modes 0 to 5). A
    // reading that does not lie whole in the page gets no value, and its store a note. Throws
    // std::out_of_range for a benzene-select page without a named channel.
    bool SetData(const QByteArray &vData, int &st, int Tfno = 0);
    bool HeaderAccepted() const { return m_headerAccepted; }
    // The page's place among the snapshot pages of the memory, from 1.
    qint32 PageNumber() const;
    // What a download says of a page whose header was refused: it names the page by its number.
    QString RefusalLine() const;
    // What it says of a page whose readings could not be read whole.
    QString UnreadLine() const;
    // What the last Update that stored the page has to say of it beside success: the readings it
    // stored as no value. Empty when there is nothing to say.
    QString StoreNote() const { return m_storeNote; }

    // Stores the page by its mode byte (nothing for other modes), unless that snapshot is stored
    // already; head row and row in one transaction. A refused header or readings not read whole are
    // never stored (false, with RefusalLine or UnreadLine). A failed lookup sets Error, and a record
    // with Error set is not stored (false).
    bool Update(QString *error = nullptr) override;
    // Loads the stored log SeqNo of ModelName and the snapshots of its kind in its power-on period.
    bool ReLoad(QString *error = nullptr) override;

    // The kind of a mode byte: 11, 13 or 16, 0 for a mode that is not stored.
    static qint32 TypesOfMode(int mode);

protected:
    bool readRow(LogRowReader &r, SnapRow &row) override;

private:
    void readTriplet(const QByteArray &vData, int pos, int gasNo);
    bool save(qint32 types, QString *error);
    bool insertRow(QSqlDatabase db, qint32 types, qint32 headSeqNo, QString *error) const;
    // The notice of a stored page whose last readings ran past its end: instrument, date, channels.
    QString cutNote() const;

    bool m_headerAccepted = false;
    bool m_readingsRead = false;
    quint32 m_cutChannels = 0;  // bit n: channel n's reading ran past the page's end
    QString m_storeNote;
};
