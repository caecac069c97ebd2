#pragma once
#include <QtGlobal>

// The background colour of a cell that shows an event or status code: the program's one table of
// event-code colours. Colours are red + 256 green + 65536 blue; 0 means no colour of its own.
// present is the cell's colour now: codes 0 and -101 turn a coloured cell silver and leave an
// uncoloured one alone; -164 and -165 keep it.
qint32 EventCodeColor(qint32 code, qint32 present);

inline constexpr qint32 VbRgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
