#pragma once
#include <QFont>

#include "core/Globals.h"

// The program-wide font description and the toolkit's font.
QFont ToQFont(const AppFontDesc &desc);
AppFontDesc FromQFont(const QFont &font, const AppFontDesc &base = {});
