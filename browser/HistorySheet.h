#pragma once
#include <QList>
#include <QStringList>
#include <QtGlobal>

class QmGrid;

// The history sheets of the detail pane (calibrations and bump tests) show a log's newest records in
// blocks of six rows: one per gas channel 1 to 5 and an empty row between the records.
inline constexpr int kHistoryChannels = 5;
inline constexpr int kHistoryShownRecords = 2;

// Sizes the grid for count stored records and writes the shown records' channel rows (five per
// record, newest first) from row 1, then "...", "Total", the count and "Datas" when more are stored.
// The time and title columns are left-aligned, the others and the heading row centred; nothing merges.
void WriteHistorySheet(QmGrid *grid, const QList<QStringList> &channelRows, qint64 count);
