#pragma once
#include <QString>
#include <QStringList>

// A text that must go on over further lines (a table cell on paper) breaks between its words, but a
// date with its time breaks, if at all, only between the date and the time, and a date, a time or a
// number never inside: "1/20/2024" over "9:00:00 PM", never "PM" alone or "2024/04/" over "01".

// The parts of the text that a line break keeps whole, in their order: a general date's date and
// time (its date or time alone where it has no other), each word of a text of numbers (a number,
// "04/01 11:54:14"); none for any other text, which breaks by the rules of its words.
QStringList UnbrokenParts(const QString &text);
