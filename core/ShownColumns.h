#pragma once
#include <QSqlDatabase>
#include <QString>

// Every column of a table, as a select list ("*" spelled out) in which a text is read only as far
// as a line and its tool tip show it (core/ShownText.h): a row another program stored with texts of
// megabytes reads as fast as any. Numbers, dates and Nulls read as stored; "*" when the table has no
// columns to name (it is missing: the query then says so).
QString ShownColumns(QSqlDatabase db, const QString &table);
