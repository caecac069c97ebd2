/*
 * Turns a time pattern into a list of pieces and writes times by joining ready-made texts. The
 * constructor compiles the pattern, then compares the result with QLocale's at a set of check
 * times; one difference, or a field that compile() refuses, leaves the object in the state where
 * append() asks QLocale for each text. This is settled once in the constructor, and the methods
 * that write text change no member, so one object can serve many callers through shared().
 */
#include "core/TimePatternFormat.h"

#include <algorithm>

namespace {
// The text of the quoted part that starts at i, read as QLocale reads it ("''" is a quote); i moves
// past it.
QString quotedText(const QString &pattern, qsizetype &i)
{
    // On entry i stands on the opening quote. Inside the part a doubled quote gives one quote, so
    // 'o''clock' reads as o'clock; a part that is not closed runs to the end of the pattern.
    ++i;
    if (i < pattern.size() && pattern.at(i) == u'\'') {
        ++i;
        return QStringLiteral("'");
    }
    QString text;
    while (i < pattern.size()) {
        if (pattern.at(i) != u'\'') {
            text += pattern.at(i++);
        } else if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
            text += u'\'';
            i += 2;
        } else {
            ++i;
            break;
        }
    }
    return text;
}

qsizetype runLength(const QString &pattern, qsizetype i)
{
    qsizetype n = 1;
    while (i + n < pattern.size() && pattern.at(i + n) == pattern.at(i))
        ++n;
    return n;
}

// A day-half field outside the quoted parts makes "h" count the hours of a half day.
bool hasDayHalf(const QString &pattern)
{
    for (qsizetype i = 0; i < pattern.size();) {
        if (pattern.at(i) == u'\'') {
            // Called only to move i past the quoted part; an "a" inside it is text and no field.
            quotedText(pattern, i);
            continue;
        }
        if (pattern.at(i) == u'a' || pattern.at(i) == u'A')
            return true;
        ++i;
    }
    return false;
}

// Times that meet every field's edges: each hour once, one- and two-digit minutes and seconds,
// midnight, noon and the last second of each half day.
std::vector<QTime> checkTimes()
{
    std::vector<QTime> times{QTime(0, 0, 0), QTime(12, 0, 0), QTime(11, 59, 59), QTime(23, 59, 59)};
    // Hour 9 gives 9:03:02, with one digit in each field, and hour 10 gives 10:10:15, with two.
    for (int h = 0; h < 24; ++h)
        times.emplace_back(h, h * 7 % 60, (h * 13 + 5) % 60);
    return times;
}
}  // namespace

TimePatternFormat::TimePatternFormat(const QLocale &locale, const QString &pattern)
    : m_locale(locale), m_pattern(pattern)
{
    m_compiled = compile();
    // compile() can give up halfway, and the pieces gathered until then must not stay.
    if (!m_compiled)
        m_pieces.clear();
    for (const QTime &t : checkTimes()) {
        QString made;
        if (m_compiled)
            appendPieces(made, t);
        // QLocale's text is made even when the pieces have been given up, since its length also
        // feeds m_longest.
        const QString shown = m_locale.toString(t, m_pattern);
        if (m_compiled && made != shown) {
            m_compiled = false;
            m_pieces.clear();
        }
        m_longest = std::max(m_longest, shown.size());
    }
}

std::shared_ptr<const TimePatternFormat> TimePatternFormat::shared(const QLocale &locale, const QString &pattern)
{
    // One per thread, so no lock is needed. A caller that holds the earlier format keeps it alive
    // after another locale or pattern takes its place here.
    thread_local std::shared_ptr<const TimePatternFormat> last;
    if (!last || last->m_locale != locale || last->m_pattern != pattern)
        last = std::make_shared<const TimePatternFormat>(locale, pattern);
    return last;
}

bool TimePatternFormat::compile()
{
    // Found out ahead of the loop, because the day half may stand after the hour: in "h:mm a" the
    // h is met first.
    const bool halfDay = hasDayHalf(m_pattern);
    QString dayHalfField;
    // Neighbouring literals grow into one piece, which leaves fewer pieces to walk for each time.
    const auto literal = [this](const QString &text) {
        if (!m_pieces.empty() && m_pieces.back().field == Field::Literal)
            m_pieces.back().literal += text;
        else
            m_pieces.push_back({Field::Literal, false, text});
    };
    for (qsizetype i = 0; i < m_pattern.size();) {
        const QChar c = m_pattern.at(i);
        if (c == u'\'') {
            literal(quotedText(m_pattern, i));
            continue;
        }
        qsizetype n = runLength(m_pattern, i);
        switch (c.unicode()) {
        case 'h':
        case 'H':
        case 'm':
        case 's': {
            // A field takes at most two letters; a longer run is read in turns, "hhh" as "hh" and
            // then "h".
            n = std::min<qsizetype>(n, 2);
            const Field field = c == u'm' ? Field::Minute
                                : c == u's' ? Field::Second
                                : c == u'h' && halfDay ? Field::Hour12
                                               : Field::Hour24;
            m_pieces.push_back({field, n == 2, QString()});
            break;
        }
        case 'a':
        case 'A': {
            // A "p" belongs to the field only directly after the "a"; the letters are kept as
            // spelled, because QLocale is asked for that very spelling below.
            n = i + 1 < m_pattern.size() && (m_pattern.at(i + 1) == u'p' || m_pattern.at(i + 1) == u'P') ? 2 : 1;
            const QString field = m_pattern.mid(i, n);
            if (!dayHalfField.isEmpty() && field != dayHalfField)
                return false;  // two spellings of the day half: rare, left to QLocale
            dayHalfField = field;
            m_pieces.push_back({Field::DayHalf, false, QString()});
            break;
        }
        case 'z':
        case 't':
            return false;
        default:
            literal(m_pattern.mid(i, n));
            break;
        }
        i += n;
    }
    // The locale's own texts of each field, as QLocale writes the field alone.
    for (int n = 0; n < 60; ++n) {
        // Minutes stand in for the other numbers too: 0 to 59 covers every value an hour, minute
        // or second can have.
        m_plain[size_t(n)] = m_locale.toString(QTime(0, n), QStringLiteral("m"));
        m_padded[size_t(n)] = m_locale.toString(QTime(0, n), QStringLiteral("mm"));
    }
    if (!dayHalfField.isEmpty()) {
        m_dayHalf[0] = m_locale.toString(QTime(1, 0), dayHalfField);
        m_dayHalf[1] = m_locale.toString(QTime(13, 0), dayHalfField);
    }
    return true;
}

void TimePatternFormat::appendPieces(QString &out, const QTime &t) const
{
    for (const Piece &p : m_pieces) {
        int n = 0;
        switch (p.field) {
        case Field::Literal:
            out += p.literal;
            continue;
        case Field::DayHalf:
            out += m_dayHalf[t.hour() < 12 ? 0 : 1];
            continue;
        case Field::Hour24: n = t.hour(); break;
        // Hours 0 and 12 both show 12, and hour 13 shows 1.
        case Field::Hour12: n = t.hour() % 12 == 0 ? 12 : t.hour() % 12; break;
        case Field::Minute: n = t.minute(); break;
        case Field::Second: n = t.second(); break;
        }
        out += (p.padded ? m_padded : m_plain)[size_t(n)];
    }
}

void TimePatternFormat::append(QString &out, const QTime &t) const
{
    // An invalid time reports -1 for its hour and minute, which is no index into the tables, so it
    // goes to QLocale.
    if (m_compiled && t.isValid())
        appendPieces(out, t);
    else
        out += m_locale.toString(t, m_pattern);
}

QString TimePatternFormat::text(const QTime &t) const
{
    QString out;
    out.reserve(m_longest);
    append(out, t);
    return out;
}
