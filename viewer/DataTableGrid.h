#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <initializer_list>
#include <vector>

class LogRecord;
class QmGrid;

// What the data tables of the data viewer share: a table is read whole into memory first, then
// handed to the grid at once, so that a failed read never leaves a table that looks complete and a
// table of many rows opens quickly.

// The display range of one channel, as FormatGasReading takes it.
struct ChannelRange {
    int decimals = 0;
    float upperLimit = 0;  // 0: no "-OVER" text
    float fullScale = -101;
    int lowDecimals = 0;
    float lowFullScale = -101;
    QString unit;
    QString lowUnit;
};
// The range from a record's channel table; withLimit also takes its upper limit.
ChannelRange ChannelRangeOf(const LogRecord &record, int channel, bool withLimit);
// A reading as stored: the number and its whole unit, "OVER"/"over" above the range's full scale,
// "-----" or "*****" for the no-value codes.
QString StoredReadingText(float value, const ChannelRange &range, bool lowRange);
// The same as the tables show it: a unit of any length goes in only as far as the cell shows it
// (core/ShownText.h), so that a table of a unit of megabytes fills as fast as any.
QString ReadingText(float value, const ChannelRange &range, bool lowRange);
// Reading texts of one channel, each distinct reading worked out once: a long table repeats few.
class ReadingTexts {
public:
    explicit ReadingTexts(const ChannelRange &range = ChannelRange());
    const ChannelRange &range() const { return m_range; }
    QString text(float value, bool lowRange);

private:
    ChannelRange m_range;
    QHash<quint64, QString> m_texts;
};

namespace DataTable {
// Empties the grid and makes it the header row alone, header.size() columns wide; the columns of
// hiddenCols are hidden, every other column is shown.
void Start(QmGrid &grid, const QStringList &header, std::initializer_list<int> hiddenCols = {});
// Writes the data rows from row 1 on, all at once.
void PutRows(QmGrid &grid, std::vector<QStringList> rows);
// Every column aligned code, then the given columns their own alignment; then the header row centred.
void Align(QmGrid &grid, int code, std::initializer_list<std::pair<int, int>> columns = {});
// The background of the cells (row, col1) to (row, col2); 0 removes the cell's own colour.
void SetBackColor(QmGrid &grid, int row, int col1, int col2, qint32 vbColour);
// A cell that gets a colour of its own once its table is on the grid.
struct ColouredCell {
    int row;
    int col;
    qint32 colour;
};
// Colours the cells; with leftAlign they are also left-aligned.
void SetBackColors(QmGrid &grid, const std::vector<ColouredCell> &cells, bool leftAlign = false);
}  // namespace DataTable
