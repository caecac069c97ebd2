#pragma once
#include <QString>

// The log tables of a new database (Log_head with its upper-limit columns, Interval_Event,
// Alarm_Event), for tests that store logs before the program's database creation is at hand.
namespace TestSupport {
bool createLogTables(const QString &databasePath, QString *error = nullptr);
}
