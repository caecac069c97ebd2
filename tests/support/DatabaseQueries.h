#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

// Statements on the program's database (gDatabasePath) for tests that look into it or prepare it.
namespace TestSupport {
// The first column of the first row; an invalid value when the statement fails or finds none.
QVariant dbScalar(const QString &sql, const QVariantList &binds = {});
bool dbExec(const QString &sql, const QVariantList &binds = {});
}  // namespace TestSupport
