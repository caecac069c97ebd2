#pragma once
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// How a text field of the calibration certificate falls into printed lines. The form shows the same
// lines and takes no more, so that what the user sees is what prints.
namespace CertificateLines {
// The smallest size a certificate text is printed at, and the room of a content line at that size
// (twips): a line holds at most 59 characters and no more than this room holds at that size.
constexpr double SmallestPoints = 6;
constexpr int LineChars = 59;
double LineRoom();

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
