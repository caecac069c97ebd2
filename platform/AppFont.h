#pragma once
#include <QFont>

#include "core/Globals.h"

// The program-wide font description and the toolkit's font.
QFont ToQFont(const AppFontDesc &desc);
AppFontDesc FromQFont(const QFont &font, const AppFontDesc &base = {});
// The application font as the reports print it: in the program's own face ("Arial") while none
// has been chosen, never in the toolkit's default face.
QFont ProgramFont();
