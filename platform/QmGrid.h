#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>

#include <map>
#include <vector>

class QLineEdit;
class QmGridModel;
class QmGridDelegate;

// The program's grid control: a text matrix with fixed (heading) rows and columns, per-cell colours
// and alignment, merging of equal neighbours, widths in twips, hidden rows and columns and in-place
// editing with its events. Fixed rows and columns are cells of the matrix (row 0 is the first
// heading row) that stay in place while the rest scrolls. Every call naming a row or column the grid
// does not have is ignored (setters) or answers an empty value (getters).
class QmGrid : public QTableView {
    Q_OBJECT
public:
    // Alignment codes of the original grid control.
    enum Alignment {
        AlignLeftTop = 0, AlignLeftCenter = 1, AlignLeftBottom = 2,
        AlignCenterTop = 3, AlignCenterCenter = 4, AlignCenterBottom = 5,
        AlignRightTop = 6, AlignRightCenter = 7, AlignRightBottom = 8,
        AlignGeneralTop = 9, AlignGeneralCenter = 10, AlignGeneralBottom = 11,
        AlignGeneral = 12,
    };
    enum Editable { EditNone = 0, EditKeyboard = 1, EditKeyboardMouse = 2 };
    enum MergeMode { MergeNever = 0, MergeFree = 1, MergeRestrictRows = 2, MergeRestrictColumns = 3,
                     MergeRestrictAll = 4, MergeFixedOnly = 5 };
    enum CheckState { Unchecked = 0, Checked = 1, NoCheckbox = -1 };
    // When the selected cells are drawn highlighted; under "never" they keep their own colours.
    enum Highlight { HighlightNever = 0, HighlightAlways = 1 };

    explicit QmGrid(QWidget *parent = nullptr);
    ~QmGrid() override;

    int rows() const;
    void setRows(int n);
    int cols() const;
    void setCols(int n);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // Replaces every row from firstRow on with the given rows (the row count becomes firstRow plus
    // their number), without cell attributes: the way to fill a large table at once. A row's texts
    // beyond the column count are dropped, missing ones are empty.
    void setRowTexts(int firstRow, std::vector<QStringList> texts);
    // Adds a row with its cells' texts separated by tabs, at index or at the end (-1).
    void addItem(const QString &tabbedText, int index = -1);
    void removeItem(int row);
    // Empties every cell's text and attributes and scrolls back to the first row and column; the
    // size stays.
    void clear();
    // "Head1|Head2|..." sets the column count and the first fixed row's texts; a leading "<", "^" or
    // ">" sets the column's alignment.
    void setFormatString(const QString &format);

    // Widths and heights in twips; -1 means the default.
    double colWidth(int col) const;
    void setColWidth(int col, double twips);
    // The width in pixels a column's texts need (every row's): the widest cell text in the cell's
    // own font and padding, a heading on two lines by its longer line; merged and empty cells ask
    // for nothing.
    int textWidthNeeded(int col) const;
    // The width the shown columns take.
    int columnsTotal() const;
    // After a layout set the widths: a column narrower than its texts widens to show them whole, the
    // room taken from columns wider than their own texts, so that all columns stay within the grid's
    // width where the texts allow (a hidden, zero-width column stays hidden).
    // Each fit starts from the widths last given (setColWidth; the default for a column never given
    // one), so that the grid's own fits do not pile up. Once called, it runs again after every later
    // change of the grid's texts and of its room (a resize, a scroll bar that comes or goes).
    void fitColumnsToText();
    // The same fit as though the texts had come now: from the grid's own type, whatever type an
    // earlier room brought it to, so that one room always gets one fit.
    void fitColumnsAfresh();
    // On (the default): where the columns leave room at the right after a fit, the last shown column
    // takes it, so that the columns reach the grid's edge. Off: widths given narrower than the grid
    // keep the room they leave.
    void setColumnsToEdge(bool on);
    // Where the columns are wider than the grid even with their texts broken, fitColumnsToText takes
    // the grid's type down in half points, at most to smallestScale of its own and never below
    // SmallestPoints (0: down to that), where that brings them in; its own type again once other
    // texts come or the room changes (1: never).
    void setSmallerTypeToFit(double smallestScale);
    // No sheet on the screen draws its texts smaller: below it a kanji blurs and a digit is hard to
    // tell from the next. A sheet that does not fit at this type keeps it and scrolls.
    static constexpr double SmallestPoints = 7;
    // On: where the texts on one line each are wider than the grid, fitColumnsToText breaks the texts
    // of the columns that gain most into two lines, at a blank or before a bracket after a word, or
    // between two Japanese words (the rows then two lines high), until the columns fit the grid's width; one line again where the
    // grid is wide enough. Where breaking never fits them, every column that gains breaks, or,
    // onlyWhereItFits, none (the grid scrolls sideways on one line); onlyWhereItFits also keeps one
    // line where the rows two lines high would not all show.
    void setTwoLineFit(bool on, bool onlyWhereItFits = false);
    bool twoLines() const { return m_twoLines; }
    // These rows (headings, or rows of a few wide texts) may break: where the texts are wider than the
    // grid, fitColumnsToText breaks their texts in the columns that gain most into two lines, as the
    // two-line fit breaks them, a row holding a broken one two lines high (none: nothing breaks, the
    // rows one line again). Where even broken they are wider than the grid, they stay broken, so that
    // the grid scrolls sideways the least. The other rows stay one line high.
    void setTwoLineRows(const QList<int> &breakable);
    // The width in pixels a column needs with each text broken where best into two lines.
    int twoLineWidthNeeded(int col) const;
    // The cell's text as the cell shows it: cut where it is too long for any line, its two lines
    // apart (QChar::LineSeparator) where it breaks.
    QString shownText(int row, int col) const;
    double rowHeight(int row) const;
    void setRowHeight(int row, double twips);
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);

    int colAlignment(int col) const;
    void setColAlignment(int col, int code);
    int cellAlignment(int row, int col) const;  // -1: the column's
    void setCellAlignment(int row, int col, int code);
    void setFixedAlignment(int col, int code);

    // An invalid QColor is "no colour": the cell shows the grid's own colour.
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor &color);
    void setCellBackColor(int row1, int col1, int row2, int col2, const QColor &color);
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor &color);
    void setCellForeColor(int row1, int col1, int row2, int col2, const QColor &color);
    bool cellFontBold(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);
    int cellChecked(int row, int col) const;
    void setCellChecked(int row, int col, int state);
    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant &data);

    int mergeCells() const { return m_mergeMode; }
    void setMergeCells(int mode);
    bool mergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    // The block of cells that (row, col) is merged into; a single cell when none.
    QRect mergedRange(int row, int col) const;

    // The current cell. Setting it neither scrolls (showCell does) nor selects.
    int row() const;
    int col() const;
    void setRow(int row);
    void setCol(int col);

    // The cell under the mouse at the last press (-1 outside the cells).
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }
    // Scrolls so that the cell is in view.
    void showCell(int row, int col);
    // The first and the last row in view (a row partly in view counts); setTopRow scrolls the
    // row to the top as far as the grid can scroll.
    int topRow() const;
    int bottomRow() const;
    void setTopRow(int row);

    int highLight() const { return m_highLight; }
    void setHighLight(int mode);

    int editable() const { return m_editable; }
    void setEditable(int mode);
    // "a|b|c": the cells of that column are edited with a list; empty: a text box.
    QString colComboList(int col) const;
    void setColComboList(int col, const QString &list);
    // The list for the edit that is about to start (set in beforeEdit); cleared after it.
    void setComboList(const QString &list) { m_comboList = list; }
    QString comboList() const { return m_comboList; }
    // Starts editing the current cell.
    void editCell();
    // The text being edited (valid inside validateEdit).
    QString editText() const { return m_editText; }
    void setEditText(const QString &text) { m_editText = text; }

    // false collects changes without repainting; true repaints once and re-merges.
    void setRedraw(bool on);
    bool redraw() const { return m_redraw; }

    // VB colour value (red + 256 green + 65536 blue) to QColor.
    static QColor vbColor(int value);

signals:
    void beforeEdit(int row, int col, bool &cancel);
    void validateEdit(int row, int col, bool &cancel);
    void afterEdit(int row, int col);
    // A text editor was opened on the cell (for key filters and text-change handlers).
    void editorStarted(int row, int col, QLineEdit *editor);
    void cellChanged(int row, int col);
    void rowColChange();
    void gridClicked();
    void gridDoubleClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class QmGridDelegate;
    bool validCell(int row, int col) const;
    void moveCurrent(int row, int col);
    void scheduleMerge();
    // The width the fixed columns take.
    int frozenWidth() const;
    // Of a merged cell drawn at rect in view, the part in view, clear of the fixed columns.
    QRect partInView(const QWidget *view, const QModelIndex &index, const QRect &rect) const;
    void applyMerges();
    void updateFrozen();
    void syncFrozenSizes();
    QTableView *makeFrozenView();

    QmGridModel *m_model;
    QmGridDelegate *m_delegate;
    QTableView *m_frozenRows = nullptr;
    QTableView *m_frozenCols = nullptr;
    QTableView *m_frozenCorner = nullptr;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_editable = EditNone;
    int m_highLight = HighlightAlways;
    int m_mergeMode = MergeNever;
    QVector<bool> m_mergeRows;
    QVector<bool> m_mergeCols;
    QVector<QRect> m_spans;
    bool m_mergePending = false;
    bool m_fitToText = false;
    bool m_fitPending = false;
    bool m_twoLineFit = false;
    bool m_twoLineOnlyWhereItFits = false;
    bool m_twoLines = false;
    int m_oneLineHeight = 0;
    std::vector<bool> m_twoLineCols;  // the columns whose texts take two lines
    // A cell's width estimated for the column's widest texts.
    struct SizedText {
        int row;
        bool bold;
        double estimate;
        bool cut = false;  // a text shown cut, in a column of no other texts
    };
    // A cell's text as it is shown (a long one cut, core/ShownText.h), which its column is sized to.
    QString cellText(int row, int col) const;
    // What a column is sized to of one of its texts: the shown text, or the start of a cut one.
    QString sizedText(const SizedText &text, int col) const;
    // Counts every change of the cells' texts, so that a measured width knows when it is stale.
    quint64 textChanges() const;
    // A column's width measured (under a key of the column's), kept as long as its cells, the font and
    // the style stay as they were.
    struct MeasuredWidth {
        quint64 changes;
        QFont font;
        int margin;
        int width;
    };
    using MeasuredWidths = std::map<int, MeasuredWidth>;
    const int *measuredWidth(const MeasuredWidths &widths, int key) const;
    int keepWidth(MeasuredWidths &widths, int key, int width) const;
    mutable MeasuredWidths m_oneLineWidths;
    mutable MeasuredWidths m_twoLineWidths;
    // The column's texts to be shown in its own cells: every row's, but empty and merged cells.
    std::vector<SizedText> columnTexts(int col) const;
    // The width the columns fit into: the viewport's, less the vertical scroll bar that rows taller
    // than the viewport bring where it has not come yet (fitted to the wider room, the columns would
    // run under it once it comes).
    int columnsRoom() const;
    bool isTwoLineRow(int row) const { return m_twoLineRows.contains(row); }
    QList<int> m_twoLineRows;
    // Per column, the width its texts of the rows that may break were narrowed to (0: not narrowed).
    std::vector<int> m_narrowedWidths;
    bool columnNarrowed(int col) const;
    // A cell's text on one line, with its margin, in the cell's font.
    int oneLineWidth(int row, int col) const;
    // The cell of a row that may break shows two lines: its column was narrowed below its one line.
    bool breaksInItsRow(int row, int col) const;
    // The cell shows its text on two lines: its column breaks, or its row in that column.
    bool cellBreaks(int row, int col) const;
    // The width in pixels a column needs, its headings broken into two lines where headingsBroken.
    int widestText(int col, bool headingsBroken) const;
    // Narrows the columns that gain most, breaking the texts of the rows that may break, until need
    // fits the grid's width.
    void fitHeadings(std::vector<int> &need);
    // The rows that may break two lines high where a text of theirs breaks, else one line.
    void fitHeadingRows();
    // The text broken where best into two lines, as a two-line column shows it.
    QString twoLineText(const QString &text) const;
    // The height of a row two lines high, each line at least lineHeight.
    int twoLineRowHeight(int lineHeight) const;
    // The height of a row two lines high whose one line is oneLine pixels high.
    int twoLineHeight(int oneLine, int lineHeight) const;
    // The height of the text's first line as laid out (a line of another script's face may stand
    // taller than the grid's own).
    int lineHeightOf(const QString &text) const;
    // Rows two lines of lineHeight pixels high, or one line again.
    void setTwoLines(bool on, int lineHeight);
    void scheduleFit();
    // One fit of the columns in the grid's present type.
    void fitAtThisType();
    double m_smallestTypeScale = 1;
    bool m_fittingType = false;
    bool m_typeReduced = false;
    QFont m_ownFont;
    bool m_ownFontInherited = true;
    void restoreOwnType();
    int m_typeTrialRoom = -1;        // the room and the texts of the last trial of smaller types
    quint64 m_typeTrialChanges = 0;
    double m_typeTrialPoints = 0;    // the type that trial brought the columns in with; 0: none did
    // The width last given to the column in pixels (by setColWidth), else the default.
    int givenWidth(int col) const;
    std::vector<int> m_givenWidths;  // -1: none given
    bool m_columnsToEdge = true;
    int m_fittedRoom = -1;  // the viewport's width at the last fit
    bool m_redraw = true;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    QString m_comboList;
    QString m_editText;
};

// Keeps a grid from repainting while it is filled; one repaint at the end, also after a failure.
class QmGridRedrawOff {
public:
    explicit QmGridRedrawOff(QmGrid *grid) : m_grid(grid) { m_grid->setRedraw(false); }
    ~QmGridRedrawOff() { m_grid->setRedraw(true); }
    QmGridRedrawOff(const QmGridRedrawOff &) = delete;
    QmGridRedrawOff &operator=(const QmGridRedrawOff &) = delete;

private:
    QmGrid *m_grid;
};
