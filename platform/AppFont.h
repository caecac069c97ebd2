#pragma once
#include <QFont>
#include <QStringList>

#include "core/Globals.h"

// The program-wide font description and the toolkit's font.
QFont ToQFont(const AppFontDesc &desc);
AppFontDesc FromQFont(const QFont &font, const AppFontDesc &base = {});
// The application font as the reports print it: in the program's own face ("Arial") while none
// has been chosen, never in the toolkit's default face.
QFont ProgramFont();
// The faces a text in the named face is drawn in, on the screen and on paper: the face, then a
// Japanese face with a bold of its own for the characters the face lacks.
QStringList ProgramFaces(const QString &face);
