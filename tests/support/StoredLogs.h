#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>

// What a database file holds of the log kinds an image-builder expectation names, in the form of
// storableLogs(expectation), so that a test compares the two whole. Each kind's array is in the
// order of storing, so a store that stopped early holds a leading part of each array.
namespace TestSupport {
QJsonObject storedLogs(const QString &databasePath, const QJsonObject &expected);
// The expectation's kinds and the logs of each that a correct program stores, without the
// builder's notes (keys in the image, logs it must skip).
QJsonObject storableLogs(const QJsonObject &expected);
// What a database holds of those kinds when none of the expectation's logs was stored.
QJsonObject nothingStored(const QJsonObject &expected);
// The files of the data folder beside the database that no stored trend log's row names (parsed
// files and a store's mark left behind among them), relative to that folder.
QStringList strayTrendFiles(const QString &databasePath);
// "ok" when the file passes PRAGMA integrity_check, else what the check found.
QString integrityCheck(const QString &databasePath);
}  // namespace TestSupport
