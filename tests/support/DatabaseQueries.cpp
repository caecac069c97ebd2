/*
 * Runs single statements on the program's database, asking for the connection at each call, so a
 * changed gDatabasePath counts from the next statement on.
 */
#include "support/DatabaseQueries.h"

#include <QSqlQuery>

#include "core/Database.h"
#include "core/Globals.h"

QVariant TestSupport::dbScalar(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(Database::connection(gDatabasePath));
    if (!DbSelect(q, sql, binds) || !q.next())
        return QVariant();
    return q.value(0);
}

bool TestSupport::dbExec(const QString &sql, const QVariantList &binds)
{
    return DbExec(Database::connection(gDatabasePath), sql, binds);
}
