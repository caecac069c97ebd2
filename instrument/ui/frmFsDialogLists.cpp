// The station and user lists of the detail-settings window: cell editing with the ID key filter,
// invalid cells in red, the leading-blank counter, and the CSV export and import.
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "core/WholeCharacters.h"
#include "instrument/IdListFile.h"
#include "instrument/clsInstrument.h"
#include "instrument/ui/frmFsDialog.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "platform/Twips.h"
#include "platform/WholeTextValidator.h"

namespace {
// Longest ID in characters. Typing stops at this length, an edit is cut to it, and a longer text
// is marked invalid.
constexpr int IdLength = 16;
constexpr int IdColumn = 1;

// The grid's width less the number column and the scroll bar, so no row scrolls sideways.
double idColumnWidth(const QmGrid *grid)
{
    const int inner = grid->width() - 2 * grid->frameWidth() - grid->verticalScrollBar()->sizeHint().width();
    // The 400 twips are the width fillIdGrid gives the number column; the two values must change
    // together.
    return Twips::fromPixelsX(inner) - 400;
}

QString fileFilter()
{
    return QStringLiteral("Comma separated (*.csv);;All files (*.*)");
}
}  // namespace

// Connects one list grid to the key filter, the length cut, the validity colour and the blank
// counter. The grid is filled separately by fillIdGrid.
void frmFsDialog::setUpIdGrid(QmGrid *grid)
{
    grid->installEventFilter(this);
    connect(grid, &QmGrid::editorStarted, this, [this, grid](int, int, QLineEdit *editor) {
        // Sends the editor's key presses through eventFilter. This is done each time an editor
        // starts, so whichever editor the grid hands over is filtered.
        editor->installEventFilter(this);
        KeepWholeCharacters(editor);
        // During an edit the counter follows the editor's text, not the text stored in the cell.
        connect(editor, &QLineEdit::textChanged, this, [this, grid](const QString &text) { ShowLeftSpaceCount(grid, &text); });
    });
    // An ID longer than the instrument keeps is cut, pasted or not.
    connect(grid, &QmGrid::validateEdit, this, [grid](int, int, bool &) { grid->setEditText(LeftWhole(grid->editText(), IdLength)); });
    connect(grid, &QmGrid::afterEdit, this, [this, grid](int row, int) { markIdCell(grid, row); });
    connect(grid, &QmGrid::rowColChange, this, [this, grid] { ShowLeftSpaceCount(grid); });
}

// Handles two kinds of object: the grids, whose focus changes show or clear the blank counter, and
// their cell editors, whose typed characters are checked before they go in.
bool frmFsDialog::eventFilter(QObject *watched, QEvent *event)
{
    for (QmGrid *grid : {vfgStation, vfgUser}) {
        if (watched != grid)
            continue;
        if (event->type() == QEvent::FocusIn)
            ShowLeftSpaceCount(grid);
        else if (event->type() == QEvent::FocusOut)
            lblSpaceCount->clear();
        return QDialog::eventFilter(watched, event);
    }
    auto *editor = qobject_cast<QLineEdit *>(watched);
    if (!editor || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const QString text = static_cast<QKeyEvent *>(event)->text();
    // Arrow keys carry no text and Backspace gives a control character, so both go on to the
    // editor's normal handling.
    if (text.size() != 1 || text.at(0).unicode() < 32)
        return QDialog::eventFilter(watched, event);  // editing and moving keys
    qint16 key = qint16(text.at(0).unicode());
    // Selected text will be replaced by the new character, so it does not count. A full
    // 16-character ID with 3 selected counts as 13 and has room; with nothing selected, 16 is not
    // below 16 and the key is refused.
    const bool room = editor->text().size() - editor->selectedText().size() < IdLength;
    if (text.at(0).unicode() > 126 || !FilterIdKey(key, true, true) || !room) {
        QApplication::beep();
        return true;
    }
    editor->insert(QString(QChar(key)));
    // The character is already inserted, so the event ends here; passing it on would make the
    // editor insert it a second time.
    return true;
}

void frmFsDialog::FillIdLists()
{
    fillIdGrid(vfgStation, &clsInstrument::StationList);
    fillIdGrid(vfgUser, &clsInstrument::UserList);
}

// Rebuilds a grid from one list of the private copy, chosen by the getter passed in. Redrawing is
// off while the rows change.
void frmFsDialog::fillIdGrid(QmGrid *grid, QString (clsInstrument::*entry)(int) const)
{
    grid->setRedraw(false);
    grid->clear();
    grid->setCols(2);
    grid->setRows(clsInstrument::ListEntries);
    // With no heading row, grid row r is list entry r. Reading, import and validation rely on
    // this; only the number shown in column 0 starts at 1.
    grid->setFixedRows(0);
    grid->setFixedCols(1);
    grid->setColWidth(0, 400);
    grid->setColWidth(IdColumn, idColumnWidth(grid));
    const clsInstrument &work = WorkInstrument();
    for (int r = 0; r < clsInstrument::ListEntries; ++r) {
        grid->setTextMatrix(r, 0, QString::number(r + 1));
        grid->setTextMatrix(r, IdColumn, (work.*entry)(r));
    }
    grid->setEditable(QmGrid::EditKeyboardMouse);
    grid->setRedraw(true);
    grid->fitColumnsToText();
}

// Records the validity of an ID as the cell's background colour, which listValid reads later. It
// runs after an edit and for each row after an import.
void frmFsDialog::markIdCell(QmGrid *grid, int row)
{
    const QString text = grid->textMatrix(row, IdColumn);
    const bool valid = text.size() <= IdLength && IsIdTextValid(text, true, true);
    grid->setCellBackColor(row, IdColumn, valid ? ValidColor() : InvalidColor());
}

// Counts the blanks before the first other character, so "  12" shows 2 and a text of blanks only
// shows its full length. The cell's text is used when no editor text is given.
void frmFsDialog::ShowLeftSpaceCount(QmGrid *grid, const QString *editorText)
{
    if (grid->col() != IdColumn) {
        lblSpaceCount->clear();
        return;
    }
    const QString text = editorText ? *editorText : grid->textMatrix(grid->row(), IdColumn);
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks) == QLatin1Char(' '))
        ++blanks;
    lblSpaceCount->setText(QStringLiteral("(Left space %1)").arg(blanks));
}

// Judges by colour alone and does not check the text again, so code that changes an ID cell must
// call markIdCell afterwards.
bool frmFsDialog::listValid(const QmGrid *grid)
{
    for (int r = 0; r < clsInstrument::ListEntries; ++r)
        if (grid->cellBackColor(r, IdColumn) == InvalidColor())
            return false;
    return true;
}

bool frmFsDialog::ValidateStationList() const
{
    return listValid(vfgStation);
}

bool frmFsDialog::ValidateUserList() const
{
    return listValid(vfgUser);
}

void frmFsDialog::exportList(QmGrid *grid, bool station)
{
    if (station && !ValidateStationList()) {
        Dialogs::message(GetResText(8056, {GetResText(8038)}), int(Dialogs::OkOnly) + Dialogs::Critical, GetResText(5001), this);
        return;
    }
    const QString path = Dialogs::saveFileName(this, QString(), station ? QStringLiteral("Station.csv") : QStringLiteral("User.csv"),
                                               fileFilter());
    // An empty path means no file was chosen, and the export ends without a message.
    if (path.isEmpty())
        return;
    QStringList ids;
    // Takes the IDs from the grid, so edits not yet confirmed with OK are exported too.
    for (int r = 0; r < clsInstrument::ListEntries; ++r)
        ids << grid->textMatrix(r, IdColumn);
    QString error;
    if (!IdListFile::Write(path, ids, &error)) {
        Dialogs::message(error, int(Dialogs::OkOnly) + Dialogs::Critical, GetResText(5001), this);
        return;
    }
    Dialogs::message(QStringLiteral("Export Complete"), Dialogs::OkOnly, QString(), this);
}

// Reads the whole file before touching the grid, so a failed read changes nothing. The IDs go into
// the grid only; ReadSettingsGrid stores them in the private copy on OK.
void frmFsDialog::importList(QmGrid *grid, bool station)
{
    const QString path = Dialogs::openFileName(this, QString(), QString(), fileFilter());
    if (path.isEmpty())
        return;
    QString error;
    const std::optional<QStringList> ids = IdListFile::Read(path, clsInstrument::ListEntries, &error);
    if (!ids) {
        Dialogs::message(error, int(Dialogs::OkOnly) + Dialogs::Critical, GetResText(5001), this);
        return;
    }
    clsInstrument &work = WorkInstrument();
    // When the file gives fewer IDs than the list has entries, the remaining rows keep their text.
    for (int r = 0; r < ids->size(); ++r) {
        grid->setTextMatrix(r, IdColumn, ids->at(r));
        // Raised even when the imported ID equals the old one. ReadSettingsGrid skips equal texts,
        // so without this flag OK would not write such an entry back.
        if (station)
            work.setChange_StationList(r, true);
        else
            work.setChange_UserList(r, true);
    }
    int widest = 0;
    for (int r = 0; r < clsInstrument::ListEntries; ++r) {
        markIdCell(grid, r);
        widest = std::max(widest, grid->fontMetrics().horizontalAdvance(grid->textMatrix(r, IdColumn)));
    }
    // The column keeps at least its normal width and grows when an imported ID needs more.
    grid->setColWidth(IdColumn, std::max(idColumnWidth(grid), Twips::fromPixelsX(widest) - 100));
}
