// The history page on a real database: the due rules, the latest calibration and bump-test lists in
// their three views, and the page's commands.
#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QLineEdit>
#include <QSqlQuery>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <algorithm>

#include "browser/frmPassword.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "download/DueDates.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "platform/QtTranslations.h"
#include "support/EnglishWords.h"
#include "support/LayoutCheck.h"
#include "support/MainWindowFolder.h"
#include "support/TestSupport.h"
#include "viewer/latestlists/HistoryPage.h"

namespace {

// One instrument's row of a latest table: its identity, when it was written, and per channel
// (1 to 5) whether in use and its last date, days before now.
struct Latest {
    QString serial, user, station;
    double writtenDaysAgo;
    QList<double> channelDaysAgo;  // 5 entries; a negative count: not in use
};

QString iso(double daysAgo)
{
    return VbDate::now().addSeconds(-qint64(daysAgo * 86400)).toIso();
}

// The password window answered with the text typed and "Continue".
void answerPassword(const QString &typed)
{
    Dialogs::onNextModal([typed](QDialog *dialog) {
        auto *window = qobject_cast<frmPassword *>(dialog);
        window->txtPass->setText(typed);
        window->cmdPass[0]->click();
        return dialog->result();
    });
}

int rowsOf(const QString &table)
{
    QSqlQuery q(Database::connection(gDatabasePath));
    return q.exec("Select Count(*) From " + table) && q.next() ? q.value(0).toInt() : -1;
}

QStringList rowTexts(QmGrid *grid, int row)
{
    QStringList out;
    for (int c = 0; c < grid->cols(); ++c)
        out << grid->textMatrix(row, c);
    return out;
}

// The columns of a latest table that its list reads, beside the identity.
struct LatestColumnsOf {
    QString limit, date;
    QStringList values, lowFlags;
};

LatestColumnsOf columnsOf(bool bump)
{
    if (bump)
        return {"BumpLimit", "Gas%1BumpDate", {"Gas%1Result", "Gas%1Concentration"},
                {"Gas5ResultLoFlag", "Gas5ConcentrationLoFlag"}};
    return {"CalLimit", "Gas%1CalDate", {"Gas%1Before", "Gas%1After", "Gas%1AutoCal"},
            {"Gas5BeforeLoFlag", "Gas5AfterLoFlag", "Gas5AutoCalisLo"}};
}

// What one view shows: every cell's text and which cells are coloured (by colour name).
struct ShownView {
    QList<QStringList> texts;
    QMap<QPair<int, int>, QString> colours;
    bool operator==(const ShownView &o) const { return texts == o.texts && colours == o.colours; }
};

char *toString(const ShownView &v)
{
    QStringList lines;
    for (const QStringList &row : v.texts)
        lines << row.join(u'|');
    for (auto it = v.colours.cbegin(); it != v.colours.cend(); ++it)
        lines << QStringLiteral("(%1,%2) %3").arg(it.key().first).arg(it.key().second).arg(it.value());
    return qstrdup(qPrintable(lines.join(u'\n')));
}

}  // namespace

class TestHistoryPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> w;
    HistoryPage *page = nullptr;

    // Through the program's connection unless another is given.
    void insert(const QString &table, const Latest &r, int limit = 30, QSqlDatabase db = {})
    {
        const bool bump = table == QLatin1String("cLatestBumpHist");
        QStringList columns{"SerialNo", "UserID", "StationID", "WriteDates", bump ? "BumpLimit" : "CalLimit"};
        QVariantList values{r.serial, r.user, r.station, iso(r.writtenDaysAgo), limit};
        for (int n = 1; n <= 5; ++n) {
            const double ago = r.channelDaysAgo.at(n - 1);
            columns << QString("Gas%1Name").arg(n) << QString("Gas%1Enable").arg(n) << QString("Gas%1Point").arg(n)
                    << QString(bump ? "Gas%1BumpDate" : "Gas%1CalDate").arg(n)
                    << QString(bump ? "Gas%1Result" : "Gas%1Before").arg(n)
                    << QString(bump ? "Gas%1Concentration" : "Gas%1After").arg(n);
            values << QString("G%1").arg(n) << (ago >= 0 ? 1 : 0) << 1 << iso(qAbs(ago)) << 12.3 << -101;
        }
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << "?";
        const QString sql = QString("Insert Into %1 (%2) Values (%3)").arg(table, columns.join(','), marks.join(','));
        QVERIFY(DbExec(db.isValid() ? db : Database::connection(gDatabasePath), sql, values));
    }

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }

    void init()
    {
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        page = w->findChild<HistoryPage *>();
        QVERIFY(page);
        w->FirstActivation = false;
        gLimitDays = 30;
        Dialogs::clearShown();
    }

    void cleanup()
    {
        SetResLanguage(ResLanguage::English);
        w.reset();
        Database::closeAll();
    }

    void theDueRulesColourAndName()
    {
        const VbDate now = VbDate::fromParts(2024, 5, 1, 12, 0, 0);
        const auto ahead = [&now](double days) { return now.addSeconds(qint64(days * 86400) - 30 * 86400); };
        struct Case {
            const char *name;
            VbDate date;
            bool inUse;
            int color;
            QString text;
        } cases[] = {
            {"29.4 days left", ahead(29.4), true, DueDates::kDueSoonColor, "Remaining 29 Day"},
            {"29.5 days left, even 30", ahead(29.5), true, 0, "Remaining 30 Day"},
            {"due now", ahead(0), true, DueDates::kDueSoonColor, "Remaining 0 Day"},
            {"overdue", ahead(-1), true, DueDates::kOverdueColor, "Now"},
            {"dated in the future", now.addSeconds(3600), true, DueDates::kOverdueColor, "Now"},
            {"not in use", ahead(-1), false, 0, "Now"},
            {"before 2000", VbDate::fromParts(1999, 12, 31, 23, 59, 59), true, 0, ""},
        };
        for (const Case &c : cases) {
            QVERIFY2(DueDates::DueColor(c.date, 30, c.inUse, now) == c.color, c.name);
            QVERIFY2(DueDates::RemainingDaysText(c.date, 30, now) == c.text, c.name);
        }
        gLimitDays = 0;
        QCOMPARE(DueDates::DueColor(ahead(1), 30, true, now), 0);
    }

    // A fleet of long identities on both lists, in each of their three views: at 1100 x 820 pixels
    // and larger every column is whole and in view, in English and in Japanese; at the first size
    // (the smallest window) the one-row views scroll sideways, but no text is cut inside its cell.
    // The columns reach the grid's edge, also once the window is resized.
    void everyColumnWholeAndInView_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("view");
        for (const auto language : {ResLanguage::English, ResLanguage::Japanese}) {
            const char *in = language == ResLanguage::English ? "English" : "Japanese";
            for (const int view : {0, 1, 2}) {
                QTest::addRow("%s, first size, view %d", in, view) << int(language) << QSize() << view;
                QTest::addRow("%s, 1100x820, view %d", in, view) << int(language) << QSize(1100, 820) << view;
                QTest::addRow("%s, 1400x1000, view %d", in, view) << int(language) << QSize(1400, 1000) << view;
            }
        }
    }
    void everyColumnWholeAndInView()
    {
        QFETCH(int, language);
        QFETCH(QSize, size);
        QFETCH(int, view);
        const bool japanese = ResLanguage(language) == ResLanguage::Japanese;
        w.reset();
        Database::closeAll();
        SetResLanguage(ResLanguage(language));
        QLocale::setDefault(japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                     : QLocale(QLocale::English, QLocale::UnitedStates));
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        w->FirstActivation = false;
        for (int i = 1; i <= 12; ++i) {
            const Latest r{QStringLiteral("SN%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("MAINTENANCE-%1").arg(i),
                           QStringLiteral("STATION-WEST-%1").arg(i), double(i), {1.0 * i, 2.0 * i, 3.0 * i, 4.0 * i, 5.0 * i}};
            insert("cLatestHist", r);
            insert("cLatestBumpHist", r);
        }
        if (size.isValid())
            w->resize(size);
        else
            w->resize(1, 1);  // the layout keeps the window at its first, smallest size
        w->cmdInst_Click(3);
        w->optHistory[size_t(view)]->click();
        w->optBumpHistory[size_t(view)]->click();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const auto toTheEdge = [this] {
            // the grids fit their columns again once a scroll bar has come or gone
            for (QmGrid *grid : {w->vfgHistory, w->vfgBumpHistory}) {
                QVERIFY2(TestSupport::columnsEdgeFault(grid).isEmpty(),
                             qPrintable(TestSupport::columnsEdgeFault(grid)));
                // A column breaks its texts only where the room lacks: the spare room of the others
                // would not hold any broken one on one line.
                if (!grid->twoLines())
                    continue;
                const auto spareOf = [grid](int c) {
                    const bool oneLine = grid->columnWidth(c) >= grid->textWidthNeeded(c);
                    return std::max(0, grid->columnWidth(c) - (oneLine ? grid->textWidthNeeded(c) : grid->twoLineWidthNeeded(c)));
                };
                int spare = 0;
                for (int c = 0; c < grid->cols(); ++c)
                    spare += spareOf(c);
                for (int c = 0; c < grid->cols(); ++c)
                    if (grid->columnWidth(c) < grid->textWidthNeeded(c))
                        QVERIFY2(grid->textWidthNeeded(c) - grid->columnWidth(c) > spare - spareOf(c),
                                 qPrintable(QStringLiteral("%1 column %2 on two lines in %3 px, %4 px to spare beside")
                                                .arg(grid->objectName())
                                                .arg(c)
                                                .arg(grid->columnWidth(c))
                                                .arg(spare - spareOf(c))));
            }
        };
        toTheEdge();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        for (QmGrid *grid : {w->vfgHistory, w->vfgBumpHistory}) {
            QCOMPARE(grid->cols(), view == 2 ? (grid == w->vfgHistory ? 9 : 8) : 10);
            // the due instruments only (some stand near their date), or all of them
            QVERIFY(view == 0 ? grid->rows() > 1 : grid->rows() == (view == 2 ? 61 : 13));
            const QRect inWindow(grid->mapTo(w.get(), QPoint(0, 0)), grid->size());
            QVERIFY2(w->rect().contains(inWindow), qPrintable(QStringLiteral("%1 px wide at %2").arg(inWindow.width()).arg(inWindow.left())));
            for (int c = 0; c < grid->cols(); ++c) {
                const QString where = QStringLiteral("%1 column %2 \"%3\"").arg(grid->objectName()).arg(c).arg(grid->textMatrix(0, c));
                // whole on one line, or on two where the grid shows its rows two lines high
                QVERIFY2(grid->columnWidth(c) >= grid->textWidthNeeded(c)
                             || (grid->twoLines() && grid->columnWidth(c) >= grid->twoLineWidthNeeded(c)),
                         qPrintable(where + " cut"));
                if (grid->twoLines()) {
                    // two lines of the text as laid out, another script's face included
                    QTextLayout layout(grid->textMatrix(1, c), grid->font());
                    layout.beginLayout();
                    const QTextLine line = layout.createLine();
                    layout.endLayout();
                    QVERIFY2(grid->QTableView::rowHeight(1) >= 2 * line.height(), qPrintable(where + " too low"));
                }
                if (size.isValid())
                    QVERIFY2(grid->columnViewportPosition(c) + grid->columnWidth(c) <= grid->viewport()->width(),
                             qPrintable(where + QStringLiteral(" out of view: ends at %1 of %2")
                                                    .arg(grid->columnViewportPosition(c) + grid->columnWidth(c))
                                                    .arg(grid->viewport()->width())));
            }
            // the rows at their height, two lines or one, all scroll into view, the last one whole
            grid->scrollToBottom();
            QCoreApplication::processEvents();
            const int last = grid->rows() - 1;
            const int bottom = grid->rowViewportPosition(last) + grid->QTableView::rowHeight(last);
            QVERIFY2(grid->QTableView::rowHeight(last) == grid->QTableView::rowHeight(1)
                         && bottom <= grid->viewport()->height(),
                     qPrintable(QStringLiteral("%1: last row ends at %2 of %3")
                                    .arg(grid->objectName()).arg(bottom).arg(grid->viewport()->height())));
            grid->scrollToTop();
        }
        const QString screens = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
        QVERIFY(QDir().mkpath(screens));
        QVERIFY(w->grab().save(screens + QStringLiteral("/history_page_%1_%2_view%3.png")
                                             .arg(japanese ? "ja" : "en")
                                             .arg(size.isValid() ? QStringLiteral("%1x%2").arg(size.width()).arg(size.height())
                                                                 : QStringLiteral("first"))
                                             .arg(view)));
        // the columns as they are at this size, to be met again on coming back to it
        const auto layout = [this] {
            QList<int> state;
            for (QmGrid *grid : {w->vfgHistory, w->vfgBumpHistory}) {
                state << grid->twoLines();
                for (int c = 0; c < grid->cols(); ++c)
                    state << grid->columnWidth(c);
            }
            return state;
        };
        const QList<int> here = layout();
        for (const QSize other : {QSize(1400, 1000), QSize(1, 1), QSize(1100, 820)}) {
            w->resize(other);
            toTheEdge();
        }
        w->resize(size.isValid() ? size : QSize(1, 1));
        toTheEdge();
        QCOMPARE(layout(), here);
        // from the long record view to a short one: the scroll bar goes
        for (const int other : {2, view}) {
            w->optHistory[size_t(other)]->click();
            w->optBumpHistory[size_t(other)]->click();
            toTheEdge();
        }
        // the page left and opened again from the menu, which fills its lists afresh
        for (const int page : {1, 3}) {
            QTest::mouseClick(w->cmdInst[size_t(page)], Qt::LeftButton);
            toTheEdge();
        }
    }

    // A fleet whose 200 newest downloads have short dates ("12/9/2026 1:00:00 AM") and whose older
    // ones have long dates ("11/28/2026 12:59:59 PM"): every cell of every row is whole, however
    // far down it stands.
    void everyRowWholeOnALongList_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addRow("1100x820") << QSize(1100, 820);
        QTest::addRow("1400x1000") << QSize(1400, 1000);
    }
    void everyRowWholeOnALongList()
    {
        QFETCH(QSize, size);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QSqlDatabase db = Database::connection(gDatabasePath);
        QVERIFY(db.transaction());
        for (int i = 0; i < 260; ++i) {
            const VbDate date = i < 200 ? VbDate::fromParts(2026, 12, 9 - i / 25, 1, i % 25, 0)
                                        : VbDate::fromParts(2026, 11, 28 - (i - 200) / 4, 12, 59 - (i - 200) % 4, 59);
            const QString serial = QStringLiteral("SN%1").arg(i, 6, 10, QLatin1Char('0'));
            insert("cLatestHist", {serial, QStringLiteral("U%1").arg(i), QStringLiteral("S%1").arg(i), 1, {1, 1, 1, 1, 1}}, 30, db);
            QStringList dates{QStringLiteral("WriteDates = ?")};
            for (int n = 1; n <= 5; ++n)
                dates << QStringLiteral("Gas%1CalDate = ?").arg(n);
            QVERIFY(DbExec(db, QStringLiteral("Update cLatestHist Set %1 Where SerialNo = ?").arg(dates.join(u',')),
                           {date.toIso(), date.toIso(), date.toIso(), date.toIso(), date.toIso(), date.toIso(), serial}));
        }
        QVERIFY(db.commit());
        w->resize(size);
        w->cmdInst_Click(3);
        w->optHistory[1]->click();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCoreApplication::processEvents();  // the grid fits its columns once its texts are in
        QmGrid *grid = w->vfgHistory;
        QCOMPARE(grid->rows(), 261);
        QCOMPARE(grid->textMatrix(1, 9), QStringLiteral("12/9/2026 1:24:00 AM"));
        QCOMPARE(grid->textMatrix(201, 9), QStringLiteral("11/28/2026 12:59:59 PM"));
        // the item view's text margins either side of a cell's text
        const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        QFont bold = grid->font();
        bold.setBold(true);
        QStringList cut;
        for (int r = 1; r < grid->rows(); ++r)
            for (int c = 0; c < grid->cols(); ++c) {
                const QString text = grid->textMatrix(r, c);
                const QFontMetrics metrics(grid->cellFontBold(r, c) ? bold : grid->font());
                int width = metrics.horizontalAdvance(text);
                // rows two lines high show a text broken at a blank
                for (qsizetype at = text.indexOf(u' '); grid->twoLines() && at > 0; at = text.indexOf(u' ', at + 1))
                    width = std::min(width, std::max(metrics.horizontalAdvance(text.left(at)),
                                                     metrics.horizontalAdvance(text.mid(at + 1))));
                if (width + margins > grid->columnWidth(c))
                    cut << QStringLiteral("row %1 column %2 \"%3\": %4 px in %5").arg(r).arg(c).arg(text).arg(width + margins).arg(grid->columnWidth(c));
            }
        QVERIFY2(cut.isEmpty(), qPrintable(QString::number(cut.size()) + QStringLiteral(" cut cells, the first:\n") + cut.mid(0, 10).join(u'\n')));
    }

    void theCalibrationListsViews()
    {
        gLimitDays = 0;  // only what is overdue is due
        insert("cLatestHist", {"SN1", "U1", "S1", 1, {1, 2, 3, 4, 5}});
        insert("cLatestHist", {"SN2", "U2", "S2", 92, {1, 40, 3, -50, 5}});  // channel 2 overdue, 4 not in use
        insert("cLatestHist", {"SN3", "U3", "S3", 3, {1, 2, 3, 4, 5}});
        QmGrid *grid = w->vfgHistory;

        // Newest download first: SN1, SN3, SN2.
        w->optHistory[1]->setChecked(true);
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(rowTexts(grid, 0).mid(0, 5), (QStringList{"No.", "SerialNo", "UserID", "StationID", "G1"}));
        QCOMPARE(rowTexts(grid, 3).mid(0, 4), (QStringList{"3", "SN2", "U2", "S2"}));
        QCOMPARE(grid->textMatrix(3, 7), QStringLiteral("-----"));  // channel 4 not in use
        QCOMPARE(grid->cellBackColor(3, 5), QmGrid::vbColor(DueDates::kOverdueColor));
        QCOMPARE(grid->cellBackColor(3, 9), QmGrid::vbColor(DueDates::kOldDownloadColor));
        QVERIFY(grid->cellBackColor(1, 9) != QmGrid::vbColor(DueDates::kOldDownloadColor));
        QCOMPARE(grid->row(), 3);  // the delete command works on the last row written

        // Only the instrument that is due, under its number in the whole list.
        w->optHistory[0]->setChecked(true);
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(rowTexts(grid, 1).mid(0, 2), (QStringList{"3", "SN2"}));
        QVERIFY(w->cmdLastCal->isEnabled());

        // Five rows per instrument, their readings with the channel's decimals.
        w->optHistory[2]->setChecked(true);
        QCOMPARE(grid->rows(), 16);
        QCOMPARE(grid->cols(), 9);
        QCOMPARE(rowTexts(grid, 11).mid(0, 7), (QStringList{"3", "SN2", "U2", "S2", "G1", "12.3", "-----"}));
        QCOMPARE(rowTexts(grid, 12).mid(0, 5), (QStringList{"", "", "", "", "G2"}));
        QCOMPARE(grid->textMatrix(12, 8), GetResText(5637));
        QCOMPARE(grid->cellBackColor(12, 8), QmGrid::vbColor(DueDates::kOverdueColor));
        QCOMPARE(rowTexts(grid, 14).mid(4), (QStringList{"G4", "-----", "-----", "-----", "-----"}));
        QVERIFY(!w->cmdLastCal->isEnabled());
    }

    // A fill leaves no row highlighted over the due colours; a click highlights its row in the one-row
    // views and nothing in the record view.
    void theDueColoursStayInViewAfterAFill()
    {
        gLimitDays = 0;
        insert("cLatestHist", {"SN1", "U1", "S1", 1, {1, 2, 3, 4, 5}});
        insert("cLatestHist", {"SN2", "U2", "S2", 3, {1, 40, 3, 4, 5}});  // channel 2 overdue
        QmGrid *grid = w->vfgHistory;
        w->ShowPage(4);
        const QColor overdue = QmGrid::vbColor(DueDates::kOverdueColor);
        const auto shown = [grid](int r, int c) {
            const QPoint at = grid->visualRect(grid->model()->index(r, c)).topLeft() + QPoint(1, 1);  // before the text
            return grid->viewport()->grab().toImage().pixelColor(at);
        };
        const auto click = [grid](int r, int c) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(r, c)).center());
        };
        w->optHistory[1]->setChecked(true);
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->row(), 2);
        QCOMPARE(shown(2, 5), overdue);
        click(2, 1);
        QVERIFY(shown(2, 5) != overdue);

        w->optHistory[2]->setChecked(true);
        QCOMPARE(grid->cellBackColor(7, 8), overdue);
        click(7, 1);
        QCOMPARE(grid->row(), 7);
        QCOMPARE(shown(7, 8), overdue);
    }

    void emptyListsTellTheirOwnWay()
    {
        w->cmdInst_Click(3);
        const QList<Dialogs::Shown> shown = Dialogs::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).text, GetResText(5352));
        QCOMPARE(shown.at(0).title, GetResText(5353));
        QVERIFY(w->BumpListEmpty);
        QVERIFY(!w->fraMenu42->isVisible());
        // each view keeps its titles over the empty list; the channels have no names to show
        const QStringList dateTitles{"No.", "SerialNo", "UserID", "StationID", "", "", "", "", "", "Last Download"};
        const QStringList recordTitles = GetResText(5662).split(u'|');
        for (int view : {0, 1, 2}) {
            if (view > 0)
                w->optHistory[size_t(view)]->click();
            QCOMPARE(w->vfgHistory->rows(), 1);
            QStringList titles;
            for (int c = 0; c < w->vfgHistory->cols(); ++c)
                titles << w->vfgHistory->textMatrix(0, c);
            QCOMPARE(titles, view == 2 ? recordTitles : dateTitles);
        }
    }

    // A stored reading, decimal count or interval that is no number is never listed as 0, a count
    // beyond 16 bits never as another, a date that is no date never as another day, an in-use flag
    // that is neither yes nor no never as either. In a fleet only that instrument's row goes without
    // its results, in every view (among the due ones too: whether it is due is not known): the page
    // names the instrument and the value, in the words of View Data, lists every other instrument as
    // it is, and the row can be deleted like any other.
    void aValueThatDoesNotReadRefusesItsRowAlone_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("why");
        QTest::addColumn<QVariant>("stored");
        const QVariant text("zz");
        QTest::newRow("reading") << "cLatestHist" << "Gas2Before" << 30742 << text;
        QTest::newRow("decimals") << "cLatestHist" << "Gas1Point" << 30742 << text;
        QTest::newRow("interval") << "cLatestHist" << "CalLimit" << 30742 << text;
        QTest::newRow("bump result") << "cLatestBumpHist" << "Gas3Result" << 30742 << text;
        QTest::newRow("written") << "cLatestHist" << "WriteDates" << 30746 << text;
        QTest::newRow("calibrated") << "cLatestHist" << "Gas2CalDate" << 30746 << text;
        QTest::newRow("in use") << "cLatestBumpHist" << "Gas1Enable" << 30745 << text;
        QTest::newRow("decimals past 16 bits") << "cLatestBumpHist" << "Gas2Point" << 30743 << QVariant(40000);
        QTest::newRow("interval past 16 bits") << "cLatestHist" << "CalLimit" << 30743 << QVariant(-32769);
        QTest::newRow("bump interval past 16 bits") << "cLatestBumpHist" << "BumpLimit" << 30743 << QVariant(65536);
        QTest::newRow("low decimals past 16 bits") << "cLatestHist" << "Gas5Point_l" << 30743 << QVariant(1e12);
        QTest::newRow("reading past single precision") << "cLatestHist" << "Gas4After" << 30747 << QVariant(1e300);
    }
    void aValueThatDoesNotReadRefusesItsRowAlone()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, why);
        QFETCH(QVariant, stored);
        const bool bump = table == QLatin1String("cLatestBumpHist");
        gLimitDays = 0;
        gAccessPassword = "secret";
        // Newest first: SN1, SN2 (the damaged row), SN3 (overdue on channel 2).
        insert(table, {"SN1", "U1", "S1", 1, {1, 2, 3, 4, 5}});
        insert(table, {"SN2", "U2", "S2", 2, {1, 2, 3, 4, 5}});
        insert(table, {"SN3", "U3", "S3", 3, {1, 400, 3, 4, 5}});
        w->ShowPage(4);
        QmGrid *grid = bump ? w->vfgBumpHistory : w->vfgHistory;
        auto &views = bump ? w->optBumpHistory : w->optHistory;
        views[1]->setChecked(true);
        const QList<QStringList> clean{rowTexts(grid, 1), rowTexts(grid, 3)};
        QVERIFY(DbExec(Database::connection(gDatabasePath),
                       QStringLiteral("Update %1 Set %2 = ? Where SerialNo = 'SN2'").arg(table, column), {stored}));
        const QString said = GetResText(30933) + u'\n'
                             + GetResText(30930, {"SN2", "U2", "S2", GetResText(why, {table, column})});
        // the damaged row's values are marked, not left empty as an instrument's without dates
        const QStringList marked(6, QStringLiteral("*****"));

        // The rows are in the order of their stored dates (a date that is no date among them as stored).
        const auto rowOf = [grid](const QString &serial) {
            for (int r = 1; r < grid->rows(); ++r)
                if (grid->textMatrix(r, 1) == serial)
                    return r;
            return -1;
        };
        const auto numbered = [&](QStringList texts, int row) {
            texts[0] = grid->textMatrix(row, 0);
            return texts;
        };
        // the user is told once; a view switch or a refill of the same rows tells nothing again
        for (int view : {2, 0, 1}) {
            Dialogs::clearShown();
            views[size_t(view)]->setChecked(true);
            if (view == 2) {
                QCOMPARE(Dialogs::shown().size(), 1);
                QCOMPARE(Dialogs::shown().last().text, said);
            } else {
                QCOMPARE(Dialogs::shown().size(), 0);
            }
            const int damaged = rowOf("SN2");
            if (view == 2) {
                QCOMPARE(grid->rows(), 16);
                QCOMPARE(rowTexts(grid, damaged).mid(1, 4), (QStringList{"SN2", "U2", "S2", "G1"}));
                for (int r = damaged; r < damaged + 5; ++r) {
                    QCOMPARE(grid->textMatrix(r, 4), QStringLiteral("G%1").arg(r - damaged + 1));
                    QCOMPARE(rowTexts(grid, r).mid(5), marked.mid(0, grid->cols() - 5));
                    QVERIFY(!grid->cellBackColor(r, grid->cols() - 1).isValid());
                }
                QCOMPARE(grid->textMatrix(rowOf("SN3") + 1, grid->cols() - 1), GetResText(5637));  // channel 2
                continue;
            }
            // SN2 listed with its identity alone, among the due ones as well; the others as before.
            QCOMPARE(rowTexts(grid, damaged).mid(1), (QStringList{"SN2", "U2", "S2"} + marked));
            for (int c = 4; c < 10; ++c)
                QVERIFY(!grid->cellBackColor(damaged, c).isValid());
            QCOMPARE(rowTexts(grid, rowOf("SN3")), numbered(clean.at(1), rowOf("SN3")));
            QCOMPARE(grid->rows(), view == 0 ? 3 : 4);
            if (view == 1)
                QCOMPARE(rowTexts(grid, rowOf("SN1")), numbered(clean.at(0), rowOf("SN1")));
        }

        if (QByteArray(QTest::currentDataTag()) == "reading") {
            const QString screens = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
            QVERIFY(QDir().mkpath(screens));
            QVERIFY(w->grab().save(screens + QStringLiteral("/history_row_that_does_not_read.png")));
        }

        // The damaged row is deleted from its right-click menu; the list then names nothing.
        QMenu *menu = bump ? page->mnuBumpHistDels : page->mnuHistDels;
        const QPoint onIt = grid->visualRect(grid->model()->index(rowOf("SN2"), 1)).center();
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, onIt);
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, onIt);
        QVERIFY(menu->isVisible());
        menu->hide();
        Dialogs::clearShown();
        answerPassword("secret");
        Dialogs::queueAnswer(Dialogs::Yes);
        menu->actions().first()->trigger();
        QCOMPARE(rowsOf(table), 2);
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(rowTexts(grid, 2).mid(1), clean.at(1).mid(1));
        const QList<Dialogs::Shown> shown = Dialogs::shown();
        QVERIFY(std::none_of(shown.begin(), shown.end(),
                             [](const Dialogs::Shown &d) { return d.text.startsWith(GetResText(30933)); }));
    }

    // A fleet whose rows cannot be read: each is listed, the first ten named, the rest counted.
    void manyRowsThatDoNotReadAreCounted()
    {
        for (int i = 0; i < 13; ++i)
            insert("cLatestHist", {QString("SN%1").arg(i), "U", "S", double(i), {1, 2, 3, 4, 5}});
        QVERIFY(DbExec(Database::connection(gDatabasePath), "Update cLatestHist Set Gas1After = 'x'"));
        w->ShowPage(4);
        Dialogs::clearShown();
        w->optHistory[1]->setChecked(true);
        QCOMPARE(w->vfgHistory->rows(), 14);
        QCOMPARE(Dialogs::shown().size(), 1);
        const QStringList lines = Dialogs::shown().last().text.split(u'\n');
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines.first(), GetResText(30931, {13}));
        QCOMPARE(lines.at(10), GetResText(30930, {"SN9", "U", "S", GetResText(30742, {"cLatestHist", "Gas1After"})}));
        QCOMPARE(lines.last(), GetResText(30932, {3}));
    }

    // Every column either list reads, Null in turn in a real database: the three views show what a
    // Null means there, and nothing else changes. A reading is an empty cell, never "0"; a decimal
    // count not stored (the low range's too) shows the reading as stored; a limit not stored makes
    // no channel due; a date not stored is an empty cell and never due; a switch or low-range flag
    // not stored is off; a name or an ID is empty (the ID's dashes).
    void aNullColumnMeansWhatTheListsSay_data()
    {
        QTest::addColumn<bool>("bump");
        QTest::addColumn<QString>("column");
        for (const bool bump : {false, true}) {
            const LatestColumnsOf c = columnsOf(bump);
            QStringList all{"SerialNo", "UserID", "StationID", "WriteDates", c.limit, "Gas5Point_l"};
            all << c.lowFlags;
            for (int n = 1; n <= 5; ++n)
                for (const QString &pattern : QStringList{"Gas%1Name", "Gas%1Enable", "Gas%1Point", c.date} + c.values)
                    all << pattern.arg(n);
            for (const QString &column : all)
                QTest::addRow("%s.%s", bump ? "cLatestBumpHist" : "cLatestHist", qPrintable(column)) << bump << column;
        }
    }
    void aNullColumnMeansWhatTheListsSay()
    {
        QFETCH(bool, bump);
        QFETCH(QString, column);
        const LatestColumnsOf c = columnsOf(bump);
        const QString table = bump ? "cLatestBumpHist" : "cLatestHist";
        QmGrid *grid = bump ? w->vfgBumpHistory : w->vfgHistory;
        auto &views = bump ? w->optBumpHistory : w->optHistory;
        const auto show = [&](int view) {
            views[(view + 1) % 3]->setChecked(true);
            views[view]->setChecked(true);
            ShownView out;
            for (int r = 0; r < grid->rows(); ++r) {
                out.texts << rowTexts(grid, r);
                for (int col = 0; col < grid->cols(); ++col)
                    for (const int due : {DueDates::kOverdueColor, DueDates::kDueSoonColor, DueDates::kOldDownloadColor})
                        if (grid->cellBackColor(r, col) == QmGrid::vbColor(due))
                            out.colours[{r, col}] = QmGrid::vbColor(due).name();
            }
            return out;
        };
        // Every channel in use, overdue, its readings 12.2 with two decimals; channel 5's second
        // reading in its low range, with three.
        QStringList columns{"SerialNo", "UserID", "StationID", "WriteDates", c.limit, "Gas5Point_l"};
        QVariantList values{"SN1", "U1", "S1", iso(1), 30, 3};
        for (const QString &flag : c.lowFlags) {
            columns << flag;
            values << (flag == c.lowFlags.at(1) ? 1 : 0);
        }
        for (int n = 1; n <= 5; ++n) {
            columns << QString("Gas%1Name").arg(n) << QString("Gas%1Enable").arg(n) << QString("Gas%1Point").arg(n)
                    << c.date.arg(n);
            values << QString("G%1").arg(n) << 1 << 2 << iso(40);
            for (const QString &v : c.values) {
                columns << v.arg(n);
                values << 12.2;
            }
        }
        const QString sql = QString("Insert Into %1 (%2) Values (%3)")
                                .arg(table, columns.join(','), QStringList(columns.size(), "?").join(','));
        QSqlDatabase db = Database::connection(gDatabasePath);
        QVERIFY(DbExec(db, sql, values));
        std::array<ShownView, 3> expected;
        for (int view : {0, 1, 2})
            expected[size_t(view)] = show(view);
        QCOMPARE(expected[2].texts.value(1).value(5), QStringLiteral("12.20"));
        QCOMPARE(expected[2].texts.value(5).value(6), QStringLiteral("12.200"));
        QCOMPARE(expected[0].texts.size(), 2);  // due

        // What the Null changes, derived from the column.
        const int last = bump ? 7 : 8;  // the record view's days left
        const auto channelOf = [&column](const QString &pattern) {
            for (int n = 1; n <= 5; ++n)
                if (column == pattern.arg(n))
                    return n;
            return 0;
        };
        const auto noDue = [&](int n) {  // channel n is no longer due
            for (int view : {0, 1})
                expected[size_t(view)].colours.remove({1, 3 + n});
            expected[2].colours.remove({n, last});
        };
        const QStringList ids{"SerialNo", "UserID", "StationID"};
        if (ids.contains(column)) {
            const int kinds[] = {2, 0, 1};
            const int i = int(ids.indexOf(column));
            for (ShownView &v : expected)
                v.texts[1][1 + i] = BlankIdText(QString(), kinds[i]);
        } else if (column == QLatin1String("WriteDates")) {
            for (int view : {0, 1})
                expected[size_t(view)].texts[1][9].clear();
        } else if (column == c.limit) {
            for (int n = 1; n <= 5; ++n) {
                noDue(n);
                expected[2].texts[n][last].clear();
            }
            expected[0].texts = expected[0].texts.mid(0, 1);  // no instrument needs one
            expected[0].colours.clear();
        } else if (const int n = channelOf("Gas%1Name")) {
            for (int view : {0, 1})
                expected[size_t(view)].texts[0][3 + n].clear();
            expected[2].texts[n][4].clear();
        } else if (const int n = channelOf("Gas%1Enable")) {
            noDue(n);
            for (int view : {0, 1})
                expected[size_t(view)].texts[1][3 + n] = "-----";
            for (int col = 5; col <= last; ++col)
                expected[2].texts[n][col] = "-----";
        } else if (column == QLatin1String("Gas5Point_l")) {
            expected[2].texts[5][6] = "12.2";
        } else if (column == c.lowFlags.at(1)) {
            expected[2].texts[5][6] = "12.20";
        } else if (const int n = channelOf("Gas%1Point")) {
            for (int col = 5; col < last; ++col)
                if (n != 5 || col != 6)
                    expected[2].texts[n][col] = "12.2";
        } else if (const int n = channelOf(c.date)) {
            noDue(n);
            for (int view : {0, 1})
                expected[size_t(view)].texts[1][3 + n].clear();
            expected[2].texts[n][last].clear();
        } else {
            for (int k = 0; k < c.values.size(); ++k)
                if (const int n = channelOf(c.values.at(k)))
                    expected[2].texts[n][5 + k].clear();
        }

        QVERIFY(DbExec(db, QStringLiteral("Update %1 Set %2 = Null").arg(table, column)));
        for (int view : {0, 1, 2})
            QCOMPARE(show(view), expected[size_t(view)]);
        QVERIFY(Dialogs::shown().isEmpty());
    }

    void theBumpListShowsResultsAndDaysLeft()
    {
        insert("cLatestBumpHist", {"SN1", "U1", "S1", 1, {1, 2, 3, 4, 25}}, 30);
        w->optBumpHistory[2]->setChecked(true);
        QmGrid *grid = w->vfgBumpHistory;
        QCOMPARE(grid->cols(), 8);
        QCOMPARE(grid->rows(), 6);
        QCOMPARE(rowTexts(grid, 5), (QStringList{"", "", "", "", "G5", "12.3", "-----", "Remaining 5 Day"}));
        QCOMPARE(grid->cellBackColor(5, 7), QmGrid::vbColor(DueDates::kDueSoonColor));
        QVERIFY(!w->BumpListEmpty);
    }

    // The right-clicked row and nothing else goes, found by its identity as stored (a trailing
    // blank, an apostrophe); a row that is no longer stored is said to be so.
    void deletingRemovesExactlyTheRightClickedRow()
    {
        gAccessPassword = "secret";
        insert("cLatestHist", {"SN1", "O'Neil", "S1", 1, {1, 2, 3, 4, 5}});
        insert("cLatestHist", {"SN1", "O'Neil", "S2", 2, {1, 2, 3, 4, 5}});
        insert("cLatestHist", {"SN2 ", "U2", "S1", 3, {1, 2, 3, 4, 5}});
        w->ShowPage(4);
        w->optHistory[1]->setChecked(true);
        QmGrid *grid = w->vfgHistory;
        const auto rightClick = [grid](int row) {
            QTest::mousePress(grid->viewport(), Qt::RightButton, {},
                              grid->visualRect(grid->model()->index(row, 1)).center());
            QTest::mouseRelease(grid->viewport(), Qt::RightButton, {},
                                grid->visualRect(grid->model()->index(row, 1)).center());
        };
        const auto stations = [] {
            QStringList out;
            QSqlQuery q(Database::connection(gDatabasePath));
            q.exec("Select SerialNo || '/' || StationID From cLatestHist Order By WriteDates DESC");
            while (q.next())
                out << q.value(0).toString();
            return out;
        };

        // The current row is the last one the fill wrote; a right click on row 2 makes that one current.
        QCOMPARE(grid->row(), 3);
        rightClick(2);
        QVERIFY(page->mnuHistDels->isVisible());
        page->mnuHistDels->hide();
        QCOMPARE(grid->row(), 2);

        // A wrong password, or No to the question, deletes nothing.
        answerPassword("wrong");
        page->mnuHistDel_Click();
        answerPassword("secret");
        Dialogs::queueAnswer(Dialogs::No);
        page->mnuHistDel_Click();
        QCOMPARE(rowsOf("cLatestHist"), 3);

        Dialogs::clearShown();
        answerPassword("secret");
        Dialogs::queueAnswer(Dialogs::Yes);
        page->mnuHistDel_Click();
        QCOMPARE(Dialogs::shown().last().text, GetResText(5357, {"SN1"}) + " UserID=O'Neil StationID=S2");
        QCOMPARE(stations(), (QStringList{"SN1/S1", "SN2 /S1"}));
        QCOMPARE(grid->rows(), 3);

        // The row stored with a trailing blank, shown trimmed.
        rightClick(2);
        page->mnuHistDels->hide();
        QCOMPARE(grid->textMatrix(2, 1), QStringLiteral("SN2"));
        answerPassword("secret");
        Dialogs::queueAnswer(Dialogs::Yes);
        page->mnuHistDel_Click();
        QCOMPARE(stations(), (QStringList{"SN1/S1"}));

        // Gone from the table since the fill: the user is told, and the list shows what is stored.
        QVERIFY(DbExec(Database::connection(gDatabasePath), "Delete From cLatestHist"));
        grid->setRow(1);
        Dialogs::clearShown();
        answerPassword("secret");
        Dialogs::queueAnswer(Dialogs::Yes);
        page->mnuHistDel_Click();
        const QList<Dialogs::Shown> shown = Dialogs::shown();
        QVERIFY(std::any_of(shown.begin(), shown.end(), [](const Dialogs::Shown &d) {
            return d.text.startsWith("Nothing was deleted: no row of SerialNo=SN1 UserID=O'Neil StationID=S1");
        }));
        QCOMPARE(grid->rows(), 1);
    }

    // In the Japanese interface the password window, the question, a failing delete (the database
    // locked by another PC) and a row gone meanwhile speak Japanese, under the program's title.
    void theJapaneseInterfaceDeletesInJapanese()
    {
        SetResLanguage(ResLanguage::Japanese);
        gAccessPassword = "secret";
        insert("cLatestHist", {"SN1", "U1", "S1", 1, {1, 2, 3, 4, 5}});
        w->ShowPage(4);
        w->optHistory[1]->setChecked(true);
        QmGrid *grid = w->vfgHistory;
        grid->setRow(1);
        QString passwordTitle;
        const auto deleteAnswering = [&](int answer) {
            Dialogs::onNextModal([&passwordTitle](QDialog *dialog) {
                passwordTitle = dialog->windowTitle();
                auto *window = qobject_cast<frmPassword *>(dialog);
                window->txtPass->setText("secret");
                window->cmdPass[0]->click();
                return dialog->result();
            });
            Dialogs::queueAnswer(answer);
            page->mnuHistDel_Click();
        };

        // Another PC holds the database: nothing goes, and the reason is Japanese.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "otherPc");
        other.setDatabaseName(gDatabasePath);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec("Begin Exclusive"));
        deleteAnswering(Dialogs::Yes);
        QVERIFY(QSqlQuery(other).exec("Rollback"));
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("otherPc");
        QCOMPARE(rowsOf("cLatestHist"), 1);
        QCOMPARE(passwordTitle, GetResText(7102));

        // Gone meanwhile: the user is told so.
        QVERIFY(DbExec(Database::connection(gDatabasePath), "Delete From cLatestHist"));
        deleteAnswering(Dialogs::Yes);

        QList<Dialogs::Shown> shown = Dialogs::shown();
        shown.removeIf([](const Dialogs::Shown &s) { return s.kind != QLatin1String("message"); });
        QCOMPARE(shown.size(), 5);  // the refilled list, now empty, says so last
        QCOMPARE(shown[0].text, GetResText(5357, {"SN1"}) + QString::fromUtf8(" ユーザーID=U1 ステーションID=S1"));
        QCOMPARE(shown[1].text, GetResText(30002, {GetResText(30021)}));
        QCOMPARE(shown[3].text, GetResText(30001, {"SN1", "U1", "S1"}));
        for (const Dialogs::Shown &s : shown) {
            QVERIFY2(TestSupport::englishWords(s.text + ' ' + s.title).isEmpty(), qPrintable(s.text));
            QVERIFY(!s.title.isEmpty());
        }
        QCOMPARE(shown[1].title, GetResText(5001));

        // Qt's own buttons of a box speak Japanese too.
        QVERIFY(LoadQtTranslations());
        Dialogs::setScripted(false);
        QStringList buttons;
        QTimer::singleShot(0, this, [&buttons] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            box->button(QMessageBox::No)->click();
        });
        const int answer = Dialogs::message(GetResText(5357, {"SN1"}), int(Dialogs::YesNo));
        Dialogs::setScripted(true);
        QCOMPARE(answer, int(Dialogs::No));
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QString::fromUtf8("いいえ(&N)"), QString::fromUtf8("はい(&Y)")}));
    }

    void aRightClickOffersTheDeleteOnADataRowOfTheOneRowViewsOnly()
    {
        insert("cLatestHist", {"SN1", "U1", "S1", 1, {1, 2, 3, 4, 5}});
        w->ShowPage(4);
        QmGrid *grid = w->vfgHistory;
        // where the rows lie once the view is filled (its dates may take two lines)
        const auto onRow = [grid](int row) { return grid->visualRect(grid->model()->index(row, 1)).center(); };
        w->optHistory[2]->setChecked(true);
        page->vfgHistory_MouseDown(Qt::RightButton, onRow(1));
        QVERIFY(!page->mnuHistDels->isVisible());
        w->optHistory[1]->setChecked(true);
        const QPoint onRow1 = onRow(1);
        page->vfgHistory_MouseDown(Qt::RightButton, onRow(0));
        QVERIFY(!page->mnuHistDels->isVisible());
        page->vfgHistory_MouseDown(Qt::RightButton, onRow1);
        QVERIFY(page->mnuHistDels->isVisible());
        page->mnuHistDels->hide();
    }

    // The bump-test frame goes while its table is empty and comes back with the first bump test.
    void theBumpListComesBackOnceItHasRows()
    {
        w->ShowPage(4);
        w->ShowLatestBumpList();
        QVERIFY(w->BumpListEmpty);
        QVERIFY(!w->fraMenu42->isVisible());
        insert("cLatestBumpHist", {"SN1", "U1", "S1", 1, {1, 2, 3, 4, 5}});
        w->ShowLatestBumpList();
        QVERIFY(!w->BumpListEmpty);
        QVERIFY(w->fraMenu42->isVisible());
        QCOMPARE(w->vfgBumpHistory->rows(), 2);
    }

    // A click on the view already chosen shows what was stored since; switching views fills once.
    void aClickOnTheChosenViewRefillsIt()
    {
        w->ShowPage(4);
        insert("cLatestHist", {"SN1", "U1", "S1", 1, {1, 2, 3, 4, 5}});
        insert("cLatestBumpHist", {"SN1", "U1", "S1", 1, {1, 2, 3, 4, 5}});
        w->ShowLatestBumpList();  // the bump-test frame shows once it has rows
        const auto click = [](QRadioButton *view) {
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(6, view->height() / 2));  // on its circle
        };
        click(w->optHistory[1]);
        click(w->optBumpHistory[1]);
        QVERIFY(w->optHistory[1]->isChecked() && w->optBumpHistory[1]->isChecked());
        QCOMPARE(w->vfgHistory->rows(), 2);
        QCOMPARE(w->vfgBumpHistory->rows(), 2);
        insert("cLatestHist", {"SN2", "U1", "S1", 1, {1, 2, 3, 4, 5}});
        insert("cLatestBumpHist", {"SN2", "U1", "S1", 1, {1, 2, 3, 4, 5}});
        Dialogs::clearShown();
        click(w->optHistory[1]);
        click(w->optBumpHistory[1]);
        QVERIFY(w->optHistory[1]->isChecked() && w->optBumpHistory[1]->isChecked());
        QCOMPARE(w->vfgHistory->rows(), 3);
        QCOMPARE(w->vfgBumpHistory->rows(), 3);
        QVERIFY(Dialogs::shown().isEmpty());
    }

    // A view switch shows the rows read before while the database is as it was; a change shows at the
    // next switch however it came: through the program, from another program or PC, while the program
    // had the file closed, or a store not yet committed and then rolled back.
    void aViewSwitchShowsWhatIsStoredNow()
    {
        w->ShowPage(4);
        QmGrid *grid = w->vfgHistory;
        const auto serials = [grid, this](int view) {
            w->optHistory[view]->setChecked(true);
            QStringList out;
            for (int r = 1; r < grid->rows(); r += view == 2 ? 5 : 1)
                out << grid->textMatrix(r, 1);
            return out;
        };
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "otherProgram");
        other.setDatabaseName(gDatabasePath);
        QVERIFY(other.open());
        const auto renameElsewhere = [&other](const QString &from, const QString &to) {
            QVERIFY(DbExec(other, "Update cLatestHist Set SerialNo = ? Where SerialNo = ?", {to, from}));
        };

        insert("cLatestHist", {"SN1", "U1", "S1", 1, {1, 2, 3, 4, 5}});
        QCOMPARE(serials(1), QStringList{"SN1"});
        QCOMPARE(serials(2), QStringList{"SN1"});
        insert("cLatestHist", {"SN2", "U1", "S1", 2, {1, 2, 3, 4, 5}});
        QCOMPARE(serials(1), (QStringList{"SN1", "SN2"}));
        renameElsewhere("SN2", "SN3");
        QCOMPARE(serials(2), (QStringList{"SN1", "SN3"}));

        // Read on a fresh connection, then changed while the program had the file closed.
        Database::closeAll();
        QCOMPARE(serials(1), (QStringList{"SN1", "SN3"}));
        Database::closeAll();
        renameElsewhere("SN3", "SN4");
        QCOMPARE(serials(2), (QStringList{"SN1", "SN4"}));

        {
            DbTransaction store(Database::connection(gDatabasePath));
            insert("cLatestHist", {"SN5", "U1", "S1", 0.5, {1, 2, 3, 4, 5}});
            QCOMPARE(serials(1), (QStringList{"SN5", "SN1", "SN4"}));
        }
        QCOMPARE(serials(2), (QStringList{"SN1", "SN4"}));
        QCOMPARE(serials(1), (QStringList{"SN1", "SN4"}));

        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("otherProgram");
    }
};

QTEST_MAIN(TestHistoryPage)
#include "tst_historypage.moc"
