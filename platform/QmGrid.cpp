/*
 * Builds a table on QTableView whose fixed rows and columns stay put while the rest scrolls. One
 * model holds the texts, cell attributes and column settings; the grid's setters change it, and
 * four views read it: the grid itself and three overlays for the fixed rows, the fixed columns and
 * their corner. Sizes and scroll positions are set on the grid and copied to the overlays. Merges
 * are worked out late: a change only marks them pending, and a timer, a paint or a query applies
 * them. An edit runs through beforeEdit, validateEdit and afterEdit, the text travelling in the
 * grid's m_editText.
 */
#include "platform/QmGrid.h"

#include "platform/CaptionColour.h"
#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QSet>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/OneLineText.h"
#include "core/ShownText.h"
#include "platform/CaptionColour.h"
#include "platform/Twips.h"

namespace {
// A change the program makes to the rows or columns may move the current cell; the view stays
// where it is (it scrolls only for the user or showCell).
template <typename Change>
void withoutAutoScroll(QAbstractItemView *view, Change change)
{
    // The former setting is put back, not simply true, so a nested call or a view with auto scroll
    // already off keeps its state.
    const bool scroll = view->hasAutoScroll();
    view->setAutoScroll(false);
    change();
    view->setAutoScroll(scroll);
}

// A cell's own look. Each default means "not set": with an invalid colour, an align of -1 or
// NoCheckbox, the model falls back on the column's, the fixed cells' or the palette's look.
struct CellAttr {
    QColor back;
    QColor fore;
    int align = -1;
    bool bold = false;
    int checked = QmGrid::NoCheckbox;
};

// The list in text, and the vector in attrs where there is one, hold one entry per column. The
// model indexes them without a check, so each change of the column count must resize both.
struct GridRow {
    QStringList text;  // a filled row's list is taken over as it stands
    std::unique_ptr<std::vector<CellAttr>> attrs;  // only for rows that have any
    double heightTw = -1;
    bool hidden = false;
    QVariant data;
};

// Codes 0 to 8 count down the three heights of one side before going to the next side: code % 3
// gives top, centre or bottom, and the range gives left, centre or right. Code 7 has remainder 1
// and lies above 5, so it is right and vertically centred.
Qt::Alignment toQt(int code, const QString &text)
{
    Qt::Alignment v = Qt::AlignVCenter;
    if (code % 3 == 0 && code < 12)
        v = Qt::AlignTop;
    else if (code % 3 == 2 && code < 12)
        v = Qt::AlignBottom;
    // Codes from 9 up, and negative ones, take their side from the text: "12.5" goes right, "abc"
    // and an empty text go left. QString reads numbers in the C locale, so "1,5" counts as text.
    if (code >= 9 || code < 0) {
        bool number = false;
        text.trimmed().toDouble(&number);
        return v | (number ? Qt::AlignRight : Qt::AlignLeft);
    }
    if (code <= 2)
        return v | Qt::AlignLeft;
    if (code <= 5)
        return v | Qt::AlignHCenter;
    return v | Qt::AlignRight;
}
}  // namespace

// The one store behind all the grid's views. The grid writes to its members directly, so it must
// put changes of shape between the begin and end calls and report other visible changes through
// changed(). The column vectors hold colCount entries each.
class QmGridModel : public QAbstractTableModel {
public:
    explicit QmGridModel(QmGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    std::vector<GridRow> rows;
    int colCount = 0;
    std::vector<int> colAlign;
    std::vector<int> fixedAlign;
    std::vector<QString> comboLists;
    // False while the grid's redraw is off: dataChanged is then held back, and setRedraw(true)
    // makes up for it with one signal for the whole grid.
    bool notify = true;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : colCount; }

    bool isFixed(int r, int c) const { return r < m_grid->fixedRows() || c < m_grid->fixedCols(); }

    // Null stands for a row without any attributes, that is, all defaults. The position is not
    // checked; callers do that first.
    const CellAttr *attr(int r, int c) const
    {
        const auto &a = rows[size_t(r)].attrs;
        return a ? &(*a)[size_t(c)] : nullptr;
    }

    // The first attribute set in a row creates entries for all its columns, so use this for
    // writing only; reading through it would give plain rows a vector. The reference holds until
    // the row's vector is resized or dropped.
    CellAttr &attrRef(int r, int c)
    {
        auto &a = rows[size_t(r)].attrs;
        if (!a)
            a = std::make_unique<std::vector<CellAttr>>(size_t(colCount));
        return (*a)[size_t(c)];
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int r = index.row(), c = index.column();
        if (r < 0 || c < 0 || r >= rowCount() || c >= colCount)
            return {};
        const CellAttr *a = attr(r, c);
        switch (role) {
        case Qt::DisplayRole:
            // A data cell is one line: a value holding a line break is seen whole, the break as a mark.
            // A text too long for any line shows cut, its whole in the tool tip.
            if (!isFixed(r, c))
                return OneLineText(ShownText(rows[size_t(r)].text[size_t(c)]));
            // Fixed cells skip OneLineText, so a line break in a heading is not turned into a
            // mark.
            return ShownText(rows[size_t(r)].text[size_t(c)]);
        case Qt::ToolTipRole: {
            const QString tip = ShownToolTip(rows[size_t(r)].text[size_t(c)]);
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        // The stored text, without the shortening or the marks of the display, so that a line
        // editor does not write those back into the cell.
        case Qt::EditRole:
            return rows[size_t(r)].text[size_t(c)];
        case Qt::BackgroundRole:
            // A cell's own colour goes before the button colour of the fixed cells, so a heading
            // can be coloured too.
            if (a && a->back.isValid())
                return a->back;
            if (isFixed(r, c))
                return m_grid->palette().color(QPalette::Button);
            return {};
        case Qt::ForegroundRole:
            if (a && a->fore.isValid())
                return a->fore;
            // a cell of a colour of its own keeps its text readable on it, whatever the palette
            if (a && a->back.isValid())
                return CaptionColourOn(a->back);
            return {};
        case Qt::FontRole:
            if (a && a->bold) {
                // Made from the grid's present font at each call, so bold cells follow a font
                // change.
                QFont f = m_grid->font();
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::TextAlignmentRole: {
            // The cell's own code comes first, then the heading alignment in the fixed rows, then
            // the column's. A cell of a fixed column below the fixed rows therefore follows its
            // column's alignment, not the heading's.
            int code = a ? a->align : -1;
            if (code < 0)
                code = r < m_grid->fixedRows() ? fixedAlign[size_t(c)] : colAlign[size_t(c)];
            return int(toQt(code, ShownText(rows[size_t(r)].text[size_t(c)])));
        }
        // Without a check state the delegate draws no box, so a cell has one only after
        // setCellChecked gave it one.
        case Qt::CheckStateRole:
            if (a && a->checked != QmGrid::NoCheckbox)
                return a->checked == QmGrid::Checked ? Qt::Checked : Qt::Unchecked;
            return {};
        default:
            return {};
        }
    }

    // Fixed cells are enabled but can be neither selected nor edited. Elsewhere a check box reacts
    // to the user only while the grid is editable; otherwise it just shows its state.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        if (isFixed(index.row(), index.column()))
            return Qt::ItemIsEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (m_grid->editable() != QmGrid::EditNone) {
            f |= Qt::ItemIsEditable;
            const CellAttr *a = attr(index.row(), index.column());
            if (a && a->checked != QmGrid::NoCheckbox)
                f |= Qt::ItemIsUserCheckable;
        }
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Only the user's check box clicks come here; text edits go through the delegate.
        if (role != Qt::CheckStateRole || !index.isValid())
            return false;
        // A check box click asks beforeEdit like a text edit, but there is no text to check, so
        // validateEdit is not sent. After a refusal the box stays as it was and afterEdit is not
        // sent.
        bool cancel = false;
        emit m_grid->beforeEdit(index.row(), index.column(), cancel);
        if (cancel)
            return false;
        m_grid->setCellChecked(index.row(), index.column(),
                               value.toInt() == Qt::Checked ? QmGrid::Checked : QmGrid::Unchecked);
        emit m_grid->afterEdit(index.row(), index.column());
        return true;
    }

    // Counts the changes of the cells and of their rows and columns: the widths measured for a
    // count stay true until the next change.
    quint64 changes = 0;

    void changed(int r1, int c1, int r2, int c2)
    {
        // Counted even while notify is off: widths measured before the change are out of date
        // whether or not the views have been told.
        ++changes;
        if (notify)
            emit dataChanged(index(r1, c1), index(r2, c2));
    }

    using QAbstractTableModel::beginInsertColumns;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveColumns;
    using QAbstractTableModel::beginRemoveRows;
    // This and the three functions below hide the base class's own, so that each change of shape
    // is counted. The count goes up before the base class sends its signal, so a listener already
    // sees the new value.
    void endInsertColumns()
    {
        ++changes;
        QAbstractTableModel::endInsertColumns();
    }
    void endInsertRows()
    {
        ++changes;
        QAbstractTableModel::endInsertRows();
    }
    void endRemoveColumns()
    {
        ++changes;
        QAbstractTableModel::endRemoveColumns();
    }
    void endRemoveRows()
    {
        ++changes;
        QAbstractTableModel::endRemoveRows();
    }

private:
    QmGrid *m_grid;
};

// Draws the cells of all four views and runs the edits. createEditor notes the cell, eventFilter
// validates before the editor may close, and setModelData writes the text. The state between these
// steps lives in mutable members because Qt declares the virtual functions const.
class QmGridDelegate : public QStyledItemDelegate {
public:
    explicit QmGridDelegate(QmGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        bool cancel = false;
        // Emptied before the signal, so only a list given while beforeEdit is handled counts for
        // this edit; without one the column's own list is used. It is emptied again once read, so
        // it does not reach the next edit.
        m_grid->m_comboList.clear();
        emit m_grid->beforeEdit(index.row(), index.column(), cancel);
        // Without an editor the view does not start the edit.
        if (cancel)
            return nullptr;
        // A flag left from an earlier edit would let this one's first commit pass unvalidated.
        m_editing = index;
        m_validated = false;
        QString list = m_grid->m_comboList;
        if (list.isEmpty())
            list = m_grid->colComboList(index.column());
        m_grid->m_comboList.clear();
        // A list such as "Yes|No" gives a box with two entries. The box is not editable, so the
        // text it hands back is one of its entries.
        if (!list.isEmpty()) {
            auto *box = new QComboBox(parent);
            box->addItems(list.split(QLatin1Char('|')));
            return box;
        }
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            emit m_grid->editorStarted(index.row(), index.column(), line);
        return editor;
    }

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The selection itself stays; only its drawing is left out, so the cell keeps its own
        // colours.
        if (m_grid->highLight() == QmGrid::HighlightNever)
            option->state &= ~QStyle::State_Selected;
        // The break is put in for drawing only; the model's text stays whole. shownText repeats
        // this step for callers who need the text as painted.
        if (m_grid->cellBreaks(index.row(), index.column()))
            option->text = m_grid->twoLineText(option->text);
    }

    // A merged cell's text stands in the part of it in view: a heading over several columns stays
    // readable while the sheet is scrolled sideways.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shown = option;
        if (m_grid)
            shown.rect = m_grid->partInView(option.widget, index, option.rect);
        QStyledItemDelegate::paint(painter, shown, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // The box takes the entry equal to the cell's shown text; if none matches, its current
            // entry stays.
            box->setCurrentText(index.data().toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // The grid is going: an editor losing its focus on the way out commits nothing.
    void detach() { m_grid = nullptr; }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (!m_grid)
            return;
        // Enter, Tab and leaving the editor were validated before the commit (eventFilter).
        const bool validated = m_validated && index == m_editing;
        // The earlier validation counts for one commit only. A commit that did not pass through
        // eventFilter first is validated here, and a refusal leaves the cell unchanged.
        m_validated = false;
        if (!validated && !validate(editor, index))
            return;
        // Takes m_editText, not the editor's text, because the handler of validateEdit may have
        // replaced it.
        m_grid->setTextMatrix(index.row(), index.column(), m_grid->m_editText);
        emit m_grid->afterEdit(index.row(), index.column());
    }

protected:
    // A refused entry keeps the editor open with the typed text, so it can be corrected.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (m_grid && editor && m_editing.isValid() && endsEdit(editor, event)) {
            if (!validate(editor, m_editing)) {
                if (event->type() == QEvent::KeyPress)
                    QApplication::beep();
                // Swallowing the event keeps the base class from committing and closing the
                // editor. The beep is only for keys; a focus loss is refused silently.
                return true;
            }
            // Tells the setModelData that follows not to ask the owner a second time about the
            // same text.
            m_validated = true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Tells whether an event would make the base class commit. Escape is not among the keys, so
    // giving up an edit asks for no validation.
    static bool endsEdit(QWidget *editor, QEvent *event)
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        }
        if (event->type() != QEvent::FocusOut)
            return false;
        // Focus that stays inside the editor (a list's pop-up) does not end the edit.
        const QWidget *to = QApplication::focusWidget();
        // No focus widget at all, as when the application loses the focus, counts as leaving the
        // editor.
        return !to || (to != editor && !editor->isAncestorOf(to));
    }

    // Hands the typed text to the owner, which may replace it (editText) or refuse it.
    bool validate(QWidget *editor, const QModelIndex &index) const
    {
        QString text;
        if (auto *box = qobject_cast<QComboBox *>(editor))
            text = box->currentText();
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            text = line->text();
        // Set before the signal, so the handler finds the typed text there and can put another in
        // its place. An editor that is neither a box nor a line gives an empty text.
        m_grid->m_editText = text;
        bool cancel = false;
        emit m_grid->validateEdit(index.row(), index.column(), cancel);
        return !cancel;
    }

    // Null once detach was called, which is what the commit and the event filter test.
    QmGrid *m_grid;
    // A persistent index follows its cell when rows are inserted or removed during the edit, and
    // becomes invalid when the cell itself goes; eventFilter then validates nothing.
    mutable QPersistentModelIndex m_editing;
    mutable bool m_validated = false;
};

// The order matters: the overlays take the model, the delegate and the default section sizes, so
// these are set before makeFrozenView, and setRows and setCols place the overlays, so they come
// last.
QmGrid::QmGrid(QWidget *parent)
    : QTableView(parent), m_model(new QmGridModel(this)), m_delegate(new QmGridDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The taller of the font's line plus two pixels and 255 twips, which are 17 pixels at 96 dpi;
    // a large font thus gets higher rows.
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height() + 2, Twips::toPixelsY(255)));
    horizontalHeader()->setDefaultSectionSize(Twips::toPixelsX(960));
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setWordWrap(false);
    m_frozenRows = makeFrozenView();
    m_frozenCols = makeFrozenView();
    m_frozenCorner = makeFrozenView();
    // The grid's own paints pass through eventFilter too, so that pending merges are applied
    // before them.
    viewport()->installEventFilter(this);
    // The link goes one way: the overlays follow the grid's bars, and nothing leads back from
    // them.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_frozenRows->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozenCols->verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { syncFrozenSizes(); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { syncFrozenSizes(); });
    setRows(2);
    setCols(2);
}

QmGrid::~QmGrid()
{
    // The delegate is a child and outlives this destructor's body. An editor closing while the
    // children are destroyed would otherwise reach a grid that is already half gone.
    m_delegate->detach();
}

// Makes an overlay that only shows cells: it shares the model, takes no focus or selection, has no
// scroll bars of its own, and passes its viewport's events to the grid's eventFilter. It stays
// hidden until updateFrozen finds fixed cells to show.
QTableView *QmGrid::makeFrozenView()
{
    auto *v = new QTableView(this);
    v->setModel(m_model);
    // the fixed cells' texts broken onto two lines where the grid's own cells break them
    v->setItemDelegate(m_delegate);
    v->setFocusPolicy(Qt::NoFocus);
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->horizontalHeader()->setMinimumSectionSize(0);
    v->verticalHeader()->setMinimumSectionSize(0);
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Sections start at the grid's default sizes, so rows added later fit the grid without being
    // set one by one.
    v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    v->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
    v->setHorizontalScrollMode(ScrollPerPixel);
    v->setVerticalScrollMode(ScrollPerPixel);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setFrameShape(QFrame::NoFrame);
    v->setSelectionMode(NoSelection);
    v->setEditTriggers(NoEditTriggers);
    v->setWordWrap(false);
    v->viewport()->installEventFilter(this);
    v->hide();
    return v;
}

bool QmGrid::validCell(int r, int c) const
{
    return r >= 0 && c >= 0 && r < rows() && c < cols();
}

int QmGrid::rows() const { return int(m_model->rows.size()); }
int QmGrid::cols() const { return m_model->colCount; }

void QmGrid::setRows(int n)
{
    n = std::max(0, n);
    const int old = rows();
    if (n > old) {
        m_model->beginInsertRows({}, old, n - 1);
        m_model->rows.resize(size_t(n));
        // The new rows get their cells before endInsertRows, since the views may read them as soon
        // as that signal is sent.
        for (int r = old; r < n; ++r)
            m_model->rows[size_t(r)].text.resize(size_t(cols()));
        m_model->endInsertRows();
    } else if (n < old) {
        withoutAutoScroll(this, [&] {
            m_model->beginRemoveRows({}, n, old - 1);
            m_model->rows.resize(size_t(n));
            m_model->endRemoveRows();
        });
    }
    // The merge flags keep one entry per row, because setMergeRow refuses rows beyond their end.
    m_mergeRows.resize(n);
    scheduleMerge();
    updateFrozen();
}

void QmGrid::setCols(int n)
{
    n = std::max(0, n);
    const int old = cols();
    if (n == old)
        return;
    // Used for growing and shrinking alike, always between the begin and end calls, so that rows,
    // attributes and column settings change together with colCount.
    auto resizeRows = [&] {
        m_model->colCount = n;
        for (GridRow &row : m_model->rows) {
            row.text.resize(size_t(n));
            if (row.attrs)
                row.attrs->resize(size_t(n));
        }
        // Only added columns get these values: general alignment for their cells, left for their
        // heading. Columns already there keep their own.
        m_model->colAlign.resize(size_t(n), AlignGeneral);
        m_model->fixedAlign.resize(size_t(n), AlignLeftCenter);
        m_model->comboLists.resize(size_t(n));
    };
    if (n > old) {
        m_model->beginInsertColumns({}, old, n - 1);
        resizeRows();
        m_model->endInsertColumns();
    } else {
        withoutAutoScroll(this, [&] {
            m_model->beginRemoveColumns({}, n, old - 1);
            resizeRows();
            m_model->endRemoveColumns();
        });
    }
    m_mergeCols.resize(n);
    // a column added again starts at the default width, as its header section does
    if (m_givenWidths.size() > size_t(n))
        m_givenWidths.resize(size_t(n));
    scheduleMerge();
    updateFrozen();
}

void QmGrid::setFixedRows(int n)
{
    m_fixedRows = std::max(0, n);
    // Whether a cell is fixed decides its colour, alignment, flags and text, so the whole grid is
    // reported as changed.
    m_model->changed(0, 0, rows() - 1, cols() - 1);
    updateFrozen();
}

void QmGrid::setFixedCols(int n)
{
    m_fixedCols = std::max(0, n);
    m_model->changed(0, 0, rows() - 1, cols() - 1);
    updateFrozen();
}

QString QmGrid::textMatrix(int r, int c) const
{
    return validCell(r, c) ? m_model->rows[size_t(r)].text[size_t(c)] : QString();
}

void QmGrid::setTextMatrix(int r, int c, const QString &text)
{
    if (!validCell(r, c))
        return;
    QString &cell = m_model->rows[size_t(r)].text[size_t(c)];
    // The same text again is no change: there is no repaint, no new merge and no cellChanged.
    if (cell == text)
        return;
    cell = text;
    m_model->changed(r, c, r, c);
    scheduleMerge();
    scheduleFit();
    emit cellChanged(r, c);
}

// Replaces all rows from firstRow on in one insertion. With 5 rows, firstRow 1 and 3 texts, the
// grid is cut to 1 row and then grows to 4. The replaced rows lose their attributes and data, and
// cellChanged is not sent.
void QmGrid::setRowTexts(int firstRow, std::vector<QStringList> texts)
{
    firstRow = std::clamp(firstRow, 0, rows());
    setRows(firstRow);
    if (texts.empty())
        return;
    const int total = firstRow + int(texts.size());
    const size_t n = size_t(cols());
    m_model->beginInsertRows({}, firstRow, total - 1);
    m_model->rows.resize(size_t(total));
    for (size_t k = 0; k < texts.size(); ++k) {
        QStringList &cells = m_model->rows[size_t(firstRow) + k].text;
        // The list is moved, not copied, then padded with empty cells or cut to the column count,
        // as data() expects.
        cells = std::move(texts[k]);
        cells.resize(qsizetype(n));
    }
    m_model->endInsertRows();
    m_mergeRows.resize(total);
    scheduleMerge();
    updateFrozen();
}

void QmGrid::addItem(const QString &tabbedText, int index)
{
    // An index outside the grid, such as -1, appends the row.
    if (index < 0 || index > rows())
        index = rows();
    m_model->beginInsertRows({}, index, index);
    GridRow row;
    row.text.resize(size_t(cols()));
    const QStringList parts = tabbedText.split(QLatin1Char('\t'));
    // Parts beyond the last column are dropped; cells without a part stay empty.
    for (int c = 0; c < cols() && c < parts.size(); ++c)
        row.text[size_t(c)] = parts.at(c);
    m_model->rows.insert(m_model->rows.begin() + index, std::move(row));
    m_model->endInsertRows();
    // Inserting the flag at the same place keeps the flags of the rows below with their rows.
    m_mergeRows.insert(index, false);
    scheduleMerge();
    updateFrozen();
}

void QmGrid::removeItem(int r)
{
    if (r < 0 || r >= rows())
        return;
    m_model->beginRemoveRows({}, r, r);
    m_model->rows.erase(m_model->rows.begin() + r);
    m_model->endRemoveRows();
    m_mergeRows.remove(r);
    scheduleMerge();
    updateFrozen();
}

// Empties the texts and attributes only. The rows and columns themselves, their sizes, alignments,
// merge flags and row data stay.
void QmGrid::clear()
{
    for (GridRow &row : m_model->rows) {
        std::fill(row.text.begin(), row.text.end(), QString());
        row.attrs.reset();
    }
    m_model->changed(0, 0, rows() - 1, cols() - 1);
    scheduleMerge();
    // emptied for other texts (another log's): they show from their first row and column, wherever
    // the last ones were scrolled to
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

// A format such as "<Name|^Kind|>Size" makes three columns aligned left, centre and right and
// writes the texts, without their marks, into row 0 if there is a fixed row. A part without a mark
// leaves its column's alignment as it was. An empty format still gives one column.
void QmGrid::setFormatString(const QString &format)
{
    const QStringList parts = format.split(QLatin1Char('|'));
    setCols(int(parts.size()));
    if (rows() < 1)
        setRows(1);
    for (int c = 0; c < parts.size(); ++c) {
        QString t = parts.at(c);
        if (t.startsWith(QLatin1Char('<'))) {
            setColAlignment(c, AlignLeftCenter);
            t.remove(0, 1);
        } else if (t.startsWith(QLatin1Char('^'))) {
            setColAlignment(c, AlignCenterCenter);
            t.remove(0, 1);
        } else if (t.startsWith(QLatin1Char('>'))) {
            setColAlignment(c, AlignRightCenter);
            t.remove(0, 1);
        }
        if (m_fixedRows > 0)
            setTextMatrix(0, c, t);
    }
}

double QmGrid::colWidth(int c) const
{
    if (c < 0 || c >= cols())
        return 0;
    return Twips::fromPixelsX(columnWidth(c));
}

void QmGrid::setColWidth(int c, double twips)
{
    if (c < 0 || c >= cols())
        return;
    // A negative width means the default one.
    const int px = twips < 0 ? horizontalHeader()->defaultSectionSize() : std::max(0, Twips::toPixelsX(twips));
    // The width given by the caller is kept apart from the column's actual width; -1 marks columns
    // that were given none.
    if (m_givenWidths.size() < size_t(cols()))
        m_givenWidths.resize(size_t(cols()), -1);
    m_givenWidths[size_t(c)] = px;
    // The header reports the new size, which brings it to the overlays through syncFrozenSizes.
    setColumnWidth(c, px);
}

QString QmGrid::cellText(int r, int c) const { return ShownText(m_model->rows[size_t(r)].text[size_t(c)]); }

// Goes through the display role and the same two-line break as the painting, so the result is what
// the user sees, not what is stored.
QString QmGrid::shownText(int r, int c) const
{
    if (!validCell(r, c))
        return {};
    const QString text = m_model->index(r, c).data().toString();
    return cellBreaks(r, c) ? twoLineText(text) : text;
}

// Lets a caller keep measured values until the number differs. Applying merges raises it too,
// since they change the room a text has.
quint64 QmGrid::textChanges() const { return m_model->changes; }

double QmGrid::rowHeight(int r) const
{
    if (r < 0 || r >= rows())
        return 0;
    return Twips::fromPixelsY(QTableView::rowHeight(r));
}

void QmGrid::setRowHeight(int r, double twips)
{
    if (r < 0 || r >= rows())
        return;
    const int px = twips < 0 ? verticalHeader()->defaultSectionSize() : std::max(0, Twips::toPixelsY(twips));
    QTableView::setRowHeight(r, px);
    // Set here because syncFrozenSizes leaves out the row heights of this overlay, the only one
    // that shows the scrolling rows.
    m_frozenCols->setRowHeight(r, px);
}

bool QmGrid::colHidden(int c) const { return c >= 0 && c < cols() && isColumnHidden(c); }

void QmGrid::setColHidden(int c, bool hidden)
{
    if (c < 0 || c >= cols())
        return;
    // Each view has headers of its own, so the column is hidden in all four; a view left out would
    // show its columns out of line with the others.
    setColumnHidden(c, hidden);
    m_frozenRows->setColumnHidden(c, hidden);
    m_frozenCorner->setColumnHidden(c, hidden);
    m_frozenCols->setColumnHidden(c, hidden);
    updateFrozen();
}

bool QmGrid::rowHidden(int r) const { return r >= 0 && r < rows() && isRowHidden(r); }

void QmGrid::setRowHidden(int r, bool hidden)
{
    if (r < 0 || r >= rows())
        return;
    QTableView::setRowHidden(r, hidden);
    m_frozenCols->setRowHidden(r, hidden);
    m_frozenRows->setRowHidden(r, hidden);
    m_frozenCorner->setRowHidden(r, hidden);
    updateFrozen();
}

int QmGrid::colAlignment(int c) const
{
    return c >= 0 && c < cols() ? m_model->colAlign[size_t(c)] : AlignGeneral;
}

void QmGrid::setColAlignment(int c, int code)
{
    if (c < 0 || c >= cols())
        return;
    m_model->colAlign[size_t(c)] = code;
    m_model->changed(0, c, rows() - 1, c);
}

int QmGrid::cellAlignment(int r, int c) const
{
    if (!validCell(r, c))
        return -1;
    const CellAttr *a = m_model->attr(r, c);
    return a ? a->align : -1;
}

// A negative code hands the cell back to its column's alignment.
void QmGrid::setCellAlignment(int r, int c, int code)
{
    if (!validCell(r, c))
        return;
    m_model->attrRef(r, c).align = code;
    m_model->changed(r, c, r, c);
}

void QmGrid::setFixedAlignment(int c, int code)
{
    if (c < 0 || c >= cols())
        return;
    m_model->fixedAlign[size_t(c)] = code;
    // Without fixed rows the range still ends at row 0, so it does not turn negative.
    m_model->changed(0, c, std::max(0, m_fixedRows - 1), c);
}

QColor QmGrid::cellBackColor(int r, int c) const
{
    if (!validCell(r, c))
        return {};
    const CellAttr *a = m_model->attr(r, c);
    return a ? a->back : QColor();
}

void QmGrid::setCellBackColor(int r, int c, const QColor &color)
{
    setCellBackColor(r, c, r, c, color);
}

// The two corners may come in any order: (3,2) and (1,4) colour rows 1 to 3 of columns 2 to 4. If
// either lies outside the grid, nothing is coloured. The block is reported once, not cell by cell.
void QmGrid::setCellBackColor(int r1, int c1, int r2, int c2, const QColor &color)
{
    if (!validCell(r1, c1) || !validCell(r2, c2))
        return;
    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c)
            m_model->attrRef(r, c).back = color;
    m_model->changed(std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2));
}

QColor QmGrid::cellForeColor(int r, int c) const
{
    if (!validCell(r, c))
        return {};
    const CellAttr *a = m_model->attr(r, c);
    return a ? a->fore : QColor();
}

void QmGrid::setCellForeColor(int r, int c, const QColor &color)
{
    setCellForeColor(r, c, r, c, color);
}

// Works like the background's block. An invalid colour takes the cell's own text colour away, and
// the model then picks one readable on the cell's background, if that has a colour of its own.
void QmGrid::setCellForeColor(int r1, int c1, int r2, int c2, const QColor &color)
{
    if (!validCell(r1, c1) || !validCell(r2, c2))
        return;
    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c)
            m_model->attrRef(r, c).fore = color;
    m_model->changed(std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2));
}

bool QmGrid::cellFontBold(int r, int c) const
{
    if (!validCell(r, c))
        return false;
    const CellAttr *a = m_model->attr(r, c);
    return a && a->bold;
}

void QmGrid::setCellFontBold(int r, int c, bool bold)
{
    if (!validCell(r, c))
        return;
    m_model->attrRef(r, c).bold = bold;
    m_model->changed(r, c, r, c);
}

int QmGrid::cellChecked(int r, int c) const
{
    if (!validCell(r, c))
        return NoCheckbox;
    const CellAttr *a = m_model->attr(r, c);
    return a ? a->checked : NoCheckbox;
}

// Sends no edit signals; those come from the model's setData, for the user's clicks. NoCheckbox
// takes the box away again.
void QmGrid::setCellChecked(int r, int c, int state)
{
    if (!validCell(r, c))
        return;
    m_model->attrRef(r, c).checked = state;
    m_model->changed(r, c, r, c);
}

QVariant QmGrid::rowData(int r) const
{
    return r >= 0 && r < rows() ? m_model->rows[size_t(r)].data : QVariant();
}

// The value belongs to the row and moves with it when others are inserted or removed. No role
// shows it, so no change is reported.
void QmGrid::setRowData(int r, const QVariant &data)
{
    if (r >= 0 && r < rows())
        m_model->rows[size_t(r)].data = data;
}

void QmGrid::setMergeCells(int mode)
{
    m_mergeMode = mode;
    // Applied at once, because scheduleMerge does nothing in this mode and the old spans would
    // stay.
    if (mode == MergeNever)
        applyMerges();
    else
        scheduleMerge();
}

bool QmGrid::mergeRow(int r) const { return r >= 0 && r < m_mergeRows.size() && m_mergeRows.at(r); }

void QmGrid::setMergeRow(int r, bool merge)
{
    if (r < 0 || r >= m_mergeRows.size())
        return;
    m_mergeRows[r] = merge;
    scheduleMerge();
}

bool QmGrid::mergeCol(int c) const { return c >= 0 && c < m_mergeCols.size() && m_mergeCols.at(c); }

void QmGrid::setMergeCol(int c, bool merge)
{
    if (c < 0 || c >= m_mergeCols.size())
        return;
    m_mergeCols[c] = merge;
    scheduleMerge();
}

// The rectangle holds columns as x and rows as y: row 0 merged over columns 2 to 4 gives (2, 0, 3,
// 1). A cell that is not merged gives itself, and one outside the grid an empty rectangle.
QRect QmGrid::mergedRange(int r, int c) const
{
    if (!validCell(r, c))
        return {};
    // Pending merges are applied first, so the answer fits the present texts. This is why a const
    // query can change the views' spans.
    if (m_mergePending)
        const_cast<QmGrid *>(this)->applyMerges();
    for (const QRect &span : m_spans)
        if (span.contains(c, r))
            return span;
    return {c, r, 1, 1};
}

// Many changes in a row lead to one pass: the first sets the flag and starts the timer, the others
// return at once.
void QmGrid::scheduleMerge()
{
    if (m_mergePending || m_mergeMode == MergeNever)
        return;
    m_mergePending = true;
    QTimer::singleShot(0, this, [this] {
        // A query or a paint may have applied the merges before the timer fires. With redraw off
        // they stay pending, and setRedraw(true) applies them.
        if (m_mergePending && m_redraw)
            applyMerges();
    });
}

// Rebuilds all spans from the texts: first the runs of equal texts along the merging rows, then
// those down the merging columns. Each span is set in all four views, so a merged heading looks
// the same in an overlay.
void QmGrid::applyMerges()
{
    m_mergePending = false;
    ++m_model->changes;
    QTableView *views[] = {this, m_frozenRows, m_frozenCols, m_frozenCorner};
    for (QTableView *v : views)
        v->clearSpans();
    m_spans.clear();
    if (m_mergeMode == MergeNever)
        return;
    auto setSpanAll = [&](int r, int c, int rs, int cs) {
        for (QTableView *v : views)
            v->setSpan(r, c, rs, cs);
        m_spans.append(QRect(c, r, cs, rs));
    };
    const bool fixedOnly = m_mergeMode == MergeFixedOnly;
    // Cells taken by a row's span are left out of the column pass. Spans must not overlap, so
    // merging along a row goes before merging down a column.
    QSet<quint64> covered;
    // Packs both numbers into one, the row in the upper 32 bits, so different cells cannot share a
    // key.
    auto key = [](int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); };
    for (int r = 0; r < rows(); ++r) {
        if (!mergeRow(r) || (fixedOnly && r >= m_fixedRows))
            continue;
        const auto &text = m_model->rows[size_t(r)].text;
        for (int c = 0; c < cols();) {
            // The texts "A", "A", "B" give a span of two at column 0, and the search goes on at
            // column 2. Empty cells do not merge, even beside other empty ones.
            int e = c + 1;
            // a label of the fixed columns never merges with the values beside it
            while (e < cols() && (e < m_fixedCols) == (c < m_fixedCols) && !text[size_t(c)].isEmpty()
                   && text[size_t(e)] == text[size_t(c)])
                ++e;
            if (e - c > 1) {
                setSpanAll(r, c, 1, e - c);
                for (int k = c; k < e; ++k)
                    covered.insert(key(r, k));
            }
            c = e;
        }
    }
    for (int c = 0; c < cols(); ++c) {
        if (!mergeCol(c) || (fixedOnly && c >= m_fixedCols))
            continue;
        for (int r = 0; r < rows();) {
            const QString &t = m_model->rows[size_t(r)].text[size_t(c)];
            int e = r + 1;
            // A covered cell starts no run and also ends one. As along the rows, a run does not
            // cross the edge of the fixed cells, so a heading stays apart from an equal value
            // below it.
            if (!covered.contains(key(r, c)))
                while (e < rows() && (e < m_fixedRows) == (r < m_fixedRows) && !t.isEmpty()
                       && m_model->rows[size_t(e)].text[size_t(c)] == t && !covered.contains(key(e, c)))
                    ++e;
            if (e - r > 1)
                setSpanAll(r, c, e - r, 1);
            r = e;
        }
    }
}

int QmGrid::row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

int QmGrid::col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

void QmGrid::setRow(int r)
{
    if (r < 0 || r >= rows())
        return;
    // Keeps the current column; without a current cell it takes the first column that is not
    // fixed, or the last one if all are fixed.
    moveCurrent(r, std::max(0, std::min(col() < 0 ? m_fixedCols : col(), cols() - 1)));
}

void QmGrid::setCol(int c)
{
    if (c < 0 || c >= cols())
        return;
    moveCurrent(std::max(0, row() < 0 ? m_fixedRows : row()), c);
}

// A cell made current by the program stays where it is on screen (the view scrolls only for the
// user or showCell) and is not selected, so it shows its own colours.
void QmGrid::moveCurrent(int r, int c)
{
    withoutAutoScroll(this, [&] { selectionModel()->setCurrentIndex(m_model->index(r, c), QItemSelectionModel::Clear); });
}

void QmGrid::setHighLight(int mode)
{
    // Any mode other than HighlightNever counts as HighlightAlways.
    m_highLight = mode == HighlightNever ? HighlightNever : HighlightAlways;
    viewport()->update();
}

// The mode decides which user actions open an editor. Any other mode opens none by itself, though
// editCell still works unless the mode is EditNone.
void QmGrid::setEditable(int mode)
{
    m_editable = mode;
    if (mode == EditKeyboardMouse)
        setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    else if (mode == EditKeyboard)
        setEditTriggers(EditKeyPressed | AnyKeyPressed);
    else
        setEditTriggers(NoEditTriggers);
    // The flags of the cells depend on the mode, so the views are told to read them again.
    m_model->changed(0, 0, rows() - 1, cols() - 1);
}

QString QmGrid::colComboList(int c) const
{
    return c >= 0 && c < cols() ? m_model->comboLists[size_t(c)] : QString();
}

void QmGrid::setColComboList(int c, const QString &list)
{
    if (c >= 0 && c < cols())
        m_model->comboLists[size_t(c)] = list;
}

// Opens the editor whatever the edit triggers are; the owner can still refuse in beforeEdit.
void QmGrid::editCell()
{
    const QModelIndex i = currentIndex();
    if (i.isValid() && m_editable != EditNone)
        edit(i);
}

// Switched off, the grid collects changes without painting or signalling them. Calls are not
// counted: one setRedraw(true) ends the pause however often it was switched off.
void QmGrid::setRedraw(bool on)
{
    if (m_redraw == on)
        return;
    m_redraw = on;
    m_model->notify = on;
    setUpdatesEnabled(on);
    if (on) {
        // Comes after notify is on again, or the signal would be held back. The merges and the
        // overlays' places, put off meanwhile, are then made up for.
        m_model->changed(0, 0, rows() - 1, cols() - 1);
        if (m_mergePending)
            applyMerges();
        updateFrozen();
        scheduleFit();
    }
}

QColor QmGrid::vbColor(int value)
{
    // The lowest byte is red, then green, then blue: 0xFF8000 gives red 0, green 128 and blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void QmGrid::syncFrozenSizes()
{
    for (QTableView *v : {m_frozenRows, m_frozenCols, m_frozenCorner}) {
        // Only differing widths are set, which spares needless layout work, as this runs at each
        // section's resize.
        for (int c = 0; c < cols(); ++c)
            if (v->columnWidth(c) != columnWidth(c))
                v->setColumnWidth(c, columnWidth(c));
        // Two overlays show only the fixed rows, so only those heights are copied. The fixed
        // columns' overlay gets its heights in setRowHeight, which spares a walk over all rows
        // here.
        const int rowLimit = v == m_frozenCols ? 0 : std::min(rows(), m_fixedRows);
        for (int r = 0; r < rowLimit; ++r)
            if (v->rowHeight(r) != QTableView::rowHeight(r))
                v->setRowHeight(r, QTableView::rowHeight(r));
    }
    updateFrozen();
}

int QmGrid::frozenWidth() const
{
    int fw = 0;
    for (int c = 0; c < std::min(m_fixedCols, cols()); ++c)
        if (!isColumnHidden(c))
            fw += columnWidth(c);
    return fw;
}

// Narrows a cell merged over several columns to its visible part. A cell from x -100 to 299, in a
// view 500 wide with 80 of fixed columns, is drawn from 80 to 299. Other cells keep their
// rectangle.
QRect QmGrid::partInView(const QWidget *view, const QModelIndex &index, const QRect &rect) const
{
    const auto *table = qobject_cast<const QTableView *>(view);
    if (!table || mergedRange(index.row(), index.column()).width() <= 1)
        return rect;
    QRect seen = table->viewport()->rect();
    // the fixed columns stand over the scrolled ones
    if (index.column() >= m_fixedCols && (table == this || table == m_frozenRows))
        seen.setLeft(std::min(frozenWidth(), seen.right()));
    const QRect part = rect.intersected(seen);
    // A cell wholly out of view keeps its full rectangle, so the painting does not get an empty
    // one.
    return part.isEmpty() ? rect : part;
}

// Must run after any change to the size, number or visibility of the fixed rows and columns, or
// the overlays no longer cover them exactly. While redraw is off it does nothing; setRedraw calls
// it again.
void QmGrid::updateFrozen()
{
    if (!m_redraw)
        return;
    // The overlays are children of the grid, not of its viewport, so they are placed by the
    // viewport's geometry within the grid.
    const QRect vp = viewport()->geometry();
    int fh = 0;
    for (int r = 0; r < std::min(m_fixedRows, rows()); ++r)
        if (!isRowHidden(r))
            fh += QTableView::rowHeight(r);
    // Fixed rows higher than the viewport are cut to it, so the overlay does not reach over the
    // grid's frame or scroll bar.
    fh = std::min(fh, vp.height());
    const int fw = std::min(frozenWidth(), vp.width());
    auto place = [](QTableView *v, bool on, const QRect &r) {
        v->setVisible(on && r.width() > 0 && r.height() > 0);
        v->setGeometry(r);
    };
    place(m_frozenRows, fh > 0, QRect(vp.x(), vp.y(), vp.width(), fh));
    place(m_frozenCols, fw > 0, QRect(vp.x(), vp.y(), fw, vp.height()));
    place(m_frozenCorner, fh > 0 && fw > 0, QRect(vp.x(), vp.y(), fw, fh));
    // Set again after the new geometry, which may have changed the range of the overlays' own
    // bars.
    m_frozenRows->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    m_frozenCols->verticalScrollBar()->setValue(verticalScrollBar()->value());
    // The order counts: the corner is raised last, because both other overlays also cover its
    // place and would show scrolled cells there.
    m_frozenCols->raise();
    m_frozenRows->raise();
    m_frozenCorner->raise();
}

// Also called when the viewport alone changes size, as a scroll bar comes or goes.
void QmGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateFrozen();
    // A resize that leaves the columns' room as it was starts no new fit.
    if (columnsRoom() != m_fittedRoom)
        scheduleFit();
}

// A type given from outside is the grid's own again, to be tried afresh.
void QmGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // A font change made while m_fittingType is set does not count as one from outside and leaves
    // the trial's state alone.
    if (event->type() == QEvent::FontChange && !m_fittingType) {
        m_typeReduced = false;
        m_typeTrialRoom = -1;
    }
}

void QmGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    m_frozenRows->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    m_frozenCols->verticalScrollBar()->setValue(verticalScrollBar()->value());
    // a merged cell's text moves with the part in view, not with the cell
    if (dx != 0 && !m_spans.isEmpty()) {
        // Scrolling moves the pixels already drawn and paints only the strip that comes into view,
        // so a merged text would stay at its old place in the cell without a full repaint.
        viewport()->update();
        m_frozenRows->viewport()->update();
    }
}

void QmGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Compares rows and columns, not the indexes, and is sent after the base class has done its
    // part.
    if (current.row() != previous.row() || current.column() != previous.column())
        emit rowColChange();
}

void QmGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    // Noted before the base class handles the press, so slots called from there already find the
    // cell that was hit; -1 means beside the cells. gridClicked follows afterwards, when the
    // current cell has moved.
    m_mouseRow = i.isValid() ? i.row() : -1;
    m_mouseCol = i.isValid() ? i.column() : -1;
    QTableView::mousePressEvent(event);
    emit gridClicked();
}

void QmGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // The cell under the mouse is still the one noted by the press that came before.
    emit gridDoubleClicked();
}

// The paints of every view, and clicks on the fixed rows and columns, which lie over the scrolling cells.
bool QmGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The merges are made before a view paints: made in the middle of a paint (a cell asking for its
    // merged range), they would free the spans that paint is walking.
    if (event->type() == QEvent::Paint && m_mergePending)
        applyMerges();
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return QTableView::eventFilter(watched, event);
    for (QTableView *v : {m_frozenRows, m_frozenCols, m_frozenCorner}) {
        // Clicks on the grid's own viewport match none of the overlays and go on to the mouse
        // functions above.
        if (watched != v->viewport())
            continue;
        const QModelIndex i = v->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        m_mouseRow = i.isValid() ? i.row() : -1;
        m_mouseCol = i.isValid() ? i.column() : -1;
        if (event->type() == QEvent::MouseButtonPress)
            emit gridClicked();
        else
            emit gridDoubleClicked();
        // The click ends here, so a press on a fixed cell reports its place but does not move the
        // current cell.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void QmGrid::showCell(int r, int c)
{
    if (validCell(r, c))
        scrollTo(m_model->index(r, c));
}

// Measured at the viewport's top edge, which the fixed rows' overlay may cover; -1 if there is no
// row there.
int QmGrid::topRow() const
{
    return rowAt(0);
}

int QmGrid::bottomRow() const
{
    const int last = rowAt(viewport()->height() - 1);
    // No row at the bottom edge means the rows end above it, so the last one counts; an empty grid
    // gives -1.
    return last < 0 ? rows() - 1 : last;
}

void QmGrid::setTopRow(int row)
{
    if (row >= 0 && row < rows())
        scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtTop);
}
