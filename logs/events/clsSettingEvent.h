#pragma once
#include <QByteArray>
#include <QList>
#include <QStringList>

#include "logs/events/InstrumentEventRecord.h"

// The setting changes of one instrument: each block of the setting-change area holds one change (its
// date, a number and the instrument's settings after it, the 248-byte setting image). Stored under
// the instrument's "Setting Events" row (Types 14) in Setting_Event; a reload brings every stored
// change back, however many downloads gathered them.
class clsSettingEvent : public InstrumentEventRecord {
public:
    struct Change {
        qint32 SeqNo = 0;
        VbDate ChangeDate = VbDate::emptyDate();
        QString Pno;
        QString SettingData;  // the setting image as 496 hexadecimal digits
    };

    clsSettingEvent();

    void ClearDatas() override;
    qint32 DataCount() const override { return qint32(m_changes.size()); }
    const QList<Change> &Changes() const { return m_changes; }

    // Appends the change of one 256-byte block; false when the block is short.
    bool SetData(const QByteArray &vData);
    // Reads the header row and every stored change of the log, in the order they were stored.
    bool ReLoad(QString *error = nullptr) override;

    // The settings that differ between two setting images, label TAB new value per line.
    static bool getChangeData(const QString &oDat, const QString &dat, QStringList &chgDat, qint16 &cnt);

protected:
    bool eventRows(QList<QVariantList> &rows, QString *error) const override;

private:
    QList<Change> m_changes;
};
