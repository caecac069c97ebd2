/*
 * Reads named columns of a query's current row into typed targets. Each reader fetches through
 * value(), which finds the column, then treats Null, converts, and on failure returns false
 * through fail(), which writes the reason. The strict and the ruled mode differ only in values
 * that are present but do not convert or fit: strict fails, while most ruled reads treat them as
 * Null.
 */
#include "logs/LogRowReader.h"

#include <cfloat>
#include <cmath>

#include "core/Database.h"
#include "core/ResourceStrings.h"
#include "core/Rounding.h"

// The query is kept by reference and the record is copied once. The query must outlive the reader
// and stand on a row; after a next() the same reader reads the new row, as long as the columns
// stay the same.
LogRowReader::LogRowReader(const QSqlQuery &query, const QString &table, QString *error, Rule rule)
    : m_q(query), m_record(query.record()), m_table(table), m_error(error), m_ruled(rule == Ruled)
{
}

// Returns false in every case, so callers can end with return fail(...); the error pointer may be
// null.
bool LogRowReader::fail(const QString &column, int why)
{
    if (m_error)
        *m_error = GetResText(why, {m_table, column});
    return false;
}

bool LogRowReader::value(const QString &column, QVariant &out)
{
    const int i = m_record.indexOf(column);
    if (i < 0)
        return fail(column, 30740);
    out = m_q.value(i);
    return true;
}

bool LogRowReader::notNull(const QString &column, QVariant &out)
{
    if (!value(column, out))
        return false;
    // out already holds the Null when this fails.
    return out.isNull() ? fail(column, 30741) : true;
}

bool LogRowReader::text(const QString &column, const QString &nullValue, QString &out)
{
    QVariant v;
    if (!value(column, v))
        return false;
    out = v.isNull() ? nullValue : v.toString();
    return true;
}

bool LogRowReader::date(const QString &column, const VbDate &nullValue, VbDate &out)
{
    QVariant v;
    if (!value(column, v))
        return false;
    const std::optional<VbDate> d = DbReadDate(v);
    // Null gives nullValue in both modes, an unreadable date only in a ruled row.
    if (v.isNull() || (!d && m_ruled)) {
        out = nullValue;
        return true;
    }
    if (!d)
        return fail(column, 30746);
    out = *d;
    return true;
}

bool LogRowReader::date(const QString &column, std::optional<VbDate> &out)
{
    out.reset();
    QVariant v;
    if (!value(column, v))
        return false;
    if (v.isNull())
        return true;
    // Has to be caught here: the overload below would succeed with the VbDate() passed as its null
    // value, and out would then hold that as if it were a stored date.
    if (m_ruled && !DbReadDate(v))
        return true;
    VbDate d;
    if (!date(column, VbDate(), d))
        return false;
    out = d;
    return true;
}

// nullValue is returned without a range test, so callers must pass one their target type can hold;
// int32, int16 and single cast the result unchecked.
bool LogRowReader::number(const QString &column, double nullValue, double lo, double hi, bool whole, double &out)
{
    QVariant v;
    if (!value(column, v))
        return false;
    if (v.isNull()) {
        out = nullValue;
        return true;
    }
    bool ok = false;
    double d = v.toDouble(&ok);
    // Rounded before the range test, so 32767.4 still fits a 16-bit column and 32767.6 does not.
    if (whole)
        d = RoundHalfEven(d);
    const bool fits = ok && std::isfinite(d) && d >= lo && d <= hi;
    // A ruled row's value that is no number, or one the record cannot hold, reads as one not stored:
    // where a road needs the column the rule refused the log before, over the same ranges.
    if (!fits && m_ruled) {
        out = nullValue;
        return true;
    }
    // 30747 is for a number out of range or not finite, 30742 for a value that is no number.
    if (!fits)
        return fail(column, ok ? 30747 : 30742);
    out = d;
    return true;
}

bool LogRowReader::int32(const QString &column, double nullValue, qint32 &out)
{
    double d = 0;
    if (!number(column, nullValue, INT32_MIN, INT32_MAX, true, d))
        return false;
    out = qint32(d);
    return true;
}

bool LogRowReader::int16(const QString &column, double nullValue, qint16 &out)
{
    double d = 0;
    if (!number(column, nullValue, INT16_MIN, INT16_MAX, true, d))
        return false;
    out = qint16(d);
    return true;
}

bool LogRowReader::single(const QString &column, double nullValue, float &out)
{
    double d = 0;
    if (!number(column, nullValue, -FLT_MAX, FLT_MAX, false, d))
        return false;
    out = float(d);
    return true;
}

bool LogRowReader::boolean(const QString &column, std::optional<bool> &out)
{
    out.reset();
    QVariant v;
    if (!value(column, v))
        return false;
    if (v.isNull())
        return true;
    out = DbReadYesNo(v);
    // Tests whether out holds a value, not which one: a stored No is a success.
    return out || m_ruled ? true : fail(column, 30745);
}

bool LogRowReader::boolean(const QString &column, bool &out)
{
    QVariant v;
    std::optional<bool> yes;
    if (!notNull(column, v) || !boolean(column, yes))
        return false;
    // Reached in a ruled row, where the optional overload accepts an unreadable value and leaves
    // yes empty; a plain bool has no way to show that.
    if (!yes)
        return fail(column, 30745);
    out = *yes;
    return true;
}

// Null has failed before int32 runs, so the 0 comes out only for a ruled row's value that does not
// fit.
bool LogRowReader::required(const QString &column, qint32 &out)
{
    QVariant v;
    return notNull(column, v) && int32(column, 0, out);
}

bool LogRowReader::requiredText(const QString &column, QString &out)
{
    QVariant v;
    if (!notNull(column, v))
        return false;
    out = v.toString();
    return true;
}

bool LogRowReader::requiredDate(const QString &column, VbDate &out)
{
    // (also in a ruled row: a date that does not read is never one made up)
    QVariant v;
    if (!notNull(column, v))
        return false;
    // Calls DbReadDate directly, because date() would turn an unreadable value in a ruled row into
    // its null value.
    const std::optional<VbDate> d = DbReadDate(v);
    if (!d)
        return fail(column, 30746);
    out = *d;
    return true;
}

// Checks only that the column exists and is not Null; a value that would not convert still passes.
bool LogRowReader::stored(const QString &column)
{
    QVariant v;
    return notNull(column, v);
}

