#pragma once
#include <QString>

// A character beyond the 16-bit range takes two code units (a surrogate pair). A text cut between
// them holds half a character, which no file or database can store: it comes back as "?" or
// another character. A character as the reader sees it may take several characters more (a letter
// and its accent, the two halves of a flag, pictures joined into one): cut among them, the text
// shows another character than it holds. These keep texts to whole characters.

// The text without any half of a pair.
QString WithoutHalfCharacters(const QString &text);
// Where a text cut at most length units in ends after a whole character as the reader sees it; where
// its first such character is longer than that, after the last whole code point.
qsizetype WholeLength(const QString &text, qsizetype length);
// The first units of the text, at most length of them, ending after a whole character (WholeLength).
QString LeftWhole(const QString &text, qsizetype length);
