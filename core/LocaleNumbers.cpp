#include "core/LocaleNumbers.h"

#include <QLocale>
#include <QUuid>

#include <cmath>
#include <optional>

#include "core/GeneralDate.h"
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

// A number as a person writes it, in the form ParseSingle reads: every script's digits (a
// full-width "１", a Persian "۱") become ASCII ones, the locale's decimal mark and the Arabic one
// ".", every minus "-"; direction marks go. Anything else stays and so fails the read.
QString asciiNumber(const QString &text)
{
    if (isAscii(text))
        return text;
    const QString mark = UserLocale().decimalPoint();
    QString out;
    // by code point: some scripts' digits lie beyond the 16-bit range
    for (char32_t c : text.normalized(QString::NormalizationForm_KC).toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (QChar::category(c) == QChar::Number_DecimalDigit)
            out += QLatin1Char(char('0' + QChar::digitValue(c)));
        else if (one == mark || c == U'\u066B')
            out += QLatin1Char('.');
        else if (c == U'\u2212')
            out += QLatin1Char('-');
        else if (QChar::category(c) != QChar::Other_Format)
            out += one;
    }
    return out;
}
}  // namespace

bool DecimalIsComma()
{
    return !UserLocale().toString(1.5f).contains(QLatin1Char('.'));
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
    if (value == -101.0f)
        return value;
    const float q = static_cast<float>(value / std::pow(10.0, c));
    return static_cast<float>(q * std::pow(10.0, b));
}

void SplitParenNumber(const QString &text, QString &rest, QString &number)
{
    const qsizetype paren = text.indexOf(QLatin1Char('('));
    const QString head = paren < 0 ? QString() : text.left(paren + 1);
    const QChar mark = DecimalIsComma() ? QLatin1Char(',') : QLatin1Char('.');
    qsizetype end = head.size();
    while (end < text.size() && ((text.at(end).isDigit() && text.at(end).unicode() < 128) || text.at(end) == mark))
        ++end;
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
