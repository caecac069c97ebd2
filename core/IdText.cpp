/*
 * Checks typed keys and whole texts against ASCII character sets, and builds the texts that stand
 * for blank identifiers and channel dates. One private set serves header texts, another the IDs,
 * which wideApplies can widen to nearly all printable ASCII. The key checks judge one character
 * and let backspace (8) through, while the text checks judge a whole string.
 */
#include "core/IdText.h"

#include "core/FormatPattern.h"
#include "core/ResourceStrings.h"
#include "core/VbText.h"

namespace {
bool inHeaderSet(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' '
           || c == u'*' || c == u'-';
}

bool inBasicIdSet(char16_t c)
{
    return c == u' ' || c == u'-' || c == u'_' || c == u'/' || c == u'>' || c == u'<' || (c >= u'0' && c <= u'9')
           || (c >= u'A' && c <= u'Z');
}

bool wideApplies(bool wideAllowed)
{
    return wideAllowed && ResModelName() == QLatin1String("QM-7TPro");
}

QString channelDateText(float value, const VbDate &date, const QLocale &locale)
{
    // Tested before the date, so an out-of-range value shows "-----" even when its date is empty.
    if (value == -118.0f)
        return QStringLiteral("-----");
    if (date.isEmptyDate())
        return QStringLiteral("*****");
    return FormatDatePattern(date, QStringLiteral("mm/dd hh:nn:ss"), locale);
}
}  // namespace

// The first character must be in the header set; later ones need only lie in 32 to 122. So "A#1"
// passes, "#A1" fails, and an empty text is invalid.
bool IsHeaderTextValid(const QString &text)
{
    bool valid = false;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 32 || c > 122)
            return false;
        if (inHeaderSet(c))
            valid = true;
        else if (!valid)
            return false;
    }
    return valid;
}

bool IsHeaderKeyValid(qint16 keyCode)
{
    if (keyCode < 32 || keyCode > 122)
        return keyCode == 8;
    return inHeaderSet(static_cast<char16_t>(keyCode));
}

bool FilterIdKey(qint16 &key, bool wideAllowed, bool apostropheAllowed)
{
    if (key < 32 || key > 126)
        return key == 8;
    // The wide set keeps lower case as typed; only the apostrophe (39) depends on the caller.
    if (wideApplies(wideAllowed))
        return key != 39 || apostropheAllowed;
    if (inBasicIdSet(static_cast<char16_t>(key)))
        return true;
    if (key >= 'a' && key <= 'z') {
        // 'a' (97) becomes 'A' (65) in the caller's variable.
        key = static_cast<qint16>(key - 32);
        return true;
    }
    return false;
}

// Changes nothing, so outside the wide set a lower-case letter fails here although FilterIdKey
// would raise it. An empty text is valid.
bool IsIdTextValid(const QString &text, bool wideAllowed, bool apostropheAllowed)
{
    const bool wide = wideApplies(wideAllowed);
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (inBasicIdSet(c))
            continue;
        if (wide && c >= 32 && c <= 126 && (c != u'\'' || apostropheAllowed))
            continue;
        return false;
    }
    return true;
}

QString BlankIdText(const QString &text, int kind)
{
    const QString t = TrimBlanks(text);
    if (!t.isEmpty())
        return t;
    switch (kind) {
    case IdUser:
    case IdStation:
        return QString(16, QLatin1Char('-'));
    case IdSerial:
    case IdSerialOther:
        return QString(20, QLatin1Char('-'));
    default:
        return QStringLiteral("*");
    }
}

QString SqlQuote(const QString &text, int n)
{
    // Trimming only decides whether the text is blank; other texts keep their outer blanks. A
    // negative n counts as 0.
    QString t = TrimBlanks(text).isEmpty() ? QString(qMax(n, 0), QLatin1Char(' ')) : text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return t;
}

// True for an empty text; a sign or decimal mark makes it false.
bool IsAllDigits(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

QString MaxDateText(float value, const VbDate &date, const QLocale &locale)
{
    return channelDateText(value, date, locale);
}

QString MinDateText(float value, const VbDate &date, const QLocale &locale)
{
    return channelDateText(value, date, locale);
}
