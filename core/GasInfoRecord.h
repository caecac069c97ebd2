#pragma once
#include <QString>

class clsInstrument;

// Fills one gas slot of the instrument from the instrument's 33-character gas information record
// (name at 4-13, full scale at 14-21, resolution at 22-29, unit at 30-33); 33 "*" empty the slot.
// False, and the slot unchanged, when a number field does not read as a number.
bool ParseGasInfoRecord(const QString &text, clsInstrument &instrument, int channel);
