#include "core/LocaleNumbers.h"

#include <QLocale>
#include <QUuid>

#include <cmath>
#include <optional>

#include "core/GeneralDate.h"
#include "core/TextDirection.h"
#include "core/VbText.h"

namespace {
std::optional<double> parseDot(const QString &text)
{
    QString t = TrimBlanks(text);
    if (DecimalIsComma())
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 3.402823466e38)
        return std::nullopt;
    return v;
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 128)
            return false;
    return true;
}

// Whether the text holds nothing PlainDigits changes: no character beyond ASCII that may be a digit,
// a minus, a decimal mark (punctuation) or a direction mark. Units ("°C") and words pass as they are.
bool plainAlready(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 128)
            continue;
        const QChar::Category category = c.category();
        if (c.isSurrogate() || category == QChar::Number_DecimalDigit || category == QChar::Other_Format
            || category == QChar::Punctuation_Other || category == QChar::Symbol_Math)
            return false;
    }
    return true;
}

// The text with every script's digits ASCII, the locale's decimal mark and the Arabic one given as
// mark, every minus "-". Direction marks go; with allFormat every other invisible format character
// too. Anything else stays.
QString asciiForm(const QString &text, const QLocale &locale, const QString &mark, bool allFormat)
{
    const QString localeMark = locale.decimalPoint();
    const char32_t own = localeMark.size() == 1 ? localeMark.front().unicode() : U'\u066B';
    QString out;
    out.reserve(text.size());
    // by code point: some scripts' digits lie beyond the 16-bit range
    for (char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Number_DecimalDigit)
            out += QLatin1Char(char('0' + QChar::digitValue(c)));
        else if (c == own || c == U'\u066B')
            out += mark;
        else if (c == U'\u2212')
            out += QLatin1Char('-');
        else if (IsDirectionControl(c) || (allFormat && QChar::category(c) == QChar::Other_Format))
            continue;
        else if (QChar::requiresSurrogates(c))
            out.append(QChar(QChar::highSurrogate(c))).append(QChar(QChar::lowSurrogate(c)));
        else
            out += QChar(char16_t(c));
    }
    return out;
}

QString plainMark(const QLocale &locale)
{
    return locale.decimalPoint() == QLatin1String(",") ? QStringLiteral(",") : QStringLiteral(".");
}

// A number as a person writes it, in the form ParseSingle reads: a full-width "１" or a Persian "۱"
// becomes an ASCII one, the locale's decimal mark and the Arabic one ".", every minus "-"; direction
// marks go. Anything else stays and so fails the read.
QString asciiNumber(const QString &text)
{
    if (isAscii(text))
        return text;
    return asciiForm(text.normalized(QString::NormalizationForm_KC), UserLocale(), QStringLiteral("."), true);
}
}  // namespace

bool DecimalIsComma()
{
    return !UserLocale().toString(1.5f).contains(QLatin1Char('.'));
}

QString PlainDecimalMark()
{
    return plainMark(UserLocale());
}

QString PlainDigits(const QString &shown)
{
    // most cells need nothing: the locale, dear to make, is not asked for them
    return plainAlready(shown) ? shown : PlainDigits(shown, UserLocale());
}

QString PlainDigits(const QString &shown, const QLocale &locale)
{
    if (isAscii(shown))
        return shown;
    return asciiForm(shown, locale, plainMark(locale), false);
}

QString InDigits(const QString &shown, NumberDigits digits)
{
    return digits == NumberDigits::Plain ? PlainDigits(shown) : shown;
}

QString ListSeparator()
{
    return DecimalIsComma() ? QStringLiteral(";") : QStringLiteral(",");
}

float ParseSingle(const QString &text, bool *ok)
{
    const std::optional<double> v = parseDot(text);
    if (ok)
        *ok = v.has_value();
    return v ? static_cast<float>(*v) : 0.0f;
}

float ParseSingle(const QVariant &value, bool *ok)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        if (ok)
            *ok = true;
        return value.toFloat();
    default:
        return ParseSingle(value.toString(), ok);
    }
}

bool IsNumericDot(const QString &text)
{
    return parseDot(text).has_value();
}

float ParseShownNumber(const QString &text, bool *ok)
{
    return ParseSingle(asciiNumber(text), ok);
}

bool IsShownNumber(const QString &text)
{
    bool ok = false;
    ParseShownNumber(text, &ok);
    return ok;
}

float RescaleValue(float value, qint16 b, qint16 c)
{
    // a value derived from one not stored is not stored either, nor is one no float holds
    constexpr float kNoValue = -101.0f;
    if (value == kNoValue || b == qint16(kNoValue) || c == qint16(kNoValue))
        return kNoValue;
    const float q = static_cast<float>(value / std::pow(10.0, c));
    const float scaled = static_cast<float>(q * std::pow(10.0, b));
    return std::isfinite(scaled) ? scaled : kNoValue;
}

void SplitParenNumber(const QString &text, QString &rest, QString &number)
{
    const qsizetype paren = text.indexOf(QLatin1Char('('));
    const QString head = paren < 0 ? QString() : text.left(paren + 1);
    // the number as files write it, or as the locale shows it: in its own digits and decimal mark
    const QChar mark = DecimalIsComma() ? QLatin1Char(',') : QLatin1Char('.');
    const QChar shownMark = UserLocale().decimalPoint().front();
    qsizetype end = head.size();
    while (end < text.size()) {
        const QChar c = text.at(end);
        const bool pair = c.isHighSurrogate() && end + 1 < text.size();
        if (pair && QChar::isDigit(QChar::surrogateToUcs4(c, text.at(end + 1))))
            end += 2;
        else if (c.isDigit() || c == mark || c == shownMark)
            ++end;
        else
            break;
    }
    number = text.mid(head.size(), end - head.size());
    rest = head + text.mid(end);
}

QString NewGuidText()
{
    const QUuid id = QUuid::createUuid();
    return id.isNull() ? QString() : id.toString(QUuid::WithoutBraces).toLower();
}

QString SingleToText(float value)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    return c.toString(static_cast<double>(value), 'g', 7);
}
