#pragma once
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

// A date and time as the system keeps it: whole seconds, no time zone, with the day numbers
// counted from 1899-12-30 and the "empty date" 1900-01-01 00:00:00 that marks an unset date.
class VbDate {
public:
    VbDate() = default;  // day 0: 1899-12-30 00:00:00
    static VbDate fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            bool *ok = nullptr);
    static VbDate fromDateTime(const QDateTime &dt);
    static VbDate fromDays(double days);  // day number with the time as fraction
    static VbDate fromIso(const QString &text, bool *ok = nullptr);  // "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd"
    // A wall-clock date (and time) in a QDate/QTime format whose date and time parts a space
    // parts; read as written, whatever the local clock does at that moment.
    static VbDate fromText(const QString &text, const QString &format, bool *ok = nullptr);
    static VbDate emptyDate();  // 1900-01-01 00:00:00
    static VbDate now();

    bool isEmptyDate() const { return *this == emptyDate(); }
    double toDays() const;
    qint64 toSeconds() const { return m_secs; }  // seconds since 1899-12-30
    QDateTime toDateTime() const;  // naive (UTC spec) date and time
    QDate date() const { return toDateTime().date(); }
    QTime time() const { return toDateTime().time(); }
    QString toIso() const;  // "yyyy-MM-dd HH:mm:ss", the database form

    int year() const { return date().year(); }
    int month() const { return date().month(); }
    int day() const { return date().day(); }
    int hour() const { return time().hour(); }
    int minute() const { return time().minute(); }
    int second() const { return time().second(); }

    VbDate addSeconds(qint64 s) const { VbDate d; d.m_secs = m_secs + s; return d; }
    VbDate addDays(qint64 n) const { return addSeconds(n * 86400); }
    qint64 secondsTo(const VbDate &o) const { return o.m_secs - m_secs; }

    auto operator<=>(const VbDate &) const = default;

private:
    qint64 m_secs = 0;
};

Q_DECLARE_METATYPE(VbDate)
