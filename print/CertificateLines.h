#pragma once
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// How a text field of the calibration certificate falls into printed lines. The form shows the same
// lines and takes no more, so that what the user sees is what prints.
namespace CertificateLines {
// The smallest size a certificate text is printed at. A line holds at most 59 characters and no
// more than the room of the page's content column holds at that size: the column of a page with
// 8 inches between its margins (a Letter or an A4 sheet), less its insets, in twips. On a printer
// with wider margins the widest of such lines lose their end.
constexpr double SmallestPoints = 6;
constexpr int LineChars = 59;
constexpr double LineRoom = 0.7 * (8 * 1440 - 2 * 1200) - 2 * 100;

struct Split {
    QStringList lines;
    QList<bool> broken;   // the line ended at a line break of the text
    bool single = false;  // a short text without a line break: one line in the band's middle
    qsizetype used = 0;   // the characters of the text that the lines hold; the rest is not printed
};
// face: the face the certificate prints in. A line ends at a line break (CR LF), after 59
// characters, or before the character that would make it wider than the line's room; at most
// maxLines lines.
Split Lines(const QString &text, int maxLines, const QFont &face);
}  // namespace CertificateLines
