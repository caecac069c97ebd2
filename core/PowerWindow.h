#pragma once
#include <QString>
#include <QStringList>

#include "core/VbDate.h"

// The power-on period a snapshot or leak check belongs to: the shown start and end, and the last
// moment whose rows are its own (the rows from powerOn to last, both included).
struct PowerPeriod {
    VbDate powerOn;
    VbDate powerOff;
    VbDate last;
};

// The power events of one instrument, read once from the database at gDatabasePath, for the power-on
// periods around many dates.
class PowerEvents {
public:
    // rowsTable (SnapShot or Leak, or empty) and rowsTypes: the rows, of logs of that kind and model,
    // whose last one ends a period that nothing else ends. False with the reason when the database
    // cannot be read.
    bool load(const QString &model, const QString &serial, const QString &rowsTable, qint32 rowsTypes,
              QString *error = nullptr);
    // The period of a record taken at the date, so that every record lies in exactly one period and
    // every record of a period finds that same period: from the latest power-on at or before the
    // date to the first power-off after that power-on, or to the next power-on when the instrument
    // was switched on again first (a record at a power-on belongs to the period it opens). A period
    // that neither ends (the instrument was on when it was docked) runs to the instrument's last
    // row, or to the date itself when that is later. A record with no power-on before it, or taken
    // after its period's power-off (its power-on was lost), is a period of its own moment.
    PowerPeriod window(const VbDate &date) const;

private:
    QStringList m_ons;   // stored dates, ascending as the database orders them
    QStringList m_offs;
    QString m_lastRow;   // stored date of the instrument's last row of the kind, empty when it has none
};

// The power-on period of an instrument around a date, from the stored power events (see
// PowerEvents). False with the reason when the database cannot be read; the period then keeps what
// it held.
bool GetPowerWindow(const QString &model, const QString &serial, const QString &rowsTable, qint32 rowsTypes,
                    const VbDate &date, PowerPeriod &period, QString *error = nullptr);
