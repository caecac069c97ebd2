/*
 * Converts a LogValue's held variant to the type a caller asks for. The plain conversions always
 * give a result, falling back to zero or an empty text, while toNumber() and toDateValue() report
 * whether the value could be read.
 */
#include "logs/LogValue.h"

#include <QLocale>

QString LogValue::toString() const
{
    if (!hasValue())
        return QString();
    if (is<VbDate>())
        return m_value.value<VbDate>().toIso();
    if (is<float>())
        return QString::number(m_value.toFloat());
    return m_value.toString();
}

double LogValue::toDouble() const
{
    if (!hasValue())
        return 0;
    if (is<VbDate>())
        return m_value.value<VbDate>().toDays();
    return m_value.toDouble();
}

VbDate LogValue::toDate() const
{
    if (is<VbDate>())
        return m_value.value<VbDate>();
    return VbDate::fromDays(toDouble());
}

bool LogValue::toBool() const
{
    return hasValue() && m_value.toBool();
}

bool LogValue::toNumber(double &out) const
{
    if (isEmpty()) {
        out = 0;
        return true;
    }
    if (!hasValue() || is<VbDate>())
        return false;
    if (m_value.metaType().id() != QMetaType::QString) {
        bool ok = false;
        out = m_value.toDouble(&ok);
        return ok;
    }
    const QString text = m_value.toString().trimmed();
    bool ok = false;
    // The C locale goes first, so "1.5" is 1.5 under any user locale; "1,5" fails here and is read
    // by a locale with a decimal comma.
    out = QLocale::c().toDouble(text, &ok);
    if (!ok)
        out = QLocale().toDouble(text, &ok);
    return ok;
}

bool LogValue::toDateValue(VbDate &out) const
{
    if (is<VbDate>()) {
        out = m_value.value<VbDate>();
        return true;
    }
    if (!is<QString>())
        return false;
    const QString text = m_value.toString().trimmed();
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss", "yyyy/M/d H:m:s", "yyyy-MM-dd", "yyyy/MM/dd"}) {
        bool ok = false;
        const VbDate date = VbDate::fromText(text, QString::fromLatin1(format), &ok);
        if (ok) {
            // out is written only on a match; after a failure it keeps the caller's value.
            out = date;
            return true;
        }
    }
    return false;
}
