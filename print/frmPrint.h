#pragma once
#include <QStringList>
#include <QWidget>
#include <QtGlobal>

#include <array>
#include <functional>
#include <stdexcept>
#include <utility>

class QPushButton;
class QmGrid;
class LogRecord;
class QmPrinter;
class clsAlarm;
class clsHistory;
class clsInterval;
class clsLeak;
class clsSettingEvent;
class clsSnapShot;
class uclTsmGraph;

// The print window: a hidden host that prints one report per run on the printer the user picks.
// A caller creates it, sets the properties of its report and calls GoPrinter; the window is never
// shown. The run prints the page header and hands the printer to the report's body routines
// (print/ReportBodies.cpp dispatches on DataType); a failure abandons the whole document.
class frmPrint : public QWidget {
    Q_OBJECT
public:
    // Report kinds: the Log_head.Types codes, and the lists and the certificate.
    enum Kind : qint32 {
        IntervalTrend = 1, AlarmTrend = 2, CalibrationHistory = 3, LatestCalibrationList = 4, AlarmEvents = 5,
        TroubleEvents = 6, PowerEvents = 7, SensorHistory = 8, BarHole = 9, BumpTest = 10, NormalSnapshot = 11,
        LatestBumpList = 12, LeakCheck = 13, SettingChanges = 14, Certificate = 15, BenzeneSelect = 16,
    };
    static constexpr int kColumns = 11;

    explicit frmPrint(QWidget *parent = nullptr);
    ~frmPrint() override;

    qint32 DataType = 0;
    bool PrintType = false;  // true: the trend as a graph; false: text and tables
    qint32 SeqNo = 0;        // Log_head.SeqNo of the log; the event reports read their rows by it
    QString ModelName;
    qint16 UnitIR = -173;    // the graph's unit of a dual-range channel: -173 %LEL, -175 vol%
    // The calling window: its grid "vfgBrowse" is the table a table report copies; the certificate
    // form for the certificate.
    QWidget *frmObj = nullptr;
    const clsInterval *IntervalData = nullptr;
    const clsAlarm *AlarmData = nullptr;
    const clsSnapShot *SnapData = nullptr;
    const clsLeak *LeakData = nullptr;
    const clsHistory *HistData = nullptr;
    const clsSettingEvent *SettingData = nullptr;

    // Asks for the printer and prints the report. True when it was printed; false with no reason
    // when the user chose no printer; false with the reason when it failed, in which case nothing
    // is printed. The program's current printer is as before afterwards. The report of a log whose
    // last load failed is refused with the load's reason before a printer is asked for.
    bool GoPrinter(QString *error = nullptr);

    // --- what the report bodies share ---
    // Left edge of each print column (twips) and each column's alignment code:
    // 0 left, 1 centred, 2 right short of the edge by a fifth of the column, 3 as 2 for a number
    // else as 1, 4 as 1 for a number or a text holding "---" else as 0.
    std::array<float, kColumns + 1> ColumnX{};
    std::array<qint32, kColumns> ColumnAlign{};

    // The title line at the top of a page, in 12-point bold; the body then starts at the left edge
    // on the next line in regular type of BodyPoints.
    void PrintPageHeader(QmPrinter &target);
    // The size of the body's type: 9 points, less where the words of a table's headings would not
    // fit its line whole (FitBodyType).
    double BodyPoints = 9;
    // Before the body prints: its type made smaller, down to QmPrinter::SmallestFittedPoints, until
    // every word of each of its tables' headings, and every part of a date or number of the rows
    // below them (a table's first row its headings), fits the line of a table across the page
    // beside those of its other columns.
    void FitBodyType(QmPrinter &target, const QList<QList<QStringList>> &tables);
    // One row of at most kColumns texts, each in its column by its alignment, then one row height
    // (1.1 times the height of "W") lower. Every text keeps the row's size and stays 6 points clear
    // of its neighbours: one wider than its column (a left-aligned one: than the space up to the next
    // text of the row) goes on over further lines in its column, the row then as much taller.
    // Fails (std::out_of_range) on more texts.
    void PrintTableRow(QmPrinter &target, const QStringList &texts);
    // A table's heading row as PrintTableRow prints it, but every heading centred over the width
    // its column's values take (MeasureValues), within its column, whatever the alignment of the
    // data below, which ColumnAlign keeps; centred in its column when no values were measured. A
    // heading wider than its column goes on over further lines there, clear of its neighbours.
    void PrintHeadingRow(QmPrinter &target, const QStringList &texts);
    // Before a table's heading row prints: where the values of each of its columns stand,
    // text(row, column) for rows 1 to rows - 1 printed by PrintTableRow in the current ColumnX and
    // ColumnAlign; those of an earlier table are forgotten. ShareColumns measures its table.
    void MeasureValues(const QmPrinter &target, int columns, int rows, const std::function<QString(int, int)> &text);
    // How far PrintTableRow would move the position down for that row.
    double TableRowHeight(const QmPrinter &target, const QStringList &texts) const;
    // Before a table prints, its data rows' ColumnAlign set: columns 0 to columns - 1 share the line
    // between ColumnX(0) and ColumnX(columns), which stay. A column whose widest text
    // (text(row, column) over every row the table prints, row 0 its headings, centred) lacks room,
    // clear of its neighbours, takes it from the columns wider than their own texts, in proportion.
    // Where the line is too short for every text on one line, the headings go on over further lines
    // first, then the few texts far wider than the most of their column's (nine in ten keep their
    // line), then the longest data texts, each broken after a blank or before "(" where it can: a
    // column takes the room of its own texts, never that of one outlier. A word is broken only where
    // the line cannot hold every column's longest word, and a heading's words last of all.
    void ShareColumns(QmPrinter &target, int columns, int rows, const std::function<QString(int, int)> &text);
    // A black rule across the page, 30 twips below the current position, which then lies on it;
    // the pen width is 1 again afterwards.
    void PrintRule(QmPrinter &target, int drawWidth = 1);
    // Between two records of a table, the next of nextHeight (its rows' TableRowHeight): when the
    // last row ended below 95 % of the page, or the next record would not end on it, a new page with
    // its header, the position a tenth of the page width from the top. True when a page began (the
    // caller then prints its headings again).
    bool BreakPage(QmPrinter &target, double nextHeight);
    // The height of one row in the current type.
    static double RowHeight(const QmPrinter &target);
    // The table grid of the calling window; fails (std::invalid_argument) without one.
    QmGrid &BrowseGrid() const;
    // The record of the report, checked: fails (std::invalid_argument) when the caller set none.
    template <typename Record>
    static const Record &Required(const Record *record)
    {
        if (!record)
            throw std::invalid_argument("the report's log is not loaded");
        return *record;
    }

    uclTsmGraph *tsmPrint;
    QPushButton *cmdPrint;

private:
    // The print run after the graph is loaded.
    bool cmdPrint_Click(QString *error);
    void printGraph(QmPrinter &target);
    void FindDefaultPrinterIndex();
    void Form_Unload();
    // The stored log the report prints, when its kind prints one.
    const LogRecord *reportLog() const;
    QString kindText() const;

    qint16 m_defaultPrinter = -1;
    // Where the values of each column of the table being printed stand across the page, from and
    // to; none where from is not left of to.
    std::array<std::pair<double, double>, kColumns> m_values{};
};
