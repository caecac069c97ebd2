#include "core/UnbrokenParts.h"

#include <optional>

#include "core/GeneralDate.h"

namespace {
// The general form of the user's locale, looked up once for the many texts of a page.
const GeneralDateFormat &UserDates()
{
    thread_local std::optional<std::pair<QLocale, GeneralDateFormat>> kept;
    const QLocale locale = UserLocale();
    if (!kept || kept->first != locale)
        kept.emplace(locale, GeneralDateFormat(locale));
    return kept->second;
}

// A word of digits and their separators: a number, a date or a time of digits alone.
bool IsNumberWord(const QString &word)
{
    bool digit = false;
    for (QChar c : word) {
        if (c.isLetter())
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
}
}  // namespace

QStringList UnbrokenParts(const QString &text)
{
    const QString t = text.trimmed();
    // a date holds a digit; a long text is no date
    constexpr qsizetype kLongestDate = 48;
    if (t.size() > kLongestDate || std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return {};
    const QStringList words = t.split(u' ', Qt::SkipEmptyParts);
    if (std::all_of(words.begin(), words.end(), IsNumberWord))
        return words;
    const GeneralDateFormat &dates = UserDates();
    bool ok = false;
    const VbDate date = dates.parse(t, &ok);
    if (!ok)
        return {};
    // the text as the general form writes it: its date, then its time after a blank
    const QString day = dates.date(date.toDateTime().date());
    if (!t.startsWith(day) || t.size() == day.size())
        return {t};
    return {day, t.mid(day.size()).trimmed()};
}
