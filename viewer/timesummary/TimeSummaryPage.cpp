/*
 * Shows one instrument's stored entries in a grid, hides kind columns by check box and exports the
 * grid to a text file. Choosing a serial number empties the grid, reads the entries, writes them
 * as rows and keeps them in m_rows. The export starts from the grid's texts but takes dates and
 * cut texts through m_rows, so grid row r has to stand for m_rows[r - 1] whenever a save can run.
 * Resetting the table clears both together, which keeps this true after a failed read.
 */
#include "viewer/timesummary/TimeSummaryPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include <iterator>
#include <vector>

#include "core/CsvCell.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "platform/RefusedInput.h"
#include "platform/TerminationSignals.h"
#include "viewer/ExportFile.h"
#include "viewer/WaitCursor.h"

namespace {
using namespace TimeSummary;

// The kind column of each check box, by its heading.
const char *const kItemHeadings[] = {"Setting Event", "Power Event",  "Trouble Event", "Interval Trend",
                                     "Alarm Event",   "Alarm Trend", "Calibration",   "Bump Test"};
// Same order as kItemHeadings, as index i of both belongs to chkItem[i]. Only the first text
// differs: the headings must equal the grid's heading texts, the captions are just for display.
const char *const kItemCaptions[] = {"Setting",     "Power Event", "Trouble Event", "Interval Trend",
                                     "Alarm Event", "Alarm Trend", "Calibration",   "Bump Test"};
constexpr int kFittedColumns = 9;  // the setting column keeps its width
}  // namespace

TimeSummaryPage::TimeSummaryPage(frmMain *window) : QObject(window), w(window)
{
    connect(w->cmbSerial, &QComboBox::currentIndexChanged, this, [this] { cmbSerial_Click(); });
    for (int i = 0; i < int(w->chkItem.size()); ++i)
        connect(w->chkItem[size_t(i)], &QCheckBox::toggled, this, [this, i] { chkItem_Click(i); });
    connect(w->cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    // Without a serial number to choose no table is built: the page shows the heading row alone.
    resetTable();
}

void TimeSummaryPage::resetTable()
{
    QmGrid &grid = *w->vfgTimeSummary;
    grid.setRedraw(false);
    grid.clear();
    // Emptied together with the grid: an export after a failed read then finds the heading row
    // alone and never indexes m_rows.
    m_rows.clear();
    grid.setRows(1);
    grid.setCols(ColumnCount);
    grid.setFixedRows(1);
    grid.setFixedCols(2);
    const QStringList headings = Headings();
    for (int c = 0; c < ColumnCount; ++c) {
        grid.setTextMatrix(0, c, headings.at(c));
        grid.setMergeCol(c, c == DateTime);
    }
    grid.setColAlignment(DateTime, QmGrid::AlignCenterCenter);
    grid.setColAlignment(PowerEvent, QmGrid::AlignCenterCenter);
    grid.setMergeCells(QmGrid::MergeFree);
    // Runs after the headings are written, because chkItem_Click finds its column by the heading
    // text.
    for (int i = 0; i < int(w->chkItem.size()); ++i)
        chkItem_Click(i);
    grid.setRedraw(true);
}

void TimeSummaryPage::cmbSerial_Click()
{
    WaitCursor wait;
    resetTable();
    if (w->cmbSerial->currentIndex() < 0)
        return;
    std::vector<Row> rows;
    QString error;
    if (!ReadRows(gDatabasePath, w->cmbSerial->currentData().toString(), rows, &error)) {
        Dialogs::message(error, int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QString(), w);
        return;
    }
    QmGrid &grid = *w->vfgTimeSummary;
    grid.setRedraw(false);
    const GeneralDateFormat dates;
    std::vector<QStringList> texts;
    texts.reserve(rows.size());
    for (const Row &row : rows) {
        QStringList cells(ColumnCount);
        // The size before the push makes the numbering start at 1.
        cells[No] = QString::number(texts.size() + 1);
        cells[DateTime] = row.time ? dates.general(*row.time) : QString();
        cells[row.column] = row.text;
        texts.push_back(std::move(cells));
    }
    // Grid row 0 is the heading, so entry r stands in grid row r + 1 here and in the colouring
    // below.
    grid.setRowTexts(1, std::move(texts));
    for (int r = 0; r < int(rows.size()); ++r) {
        const Row &row = rows[size_t(r)];
        // A power-on entry colours its row from the time column to the last one, any other entry
        // its kind cell alone. Colour 0 means none, so such a cell keeps the grid's own.
        if (row.powerOn)
            grid.setCellBackColor(r + 1, DateTime, r + 1, ColumnCount - 1, QmGrid::vbColor(row.colour));
        else if (row.colour != 0)
            grid.setCellBackColor(r + 1, row.column, QmGrid::vbColor(row.colour));
    }
    grid.setCol(DateTime);
    grid.setRedraw(true);
    // Moved only now, since the colouring loop still reads rows.
    m_rows = std::move(rows);
    for (int c = 0; c < kFittedColumns; ++c)
        grid.resizeColumnToContents(c);
}

void TimeSummaryPage::chkItem_Click(int Index)
{
    if (Index < 0 || Index >= int(std::size(kItemHeadings)))
        return;
    QmGrid &grid = *w->vfgTimeSummary;
    const QString heading = QString::fromLatin1(kItemHeadings[Index]);
    // The search starts at the first kind column, so the number and time columns cannot be hidden.
    // Index 0, "Setting Event", matches column 9.
    for (int c = PowerEvent; c < grid.cols(); ++c) {
        if (grid.textMatrix(0, c) == heading) {
            grid.setColHidden(c, !w->chkItem[size_t(Index)]->isChecked());
            return;
        }
    }
}

void TimeSummaryPage::cmdSave_Click()
{
    const RefusedInput refused(w);
    QString folder = gStartFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString path = Dialogs::saveFileName(w, QString(), folder + QStringLiteral("Time.csv"),
                                               Dialogs::filterList(QStringLiteral("csv file|*.csv|All|*.*")));
    if (path.isEmpty())
        return;
    QString error;
    // An empty error after a failed save means a log-off stopped it, so no message is shown.
    if (!SaveData(path, &error) && !error.isEmpty())
        Dialogs::message(error, int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QString(), w);
}

bool TimeSummaryPage::SaveData(const QString &path, QString *error) const
{
    const QmGrid &grid = *w->vfgTimeSummary;
    const bool written = ExportFile::WriteTextFile(
        path,
        [&](const ExportFile::TextSink &sink) {
            // One reader for the whole save, so that it can keep an interval trend's names and
            // units from one row to the next.
            WholeRowTexts whole(gDatabasePath);
            for (int r = 0; r < grid.rows(); ++r) {
                // each row may read and write texts of megabytes: a log-off stops the save between two
                if (TerminationSignals::signalled())
                    return false;
                QStringList cells;
                for (int c = 0; c < grid.cols(); ++c)
                    cells << grid.textMatrix(r, c);
                if (r > 0) {
                    const Row &row = m_rows[size_t(r - 1)];
                    // The grid holds the date in its display format; the file gets the fixed one,
                    // or an empty cell for an entry without a time.
                    cells[DateTime] = row.time ? FormatFileDate(row.time->toDateTime()) : QString();
                    if (!whole.text(row, cells[row.column], error))
                        return false;
                }
                if (!sink(CsvLine(cells, QStringLiteral(",")) + QStringLiteral("\r\n")))
                    return false;
            }
            return true;
        },
        error);
    // stopped by a log-off: nothing to report, the file as it was
    if (!written && error && TerminationSignals::signalled())
        error->clear();
    return written;
}

TimeSummaryPage *AttachTimeSummary(frmMain *window)
{
    window->fraMenu[6]->setTitle(QStringLiteral("Time"));
    window->cmdInst[6]->setText(QStringLiteral("Time"));
    window->cmdSave->setText(QStringLiteral("Export"));
    for (int i = 0; i < int(window->chkItem.size()); ++i) {
        window->chkItem[size_t(i)]->setText(QString::fromLatin1(kItemCaptions[i]));
        // Checked before the page exists, so no handler runs yet; the page's constructor applies
        // the states through resetTable.
        window->chkItem[size_t(i)]->setChecked(true);
    }
    // The window is the QObject parent and deletes the page with itself.
    auto *page = new TimeSummaryPage(window);
    page->setObjectName(QStringLiteral("TimeSummaryPage"));
    return page;
}
