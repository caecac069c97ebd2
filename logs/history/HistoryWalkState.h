#pragma once
#include <QtGlobal>

#include "core/VbDate.h"

// What one walk over the history areas carries from entry to entry: the header date of the record
// that took the last entry and that entry's kind (0 calibration, 1 bump test).
struct HistoryWalkState {
    VbDate lastDate = VbDate::emptyDate();
    qint16 lastKind = 0;
};
