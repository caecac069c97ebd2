#pragma once
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QtGlobal>

// What a Null in a stored column means, column by column and kind by kind: one answer for every
// reader of a log (the loaders, the detail pane, the data viewer, its export and print).
enum class NullMeaning {
    Placeholder,  // the column's Null value, one that shows as none ("Name None", "00/00", "", -101)
    Empty,        // no value: an empty cell, and nothing computed with it
    Refused,      // the log cannot be shown without it (its values are located, sized or timed by it)
};

// table and column as the schema names them; a channel column of Log_head ("Gas3Max") is ruled
// by its field, for every channel unless a channel is named. types: the log's Log_head.Types.
NullMeaning NullMeaningOf(const QString &table, const QString &column, int types);

// Whether a Log_head channel switch that holds Null counts as on: a channel with a name shows as
// stored (the leak check's fourth channel too: its record loads it enabled); one without a name has
// nothing to show.
bool NullSwitchOn(int types, int channel, bool named);

// The switch of channel n (1 to 6) of a Log_head row, a Null one as NullSwitchOn says.
bool ChannelSwitchOn(const QSqlRecord &head, int channel);
// Whether channel n of a Log_head row is in use by its log: named, or switched on.
bool ChannelInUse(const QSqlRecord &head, int channel);

// Whether channel n of a Log_head row reads values in its low range: a range flag set. Its low range
// not stored refuses no log otherwise.
bool LowRangeInUse(const QSqlRecord &head, int channel);

// Whether the Log_head row of a log of this kind can be shown: false, with "Log_head.<column>: the
// value is empty (Null)" (or is not a number, not a date) in error, for the first column it is
// refused for.
bool LogHeadShowable(const QSqlRecord &head, int types, QString *error);

// Whether a detail row (its columns as stored) can be shown: false, with the reason as LogHeadShowable
// gives it, for the first column it is refused for.
bool RowShowable(const QSqlRecord &row, const QString &table, int types, QString *error);

// RowShowable for every row of the log in a detail table (its RelNo); false with the reason also
// when the query fails. table is the program's own text, never data.
bool LogRowsShowable(QSqlDatabase db, const QString &table, qint32 relNo, int types, QString *error);

// The column of a channel (1 to 6): "Gas", the channel, the field ("Gas3Full_l").
QString GasColumn(int channel, const char *field);
