#pragma once
#include <QLocale>
#include <QString>

// Texts as a reader sees them where they are laid out: Qt's own text layout puts their characters
// on a line, right-to-left runs and all.
namespace TestSupport {
// The characters of the text left to right as Qt lays their glyphs out on one line of that
// direction (a character sharing its glyph with the one before it stands with it), direction marks
// left out, digits of any script as ASCII digits.
QString seenText(const QString &text, Qt::LayoutDirection direction = Qt::LeftToRight);
// The text with digits of any script as ASCII digits and without direction marks: what an export
// holds, read by someone who reads every digit.
QString asciiDigits(const QString &text);
// Whether the text holds digits of another set than the locale's.
bool foreignDigits(const QString &text, const QLocale &locale);
// Scripts no installed face covers are laid out all the same: the layout's notice of each, one a
// script and face, is left out of the test's output.
void quietAboutMissingFaces();
}  // namespace TestSupport
