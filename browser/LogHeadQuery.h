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
    // Adds the rows whose column shows as text (ShownIdSql); for the placeholder of a blank value
    // also a Null or blank one, which show as it.
    void addShown(const QString &column, const QString &text, bool placeholder);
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

// What a node or a line shows of an ID column, in the query: its value with the blanks at its ends
// trimmed, as far as a line and its tool tip show it (core/ShownText.h), Null kept. Values that part
// only beyond it show as one, and a value of megabytes is never read out, bound or compared whole.
QString ShownIdSql(const QString &column);

// Runs "SELECT DISTINCT <column> FROM Log_head WHERE Model = <model>", the condition in parentheses
// after " AND " when there is one, and "ORDER BY <order>" when an order is given. Column and order
// are the program's own texts, never data. False with the driver's reason on failure; the query is
// then left as it failed.
bool SelectLogHead(QSqlQuery &query, const QString &column, const QString &model, const LogCondition &condition,
                   const QString &order = QString(), QString *error = nullptr);
