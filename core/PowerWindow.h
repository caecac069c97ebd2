#pragma once
#include <QString>
#include <QStringList>

#include "core/VbDate.h"

// The power events of one instrument, read once from the database at gDatabasePath, for the power-on
// periods around many dates.
class PowerEvents {
public:
    // False with the reason when the database cannot be read.
    bool load(const QString &model, const QString &serial, QString *error = nullptr);
    // The power-on period around a date: the latest power-on before the date and the first power-off
    // after it; the date itself where there is none.
    void window(const VbDate &date, VbDate &powerOn, VbDate &powerOff) const;

private:
    QStringList m_ons;   // stored dates, ascending as the database orders them
    QStringList m_offs;
};

// The power-on period of an instrument around a date, from the stored power events. False with the
// reason when the database cannot be read; the two dates then keep what they held.
bool GetPowerWindow(const QString &model, const QString &serial, const VbDate &date, VbDate &powerOn,
                    VbDate &powerOff, QString *error = nullptr);
