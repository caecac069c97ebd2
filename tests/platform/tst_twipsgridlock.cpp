#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include "core/ResourceStrings.h"
#include "platform/LockFile.h"
#include "platform/QmGrid.h"
#include "platform/Twips.h"

class TestTwipsGridLock : public QObject {
    Q_OBJECT
private slots:
    void twipsFollowLogicalDpi()
    {
        const double tpp = Twips::perPixelX();
        QVERIFY(tpp > 0);
        QCOMPARE(Twips::toPixelsX(1440), int(std::nearbyint(1440 / tpp)));
        QWidget parent;
        QWidget child(&parent);
        Twips::setGeometry(&child, 120, 240, 6192, 4851);
        QVERIFY(qAbs(Twips::left(&child) - 120) <= tpp / 2);
        QVERIFY(qAbs(Twips::width(&child) - 6192) <= tpp / 2);
        Twips::resize(&child, -300, 100);  // a negative size shows as nothing
        QCOMPARE(child.width(), 0);
    }

    void gridTextMatrixAndOutOfRange()
    {
        QmGrid g;
        g.setRows(3);
        g.setCols(4);
        g.setTextMatrix(1, 2, QStringLiteral("x"));
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("x"));
        // calls for cells the grid does not have change nothing and crash nothing
        g.setTextMatrix(3, 0, QStringLiteral("no"));
        g.setTextMatrix(-1, 0, QStringLiteral("no"));
        g.setColWidth(4, 100);
        g.setColWidth(-1, 100);
        g.setCellBackColor(0, 9, Qt::red);
        g.setRowHidden(7, true);
        g.setMergeCol(5, true);
        QCOMPARE(g.textMatrix(5, 5), QString());
        QCOMPARE(g.colWidth(9), 0.0);
        QVERIFY(!g.cellBackColor(-1, 0).isValid());
        g.addItem(QStringLiteral("a\tb\tc\td\te"));
        QCOMPARE(g.rows(), 4);
        QCOMPARE(g.textMatrix(3, 3), QStringLiteral("d"));
        g.removeItem(1);
        QCOMPARE(g.textMatrix(1, 2), QString());
        QCOMPARE(g.rows(), 3);
        g.setCols(2);
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("b"));
        g.setFormatString(QStringLiteral("Gas|^Enable|>Current Reading"));
        QCOMPARE(g.cols(), 3);
        QCOMPARE(g.textMatrix(0, 2), QStringLiteral("Current Reading"));
        QCOMPARE(g.colAlignment(1), int(QmGrid::AlignCenterCenter));
    }

    void gridColoursWidthsHidden()
    {
        QmGrid g;
        g.setRows(5);
        g.setCols(3);
        g.setCellBackColor(1, 0, 2, 1, QColor(255, 0, 0));
        QCOMPARE(g.cellBackColor(2, 1), QColor(255, 0, 0));
        QVERIFY(!g.cellBackColor(3, 1).isValid());
        const QModelIndex i = g.model()->index(2, 1);
        QCOMPARE(g.model()->data(i, Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
        g.setCellBackColor(2, 1, QColor());  // explicit "no colour": back to the grid's own
        QVERIFY(!g.model()->data(i, Qt::BackgroundRole).isValid());
        // a fixed cell without a colour of its own shows the heading colour
        QVERIFY(g.model()->data(g.model()->index(0, 1), Qt::BackgroundRole).isValid());
        QCOMPARE(QmGrid::vbColor(33023), QColor(255, 128, 0));

        g.setColWidth(1, 1500);
        QVERIFY(qAbs(g.colWidth(1) - 1500) <= Twips::perPixelX() / 2);
        g.setRowHidden(3, true);
        g.setColHidden(2, true);
        QVERIFY(g.rowHidden(3) && g.colHidden(2));
        QVERIFY(!g.rowHidden(2));
        g.setCellAlignment(1, 1, QmGrid::AlignRightCenter);
        const int a = g.model()->data(g.model()->index(1, 1), Qt::TextAlignmentRole).toInt();
        QVERIFY(a & Qt::AlignRight);
        g.setTextMatrix(1, 2, QStringLiteral("12.5"));
        const int general = g.model()->data(g.model()->index(1, 2), Qt::TextAlignmentRole).toInt();
        QVERIFY(general & Qt::AlignRight);
    }

    void gridMerges()
    {
        QmGrid g;
        g.setRows(5);
        g.setCols(4);
        for (int r = 1; r < 5; ++r)
            g.setTextMatrix(r, 0, r < 4 ? QStringLiteral("CH4") : QStringLiteral("O2"));
        g.setTextMatrix(0, 1, QStringLiteral("Gas"));
        g.setTextMatrix(0, 2, QStringLiteral("Gas"));
        g.setMergeCells(QmGrid::MergeFree);
        g.setMergeCol(0, true);
        g.setMergeRow(0, true);
        QCOMPARE(g.mergedRange(2, 0), QRect(0, 1, 1, 3));
        QCOMPARE(g.mergedRange(4, 0), QRect(0, 4, 1, 1));
        QCOMPARE(g.mergedRange(0, 2), QRect(1, 0, 2, 1));
        g.setTextMatrix(2, 0, QStringLiteral("H2S"));
        QCOMPARE(g.mergedRange(1, 0), QRect(0, 1, 1, 1));
        // a fixed label never merges with the equal values beside or below it
        for (int c = 0; c < 4; ++c)
            g.setTextMatrix(3, c, QStringLiteral("-----"));
        g.setMergeRow(3, true);
        g.setTextMatrix(0, 0, QStringLiteral("CH4"));
        QCOMPARE(g.mergedRange(3, 0), QRect(0, 3, 1, 1));
        QCOMPARE(g.mergedRange(3, 1), QRect(1, 3, 3, 1));
        QCOMPARE(g.mergedRange(0, 0), QRect(0, 0, 1, 1));
        QCOMPARE(g.mergedRange(1, 0), QRect(0, 1, 1, 1));
        g.setMergeCells(QmGrid::MergeNever);
        QCOMPARE(g.mergedRange(0, 2), QRect(2, 0, 1, 1));
    }

    // A grid painted right after a change shows the merges of its new texts, as one filled with them
    // from the start does: the spans are not made again in the middle of the paint, under it.
    void gridPaintedRightAfterAChangeShowsItsMerges()
    {
        const auto fill = [](QmGrid &g, const QString &last) {
            g.resize(300, 120);
            g.setRows(4);
            g.setCols(3);
            g.setMergeCells(QmGrid::MergeFree);
            g.setMergeCol(1, true);
            for (int r = 1; r < 4; ++r) {
                g.setTextMatrix(r, 0, QString::number(r));
                g.setTextMatrix(r, 1, r < 3 ? QStringLiteral("CH4") : last);
            }
        };
        QmGrid fresh;
        fill(fresh, QStringLiteral("CH4"));
        QCOMPARE(fresh.mergedRange(1, 1), QRect(1, 1, 1, 3));
        QmGrid changed;
        fill(changed, QStringLiteral("O2"));
        QCOMPARE(changed.mergedRange(1, 1), QRect(1, 1, 1, 2));
        changed.grab();
        changed.setTextMatrix(3, 1, QStringLiteral("CH4"));
        QCOMPARE(changed.grab().toImage(), fresh.grab().toImage());
    }

    void gridEditingEvents()
    {
        QmGrid g;
        g.resize(400, 200);
        g.setRows(3);
        g.setCols(3);
        g.setEditable(QmGrid::EditKeyboardMouse);
        g.setColComboList(2, QStringLiteral("ON|OFF"));
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QStringList events;
        connect(&g, &QmGrid::beforeEdit, this, [&](int r, int c, bool &cancel) {
            events << QStringLiteral("before %1,%2").arg(r).arg(c);
            cancel = c == 1 && r == 2;
        });
        connect(&g, &QmGrid::validateEdit, this, [&](int r, int c, bool &) {
            events << QStringLiteral("validate %1,%2 %3").arg(r).arg(c).arg(g.editText());
            g.setEditText(g.editText().toUpper());
        });
        connect(&g, &QmGrid::afterEdit, this, [&](int r, int c) { events << QStringLiteral("after %1,%2").arg(r).arg(c); });

        g.setRow(1);
        g.setCol(1);
        g.editCell();
        auto *line = g.viewport()->findChild<QLineEdit *>();
        QVERIFY(line);
        line->setText(QStringLiteral("abc"));
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_COMPARE(g.textMatrix(1, 1), QStringLiteral("ABC"));
        QCOMPARE(events, (QStringList{"before 1,1", "validate 1,1 abc", "after 1,1"}));

        events.clear();
        g.setRow(2);
        g.editCell();  // refused by beforeEdit
        QCOMPARE(g.textMatrix(2, 1), QString());
        QCOMPARE(events, QStringList{"before 2,1"});

        // a click on a fixed (heading) cell tells its row and column
        int clicks = 0;
        connect(&g, &QmGrid::gridClicked, this, [&] { ++clicks; });
        const QPoint inGrid = g.viewport()->mapTo(&g, g.visualRect(g.model()->index(0, 2)).center());
        QWidget *target = g.childAt(inGrid);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&g, inGrid));
        QCOMPARE(clicks, 1);
        QCOMPARE(g.mouseRow(), 0);
        QCOMPARE(g.mouseCol(), 2);

        g.setRow(1);
        g.setCol(2);
        g.editCell();
        auto *box = g.viewport()->findChild<QComboBox *>();
        QVERIFY(box);
        QCOMPARE(box->count(), 2);
    }

    // Moving the current cell from code neither scrolls nor selects; showCell scrolls.
    void gridCodeMovesKeepTheView()
    {
        QmGrid g;
        g.resize(300, 200);
        g.setCols(20);
        g.setRows(60);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setRow(50);
        g.setCol(19);
        QCOMPARE(g.row(), 50);
        QCOMPARE(g.col(), 19);
        QCOMPARE(g.horizontalScrollBar()->value(), 0);
        QCOMPARE(g.verticalScrollBar()->value(), 0);
        QCOMPARE(g.topRow(), 0);
        QVERIFY(!g.selectionModel()->hasSelection());
        g.showCell(50, 19);
        QVERIFY(g.horizontalScrollBar()->value() > 0);
        QVERIFY(g.topRow() > 0);
    }

    // The fixed rows and columns are drawn in the grid's font, also after it changes.
    void gridFixedCellsUseTheGridsFont()
    {
        QWidget parent;
        QFont first(QStringLiteral("Liberation Serif"), 13);
        parent.setFont(first);
        auto *g = new QmGrid(&parent);
        const QList<QTableView *> frozen = g->findChildren<QTableView *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(frozen.size(), 3);
        for (const QTableView *v : frozen)
            QCOMPARE(v->font(), g->font());
        QFont second(QStringLiteral("Liberation Mono"), 7);
        g->setFont(second);
        for (const QTableView *v : frozen)
            QCOMPARE(v->font(), second);
    }

    // A date too long for the grid on one line breaks at its blank in a fixed column as in the others:
    // the two cells of one text look alike.
    void gridFixedColumnsBreakLikeTheOthers()
    {
        QmGrid g;
        g.setFont(QFont(QStringLiteral("Arial"), 9));
        g.setCols(2);
        g.setRows(2);
        g.setFixedCols(1);
        const QString date = QString::fromUtf8("2026/12/28 22時59分58秒");
        g.setRowTexts(1, {{date, date}});
        for (int c = 0; c < 2; ++c)
            g.setColAlignment(c, QmGrid::AlignLeftCenter);
        g.setTwoLineFit(true);
        g.resize(2 * g.twoLineWidthNeeded(0) + 2 * g.frameWidth(), 200);  // room for both on two lines
        g.fitColumnsToText();
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTRY_VERIFY(g.twoLines());
        const QImage shown = g.grab().toImage();
        // where each of the cell's two lines ends (a fixed cell has a background of its own)
        const auto lineEnds = [&](int c) {
            const QRect r = g.visualRect(g.model()->index(1, c)).translated(g.viewport()->pos());
            int ends[2] = {-1, -1};
            for (int y = 1; y < r.height() - 2; ++y)
                for (int x = 1; x < std::min(g.columnWidth(0), g.columnWidth(1)) - 2; ++x)
                    if (qGray(shown.pixel(r.topLeft() + QPoint(x, y))) < 128)
                        ends[2 * y / r.height()] = std::max(ends[2 * y / r.height()], x);
            return QList<int>{ends[0], ends[1]};
        };
        const QList<int> fixed = lineEnds(0);
        const QList<int> other = lineEnds(1);
        QVERIFY(other[0] > 0 && other[1] > 0);
        for (int line = 0; line < 2; ++line)
            QVERIFY2(std::abs(fixed[line] - other[line]) <= 1,
                     qPrintable(QStringLiteral("line %1 ends at %2 px, in the other column at %3 px")
                                    .arg(line + 1).arg(fixed[line]).arg(other[line])));
    }

    // A row that may break takes two lines where the columns need it, in the fixed column as in the
    // others, and stands as high as its script's lines: both lines show (an elided one line would
    // stand in the middle of the cell). A row that may not break stays one line high.
    void gridTwoLineRowsShowBothLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("title before its range") << QStringLiteral("CH4(100%LEL)");
        QTest::newRow("Japanese label before its bracket") << QString::fromUtf8("ガス(フルスケール)");
        QTest::newRow("Japanese label at its blank") << QString::fromUtf8("インターバル時間 (秒)");
    }

    void gridTwoLineRowsShowBothLines()
    {
        QFETCH(QString, text);
        QmGrid g;
        g.setFont(QFont(QStringLiteral("Arial"), 9));
        g.setCols(2);
        g.setRows(3);
        g.setFixedCols(1);
        g.setRowTexts(1, {{text, text}, {QStringLiteral("-----"), QStringLiteral("-----")}});
        for (int c = 0; c < 2; ++c)
            g.setColAlignment(c, QmGrid::AlignLeftCenter);
        g.setTwoLineRows({1});
        const int broken = g.twoLineWidthNeeded(0) + g.twoLineWidthNeeded(1);
        QVERIFY(broken < 2 * g.textWidthNeeded(0));
        g.resize(broken + 2 * g.frameWidth() + 4, 300);
        g.fitColumnsToText();
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTRY_COMPARE(g.horizontalScrollBar()->maximum(), 0);
        QCOMPARE(g.rowHeight(2), g.rowHeight(0));
        QVERIFY(g.rowHeight(1) > g.rowHeight(0));
        const QImage shown = g.grab().toImage();
        for (int c = 0; c < 2; ++c) {
            const QRect r = g.visualRect(g.model()->index(1, c)).translated(g.viewport()->pos());
            const auto inkBetween = [&](int top, int bottom) {
                for (int y = top; y < bottom; ++y)
                    for (int x = 2; x < r.width() - 2; ++x)
                        if (qGray(shown.pixel(r.topLeft() + QPoint(x, y))) < 128)
                            return true;
                return false;
            };
            QVERIFY2(inkBetween(1, r.height() / 4) && inkBetween(r.height() * 3 / 4, r.height() - 2),
                     qPrintable(QStringLiteral("column %1 shows one line in a row %2 px high").arg(c).arg(r.height())));
        }
    }

    // A Japanese heading too wide for its column breaks between its words, never inside a word of
    // katakana or of kanji, the columns then in the grid.
    void gridBreaksJapaneseBetweenWords_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("shown");
        const QChar br(QChar::LineSeparator);
        QTest::newRow("serial number") << QString::fromUtf8("シリアル番号") << QString::fromUtf8("シリアル") + br + QString::fromUtf8("番号");
        QTest::newRow("user ID") << QString::fromUtf8("ユーザーID") << QString::fromUtf8("ユーザー") + br + QStringLiteral("ID");
        QTest::newRow("station ID") << QString::fromUtf8("ステーションID") << QString::fromUtf8("ステーション") + br + QStringLiteral("ID");
        QTest::newRow("last download") << QString::fromUtf8("最終ダウンロード") << QString::fromUtf8("最終") + br + QString::fromUtf8("ダウンロード");
        QTest::newRow("date/time") << QString::fromUtf8("日付/時刻") << QString::fromUtf8("日付/") + br + QString::fromUtf8("時刻");
        QTest::newRow("last calibration date") << QString::fromUtf8("最終校正日") << QString::fromUtf8("最終校正日");
    }
    void gridBreaksJapaneseBetweenWords()
    {
        QFETCH(QString, heading);
        QFETCH(QString, shown);
        QmGrid g;
        g.setFont(QFont(QStringLiteral("Arial"), 9));
        g.setCols(3);
        g.setRows(2);
        g.setFixedCols(0);
        g.setRowTexts(0, {{heading, heading, heading}, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}});
        g.setTwoLineRows({0});
        int broken = 0;
        for (int c = 0; c < 3; ++c)
            broken += g.twoLineWidthNeeded(c);
        g.resize(broken + 2 * g.frameWidth() + 4, 200);
        g.fitColumnsToText();
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTRY_COMPARE(g.horizontalScrollBar()->maximum(), 0);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(g.shownText(0, c), shown);
    }

    // Columns a little wider than the grid take a smaller type rather than a scroll bar; far wider ones
    // scroll in the own type; the own type, the window's, comes back with the room and with other
    // texts, and follows the window's type after.
    void gridTakesSmallerTypeBeforeScrolling()
    {
        QWidget window;
        const QFont own(QStringLiteral("Arial"), 10);
        window.setFont(own);
        auto *grid = new QmGrid(&window);
        QmGrid &g = *grid;
        g.setCols(3);
        g.setRows(2);
        g.setFixedCols(0);
        g.setFixedRows(0);
        const QString text = QStringLiteral("Concentration");
        g.setRowTexts(0, {{text, text, text}, {text, text, text}});
        g.setSmallerTypeToFit(0.9);
        int wide = 0;  // what the texts need in the own type
        for (int c = 0; c < g.cols(); ++c)
            wide += g.textWidthNeeded(c);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int frame = g.width() - g.viewport()->width();
        const auto fitIn = [&](int room) {
            g.resize(room + frame, 200);
            QTRY_COMPARE(g.viewport()->width(), room);
            g.fitColumnsToText();
        };
        fitIn(wide * 96 / 100);
        QTRY_COMPARE(g.horizontalScrollBar()->maximum(), 0);
        QVERIFY(g.font().pointSizeF() < own.pointSizeF());
        QVERIFY(g.font().pointSizeF() >= 0.9 * own.pointSizeF());
        fitIn(wide * 70 / 100);
        QTRY_VERIFY(g.horizontalScrollBar()->maximum() > 0);
        QCOMPARE(g.font(), own);
        fitIn(wide + 10);
        QCOMPARE(g.font(), own);
        QTRY_COMPARE(g.horizontalScrollBar()->maximum(), 0);
        fitIn(wide * 96 / 100);
        QVERIFY(g.font().pointSizeF() < own.pointSizeF());
        g.setRowTexts(0, {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}});
        g.fitColumnsToText();
        QCOMPARE(g.font(), own);
        const QFont larger(QStringLiteral("Arial"), 12);
        window.setFont(larger);
        QCOMPARE(g.font(), larger);
    }

    // Where the texts do not fit even at 7 pt, the type stops there and the grid scrolls sideways.
    void gridNeverTakesTypeBelowSevenPoints()
    {
        QWidget window;
        window.setFont(QFont(QStringLiteral("Arial"), 9));
        auto *grid = new QmGrid(&window);
        QmGrid &g = *grid;
        g.setCols(6);
        g.setRows(2);
        g.setFixedCols(0);
        g.setFixedRows(0);
        const QString text = QStringLiteral("ISOBUTYLEN(100%LEL)");
        g.setRowTexts(0, {QStringList(6, text), QStringList(6, text)});
        g.setSmallerTypeToFit(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        g.resize(300, 200);
        g.fitColumnsToText();
        QCOMPARE(g.font().pointSizeF(), 9.0);
        QTRY_VERIFY(g.horizontalScrollBar()->maximum() > 0);
        // in a room where 7 pt just fits, it takes 7 pt and no less
        QFont seven = g.font();
        seven.setPointSizeF(7);
        const int atSeven = 6 * (QFontMetrics(seven).horizontalAdvance(text) + 8);
        g.resize(atSeven + g.width() - g.viewport()->width() + 4, 200);
        QCoreApplication::processEvents();
        g.fitColumnsToText();
        QVERIFY2(g.font().pointSizeF() >= 7, qPrintable(QString::number(g.font().pointSizeF())));
    }

    // A grid emptied for another log's texts shows them from its first row and column, wherever the
    // last ones were scrolled to.
    void gridClearedShowsItsFirstCell()
    {
        QmGrid g;
        g.resize(300, 200);
        g.setCols(20);
        g.setRows(60);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.showCell(50, 19);
        QVERIFY(g.horizontalScrollBar()->value() > 0 && g.verticalScrollBar()->value() > 0);
        g.clear();
        g.setRows(40);
        for (int r = 0; r < g.rows(); ++r)
            g.setTextMatrix(r, 1, QString::number(r));
        QCOMPARE(g.horizontalScrollBar()->value(), 0);
        QCOMPARE(g.verticalScrollBar()->value(), 0);
        QCOMPARE(g.topRow(), 0);
    }

    // Under "never" a selection is kept but drawn in the cells' own colours.
    void gridHighlightNeverShowsCellColours()
    {
        QmGrid g;
        g.resize(400, 200);
        g.setCols(4);
        g.setRows(4);
        g.setCellBackColor(2, 1, 2, 3, QColor(255, 0, 0));
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const auto shown = [&g](int r, int c) {
            const QPoint at = g.visualRect(g.model()->index(r, c)).topLeft() + QPoint(3, 3);
            return g.viewport()->grab().toImage().pixelColor(at);
        };
        QCOMPARE(g.highLight(), int(QmGrid::HighlightAlways));
        g.setSelectionBehavior(QAbstractItemView::SelectRows);
        g.selectRow(2);
        QVERIFY(shown(2, 2) != QColor(255, 0, 0));
        g.setHighLight(QmGrid::HighlightNever);
        QVERIFY(g.selectionModel()->isRowSelected(2, {}));
        QCOMPARE(shown(2, 2), QColor(255, 0, 0));
    }

    // A grid whose columns were fitted keeps them to its right edge after the user's steps: rows that
    // bring a vertical scroll bar and take it away again, the grid made wider and narrower. Widths
    // given to leave room keep it, unless set to reach the edge.
    void gridColumnsReachTheEdge_data()
    {
        QTest::addColumn<QList<int>>("given");  // pixels; -1: none given
        QTest::addColumn<bool>("toEdge");
        QTest::newRow("given to the grid's outer edge") << QList<int>{60, 170, 170} << true;
        QTest::newRow("the last column given none") << QList<int>{60, 170, -1} << true;
        QTest::newRow("given narrower than the grid") << QList<int>{60, 100, 100} << true;
        QTest::newRow("room left on purpose") << QList<int>{60, 100, 100} << false;
    }
    void gridColumnsReachTheEdge()
    {
        QFETCH(QList<int>, given);
        QFETCH(bool, toEdge);
        QWidget window;
        window.resize(600, 300);
        QmGrid g(&window);
        g.setGeometry(0, 0, 400, 200);
        g.setFormatString(QStringLiteral("No|Date|Value"));
        g.setRows(2);
        g.setRowTexts(1, {{QStringLiteral("1"), QStringLiteral("6/1/2024"), QStringLiteral("12")}});
        for (int c = 0; c < 3; ++c)
            if (given[c] >= 0)
                g.setColWidth(c, Twips::fromPixelsX(given[c]));
        g.setColumnsToEdge(toEdge);
        g.fitColumnsToText();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto total = [&g] { return g.columnWidth(0) + g.columnWidth(1) + g.columnWidth(2); };
        const std::function<void()> steps[] = {
            [] {},
            [&g] { g.setRows(40); },  // a scroll bar comes
            [&g] { g.setRows(2); },   // and goes
            [&g] { g.resize(560, 200); },
            [&g] { g.resize(300, 200); },
        };
        for (const auto &step : steps) {
            step();
            if (toEdge) {
                QTRY_COMPARE(total(), g.viewport()->width());
            } else {
                QCoreApplication::processEvents();
                for (int c = 0; c < 3; ++c)
                    QCOMPARE(g.columnWidth(c), given[c]);
            }
        }
    }

    void gridOfManyRowsOpensFast()
    {
        QmGrid g;
        g.resize(800, 600);
        g.setRedraw(false);
        g.setCols(8);
        g.setRows(100001);
        for (int r = 1; r <= 100000; ++r)
            for (int c = 0; c < 8; ++c)
                g.setTextMatrix(r, c, QString::number(r * 8 + c));
        g.setRedraw(true);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(g.textMatrix(100000, 7), QString::number(800007));
        g.scrollToBottom();
        QCOMPARE(g.rows(), 100001);
    }

    // The holder's names come back whole, as the program reads every text file, to a copy under
    // either interface language: ASCII as it stands, other letters in UTF-8 behind its mark.
    void lockHolderNamesComeBackWhole_data()
    {
        QTest::addColumn<QString>("computer");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("ASCII") << QStringLiteral("PC-1") << QStringLiteral("smith") << false
                               << QByteArray("PC-1\r\nsmith\r\n");
        QTest::newRow("Latin letters, English") << QStringLiteral(u"PC-ÉTÉ") << QStringLiteral(u"Müller") << false
                                                << QStringLiteral(u"\uFEFFPC-ÉTÉ\r\nMüller\r\n").toUtf8();
        QTest::newRow("Japanese names, Japanese") << QStringLiteral(u"東京PC") << QStringLiteral(u"田中") << true
                                                  << QStringLiteral(u"\uFEFF東京PC\r\n田中\r\n").toUtf8();
        QTest::newRow("Japanese names, English") << QStringLiteral(u"東京PC") << QStringLiteral(u"田中") << false
                                                 << QStringLiteral(u"\uFEFF東京PC\r\n田中\r\n").toUtf8();
    }
    void lockHolderNamesComeBackWhole()
    {
        QFETCH(QString, computer);
        QFETCH(QString, user);
        QFETCH(bool, japanese);
        QFETCH(QByteArray, written);
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        const auto english = qScopeGuard([] {
            SetResLanguage(ResLanguage::English);
            qunsetenv("COMPUTERNAME");
            qunsetenv("USERNAME");
        });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QM7T.LCK"));
        qputenv("COMPUTERNAME", computer.toUtf8());
        qputenv("USERNAME", user.toUtf8());
        LockFile holder;
        QCOMPARE(holder.acquire(path), LockFile::Acquired);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), written);
        for (const bool readJapanese : {japanese, !japanese}) {
            SetResLanguage(readJapanese ? ResLanguage::Japanese : ResLanguage::English);
            LockFile second;
            QVERIFY(second.heldByOther(path));
            QCOMPARE(second.holderComputer(), computer);
            QCOMPARE(second.holderUser(), user);
        }
    }

    void lockFileSharing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QM7T.LCK"));
        qputenv("COMPUTERNAME", "HOSTX");
        qputenv("USERNAME", "USERY");
        LockFile holder;
        QCOMPARE(holder.acquire(path), LockFile::Acquired);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray content = f.readAll();
        f.close();
        QCOMPARE(content, QByteArray("HOSTX\r\nUSERY\r\n"));
        // any user may take over a file left behind
        QVERIFY(f.permissions().testFlag(QFileDevice::WriteOther));

        // another program reads the holder's names and changes nothing
        qputenv("COMPUTERNAME", "OTHER");
        qputenv("USERNAME", "SOMEONE");
        LockFile second;
        QCOMPARE(second.acquire(path), LockFile::HeldByOther);
        QCOMPARE(second.holderComputer(), QStringLiteral("HOSTX"));
        QCOMPARE(second.holderUser(), QStringLiteral("USERY"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
        f.close();
        QVERIFY(holder.held());

        holder.release();
        QVERIFY(!QFile::exists(path));

        // a file left by a program that ended without releasing is taken over
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("DEAD\r\nGONE\r\n");
        f.close();
        QCOMPARE(second.acquire(path), LockFile::Acquired);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("OTHER\r\nSOMEONE\r\n"));
        f.close();
        second.release();

        qunsetenv("COMPUTERNAME");
        qunsetenv("USERNAME");
        QVERIFY(!LockFile::computerName().isEmpty());
        QVERIFY(!LockFile::userName().isEmpty());

        LockFile nowhere;
        QCOMPARE(nowhere.acquire(dir.filePath(QStringLiteral("missing/QM7T.LCK"))), LockFile::Failed);
    }
};

QTEST_MAIN(TestTwipsGridLock)
#include "tst_twipsgridlock.moc"
