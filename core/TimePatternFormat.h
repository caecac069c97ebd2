#pragma once
#include <QLocale>
#include <QString>
#include <QTime>

#include <array>
#include <memory>
#include <vector>

// A locale's time pattern made ready once for many times: the text is the one
// QLocale::toString(time, pattern) gives, put together from the locale's own number and day-half
// texts without reading the pattern again. A pattern with a field it does not know (milliseconds,
// a time zone), or whose text differs from QLocale's at any of its check times, is left to QLocale.
class TimePatternFormat {
public:
    TimePatternFormat(const QLocale &locale, const QString &pattern);
    // The one made last on this thread when it is of the same locale and pattern, else a new one:
    // many single dates of one locale are formatted without making it ready each time.
    static std::shared_ptr<const TimePatternFormat> shared(const QLocale &locale, const QString &pattern);
    QString text(const QTime &t) const;
    // Appends the text of t to out.
    void append(QString &out, const QTime &t) const;
    // The longest text the pattern gives, for room set aside once.
    qsizetype longest() const { return m_longest; }

private:
    enum class Field : quint8 { Literal, Hour24, Hour12, Minute, Second, DayHalf };
    struct Piece {
        Field field;
        bool padded = false;  // two digits
        QString literal;      // the text of a literal piece
    };
    bool compile();
    void appendPieces(QString &out, const QTime &t) const;

    QLocale m_locale;
    QString m_pattern;
    bool m_compiled = false;
    std::vector<Piece> m_pieces;
    std::array<QString, 60> m_plain;   // the locale's digits of 0..59
    std::array<QString, 60> m_padded;  // the same with two digits
    QString m_dayHalf[2];              // before and after noon
    qsizetype m_longest = 0;
};
