/*
 * Copies each table into a kept_ table and, at destruction, puts the copied rows back.
 */
#include "support/KeptTables.h"

#include "core/Database.h"
#include "core/Globals.h"

namespace {
QSqlDatabase db()
{
    return Database::connection(gDatabasePath);
}
}  // namespace

KeptTables::KeptTables(const QStringList &tables) : m_tables(tables)
{
    for (const QString &t : m_tables)
        m_ok = m_ok && DbExec(db(), QStringLiteral("Create Table kept_%1 As Select * From %1").arg(t));
}

KeptTables::~KeptTables()
{
    // Each step runs only if the one before succeeded, so the copy is dropped only once its rows
    // are back.
    for (const QString &t : m_tables)
        DbExec(db(), QStringLiteral("Delete From %1").arg(t))
            && DbExec(db(), QStringLiteral("Insert Into %1 Select * From kept_%1").arg(t))
            && DbExec(db(), QStringLiteral("Drop Table kept_%1").arg(t));
}
