#pragma once
#include <QString>

// A character beyond the 16-bit range takes two code units (a surrogate pair). A text cut between
// them holds half a character, which no file or database can store: it comes back as "?" or
// another character. These keep texts to whole characters.

// The text without any half of a pair.
QString WithoutHalfCharacters(const QString &text);
// The first units of the text, at most length of them, never ending inside a pair.
QString LeftWhole(const QString &text, qsizetype length);
