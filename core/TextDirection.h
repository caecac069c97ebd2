#pragma once
#include <QString>

// Dates and times stand in windows and on paper that read left to right, in locales whose words or
// digits read right to left. Left alone, the blanks and separators between such runs join them and
// the parts change places ("٠٣/٠٥ ٠٧:٠٨:٠٩" shows its time first).

// A text of the program's own pattern ("mm/dd hh:nn:ss"): a left-to-right mark after every run of
// right-to-left letters or Arabic digits, so that every part stands where the pattern puts it.
QString KeepLeftToRight(const QString &text);

// A text in the locale's own form (its short date, its long time): when it holds right-to-left
// letters, Arabic digits or marks, it is isolated, so that it reads in its own direction as a
// whole and leaves the text around it where it stands.
QString IsolateDirection(const QString &text);

// The text without direction marks and isolates: what a reader sees of it.
QString WithoutDirectionMarks(const QString &text);
// One of those marks or isolates.
bool IsDirectionControl(char32_t c);
