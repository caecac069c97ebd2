#pragma once
#include <QString>

#include "core/VbDate.h"

// The power-on period of an instrument around a date, from the stored power events in the database
// at gDatabasePath: the latest power-on before the date and the first power-off after it; the date
// itself where there is none. False with the reason when the database cannot be read; the two dates
// then keep what they held.
bool GetPowerWindow(const QString &model, const QString &serial, const VbDate &date, VbDate &powerOn,
                    VbDate &powerOff, QString *error = nullptr);
