#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// A condition on Log_head columns. Its values are bound, never written into the statement, so that
// an ID holding an apostrophe selects its logs like any other.
class LogCondition {
public:
    // Adds "column = value", joined to what is there by " And ".
    void add(const QString &column, const QVariant &value);
    // Adds the rows whose column shows as the placeholder of a blank value: a Null or blank one, or
    // the placeholder itself (blanks at its ends trimmed).
    void addShownBlank(const QString &column, const QString &placeholder);
    // Adds the rows whose column shows as the log seqNo's does (its value with the blanks at its
    // ends trimmed): the engine compares them, so a value of any length is never bound.
    void addShownAs(const QString &column, qint32 seqNo);
    // Adds the other condition's terms after these.
    void append(const LogCondition &other);
    bool isEmpty() const { return m_sql.isEmpty(); }
    QString sql() const { return m_sql; }
    QVariantList binds() const { return m_binds; }

private:
    void addTerm(const QString &term, const QVariant &value);

    QString m_sql;
    QVariantList m_binds;
};

// Runs "SELECT DISTINCT <column> FROM Log_head WHERE Model = <model>", the condition in parentheses
// after " AND " when there is one, and "ORDER BY <order>" when an order is given. Column and order
// are the program's own texts, never data. False with the driver's reason on failure; the query is
// then left as it failed.
bool SelectLogHead(QSqlQuery &query, const QString &column, const QString &model, const LogCondition &condition,
                   const QString &order = QString(), QString *error = nullptr);
