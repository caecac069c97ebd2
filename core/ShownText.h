#pragma once
#include <QString>

// A stored text may be of any length (a database another program wrote): a name or ID of megabytes
// laid out whole would stall the window that shows it. Where such a text stands in one line (a list
// row, a tree node, a grid cell, a title) it shows cut, and whole, as far as a tool tip can hold it,
// one step away.

// The text, or its first characters and "…" when it is longer than a line can show.
QString ShownText(const QString &text);
// How many of a text's first characters the line and the tool tip show, and one more, by which they
// tell that it was longer: a reader that only shows the text needs no more of it.
qsizetype ShownCharacters();
// The first ShownCharacters() of a text: all of it that a line and its tool tip can show, for a text
// that goes into a shown one (a unit after a reading).
QString ShownStart(const QString &text);
// Whether a text may be the ShownStart of a longer one: as long as that start, or as long but for
// a last character kept whole.
bool MayBeShownStart(const QString &text);
// The same start of a stored text, taken in the query ("substr(column, 1, n)"), so that no more of
// it is read out; two texts that part only beyond it show as one.
QString ShownStartSql(const QString &column);
// A message's text of any number of lines, each line that would pass the screen many times over
// cut as above; a line the user can read (a path, a reason) stays whole.
QString ShownMessage(const QString &text);
// What the tool tip of a cut text shows: the text in lines that a screen can hold, cut only where
// it would pass the screen, as a tool tip takes it (markup, the text escaped); empty for a text
// that ShownText shows whole.
QString ShownToolTip(const QString &text);
