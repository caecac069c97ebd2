/*
 * Reads typed values from one database record and remembers the first failure instead of stopping,
 * so that a caller can read many columns and ask RowReadWell once before using them. In a ruled
 * row, Null or unreadable values turn into fallbacks such as NoValue or the empty date; otherwise
 * they are recorded as failures. An absent column is a failure in both modes when read through
 * value(), which most getters use.
 */
#include "browser/StoredRow.h"

#include <QVariant>

#include <cfloat>
#include <cmath>
#include <limits>

#include "core/Database.h"
#include "core/ResourceStrings.h"
#include "core/Rounding.h"
#include "core/ValueCodes.h"

namespace {
// The whole number of a value, rounded as the records round it (halves to even): 30742 when it is
// no number, else why when it falls outside lowest to highest; 0 when it reads well.
int readsAsWhole(const QVariant &v, qint64 lowest, qint64 highest, int why, qint64 &out)
{
    bool ok = false;
    const double d = RoundHalfEven(v.toDouble(&ok));
    if (!ok)
        return 30742;
    // The limits are tested after rounding: 32767.4 becomes 32767 and fits a qint16, while 32767.5
    // becomes 32768 and does not. The negated form also turns away NaN, which fails both
    // comparisons.
    if (!(d >= double(lowest) && d <= double(highest)))
        return why;
    out = qint64(d);
    return 0;
}
}  // namespace

void StoredRow::fail(const QString &column, int why)
{
    // Later failures often follow from the first, so only the first is kept.
    if (m_error.isEmpty())
        m_error = GetResText(why, {m_table, column});
}

QVariant StoredRow::value(const QString &column)
{
    const int i = m_record.indexOf(column);
    if (i < 0) {
        fail(column, 30740);
        return {};
    }
    const QVariant v = m_record.value(i);
    if (v.isNull() && !m_ruled)
        fail(column, 30741);
    return v;
}

double StoredRow::unreadable(const QString &column, int why, double ruledValue)
{
    // A ruled row takes the fallback and stays unfailed.
    if (m_ruled)
        return ruledValue;
    fail(column, why);
    return 0;
}

double StoredRow::noNumber() const
{
    return m_ruled ? ValueCode::NoValue : 0;
}

bool StoredRow::isNull(const QString &column)
{
    // An absent column counts as not Null, so that the read that follows reports it.
    const int i = m_record.indexOf(column);
    return i >= 0 && m_record.value(i).isNull();
}

QString StoredRow::text(const QString &column)
{
    return value(column).toString();
}

double StoredRow::number(const QString &column)
{
    // value() is called first so that a Null is recorded in a row that is not ruled; the overload
    // with ifNull accepts Null without recording it.
    return value(column).isNull() ? noNumber() : number(column, noNumber());
}

double StoredRow::number(const QString &column, double ifNull)
{
    if (isNull(column))
        return ifNull;
    bool ok = false;
    const double d = value(column).toDouble(&ok);
    if (!ok)
        return unreadable(column, 30742, ifNull);
    // the records hold single-precision numbers at most
    if (!(std::fabs(d) <= FLT_MAX))
        return unreadable(column, 30747, ifNull);
    return d;
}

double StoredRow::numberOrMissing(const QString &column, double fallback)
{
    // The fallback stands only for an absent column; a Null still follows the rule of number().
    return m_record.indexOf(column) < 0 ? fallback : number(column);
}

qint16 StoredRow::int16OrMissing(const QString &column, qint16 fallback)
{
    return m_record.indexOf(column) < 0 ? fallback : int16(column);
}

QString StoredRow::textOr(const QString &column, const QString &fallback)
{
    // The record is read directly, past value(), so neither an absent column nor a Null is
    // recorded.
    const QVariant v = m_record.value(column);
    return v.isNull() ? fallback : v.toString();
}

qint64 StoredRow::whole(const QString &column, qint64 lowest, qint64 highest, int why, qint64 ifNull)
{
    const QVariant v = value(column);
    qint64 n = 0;
    if (v.isNull())
        return ifNull;
    if (const int failure = readsAsWhole(v, lowest, highest, why, n))
        return qint64(unreadable(column, failure, double(ifNull)));
    return n;
}

template <typename Whole>
Whole StoredRow::bounded(const QString &column, int why, qint64 ifNull)
{
    // The limits come from the type, for example -32768 to 32767 for qint16. They are not applied
    // to ifNull, which must fit the type by itself.
    return Whole(whole(column, std::numeric_limits<Whole>::min(), std::numeric_limits<Whole>::max(), why, ifNull));
}

qint16 StoredRow::int16(const QString &column)
{
    return bounded<qint16>(column, 30743, qint64(noNumber()));
}

qint16 StoredRow::int16(const QString &column, qint16 ifNull)
{
    // Testing for Null here keeps value() from recording it as a failure.
    return isNull(column) ? ifNull : bounded<qint16>(column, 30743, ifNull);
}

qint32 StoredRow::int32(const QString &column)
{
    return bounded<qint32>(column, 30744, qint64(noNumber()));
}

qint32 StoredRow::int32(const QString &column, qint32 ifNull)
{
    return isNull(column) ? ifNull : bounded<qint32>(column, 30744, ifNull);
}

bool StoredRow::yesNo(const QString &column)
{
    // a channel switch not stored reads as off here, as the previews have always shown it
    const QVariant v = value(column);
    const std::optional<bool> yes = v.isNull() ? false : DbReadYesNo(v);
    // The result is false in both modes; only a row that is not ruled also records the failure.
    if (!yes)
        return unreadable(column, 30745, 0) != 0;
    return *yes;
}

VbDate StoredRow::date(const QString &column)
{
    const QVariant v = value(column);
    if (v.isNull() && m_ruled)
        return VbDate::emptyDate();
    const std::optional<VbDate> d = DbReadDate(v);
    if (!d && m_ruled)
        return VbDate::emptyDate();
    // value() has already recorded a Null, and the first failure stays, so this call adds
    // something only for a value that is no date.
    if (!d)
        fail(column, v.isNull() ? 30741 : 30746);
    return d.value_or(VbDate());
}

bool RowReadWell(const StoredRow &row, QString *error)
{
    if (!row.failed())
        return true;
    if (error)
        *error = row.error();
    return false;
}
