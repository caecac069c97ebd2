#pragma once
#include <QString>

// A table or column name as SQLite reads it whole, whatever it holds (quotes, spaces, "%1", any
// script): in double quotes, each double quote of its own doubled. The names a database another
// program wrote holds go into a statement only this way.
QString SqlIdentifier(const QString &name);
