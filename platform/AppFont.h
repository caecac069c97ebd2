#pragma once
#include <QFont>

#include "core/Globals.h"

// The program-wide font description and the toolkit's font.
QFont ToQFont(const AppFontDesc &desc);
AppFontDesc FromQFont(const QFont &font, const AppFontDesc &base = {});
// The application font, in the program's own face ("Arial") while none has been chosen: what
// the screen and the paper print in.
QFont ProgramFont();
