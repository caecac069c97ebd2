#pragma once
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "core/VbDate.h"

// One stored row read for a summary sheet. A column that is missing, Null or not of its type where
// the sheet needs a value is the row's failure: the read gives a neutral value, the first failure is
// kept, and the sheet checks failed() before it shows what it read. Columns that may be Null have
// reads with a fallback.
class StoredRow {
public:
    // ruled: the row was judged by the rule of its table (LogHeadShowable, RowShowable): a Null left,
    // or a value not of its column's kind, reads as no value (-101, "", the empty date, off) and is
    // no failure.
    StoredRow(const QSqlRecord &record, const QString &table, bool ruled = false)
        : m_record(record), m_table(table), m_ruled(ruled)
    {
    }

    QString text(const QString &column);
    double number(const QString &column);
    float single(const QString &column) { return float(number(column)); }
    qint16 int16(const QString &column);
    qint32 int32(const QString &column);
    bool yesNo(const QString &column);
    VbDate date(const QString &column);

    bool isNull(const QString &column);
    // Null gives the fallback, and so does in a ruled row a value that does not read as the column's
    // (as the records load it: no number, or one past what they hold); a missing column or, in a row
    // not ruled, a value of another type still fails.
    QString text(const QString &column, const QString &ifNull) { return isNull(column) ? ifNull : text(column); }
    double number(const QString &column, double ifNull);
    qint16 int16(const QString &column, qint16 ifNull);
    qint32 int32(const QString &column, qint32 ifNull);
    bool yesNo(const QString &column, bool ifNull) { return isNull(column) ? ifNull : yesNo(column); }
    // A missing column gives the fallback (the previews do without what other programs' rows lack);
    // Null, or a value that is no number, still fails: a value not stored is never shown as one.
    double numberOrMissing(const QString &column, double fallback);
    qint16 int16OrMissing(const QString &column, qint16 fallback);
    QString textOr(const QString &column, const QString &fallback = QString());
    // The stored value as it is; a missing column reads as Null.
    QVariant valueOr(const QString &column) const { return m_record.value(column); }

    const QSqlRecord &record() const { return m_record; }

    bool failed() const { return !m_error.isEmpty(); }
    // "<table>.<column>: <what is wrong>" of the first failure.
    QString error() const { return m_error; }

private:
    QVariant value(const QString &column);
    // what a Null number reads as
    double noNumber() const;
    // a value not of its kind: ruledValue in a ruled row, else the row's failure
    double unreadable(const QString &column, int why, double ruledValue);
    // the whole number of a stored value within lowest to highest; ifNull for Null (a failure in a
    // row not ruled) and, in a ruled row, for a value that does not read
    qint64 whole(const QString &column, qint64 lowest, qint64 highest, int why, qint64 ifNull);
    // the same within the range of Whole
    template <typename Whole>
    Whole bounded(const QString &column, int why, qint64 ifNull);
    // why: the resource text of the failure, given the table and the column
    void fail(const QString &column, int why);

    QSqlRecord m_record;
    QString m_table;
    bool m_ruled = false;
    QString m_error;
};

// Hands the row's failure to the caller: false with the reason when the row failed.
bool RowReadWell(const StoredRow &row, QString *error);
