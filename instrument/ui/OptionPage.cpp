// The option page's fill from the instrument record and the wiring of its controls.
#include "instrument/ui/OptionPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "core/GasFormat.h"
#include "core/GasTitle.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "instrument/SettingsChecks.h"
#include "instrument/clsInstrument.h"
#include "instrument/ui/OptionKeyFilter.h"
#include "instrument/ui/frmFsDialog.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/QmGrid.h"

namespace {
constexpr int GridRows = 7;
constexpr int GridCols = 7;
// Rows 0 and 1 are headings, so channel ch is shown in row ch + 2 and channels 0..4 fill rows
// 2..6.
constexpr int FirstChannelRow = 2;
// Has to equal the number of intervals that connectControls adds, since it is also the index of
// the one extra item for an unlisted interval.
constexpr int FixedIntervalItems = 7;  // "10" .. "600" of the window's design

QString modelName(const frmMain *w)
{
    return w->uclQM5530->ModelName().toString();
}

// Selects the highest entry equal to the ID; an ID that no entry holds is added after the list and
// shown as it is, so that the record keeps it.
void fillIdList(QComboBox *box, const clsInstrument &r, QString (clsInstrument::*entry)(int) const, const QString &id)
{
    // Clearing and refilling changes the current index, which would store a wrong ID through the
    // connected handlers; the caller has to block the box's signals first.
    box->clear();
    int selected = -1;
    for (int i = 0; i < clsInstrument::ListEntries; ++i) {
        const QString text = (r.*entry)(i);
        box->addItem(text);
        if (text.trimmed() == id.trimmed())
            selected = i;
    }
    if (selected < 0) {
        box->addItem(id);
        selected = clsInstrument::ListEntries;
    }
    box->setCurrentIndex(selected);
}

void showBox(QCheckBox *box, QLabel *label, int value)
{
    // -1 stands for a setting that is not there, which hides the box; of the other values only 1
    // ticks it.
    const bool shown = value != -1;
    box->setVisible(shown);
    label->setVisible(shown);
    if (shown)
        box->setChecked(value == 1);
}
}  // namespace

OptionPage::OptionPage(frmMain *window) : QObject(window), w(window)
{
    connectControls();
}

OptionPage::~OptionPage() = default;

// Asked for on each use and not kept, so a handler works on the instrument that is current when it
// runs.
clsInstrument &OptionPage::record()
{
    return w->CurrentInstrument();
}

QColor OptionPage::LockedColor() const
{
    return w->vfgOption->palette().color(QPalette::Button);
}

bool OptionPage::instrumentDataPresent()
{
    const qint32 status = w->uclQM5530->Status();
    return status != 0 && status != 1 && record().CommFlags();
}

// Fills the controls from the record first, then the grid, either with the instrument's values or
// with dashes. The signals stay blocked throughout, because the connected handlers write into the
// record and raise flags.
void OptionPage::ShowInstrumentSettings()
{
    // Whatever happens inside, the page comes back with its visibility and its grid events.
    struct Restore {
        frmMain *w;
        bool visible;
        ~Restore()
        {
            // Runs on every way out of the function. The blockers are declared later and so are
            // destroyed earlier: signals are live again before the grid counts as free.
            w->OptionGridBusy = false;
            w->fraMenu[5]->setVisible(visible);
        }
    } restore{w, w->fraMenu[5]->isVisible()};
    w->fraMenu[5]->hide();
    w->OptionGridBusy = true;

    // Filling shows the record; it never stores into it, so no change flag rises.
    const QSignalBlocker b1(w->chkOverWrite), b2(w->cmbDateFormat), b3(w->cmbStation), b4(w->cmbUser),
        b5(w->chkO4), b6(w->chkXA), b7(w->Check1[0]), b8(w->Check1[1]), b9(w->cmbInterval),
        b10(w->cmbIntermittence);

    fillSelections();
    fillSwitches();
    const bool connected = w->uclQM5530->Connected();
    for (QPushButton *b : w->cmdOption)
        b->setEnabled(connected);
    // Settings go back only to the instrument they were read from: with nothing read since it
    // connected, the record holds a former instrument's values or none.
    w->cmdOption[0]->setEnabled(connected && record().CommFlags());
    w->cmdOption[2]->hide();  // the program offers no calibration from the PC

    if (instrumentDataPresent()) {
        clearUnwrittenNote();
        // Can only lower the mark, never raise it: it stays up as long as unwrittenEdits still
        // lists something.
        m_uploadUnsettled = m_uploadUnsettled && !unwrittenEdits().isEmpty();
        fillInstrumentGrid();
    } else
        fillBlankGrid();
    // The last row belongs to channel 4; it is filled like the others and then hidden for this one
    // model.
    w->vfgOption->setRowHidden(GridRows - 1, modelName(w) == QLatin1String("QM-7T"));
    w->Form_Resize();
}

void OptionPage::fillSelections()
{
    const clsInstrument &r = record();
    w->chkOverWrite->setChecked(r.LogOverWrite() == 1);

    w->cmbDateFormat->clear();
    w->cmbDateFormat->addItems({GetResText(8073), GetResText(8074), GetResText(8075)});
    // A type the list does not hold selects nothing.
    const int type = r.DateDispType();
    // The handler ignores index -1, so a type outside the list stays in the record as it was.
    w->cmbDateFormat->setCurrentIndex(type >= 0 && type < w->cmbDateFormat->count() ? type : -1);

    fillIdList(w->cmbStation, r, &clsInstrument::StationList, r.StationID());
    fillIdList(w->cmbUser, r, &clsInstrument::UserList, r.UserID());
}

void OptionPage::fillSwitches()
{
    const clsInstrument &r = record();
    const bool ble = modelName(w) == QLatin1String("QM-7TPro") || r.BLEsuspendON() != -1;
    w->lblOption[11]->setVisible(ble);
    w->lblOption[12]->setVisible(ble);
    if (ble)
        w->lblOption[11]->setText(r.VN());
    showBox(w->chkO4, w->lblO4, r.BLEsuspendON());
    showBox(w->chkXA, w->lblXA, r.BuzzerSilence());
    // CalInitialGo alone decides whether both boxes are shown, including the one that displays
    // BumpInitialGo.
    const bool starts = r.CalInitialGo() != -1;
    for (int i = 0; i < 2; ++i) {
        w->Check1[size_t(i)]->setVisible(starts);
        w->lblOption[size_t(13 + i)]->setVisible(starts);
    }
    if (starts) {
        w->Check1[0]->setChecked(r.BumpInitialGo() == 1);
        w->Check1[1]->setChecked(r.CalInitialGo() == 1);
    }
}

// Switches redrawing off and leaves it off; both callers fill their cells and then have to call
// setRedraw(true).
void OptionPage::prepareGrid(bool withData)
{
    QmGrid *g = w->vfgOption;
    g->setRedraw(false);
    g->clear();
    g->setRows(GridRows);
    g->setCols(GridCols);
    g->setFixedRows(2);
    g->setFixedCols(1);
    g->setMergeCells(QmGrid::MergeRestrictRows);
    g->setMergeRow(0, true);
    g->setEditable(QmGrid::EditKeyboardMouse);
    const clsInstrument &r = record();
    g->setTextMatrix(0, 0, QString());
    // Repeating one text along the merged row makes it a single heading, over columns 1..6 with
    // data and 1..5 without.
    for (int c = 1; c < GridCols; ++c)
        g->setTextMatrix(0, c, withData ? GetResText(5647) : (c < 6 ? GetResText(5672) : QString()));
    if (!withData)
        for (int c = 1; c < 6; ++c)
            g->setCellAlignment(0, c, QmGrid::AlignCenterCenter);
    const QString twa = withData ? GetResText(5645, {r.AM() != 0 ? GetResText(20016) : QString()}) : GetResText(5653);
    const QStringList captions = {GetResText(5648), GetResText(5650), GetResText(5651), GetResText(5658),
                                  GetResText(5652), twa, GetResText(5654)};
    for (int c = 0; c < GridCols; ++c)
        g->setTextMatrix(1, c, captions.at(c));
}

void OptionPage::lockCells(int row, int col1, int col2)
{
    w->vfgOption->setCellBackColor(row, col1, row, col2, LockedColor());
}

void OptionPage::fillInstrumentGrid()
{
    clsInstrument &r = record();
    w->txtOption[0]->setText(r.SerialNo());
    w->txtOption[1]->setText(r.StationID());
    w->txtOption[2]->setText(r.UserID());
    // An interval the list does not hold is shown as it is, never replaced.
    while (w->cmbInterval->count() > FixedIntervalItems)
        w->cmbInterval->removeItem(FixedIntervalItems);
    const int code = IntervalCode(r.Intervals());
    // The item found by code is compared with the real interval. 45, for example, matches no item,
    // so "45" is added at index 7 and selected; the loop above has already removed the extra item
    // of an earlier fill.
    if (w->cmbInterval->itemText(code).toInt() != r.Intervals()) {
        w->cmbInterval->addItem(QString::number(r.Intervals()));
        w->cmbInterval->setCurrentIndex(FixedIntervalItems);
    } else {
        w->cmbInterval->setCurrentIndex(code);
    }

    prepareGrid(true);
    QmGrid *g = w->vfgOption;
    for (int ch = 0; ch < clsInstrument::Channels; ++ch) {
        const int row = ch + FirstChannelRow;
        g->setTextMatrix(row, 0, GasTitleOf(r, ch));
        for (int col = 1; col < GridCols; ++col)
            g->setTextMatrix(row, col, ReadingToText(gridValue(ch, col), r.GasPoint(ch)));
    }
    // Rows 2 and 3 are channels 0 and 1, columns 4 and 5 their Stel and Twa values.
    lockCells(2, 4, 5);
    lockCells(3, 4, 5);
    if (r.gasName(2) == QLatin1String("H2_CO-H2"))
        lockCells(4, 1, 5);
    // Comes after the locks because a later colour replaces an earlier one; the mark covers
    // columns 1 and 2, Warning and Alarm.
    for (int ch = 0; ch < clsInstrument::Channels; ++ch)
        if (!SettingsChecks::CheckAlarmOrder(r, ch))
            g->setCellBackColor(ch + FirstChannelRow, 1, ch + FirstChannelRow, 2, InvalidColor());
    for (int row = FirstChannelRow; row < GridRows; ++row) {
        for (int col = 1; col < GridCols; ++col)
            g->setCellAlignment(row, col, QmGrid::AlignCenterCenter);
        lockCells(row, 6, 6);
    }
    g->setRedraw(true);
}

void OptionPage::fillBlankGrid()
{
    for (QLineEdit *box : w->txtOption)
        box->clear();
    while (w->cmbInterval->count() > FixedIntervalItems)
        w->cmbInterval->removeItem(FixedIntervalItems);
    // Index 5 is "300" in both boxes, although their lists differ.
    w->cmbInterval->setCurrentIndex(5);
    w->cmbIntermittence->setCurrentIndex(5);

    prepareGrid(false);
    QmGrid *g = w->vfgOption;
    for (int ch = 0; ch < clsInstrument::Channels; ++ch) {
        const int row = ch + FirstChannelRow;
        // Titles come from the default instrument, since no data read from a connected one is at
        // hand here.
        g->setTextMatrix(row, 0, GasTitleOf(gDefaultInstrument, ch));
        for (int col = 1; col < GridCols; ++col) {
            g->setTextMatrix(row, col, QStringLiteral("-----"));
            g->setCellAlignment(row, col, QmGrid::AlignCenterCenter);
        }
        lockCells(row, 6, 6);
    }
    lockCells(2, 4, 5);
    lockCells(3, 4, 5);
    g->setRedraw(true);
}

// Columns 1..6 are the value columns; the default branch serves column 6, so a new column needs a
// case of its own.
float OptionPage::gridValue(int channel, int column)
{
    const clsInstrument &r = record();
    switch (column) {
    case 1: return r.Warning(channel);
    case 2: return r.Alarm(channel);
    case 3: return r.AlarmH(channel);
    case 4: return r.Stel(channel);
    case 5: return r.Twa(channel);
    default: return r.AutoCalib(channel);
    }
}

// The counterpart of gridValue, except that an unknown column stores nothing. The setters raise
// the change flags, so call this for real edits and not while filling.
void OptionPage::storeGridValue(int channel, int column, float value)
{
    clsInstrument &r = record();
    switch (column) {
    case 1: r.setWarning(channel, value); break;
    case 2: r.setAlarm(channel, value); break;
    case 3: r.setAlarmH(channel, value); break;
    case 4: r.setStel(channel, value); break;
    case 5: r.setTwa(channel, value); break;
    case 6: r.setAutoCalib(channel, value); break;
    default: break;
    }
}

void OptionPage::connectControls()
{
    // The items go in before the handlers are connected: the first item added to an empty box
    // becomes current, and a connected handler would store it as the interval.
    w->cmbInterval->addItems({"10", "20", "30", "60", "180", "300", "600"});
    w->cmbIntermittence->addItems({"30", "60", "120", "180", "240", "300"});

    connect(w->vfgOption, &QmGrid::beforeEdit, this, &OptionPage::vfgOption_BeforeEdit);
    connect(w->vfgOption, &QmGrid::validateEdit, this, &OptionPage::vfgOption_ValidateEdit);
    connect(w->vfgOption, &QmGrid::afterEdit, this, &OptionPage::vfgOption_AfterEdit);

    for (int i = 0; i < int(w->txtOption.size()); ++i) {
        QLineEdit *box = w->txtOption[size_t(i)];
        // The filter is a child of its box and is deleted with it, so nothing else has to keep it.
        box->installEventFilter(new OptionKeyFilter(box, IdBoxLength(i)));
        connect(box, &QLineEdit::editingFinished, this, [this, i] { txtOption_Validate(i); });
    }
    connect(w->txtSuffix, &QLineEdit::editingFinished, this, [this] { gFactoryRecordSuffix = w->txtSuffix->text(); });

    connect(w->chkOverWrite, &QCheckBox::stateChanged, this,
            [this](int state) { record().setLogOverWrite(state == Qt::Checked ? 1 : 0); });
    connect(w->chkO4, &QCheckBox::stateChanged, this,
            [this](int state) { record().setBLEsuspendON(state == Qt::Checked ? 1 : 0); });
    connect(w->chkXA, &QCheckBox::stateChanged, this,
            [this](int state) { record().setBuzzerSilence(state == Qt::Checked ? 1 : 0); });
    connect(w->Check1[0], &QCheckBox::stateChanged, this,
            [this](int state) { record().setBumpInitialGo(state == Qt::Checked ? 1 : 0); });
    connect(w->Check1[1], &QCheckBox::stateChanged, this,
            [this](int state) { record().setCalInitialGo(state == Qt::Checked ? 1 : 0); });
    connect(w->cmbDateFormat, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            record().setDateDispType(index);
    });
    connect(w->cmbInterval, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 gives an empty text that does not convert, so ok stays false and the
        // interval is kept.
        bool ok = false;
        const int seconds = w->cmbInterval->itemText(index).toInt(&ok);
        if (ok)
            record().setIntervals(seconds);
    });
    // The entry after the list is the record's own ID, which no entry holds.
    connect(w->cmbStation, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            record().setStationID(w->cmbStation->itemText(index));
    });
    connect(w->cmbUser, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            record().setUserID(w->cmbUser->itemText(index));
    });

    for (int i = 0; i < int(w->cmdOption.size()); ++i)
        connect(w->cmdOption[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    for (int i = 0; i < int(w->cmdOptionDisp.size()); ++i)
        connect(w->cmdOptionDisp[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOptionDisp_Click(i); });
    connect(w->tmrInter, &QTimer::timeout, this, &OptionPage::tmrInter_Timer);
}

void AttachOptionPage(frmMain *window)
{
    // The window is the parent and deletes the page. The callbacks below hold a plain pointer to
    // it, so they must not be called once the page is gone.
    auto *page = new OptionPage(window);
    window->ShowInstrumentSettings = [page] { page->ShowInstrumentSettings(); };
    window->NoteUnwrittenEdits = [page] { page->NoteUnwrittenEdits(); };
}
