/*
 * Collects Log_head filter terms with their values and runs them as one SELECT DISTINCT; text and
 * value are added together, so the question marks and the binds keep the same order.
 */
#include "browser/LogHeadQuery.h"

#include "core/Database.h"
#include "core/SameModel.h"
#include "core/ShownText.h"

void LogCondition::add(const QString &column, const QVariant &value)
{
    addTerm(column + QStringLiteral(" = ?"), value);
}

QString ShownIdSql(const QString &column)
{
    // The inner Trim keeps leading blanks from using up the shown length; the outer one drops
    // blanks the cut leaves at the end.
    return QStringLiteral("Trim(%1)").arg(ShownStartSql(QStringLiteral("Trim(%1)").arg(column)));
}

void LogCondition::addShown(const QString &column, const QString &text, bool placeholder)
{
    // Null needs its own test, as In is never true for it; the parentheses keep the Or from
    // splitting the And chain.
    addTerm(placeholder ? QStringLiteral("(%1 Is Null Or %2 In ('', ?))").arg(column, ShownIdSql(column))
                        : QStringLiteral("%1 = ?").arg(ShownIdSql(column)),
            text);
}

void LogCondition::addTerm(const QString &term, const QVariant &value)
{
    if (!m_sql.isEmpty())
        m_sql += QStringLiteral(" And ");
    m_sql += term;
    m_binds << value;
}

void LogCondition::append(const LogCondition &other)
{
    if (other.isEmpty())
        return;
    if (!m_sql.isEmpty())
        m_sql += QStringLiteral(" And ");
    m_sql += other.m_sql;
    m_binds << other.m_binds;
}

bool SelectLogHead(QSqlQuery &query, const QString &column, const QString &model, const LogCondition &condition,
                   const QString &order, QString *error)
{
    QString sql = QStringLiteral("SELECT DISTINCT %1 FROM Log_head WHERE ").arg(column) + SameModel();
    // The model comes first because its mark stands before the condition's.
    QVariantList binds{model};
    if (!condition.isEmpty()) {
        sql += QStringLiteral(" AND ( ") + condition.sql() + QStringLiteral(" )");
        binds << condition.binds();
    }
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return DbSelect(query, sql, binds, error);
}
