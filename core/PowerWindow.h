#pragma once
#include <QString>

#include "core/VbDate.h"

// The power-on period of an instrument around a date, from its stored power events (Log_head Types
// 7): powerOn the latest power-on strictly before the date, powerOff the earliest power-off strictly
// after it. Without a power-on both are the date; without a power-off, powerOff is the date.
// Reads the database at gDatabasePath; false (outputs unchanged) when it cannot be read.
bool GetPowerWindow(const QString &model, const QString &serial, const VbDate &date, VbDate &powerOn,
                    VbDate &powerOff, QString *error = nullptr);
