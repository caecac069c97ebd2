#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>

#include "core/VbDate.h"

// A value of the record accessors (GasBaseInfo, GasListInfo and the indexed members): Empty (an index
// the record does not reach), Null (an index it does not know), or a typed value: qint16, qint32,
// float, VbDate, QString or bool, so callers can tell the widths apart as the originals did.
class LogValue {
public:
    enum class Kind { Empty, Null, Value };

    LogValue() = default;
    static LogValue null() { LogValue v; v.m_kind = Kind::Null; return v; }
    LogValue(qint16 v) : m_kind(Kind::Value), m_value(QVariant::fromValue(v)) {}
    LogValue(qint32 v) : m_kind(Kind::Value), m_value(v) {}
    LogValue(float v) : m_kind(Kind::Value), m_value(v) {}
    LogValue(bool v) : m_kind(Kind::Value), m_value(v) {}
    LogValue(const QString &v) : m_kind(Kind::Value), m_value(v) {}
    LogValue(const char *v) : LogValue(QString::fromUtf8(v)) {}
    LogValue(const VbDate &v) : m_kind(Kind::Value), m_value(QVariant::fromValue(v)) {}

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool hasValue() const { return m_kind == Kind::Value; }
    const QVariant &variant() const { return m_value; }
    template <typename T> bool is() const { return hasValue() && m_value.metaType() == QMetaType::fromType<T>(); }

    // Conversions of a held value; Empty reads as 0 / "" and Null as 0 / "".
    QString toString() const;
    double toDouble() const;
    VbDate toDate() const;  // a date value, or the day number of a number
    bool toBool() const;
    // A number, or a text that reads as one ("." or the locale's decimal mark); Empty reads as 0.
    bool toNumber(double &out) const;
    // A date, or a text that reads as one ("yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss", a date alone).
    bool toDateValue(VbDate &out) const;

    bool operator==(const LogValue &o) const { return m_kind == o.m_kind && m_value == o.m_value; }

private:
    Kind m_kind = Kind::Empty;
    QVariant m_value;
};
