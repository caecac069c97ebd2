#pragma once
#include <QString>

class clsInstrument;

// Fills gas slot `channel` of the instrument from a 33-character gas information record: name
// (characters 4-13), full scale (14-21), resolution (22-29; its decimals give the channel's), unit
// (30-33). A record of 33 "*" is the empty slot: no gas, no full scale, no alarm points.
void ParseGasInfoRecord(const QString &text, clsInstrument &instrument, int channel);
