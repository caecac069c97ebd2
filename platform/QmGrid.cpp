#include "platform/QmGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QSet>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "core/OneLineText.h"
#include "platform/Twips.h"

namespace {
// A change the program makes to the rows or columns may move the current cell; the view stays
// where it is (it scrolls only for the user or showCell).
template <typename Change>
void withoutAutoScroll(QAbstractItemView *view, Change change)
{
    const bool scroll = view->hasAutoScroll();
    view->setAutoScroll(false);
    change();
    view->setAutoScroll(scroll);
}

struct CellAttr {
    QColor back;
    QColor fore;
    int align = -1;
    bool bold = false;
    int checked = QmGrid::NoCheckbox;
};

struct GridRow {
    QStringList text;  // a filled row's list is taken over as it stands
    std::unique_ptr<std::vector<CellAttr>> attrs;  // only for rows that have any
    double heightTw = -1;
    bool hidden = false;
    QVariant data;
};

Qt::Alignment toQt(int code, const QString &text)
{
    Qt::Alignment v = Qt::AlignVCenter;
    if (code % 3 == 0 && code < 12)
        v = Qt::AlignTop;
    else if (code % 3 == 2 && code < 12)
        v = Qt::AlignBottom;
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

class QmGridModel : public QAbstractTableModel {
public:
    explicit QmGridModel(QmGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    std::vector<GridRow> rows;
    int colCount = 0;
    std::vector<int> colAlign;
    std::vector<int> fixedAlign;
    std::vector<QString> comboLists;
    bool notify = true;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : colCount; }

    bool isFixed(int r, int c) const { return r < m_grid->fixedRows() || c < m_grid->fixedCols(); }

    const CellAttr *attr(int r, int c) const
    {
        const auto &a = rows[size_t(r)].attrs;
        return a ? &(*a)[size_t(c)] : nullptr;
    }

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
            if (!isFixed(r, c))
                return OneLineText(rows[size_t(r)].text[size_t(c)]);
            return rows[size_t(r)].text[size_t(c)];
        case Qt::EditRole:
            return rows[size_t(r)].text[size_t(c)];
        case Qt::BackgroundRole:
            if (a && a->back.isValid())
                return a->back;
            if (isFixed(r, c))
                return m_grid->palette().color(QPalette::Button);
            return {};
        case Qt::ForegroundRole:
            if (a && a->fore.isValid())
                return a->fore;
            return {};
        case Qt::FontRole:
            if (a && a->bold) {
                QFont f = m_grid->font();
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::TextAlignmentRole: {
            int code = a ? a->align : -1;
            if (code < 0)
                code = r < m_grid->fixedRows() ? fixedAlign[size_t(c)] : colAlign[size_t(c)];
            return int(toQt(code, rows[size_t(r)].text[size_t(c)]));
        }
        case Qt::CheckStateRole:
            if (a && a->checked != QmGrid::NoCheckbox)
                return a->checked == QmGrid::Checked ? Qt::Checked : Qt::Unchecked;
            return {};
        default:
            return {};
        }
    }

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
        ++changes;
        if (notify)
            emit dataChanged(index(r1, c1), index(r2, c2));
    }

    using QAbstractTableModel::beginInsertColumns;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveColumns;
    using QAbstractTableModel::beginRemoveRows;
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

class QmGridDelegate : public QStyledItemDelegate {
public:
    explicit QmGridDelegate(QmGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        bool cancel = false;
        m_grid->m_comboList.clear();
        emit m_grid->beforeEdit(index.row(), index.column(), cancel);
        if (cancel)
            return nullptr;
        m_editing = index;
        m_validated = false;
        QString list = m_grid->m_comboList;
        if (list.isEmpty())
            list = m_grid->colComboList(index.column());
        m_grid->m_comboList.clear();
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
        if (m_grid->highLight() == QmGrid::HighlightNever)
            option->state &= ~QStyle::State_Selected;
        if (m_grid->m_twoLines && size_t(index.column()) < m_grid->m_twoLineCols.size()
            && m_grid->m_twoLineCols[size_t(index.column())])
            option->text = m_grid->twoLineText(option->text);
        else if (index.row() < m_grid->m_headingRows && m_grid->headingOnTwoLines(index.column())
                 && m_grid->mergedRange(index.row(), index.column()).width() <= 1)
            option->text = m_grid->twoLineText(option->text);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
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
        m_validated = false;
        if (!validated && !validate(editor, index))
            return;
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
                return true;
            }
            m_validated = true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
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
        m_grid->m_editText = text;
        bool cancel = false;
        emit m_grid->validateEdit(index.row(), index.column(), cancel);
        return !cancel;
    }

    QmGrid *m_grid;
    mutable QPersistentModelIndex m_editing;
    mutable bool m_validated = false;
};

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
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_frozenRows->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozenCols->verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { syncFrozenSizes(); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { syncFrozenSizes(); });
    setRows(2);
    setCols(2);
}

QmGrid::~QmGrid()
{
    m_delegate->detach();
}

QTableView *QmGrid::makeFrozenView()
{
    auto *v = new QTableView(this);
    v->setModel(m_model);
    v->setFocusPolicy(Qt::NoFocus);
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->horizontalHeader()->setMinimumSectionSize(0);
    v->verticalHeader()->setMinimumSectionSize(0);
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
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
    auto resizeRows = [&] {
        m_model->colCount = n;
        for (GridRow &row : m_model->rows) {
            row.text.resize(size_t(n));
            if (row.attrs)
                row.attrs->resize(size_t(n));
        }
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
    scheduleMerge();
    updateFrozen();
}

void QmGrid::setFixedRows(int n)
{
    m_fixedRows = std::max(0, n);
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
    if (cell == text)
        return;
    cell = text;
    m_model->changed(r, c, r, c);
    scheduleMerge();
    scheduleFit();
    emit cellChanged(r, c);
}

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
    if (index < 0 || index > rows())
        index = rows();
    m_model->beginInsertRows({}, index, index);
    GridRow row;
    row.text.resize(size_t(cols()));
    const QStringList parts = tabbedText.split(QLatin1Char('\t'));
    for (int c = 0; c < cols() && c < parts.size(); ++c)
        row.text[size_t(c)] = parts.at(c);
    m_model->rows.insert(m_model->rows.begin() + index, std::move(row));
    m_model->endInsertRows();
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

void QmGrid::clear()
{
    for (GridRow &row : m_model->rows) {
        std::fill(row.text.begin(), row.text.end(), QString());
        row.attrs.reset();
    }
    m_model->changed(0, 0, rows() - 1, cols() - 1);
    scheduleMerge();
}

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
    const int px = twips < 0 ? horizontalHeader()->defaultSectionSize() : std::max(0, Twips::toPixelsX(twips));
    setColumnWidth(c, px);
}

namespace {
// The blank that leaves the longer of a text's two lines shortest (-1: none), and that line's width.
qsizetype bestBlank(const QFontMetrics &metrics, const QString &text, int *width)
{
    qsizetype best = -1;
    *width = metrics.horizontalAdvance(text);
    for (qsizetype at = text.indexOf(u' '); at > 0; at = text.indexOf(u' ', at + 1)) {
        const int longer = std::max(metrics.horizontalAdvance(text.left(at)), metrics.horizontalAdvance(text.mid(at + 1)));
        if (longer < *width) {
            *width = longer;
            best = at;
        }
    }
    return best;
}

// The margin of a cell's text: the item view's text margins either side, the grid line, and the
// fraction of a pixel the text's layout may need beyond its rounded advance.
int textMargin(const QWidget *grid)
{
    return 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1 + 2;
}

// The advances of single characters in one font, each looked up once: a text's width estimated
// cheaply (kerning and shaping left out), to find among many rows the few texts worth measuring.
class CharAdvances {
public:
    explicit CharAdvances(const QFont &font) : m_metrics(font) { m_latin.fill(-1); }

    double of(QChar c)
    {
        const char16_t u = c.unicode();
        if (u < m_latin.size()) {
            if (m_latin[u] < 0)
                m_latin[u] = float(m_metrics.horizontalAdvance(c));
            return m_latin[u];
        }
        auto it = m_other.constFind(u);
        if (it == m_other.constEnd())
            it = m_other.insert(u, float(m_metrics.horizontalAdvance(c)));
        return *it;
    }
    double oneLine(const QString &text)
    {
        double width = 0;
        for (QChar c : text)
            width += of(c);
        return width;
    }
    // The longer line of the text broken at its best blank, as bestBlank breaks it.
    double twoLines(const QString &text)
    {
        const double whole = oneLine(text);
        double best = whole;
        double before = 0;
        for (QChar c : text) {
            if (c == u' ' && before > 0)
                best = std::min(best, std::max(before, whole - before - of(c)));
            before += of(c);
        }
        return best;
    }
    // How far an estimate may fall short of the measured width: a character's width.
    double slack() const { return m_metrics.averageCharWidth(); }

private:
    QFontMetricsF m_metrics;
    std::array<float, 256> m_latin;
    QHash<char16_t, float> m_other;
};

// The widest measure(text) of a column's texts. Only the texts whose estimate comes within slack of
// the widest estimate are measured (at most kMeasuredAtMost of them, the widest estimates first);
// the others count with their estimate.
template <typename Text, typename Measure>
int widestOf(std::vector<Text> &texts, double slack, Measure measure)
{
    constexpr std::ptrdiff_t kMeasuredAtMost = 64;
    if (texts.empty())
        return 0;
    const auto narrower = [](const Text &a, const Text &b) { return a.estimate < b.estimate; };
    const auto wider = [](const Text &a, const Text &b) { return a.estimate > b.estimate; };
    const double top = std::max_element(texts.begin(), texts.end(), narrower)->estimate;
    auto end = std::partition(texts.begin(), texts.end(), [&](const Text &t) { return t.estimate >= top - slack; });
    if (end - texts.begin() > kMeasuredAtMost) {
        std::nth_element(texts.begin(), texts.begin() + kMeasuredAtMost, end, wider);
        end = texts.begin() + kMeasuredAtMost;
    }
    double rest = 0;
    for (auto it = end; it != texts.end(); ++it)
        rest = std::max(rest, it->estimate);
    int widest = int(std::ceil(rest));
    for (auto it = texts.begin(); it != end; ++it)
        widest = std::max(widest, measure(*it));
    return widest;
}
}  // namespace

const QString &QmGrid::cellText(int r, int c) const { return m_model->rows[size_t(r)].text[size_t(c)]; }

int QmGrid::twoLineWidthNeeded(int c) const
{
    if (c < 0 || c >= cols())
        return 0;
    if (const int *known = measuredWidth(m_twoLineWidths, c))
        return *known;
    const QFontMetrics plain(font());
    CharAdvances advances(font());
    std::vector<SizedText> texts = columnTexts(c);
    for (SizedText &t : texts)
        t.estimate = advances.twoLines(cellText(t.row, c));
    QHash<QString, int> measured;
    const int widest = widestOf(texts, advances.slack(), [&](const SizedText &t) {
        const QString &text = cellText(t.row, c);
        auto it = measured.constFind(text);
        if (it == measured.constEnd()) {
            int width = 0;
            bestBlank(plain, text, &width);
            it = measured.insert(text, width);
        }
        return *it;
    });
    return keepWidth(m_twoLineWidths, c, widest > 0 ? widest + textMargin(this) : 0);
}

void QmGrid::setHeadingTwoLineFit(int headingRows)
{
    m_headingRows = headingRows;
    m_oneLineWidths.clear();
    if (m_fitToText)
        fitColumnsToText();
}

bool QmGrid::headingOnTwoLines(int c) const
{
    return c >= 0 && size_t(c) < m_twoLineHeadings.size() && m_twoLineHeadings[size_t(c)];
}

void QmGrid::fitHeadings(std::vector<int> &need)
{
    const int n = cols();
    const int room = viewport()->width();
    int needed = std::accumulate(need.begin(), need.end(), 0);
    std::vector<int> broken(static_cast<size_t>(n), 0);
    std::vector<int> order;
    for (int c = 0; c < n; ++c) {
        broken[size_t(c)] = need[size_t(c)] > 0 ? widestText(c, true) : 0;
        order.push_back(c);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return need[size_t(a)] - broken[size_t(a)] > need[size_t(b)] - broken[size_t(b)];
    });
    m_twoLineHeadings.assign(size_t(n), false);
    for (int c : order) {
        if (needed <= room || broken[size_t(c)] >= need[size_t(c)])
            break;
        needed -= need[size_t(c)] - broken[size_t(c)];
        need[size_t(c)] = broken[size_t(c)];
        m_twoLineHeadings[size_t(c)] = true;
    }
    // A heading row holding a broken heading is two lines high; the others keep one line.
    const int oneLine = verticalHeader()->defaultSectionSize();
    for (int r = 0; r < std::min(m_headingRows, rows()); ++r) {
        bool twoLines = false;
        for (int c = 0; c < n && !twoLines; ++c)
            twoLines = m_twoLineHeadings[size_t(c)] && mergedRange(r, c).width() <= 1
                       && twoLineText(textMatrix(r, c)) != textMatrix(r, c);
        const int height = twoLines ? oneLine + fontMetrics().lineSpacing() : oneLine;
        QTableView::setRowHeight(r, height);
        m_frozenCols->setRowHeight(r, height);
    }
    syncFrozenSizes();
}

void QmGrid::setTwoLineFit(bool on)
{
    m_twoLineFit = on;
    if (!on)
        setTwoLines(false, 0);
}

void QmGrid::setTwoLines(bool on, int lineHeight)
{
    if (!m_twoLines)
        m_oneLineHeight = verticalHeader()->defaultSectionSize();
    const int height = on ? std::max(m_oneLineHeight + fontMetrics().lineSpacing(),
                                     m_oneLineHeight - fontMetrics().height() + 2 * lineHeight)
                          : m_oneLineHeight;
    if (on == m_twoLines && height == verticalHeader()->defaultSectionSize())
        return;
    m_twoLines = on;
    for (QTableView *v : {static_cast<QTableView *>(this), m_frozenRows, m_frozenCols, m_frozenCorner}) {
        v->setWordWrap(on);
        {
            // the header reports every row it resizes: one layout of the view after all of them
            const QSignalBlocker quiet(v->verticalHeader());
            v->verticalHeader()->setDefaultSectionSize(height);
        }
        v->doItemsLayout();
    }
    syncFrozenSizes();
}

QString QmGrid::twoLineText(const QString &text) const
{
    int width = 0;
    const qsizetype at = bestBlank(fontMetrics(), text, &width);
    if (at < 0)
        return text;
    QString broken = text;
    broken[at] = QChar::LineSeparator;
    return broken;
}

int QmGrid::textWidthNeeded(int c) const
{
    return widestText(c, headingOnTwoLines(c));
}

int QmGrid::widestText(int c, bool headingsBroken) const
{
    if (c < 0 || c >= cols())
        return 0;
    // the width with the headings broken is kept apart from the width on one line
    const int key = 2 * c + int(headingsBroken);
    if (const int *known = measuredWidth(m_oneLineWidths, key))
        return *known;
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics metrics[2] = {QFontMetrics(font()), QFontMetrics(boldFont)};
    CharAdvances advances[2] = {CharAdvances(font()), CharAdvances(boldFont)};
    std::vector<SizedText> texts = columnTexts(c);
    const auto broken = [&](const SizedText &t) { return headingsBroken && t.row < m_headingRows; };
    for (SizedText &t : texts) {
        t.bold = cellFontBold(t.row, c);
        const QString &text = cellText(t.row, c);
        t.estimate = broken(t) ? advances[t.bold].twoLines(text) : advances[t.bold].oneLine(text);
    }
    // A column repeats few texts ("-----", a gas name, a date): each is measured once.
    QHash<QString, int> measured[2];
    const int widest = widestOf(texts, std::max(advances[0].slack(), advances[1].slack()), [&](const SizedText &t) {
        const QString &text = cellText(t.row, c);
        if (broken(t)) {
            int width = 0;
            bestBlank(metrics[t.bold], text, &width);
            return width;
        }
        auto it = measured[t.bold].constFind(text);
        if (it == measured[t.bold].constEnd())
            it = measured[t.bold].insert(text, metrics[t.bold].horizontalAdvance(text));
        return *it;
    });
    return keepWidth(m_oneLineWidths, key, widest > 0 ? widest + textMargin(this) : 0);
}

const int *QmGrid::measuredWidth(const MeasuredWidths &widths, int key) const
{
    const auto it = widths.find(key);
    if (m_mergePending || it == widths.end() || it->second.changes != m_model->changes || it->second.font != font()
        || it->second.margin != textMargin(this))
        return nullptr;
    return &it->second.width;
}

int QmGrid::keepWidth(MeasuredWidths &widths, int key, int width) const
{
    widths[key] = {m_model->changes, font(), textMargin(this), width};
    return width;
}

std::vector<QmGrid::SizedText> QmGrid::columnTexts(int c) const
{
    if (m_mergePending)
        const_cast<QmGrid *>(this)->applyMerges();
    // the rows where the column's cell is part of a wider merged one
    std::vector<bool> merged(size_t(rows()), false);
    for (const QRect &span : m_spans)
        if (span.width() > 1 && span.left() <= c && c <= span.right())
            for (int r = std::max(0, span.top()); r <= std::min(rows() - 1, span.bottom()); ++r)
                merged[size_t(r)] = true;
    std::vector<SizedText> texts;
    texts.reserve(size_t(rows()));
    for (int r = 0; r < rows(); ++r)
        if (!merged[size_t(r)] && !cellText(r, c).isEmpty())
            texts.push_back({r, false, 0});
    return texts;
}

void QmGrid::scheduleFit()
{
    if (!m_fitToText || m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        if (m_redraw)
            fitColumnsToText();
    });
}

void QmGrid::fitColumnsToText()
{
    m_fitToText = true;
    const int n = cols();
    std::vector<int> width(static_cast<size_t>(n)), need(static_cast<size_t>(n));
    int total = 0;
    for (int c = 0; c < n; ++c) {
        width[size_t(c)] = columnWidth(c);
        need[size_t(c)] = width[size_t(c)] > 0 ? widestText(c, false) : 0;
        total += width[size_t(c)];
    }
    // An empty grid has nothing to show whole: it keeps the widths it was given.
    if (std::all_of(need.begin(), need.end(), [](int w) { return w == 0; }))
        return;
    if (m_twoLineFit) {
        const int room = viewport()->width();
        int needed = std::accumulate(need.begin(), need.end(), 0);
        std::vector<int> two(static_cast<size_t>(n), 0);
        std::vector<int> order;
        for (int c = 0; c < n; ++c) {
            two[size_t(c)] = need[size_t(c)] > 0 ? twoLineWidthNeeded(c) : 0;
            order.push_back(c);
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return need[size_t(a)] - two[size_t(a)] > need[size_t(b)] - two[size_t(b)];
        });
        bool wrap = false;
        int lineHeight = 0;
        m_twoLineCols.assign(size_t(n), false);
        for (int c : order) {
            if (needed <= room || two[size_t(c)] >= need[size_t(c)])
                break;
            needed -= need[size_t(c)] - two[size_t(c)];
            need[size_t(c)] = two[size_t(c)];
            m_twoLineCols[size_t(c)] = true;
            wrap = true;
            // a line of another script's face (a Japanese time) may stand taller than the grid's own
            for (int r = 0; r < std::min(rows(), fixedRows() + 1); ++r) {
                QTextLayout layout(textMatrix(r, c), font());
                layout.beginLayout();
                const QTextLine line = layout.createLine();
                layout.endLayout();
                lineHeight = std::max(lineHeight, int(std::ceil(line.height())));
            }
        }
        setTwoLines(wrap, lineHeight);
    }
    if (m_headingRows > 0)
        fitHeadings(need);
    std::vector<int> fitted = width;
    int slack = 0;
    for (int c = 0; c < n; ++c) {
        fitted[size_t(c)] = std::max(width[size_t(c)], need[size_t(c)]);
        slack += fitted[size_t(c)] - need[size_t(c)];
    }
    int fittedTotal = 0;
    for (int w : fitted)
        fittedTotal += w;
    const int excess = fittedTotal - viewport()->width();
    if (excess > 0 && slack > 0) {
        const double share = double(std::min(excess, slack)) / double(slack);
        for (int c = 0; c < n; ++c)
            fitted[size_t(c)] -= int(std::ceil((fitted[size_t(c)] - need[size_t(c)]) * share));
    }
    if (fitted == width)
        return;
    // A hidden column keeps the width it shows with again: Qt would take a width given now for it.
    for (int c = 0; c < n; ++c)
        if (!isColumnHidden(c))
            setColumnWidth(c, std::max(need[size_t(c)], fitted[size_t(c)]));
}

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
    m_frozenCols->setRowHeight(r, px);
}

bool QmGrid::colHidden(int c) const { return c >= 0 && c < cols() && isColumnHidden(c); }

void QmGrid::setColHidden(int c, bool hidden)
{
    if (c < 0 || c >= cols())
        return;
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

void QmGrid::setRowData(int r, const QVariant &data)
{
    if (r >= 0 && r < rows())
        m_model->rows[size_t(r)].data = data;
}

void QmGrid::setMergeCells(int mode)
{
    m_mergeMode = mode;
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

QRect QmGrid::mergedRange(int r, int c) const
{
    if (!validCell(r, c))
        return {};
    if (m_mergePending)
        const_cast<QmGrid *>(this)->applyMerges();
    for (const QRect &span : m_spans)
        if (span.contains(c, r))
            return span;
    return {c, r, 1, 1};
}

void QmGrid::scheduleMerge()
{
    if (m_mergePending || m_mergeMode == MergeNever)
        return;
    m_mergePending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_mergePending && m_redraw)
            applyMerges();
    });
}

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
    QSet<quint64> covered;
    auto key = [](int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); };
    for (int r = 0; r < rows(); ++r) {
        if (!mergeRow(r) || (fixedOnly && r >= m_fixedRows))
            continue;
        const auto &text = m_model->rows[size_t(r)].text;
        for (int c = 0; c < cols();) {
            int e = c + 1;
            while (e < cols() && !text[size_t(c)].isEmpty() && text[size_t(e)] == text[size_t(c)])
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
            if (!covered.contains(key(r, c)))
                while (e < rows() && !t.isEmpty() && m_model->rows[size_t(e)].text[size_t(c)] == t
                       && !covered.contains(key(e, c)))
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
    m_highLight = mode == HighlightNever ? HighlightNever : HighlightAlways;
    viewport()->update();
}

void QmGrid::setEditable(int mode)
{
    m_editable = mode;
    if (mode == EditKeyboardMouse)
        setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    else if (mode == EditKeyboard)
        setEditTriggers(EditKeyPressed | AnyKeyPressed);
    else
        setEditTriggers(NoEditTriggers);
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

void QmGrid::editCell()
{
    const QModelIndex i = currentIndex();
    if (i.isValid() && m_editable != EditNone)
        edit(i);
}

void QmGrid::setRedraw(bool on)
{
    if (m_redraw == on)
        return;
    m_redraw = on;
    m_model->notify = on;
    setUpdatesEnabled(on);
    if (on) {
        m_model->changed(0, 0, rows() - 1, cols() - 1);
        if (m_mergePending)
            applyMerges();
        updateFrozen();
        scheduleFit();
    }
}

QColor QmGrid::vbColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void QmGrid::syncFrozenSizes()
{
    for (QTableView *v : {m_frozenRows, m_frozenCols, m_frozenCorner}) {
        for (int c = 0; c < cols(); ++c)
            if (v->columnWidth(c) != columnWidth(c))
                v->setColumnWidth(c, columnWidth(c));
        const int rowLimit = v == m_frozenCols ? 0 : std::min(rows(), m_fixedRows);
        for (int r = 0; r < rowLimit; ++r)
            if (v->rowHeight(r) != QTableView::rowHeight(r))
                v->setRowHeight(r, QTableView::rowHeight(r));
    }
    updateFrozen();
}

void QmGrid::updateFrozen()
{
    if (!m_redraw)
        return;
    const QRect vp = viewport()->geometry();
    int fh = 0;
    for (int r = 0; r < std::min(m_fixedRows, rows()); ++r)
        if (!isRowHidden(r))
            fh += QTableView::rowHeight(r);
    int fw = 0;
    for (int c = 0; c < std::min(m_fixedCols, cols()); ++c)
        if (!isColumnHidden(c))
            fw += columnWidth(c);
    fh = std::min(fh, vp.height());
    fw = std::min(fw, vp.width());
    auto place = [](QTableView *v, bool on, const QRect &r) {
        v->setVisible(on && r.width() > 0 && r.height() > 0);
        v->setGeometry(r);
    };
    place(m_frozenRows, fh > 0, QRect(vp.x(), vp.y(), vp.width(), fh));
    place(m_frozenCols, fw > 0, QRect(vp.x(), vp.y(), fw, vp.height()));
    place(m_frozenCorner, fh > 0 && fw > 0, QRect(vp.x(), vp.y(), fw, fh));
    m_frozenRows->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    m_frozenCols->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_frozenCols->raise();
    m_frozenRows->raise();
    m_frozenCorner->raise();
}

void QmGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateFrozen();
}

void QmGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    m_frozenRows->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    m_frozenCols->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void QmGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.row() != previous.row() || current.column() != previous.column())
        emit rowColChange();
}

void QmGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    m_mouseRow = i.isValid() ? i.row() : -1;
    m_mouseCol = i.isValid() ? i.column() : -1;
    QTableView::mousePressEvent(event);
    emit gridClicked();
}

void QmGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit gridDoubleClicked();
}

// Clicks on the fixed rows and columns, which lie over the scrolling cells.
bool QmGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return QTableView::eventFilter(watched, event);
    for (QTableView *v : {m_frozenRows, m_frozenCols, m_frozenCorner}) {
        if (watched != v->viewport())
            continue;
        const QModelIndex i = v->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        m_mouseRow = i.isValid() ? i.row() : -1;
        m_mouseCol = i.isValid() ? i.column() : -1;
        if (event->type() == QEvent::MouseButtonPress)
            emit gridClicked();
        else
            emit gridDoubleClicked();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void QmGrid::showCell(int r, int c)
{
    if (validCell(r, c))
        scrollTo(m_model->index(r, c));
}

int QmGrid::topRow() const
{
    return rowAt(0);
}

int QmGrid::bottomRow() const
{
    const int last = rowAt(viewport()->height() - 1);
    return last < 0 ? rows() - 1 : last;
}

void QmGrid::setTopRow(int row)
{
    if (row >= 0 && row < rows())
        scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtTop);
}
