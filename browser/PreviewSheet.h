#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

struct GasRange;
class QmGrid;
class StoredRow;

// What the log summary sheets of the detail pane share: the log's Log_head row, the heading and
// identity rows, the channel ranges as stored, and the shading and alignment of a finished sheet.

// The row of channel titles; the rows below it hold one value per channel.
inline constexpr int kSummaryTitleRow = 8;

// Opens the model's Log_head row named by the browse key, its log number bound. found is false when
// there is none; false with the reason when the key names no log number or the query fails.
// Its texts are read as far as they can be shown (core/ShownColumns.h).
bool SelectSummaryHead(QSqlDatabase db, QSqlQuery &query, const QString &key, const QString &model, bool &found,
                       QString *error);

// The rows of the labels from the log's name down to the channel titles.
QList<int> SummaryLabelRows();

// Sizes the grid, merges equal neighbours only in rows marked for it, and writes row 0: "Property"
// and "Value" four times from column 0 (as far as the columns go), marked; the label rows may break
// into two lines.
void StartSummarySheet(QmGrid *grid, int cols, int rows);
// Rows 1 to 5: the log's name, the date text, its serial number, station and user IDs (placeholders
// when blank), each value repeated across the row. False with the reason, writing nothing, when the
// row fails.
bool WriteIdentityRows(QmGrid *grid, StoredRow &head, const QString &dateText, QString *error);

// Without the "-7T" switch a trend's third channel named "H2_CO-H2" is shown as a channel without a
// name, and its values are not shown.
bool HidesThirdChannel(int channel, const QString &name);

// Channel n's normal range (Gas<n>Point, Gas<n>Full) and low range (Gas<n>Point_l, Full_l, Unit_l).
void ReadNormalRange(StoredRow &row, int n, GasRange &range);
void ReadLowRange(StoredRow &row, int n, GasRange &range);

// Light grey title cells in row 8 from column 1 (the current cell ends on the last of them), every
// cell left-aligned, then the heading row and the channel cells from row 8 down centred.
void FinishSummarySheet(QmGrid *grid);
