#pragma once
#include <QString>
#include <QStringList>

#include "core/VbDate.h"

// The power events of one instrument, read once from the database at gDatabasePath, for the power-on
// periods around many dates.
class PowerEvents {
public:
    // rowsTable (SnapShot or Leak, or empty): the rows whose last one ends a period that nothing else
    // ends. False with the reason when the database cannot be read.
    bool load(const QString &model, const QString &serial, const QString &rowsTable, QString *error = nullptr);
    // The power-on period around a date: from the latest power-on before the date to the first
    // power-off after it, or to the next power-on when the instrument was switched on again first.
    // A period that neither ends (the instrument was on when it was docked) runs to the instrument's
    // last row, or to the date itself when that is later. The date itself where no power-on precedes it.
    void window(const VbDate &date, VbDate &powerOn, VbDate &powerOff) const;

private:
    QStringList m_ons;   // stored dates, ascending as the database orders them
    QStringList m_offs;
    QString m_lastRow;   // stored date of the instrument's last row, empty when it has none
};

// The power-on period of an instrument around a date, from the stored power events (see
// PowerEvents). False with the reason when the database cannot be read; the two dates then keep
// what they held.
bool GetPowerWindow(const QString &model, const QString &serial, const QString &rowsTable, const VbDate &date,
                    VbDate &powerOn, VbDate &powerOff, QString *error = nullptr);
