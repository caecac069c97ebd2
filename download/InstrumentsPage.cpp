/*
 * Fills the page's labels and three grids from one instrument. ShowInstrumentInfo first settles a
 * single state from the context and the instrument's communication flags, and each fill method
 * then chooses its texts by that state. Every grid goes through the same sequence: prepareGrid
 * clears and sizes it, the channel rows are written, cells are aligned, and finishGrid sets
 * merging and hides the last channel where needed. Sizing has to come first because FillGridRow
 * and the alignment loops stop at the grid's current column count.
 */
#include "download/InstrumentsPage.h"

#include <QGroupBox>
#include <QLabel>

#include "core/GasFormat.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "download/DueDates.h"
#include "download/FillGridRow.h"
#include "instrument/clsInstrument.h"
#include "platform/ItemText.h"
#include "platform/QmGrid.h"

namespace {

// A title row, a header row and five channel rows; channel c sits in row c + 2, so channel 4 is
// row 6, the last.
constexpr int kRows = 7;
constexpr int kFirstChannelRow = 2;
const QString kNoValue = QStringLiteral("-----");

// Serves both the shown instrument and the default one, so a row's title has the same form in
// every state.
QString channelTitle(const clsInstrument &inst, int c)
{
    // A log's instrument holds a blank gas name as the blank-name placeholder: still no gas.
    QString name = inst.gasName(c);
    if (name == BlankIdText(QString(), IdFolder))
        name.clear();
    return GasTitleText(name, inst.GasUnit(c), inst.GasFullScale(c), inst.GasPoint(c));
}

// A channel-4 value with its low-range flag set uses the low range's decimals.
int decimals(const clsInstrument &inst, int c, bool isLo)
{
    // Channels count from 0, so 4 is the fifth; the flag has no effect on channels 0 to 3.
    return (c == 4 && isLo) ? inst.GasPoint_l(c) : inst.GasPoint(c);
}

// A group box shows its caption as a title; another widget takes it as window title, and a null
// frame is ignored.
void setCaption(QWidget *frame, const QString &caption)
{
    if (auto *box = qobject_cast<QGroupBox *>(frame))
        box->setTitle(caption);
    else if (frame)
        frame->setWindowTitle(caption);
}

// Clears the grid and writes its title row (one merged cell from column 1) and its header row.
void prepareGrid(QmGrid *grid, int cols, const QString &title, const QStringList &headers)
{
    grid->clear();
    grid->setCols(cols);
    grid->setRows(kRows);
    // The title is written into every column from 1 on, and finishGrid turns on merging for row 0
    // so that it appears as one cell.
    grid->setMergeCells(QmGrid::MergeRestrictRows);
    grid->setTextMatrix(0, 0, QString());
    FillGridRow(grid, 0, 1, true, {title});
    FillGridRow(grid, 1, 0, false, headers);
}

void finishGrid(QmGrid *grid, bool hideLastChannel)
{
    grid->setMergeRow(0, true);
    // Rows below the title stay unmerged, so the repeated dashes of a channel without values
    // remain separate cells.
    for (int r = 1; r < kRows; ++r)
        grid->setMergeRow(r, false);
    // Set on every fill, not only when hiding, so the row returns once another model is shown.
    grid->setRowHidden(kRows - 1, hideLastChannel);
    grid->viewport()->update();
}

// Rows 0 and 1 and everything from row 2, column 2 on are centred.
void centreValues(QmGrid *grid)
{
    // In channel rows, columns 0 and 1 (title and date) keep the grid's own alignment.
    for (int r = 0; r < kRows; ++r)
        for (int c = (r < kFirstChannelRow ? 0 : 2); c < grid->cols(); ++c)
            grid->setCellAlignment(r, c, QmGrid::AlignCenterCenter);
}

}  // namespace

void InstrumentsPage::ShowInstrumentInfo(const clsInstrument &inst, const Context &context)
{
    // Remembered before hiding, so that a page not on display is not brought up by being refilled.
    const bool wasVisible = m_c.fraMenu1 && m_c.fraMenu1->isVisible();
    if (m_c.fraMenu1)
        m_c.fraMenu1->hide();

    State state = State::SampleData;
    // The log flag takes precedence: link status and communication flags count only when no log's
    // instrument is shown. Otherwise status 0 or 1, or unset flags, is enough for NotConnected.
    if (!context.showingLogInstrument)
        state = (context.linkStatus == 0 || context.linkStatus == 1 || !inst.CommFlags()) ? State::NotConnected
                                                                                           : State::Connected;
    const int captionId = state == State::NotConnected ? 5057 : state == State::Connected ? 5059 : 5058;
    setCaption(m_c.fraMenu1, GetResText(captionId));

    // the IDs of a log's instrument are stored texts of any length
    auto label = [this](int i, const QString &text) {
        // Positions missing from the list, or null in it, are skipped.
        if (i < m_c.lblInst.size() && m_c.lblInst[i])
            SetLabelText(m_c.lblInst[i], text);
    };
    if (state == State::NotConnected) {
        for (int i : {3, 4, 5, 7, 9})
            label(i, QString());
    } else {
        label(3, inst.SerialNo());
        label(4, inst.StationID());
        label(5, inst.UserID());
        // Padded with zeros to at least five digits: 42 becomes 00042.
        label(7, QStringLiteral("%1").arg(inst.RomNumber(), 5, 10, QLatin1Char('0')));
        label(9, inst.SUM());
    }
    for (int i = 6; i <= 9; ++i)
        if (i < m_c.lblInst.size() && m_c.lblInst[i])
            m_c.lblInst[i]->setVisible(false);

    if (m_c.vfgInst)
        fillCalibration(inst, state, context);
    if (m_c.vfgBump)
        fillBump(inst, state, context);
    if (m_c.vfgInstSensor)
        fillAlarmPoints(inst, state, context);

    if (m_c.fraMenu1)
        m_c.fraMenu1->setVisible(wasVisible);
}

// Writes the due cell of a connected instrument's row. The caller passes the column, as it is 5 in
// the calibration grid and 4 in the bump grid.
void InstrumentsPage::dueCell(QmGrid *grid, int row, int col, const clsInstrument &inst, int c, bool calibration)
{
    const VbDate date = calibration ? inst.CalibDate(c) : inst.BumpDates(c);
    // A channel without a displayable date has no due moment, so its cell stays empty.
    if (DueDates::DueDateText(date).isEmpty())
        return;
    const int limit = calibration ? inst.CalLimit() : inst.BumpLimit();
    const int days = DueDates::RemainingDays(date, limit);
    // With a limit of 180 days and a date 170.2 days ago, 9.8 days remain and round to 10. If
    // gLimitDays is 14, that is case 1: text and orange. If it is 10 or less, the plain number 10
    // is shown.
    switch (DueDates::DueState(date, limit)) {
    case 2:
        grid->setTextMatrix(row, col, GetResText(5637));
        grid->setCellBackColor(row, col, QColor(255, 0, 0));
        break;
    case 1:
        grid->setTextMatrix(row, col, GetResText(5638, {FormatFixed(days, 0)}));
        grid->setCellBackColor(row, col, QColor(255, 128, 0));
        break;
    default:
        grid->setTextMatrix(row, col, FormatFixed(days, 0));
        break;
    }
}

void InstrumentsPage::fillCalibration(const clsInstrument &inst, State state, const Context &context)
{
    QmGrid *g = m_c.vfgInst;
    const bool sample = state == State::SampleData;
    QStringList headers{GetResText(5631), GetResText(5632), GetResText(5633), GetResText(5634), GetResText(5635)};
    // The sixth column holds the days left, which has no meaning for stored data, so the sample
    // view leaves it out.
    if (!sample)
        headers << GetResText(5636);
    prepareGrid(g, sample ? 5 : 6, GetResText(5626), headers);
    for (int c = 0; c < 5; ++c) {
        const int row = c + kFirstChannelRow;
        // No values are read from inst here; titles come from the default instrument, or are blank
        // when there is none.
        if (state == State::NotConnected) {
            const QString title = context.defaultInstrument ? channelTitle(*context.defaultInstrument, c) : QString();
            FillGridRow(g, row, 0, false, {title, QString(), kNoValue, kNoValue, kNoValue, QString()});
        } else if (state == State::Connected && !inst.GasEnabled(c)) {
            // Two values with fillRest set repeat the dashes through the last column. Only a live
            // instrument's disabled channels are blanked so; sample data shows its values whether
            // or not the channel is enabled.
            FillGridRow(g, row, 0, true, {channelTitle(inst, c), kNoValue});
        } else {
            FillGridRow(g, row, 0, false,
                        {channelTitle(inst, c), DueDates::DueDateText(inst.CalibDate(c)),
                         ReadingToText(inst.CalibBefore(c), decimals(inst, c, inst.BeforeIsLo(c))),
                         ReadingToText(inst.CalibAfter(c), decimals(inst, c, inst.AfterIsLo(c))),
                         ReadingToText(inst.AutoCalib(c), decimals(inst, c, inst.AutoCalIsLo(c)))});
            // The row above supplied five values and left column 5 untouched for this cell.
            if (state == State::Connected)
                dueCell(g, row, 5, inst, c, true);
        }
    }
    centreValues(g);
    finishGrid(g, context.modelName == QLatin1String("QM-7T"));
}

void InstrumentsPage::fillBump(const clsInstrument &inst, State state, const Context &context)
{
    QmGrid *g = m_c.vfgBump;
    prepareGrid(g, 5, GetResText(5684),
                {GetResText(5631), GetResText(5685), GetResText(5682), GetResText(5681), GetResText(5686)});
    for (int c = 0; c < 5; ++c) {
        const int row = c + kFirstChannelRow;
        if (state == State::NotConnected) {
            const QString title = context.defaultInstrument ? channelTitle(*context.defaultInstrument, c) : QString();
            FillGridRow(g, row, 0, false, {title, QString(), kNoValue, kNoValue, QString()});
        } else if (state == State::Connected && !inst.GasEnabled(c)) {
            FillGridRow(g, row, 0, true, {channelTitle(inst, c), kNoValue});
        } else {
            // the sample-data view always shows the normal range's decimals here
            const bool connected = state == State::Connected;
            FillGridRow(g, row, 0, false,
                        {channelTitle(inst, c), DueDates::DueDateText(inst.BumpDates(c)),
                         ReadingToText(inst.BumpResult(c), decimals(inst, c, connected && inst.BumpResultIsLo(c))),
                         ReadingToText(inst.BumpConcentration(c),
                                       decimals(inst, c, connected && inst.BumpConcentrationIsLo(c)))});
            // Column 4 is filled only for a live instrument; in the sample view it remains empty
            // under its header.
            if (connected)
                dueCell(g, row, 4, inst, c, false);
        }
    }
    centreValues(g);
    finishGrid(g, context.modelName == QLatin1String("QM-7T"));
}

void InstrumentsPage::fillAlarmPoints(const clsInstrument &inst, State state, const Context &context)
{
    QmGrid *g = m_c.vfgInstSensor;
    const bool notConnected = state == State::NotConnected;
    // Worked out before prepareGrid because it becomes part of the last column's header.
    const QString twaSuffix = (!notConnected && inst.AM() != 0) ? GetResText(20016) : QString();
    prepareGrid(g, 6, GetResText(5672),
                {GetResText(5640), GetResText(5642), GetResText(5643), GetResText(5658), GetResText(5644),
                 GetResText(5645, {twaSuffix})});
    for (int c = 0; c < 5; ++c) {
        const int row = c + kFirstChannelRow;
        if (notConnected) {
            const QString title = context.defaultInstrument ? channelTitle(*context.defaultInstrument, c) : QString();
            FillGridRow(g, row, 0, true, {title, kNoValue});
        } else {
            // One decimal count serves the whole row, channel 4 included, and disabled channels
            // are listed with their points too.
            const int d = inst.GasPoint(c);
            FillGridRow(g, row, 0, false,
                        {channelTitle(inst, c), ReadingToText(inst.Warning(c), d), ReadingToText(inst.Alarm(c), d),
                         ReadingToText(inst.AlarmH(c), d), ReadingToText(inst.Stel(c), d),
                         ReadingToText(inst.Twa(c), d)});
        }
    }
    g->setCellAlignment(0, 1, QmGrid::AlignCenterCenter);
    if (!notConnected)
        g->setCellAlignment(1, 0, QmGrid::AlignCenterCenter);
    // Column 1 holds a value here rather than a date, so centring starts one column earlier than
    // centreValues would.
    for (int r = 1; r < kRows; ++r)
        for (int c = 1; c < g->cols(); ++c)
            g->setCellAlignment(r, c, QmGrid::AlignCenterCenter);
    finishGrid(g, context.modelName == QLatin1String("QM-7T"));
}
