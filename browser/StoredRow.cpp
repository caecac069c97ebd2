#include "browser/StoredRow.h"

#include <QVariant>

#include <limits>

namespace {
bool readsAsWhole(const QVariant &v, qint64 lowest, qint64 highest, qint64 &out)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !(d >= double(lowest) && d <= double(highest)) || d != double(qint64(d)))
        return false;
    out = qint64(d);
    return true;
}
}  // namespace

void StoredRow::fail(const QString &column, const char *why)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1.%2: %3").arg(m_table, column, QLatin1String(why));
}

QVariant StoredRow::value(const QString &column)
{
    const int i = m_record.indexOf(column);
    if (i < 0) {
        fail(column, "no such column");
        return {};
    }
    const QVariant v = m_record.value(i);
    if (v.isNull())
        fail(column, "empty (Null)");
    return v;
}

bool StoredRow::isNull(const QString &column)
{
    const int i = m_record.indexOf(column);
    return i >= 0 && m_record.value(i).isNull();
}

QString StoredRow::text(const QString &column)
{
    return value(column).toString();
}

double StoredRow::number(const QString &column)
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        fail(column, "not a number");
    return ok ? d : 0;
}

qint16 StoredRow::int16(const QString &column)
{
    const QVariant v = value(column);
    qint64 n = 0;
    if (!v.isNull() && !readsAsWhole(v, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(), n))
        fail(column, "not a 16-bit whole number");
    return qint16(n);
}

qint32 StoredRow::int32(const QString &column)
{
    const QVariant v = value(column);
    qint64 n = 0;
    if (!v.isNull() && !readsAsWhole(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), n))
        fail(column, "not a 32-bit whole number");
    return qint32(n);
}

bool StoredRow::yesNo(const QString &column)
{
    const QVariant v = value(column);
    if (v.isNull())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        fail(column, "not yes or no");
    return ok && d != 0;
}

VbDate StoredRow::date(const QString &column)
{
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    bool ok = false;
    const VbDate d = VbDate::fromIso(v.toString(), &ok);
    if (ok)
        return d;
    // A number is a day number.
    const double days = v.toDouble(&ok);
    if (!ok)
        fail(column, "not a date");
    return ok ? VbDate::fromDays(days) : VbDate();
}

bool RowReadWell(const StoredRow &row, QString *error)
{
    if (!row.failed())
        return true;
    if (error)
        *error = row.error();
    return false;
}
