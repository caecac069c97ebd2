#include "support/DatabaseHolder.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
const QString kHolder = QStringLiteral("other program");
}

namespace TestSupport {
DatabaseHolder::DatabaseHolder(const QString &path)
{
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kHolder);
    other.setDatabaseName(path);
    m_held = other.open() && QSqlQuery(other).exec(QStringLiteral("Begin Exclusive"));
}

DatabaseHolder::~DatabaseHolder()
{
    {
        QSqlDatabase other = QSqlDatabase::database(kHolder, false);
        QSqlQuery(other).exec(QStringLiteral("Rollback"));
        other.close();
    }
    QSqlDatabase::removeDatabase(kHolder);
}
}  // namespace TestSupport
