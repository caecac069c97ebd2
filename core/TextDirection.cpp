/*
 * Keeps text with right-to-left letters or Arabic digits in its place inside left-to-right output.
 * The functions walk the text by code point, so a surrogate pair is judged and copied whole, and
 * they decide by the Unicode direction class of that code point. Two of them add invisible marks,
 * and WithoutDirectionMarks takes such characters out again with IsDirectionControl as its test.
 * Nothing is kept between calls.
 */
#include "core/TextDirection.h"

namespace {
constexpr char16_t kLeftToRightMark = u'\u200E';
constexpr char16_t kFirstStrongIsolate = u'\u2068';
constexpr char16_t kPopDirectionalIsolate = u'\u2069';

// The code point at i and how many units it takes.
char32_t codePointAt(const QString &text, qsizetype i, qsizetype *units)
{
    // A surrogate without its partner counts as one unit, so a scan still moves on and does not
    // read past the end.
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
    }
    *units = 1;
    return text.at(i).unicode();
}

QChar::Direction directionAt(const QString &text, qsizetype i)
{
    qsizetype units = 0;
    // Past the end the answer is a paragraph separator, so a separator that closes the text is not
    // taken for part of a number.
    return i < text.size() ? QChar::direction(codePointAt(text, i, &units)) : QChar::DirB;
}

// Right-to-left letters and marks, and Arabic digits, which join the blanks around them into a
// right-to-left run.
bool readsRightToLeft(QChar::Direction d)
{
    return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirAN;
}

}  // namespace

QString KeepLeftToRight(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    bool inRun = false;
    QChar::Direction last = QChar::DirL;
    for (qsizetype i = 0, units = 0; i < text.size(); i += units) {
        const char32_t c = codePointAt(text, i, &units);
        const QChar::Direction d = QChar::direction(c);
        // a combining mark goes with its letter; one separator between Arabic digits is the number's
        const bool continues = readsRightToLeft(d) || (inRun && d == QChar::DirNSM)
                               || (inRun && d == QChar::DirCS && last == QChar::DirAN
                                   && directionAt(text, i + units) == QChar::DirAN);
        // In "٠٣/٠٥ ٠٧" the slash stands between Arabic digits and continues the run, but the
        // blank ends it, so the mark goes in before the blank. A mark already there is not
        // doubled.
        if (!continues && inRun && c != kLeftToRightMark)
            out += QChar(kLeftToRightMark);
        inRun = continues;
        // A combining mark leaves the class of its base in place, so a separator after a marked
        // digit still sees the digit.
        if (d != QChar::DirNSM)
            last = d;
        out += text.mid(i, units);
    }
    if (inRun)
        out += QChar(kLeftToRightMark);
    return out;
}

QString IsolateDirection(const QString &text)
{
    for (qsizetype i = 0, units = 0; i < text.size(); i += units)
        if (readsRightToLeft(QChar::direction(codePointAt(text, i, &units))))
            return QChar(kFirstStrongIsolate) + text + QChar(kPopDirectionalIsolate);
    return text;
}

QString WithoutDirectionMarks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0, units = 0; i < text.size(); i += units)
        if (!IsDirectionControl(codePointAt(text, i, &units)))
            out += text.mid(i, units);
    return out;
}

bool IsDirectionControl(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirLRE:
    case QChar::DirRLE:
    case QChar::DirLRO:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return c == 0x200E || c == 0x200F || c == 0x061C;  // the left-to-right, right-to-left and Arabic letter marks
    }
}
