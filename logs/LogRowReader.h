#pragma once
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

#include "core/VbDate.h"

// Reads the columns of the current row of a query by name, as the stored logs are read back: a Null
// field gives the column's Null value (one that shows as none: an empty date, no value) or nothing,
// never a made-up value; a missing column, or a value that does not fit its target (a
// number, date or yes/no that does not read as one, DbReadDate, DbReadYesNo), ends the read with
// false and says which column and why in error.
class LogRowReader {
public:
    // Ruled: the row was judged by the rule of its table (LogHeadShowable, RowShowable), which refuses
    // a log where a road needs a column: a value not of its column's kind, or a number the record
    // cannot hold, reads as one not stored, as a Null does.
    enum Rule { Strict, Ruled };
    LogRowReader(const QSqlQuery &query, const QString &table, QString *error, Rule rule = Strict);

    bool value(const QString &column, QVariant &out);
    bool text(const QString &column, const QString &nullValue, QString &out);
    bool date(const QString &column, const VbDate &nullValue, VbDate &out);
    // Null gives nothing, for a cell shown empty.
    bool date(const QString &column, std::optional<VbDate> &out);
    bool int32(const QString &column, double nullValue, qint32 &out);
    bool int16(const QString &column, double nullValue, qint16 &out);
    bool single(const QString &column, float &out) { return single(column, -101, out); }
    bool single(const QString &column, double nullValue, float &out);
    // Null gives nothing, for a cell shown empty.
    bool boolean(const QString &column, std::optional<bool> &out);
    // Null is a failure.
    bool boolean(const QString &column, bool &out);
    // Columns the stores always fill: Null is a failure.
    bool required(const QString &column, qint32 &out);
    bool requiredText(const QString &column, QString &out);
    bool requiredDate(const QString &column, VbDate &out);
    // Fails naming the column when it holds Null: a value the readers would show or compute with.
    bool stored(const QString &column);

private:
    bool number(const QString &column, double nullValue, double lo, double hi, bool whole, double &out);
    bool notNull(const QString &column, QVariant &out);
    // why: the resource text of the failure, given the table and the column
    bool fail(const QString &column, int why);

    const QSqlQuery &m_q;
    QSqlRecord m_record;
    QString m_table;
    QString *m_error;
    bool m_ruled;
};
