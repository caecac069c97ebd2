#pragma once
#include <QJsonObject>
#include <QString>

// What a database file holds of the log kinds an image-builder expectation names, in the
// expectation's own form, so that a test compares the two whole: QCOMPARE(stored, expected).
namespace TestSupport {
QJsonObject storedLogs(const QString &databasePath, const QJsonObject &expected);
// "ok" when the file passes PRAGMA integrity_check, else what the check found.
QString integrityCheck(const QString &databasePath);
}  // namespace TestSupport
