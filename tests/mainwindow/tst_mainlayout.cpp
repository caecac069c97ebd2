// The main window's pages, page switching and layout, with screenshots of every page written to
// the build folder (screens/).
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/uclTsmGraph.h"
#include "mainwindow/MainWindowSize.h"
#include "mainwindow/frmMain.h"
#include "platform/CaptionColour.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "platform/QmShape.h"
#include "platform/Twips.h"
#include "support/TestSupport.h"

namespace {
// One pixel of rounding either way, in twips.
const double px = Twips::perPixelX();

// The tolerance is inclusive and defaults to one pixel. Layout sums in twips are rounded to whole
// pixels when a control is placed, so an exact comparison would fail. Checks that add up several
// rounded controls pass a multiple of px instead. Both values are printed on a mismatch, because
// QVERIFY by itself reports only the expression.
bool near(double actual, double expected, double tolerance = px)
{
    if (qAbs(actual - expected) <= tolerance)
        return true;
    qWarning("actual %f expected %f", actual, expected);
    return false;
}

// Screenshots per platform plugin: screens/offscreen, screens/xcb.
QString screens()
{
    return TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
}

// Switches pages directly, without the menu buttons, so no click handler runs. It does not lay the
// page out: callers follow it with setClient or Form_Resize. The page must be a valid index of
// fraMenu, 0 to 6, as it is not checked here.
void showOnly(frmMain &w, int page)
{
    for (QGroupBox *p : w.fraMenu)
        p->hide();
    w.fraMenu[size_t(page)]->show();
}

// Takes the client size in twips. Form_Resize is called by hand because Qt holds back the resize
// event of a window that has not been shown yet, and many tests measure the layout without showing
// it. The size is rounded to whole pixels, which is why tests read the width and height back
// instead of reusing cw and ch.
void setClient(frmMain &w, double cw, double ch)
{
    w.resize(Twips::toPixelsX(cw), Twips::toPixelsY(ch));
    w.Form_Resize();
}
}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. Each test builds its own frmMain, but the
// language, the graph colours, the scripted dialogs, the application font and the debug switches
// are global, so a test that changes them has to think of the ones after it.
class TestMainLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The language is global, and the tests below expect English unless they switch it
        // themselves.
        SetResLanguage(ResLanguage::English);
        // QPixmap::save does not create folders, so the screenshot tests would fail without this
        // one. An existing folder is no error.
        QDir().mkpath(screens());
        // the first activation writes the serial log into the program folder
        QVERIFY(m_folder.isValid());
        // Files written with a relative path now land in the temporary folder.
        // menuSwitchesPagesWithScreenshots relies on this when it looks for SerialLog.log there.
        QDir::setCurrent(m_folder.path());
    }

    void everyControlIsNamed()
    {
        frmMain w;
        // These are object names, not member names: findChild searches the whole tree below the
        // window by objectName. The names ending in a number belong to control arrays, sampled
        // mostly at an end or a middle index.
        const QStringList names = {"fraMenu_0", "fraMenu_6", "cmdInst_0", "cmdInst_6", "shpStatus_3", "lblStatus_11",
                                   "rtbLog", "fraDown3Ceneter", "picOptionToTalmo", "txtSuffix", "chkAutoLoad_2",
                                   "cmdDown_4", "cmdInportDat", "fraInstCeneter", "lblInst_9", "vfgInst", "vfgBump",
                                   "vfgInstSensor", "tvwLog", "fraLogCenter", "chkLog_2", "lvwLog", "vfgLog",
                                   "cmdDetail", "chkRawData", "cmdLogInst", "optBrowse_1", "chkEvent", "chkOutline",
                                   "vfgSummary", "vfgBrowse", "tsmGraph", "chkBrowse_7", "lblTitle_1", "cmbBrowse",
                                   "fraIr", "optIr_1", "lblIrCh_5", "cmdBrowse_4", "fraMenu41", "fraMenu42",
                                   "optHistory_2", "optBumpHistory_2", "vfgHistory", "vfgBumpHistory", "cmdLastCal",
                                   "cmdLastBump", "fraOption_2", "fraOptionCenter0", "fraOptionCenter1",
                                   "cmdOptionDisp_8", "lblOption_14", "txtOption_2", "cmbStation", "cmbUser",
                                   "cmbInterval", "cmbIntermittence", "chkOverWrite", "cmbDateFormat", "lblO4",
                                   "chkO4", "Check1_1", "lblXA", "chkXA", "cmdOption_3", "vfgCal", "cmdCal_2",
                                   "vfgOption", "cmbSerial", "vfgTimeSummary", "Frame1", "chkItem_0", "cmdSave",
                                   "tmrInter"};
        for (const QString &n : names)
            QVERIFY2(w.findChild<QObject *>(n), qPrintable(n));
        // The array has a gap: index 11 exists (lblStatus_11 above) but 10 is null, so code that
        // walks lblStatus has to test each entry.
        QVERIFY(w.lblStatus[10] == nullptr);
        QCOMPARE(w.chkItem[0]->parentWidget(), w.Frame1);
        QCOMPARE(w.lblStatus[5]->parentWidget(), w.fraDown3Ceneter);
    }

    void frameAndMenuColumn()
    {
        frmMain w;
        showOnly(w, 0);
        setClient(w, 12000, 9900);
        const double CW = Twips::width(&w), CH = Twips::height(&w);
        // The menu column takes 12% of the client width. At 12000 that is 1440, which leaves 12000
        // - 1440 - 240 = 10320 for a page and puts the buttons at 10440.
        const double MW = 0.12 * CW;
        for (QGroupBox *page : w.fraMenu) {
            QVERIFY(near(Twips::left(page), 0));
            QVERIFY(near(Twips::top(page), 120));
            QVERIFY(near(Twips::width(page), CW - MW - 240));
            QVERIFY(near(Twips::height(page), CH - 180));
        }
        QVERIFY(near(Twips::left(w.cmdInst[0]), CW - MW - 120));
        QVERIFY(near(Twips::top(w.cmdInst[0]), 180));
        QVERIFY(near(Twips::width(w.cmdInst[0]), MW));
        // Seven buttons share the height. At 9900 each gets (9900 - 960) / 7, about 1277. Starting
        // at 180 and ending 60 above the bottom, they leave 720 for the six gaps, 120 each.
        QVERIFY(near(Twips::height(w.cmdInst[0]), (CH - 960) / 7));
        // the seventh button ends with the page frames, 60 above the client area's bottom edge
        // (within the pixel rounding of seven buttons), whole at every height
        for (const double height : {9900.0, 13500.0, 15000.0}) {
            setClient(w, 12000, height);
            // Measured from the button itself, so the rounding of the buttons above it is
            // included. The first check allows 4 pixels for that; the second allows none, since a
            // button running past the edge would be cut off.
            const double bottom = Twips::top(w.cmdInst[6]) + Twips::height(w.cmdInst[6]);
            QVERIFY(near(bottom, Twips::height(&w) - 60, 4 * px));
            QVERIFY(bottom <= Twips::height(&w));
        }
    }

    void minimumSize()
    {
        frmMain w;
        // The minimum applies to the outer size, window frame included, and the frame is known
        // only once the window is on screen.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto outerW = [&] { return Twips::fromPixelsX(w.frameGeometry().width()); };
        const auto outerH = [&] { return Twips::fromPixelsY(w.frameGeometry().height()); };
        w.resize(300, 200);
        // A window system may apply a resize later, so the check is retried until it holds or
        // times out. 300 x 200 pixels is below both limits, so both sides must grow.
        QTRY_VERIFY(near(outerW(), 11640) && near(outerH(), 9840));
        // too narrow only: the height stays
        w.resize(100, Twips::toPixelsY(11000));
        // Only the width falls short here: 11000 is above the 9840 limit. The height check shows
        // that correcting one side does not reset the other to its minimum.
        QTRY_VERIFY(near(outerW(), 11640));
        QVERIFY(near(Twips::height(&w), 11000));
        // minimised: nothing is tested or moved
        w.fraMenu[0]->move(5, 5);
        // The layout would put the page at left 0, top 120, so a page still at (5, 5) proves that
        // Form_Resize left early.
        w.showMinimized();
        w.Form_Resize();
        QCOMPARE(w.fraMenu[0]->pos(), QPoint(5, 5));
    }

    void downloadPage()
    {
        frmMain w;
        showOnly(w, 0);
        setClient(w, 12000, 9900);
        const double PW = Twips::width(w.fraMenu[0]), PH = Twips::height(w.fraMenu[0]);
        QVERIFY(near(PW, 10320));
        // 6192 is 0.6 of the page width of 10320.
        QVERIFY(near(Twips::width(w.fraDown[0]), 6192));
        // The lamps stand at quarters of the 6192 wide frame: 1548, 3096 and 4644. The first would
        // be at 0 and is set in to 120 instead.
        const double lamps[] = {120, 1548, 3096, 4644};
        for (int i = 0; i < 4; ++i)
            QVERIFY(near(Twips::left(w.shpStatus[size_t(i)]), lamps[i]));
        QVERIFY(near(Twips::width(w.rtbLog), 6192));
        QVERIFY(near(Twips::height(w.rtbLog), 0.55 * PH));
        // Nine equal slots share the frame's height after 900 is taken off. The buttons follow
        // each other at bh + 120, starting from 240.
        const double bh = (Twips::height(w.fraDown[2]) - 900) / 9;
        QVERIFY(near(Twips::height(w.cmdDown[0]), bh));
        // The fifth button has four rounded steps above it, hence the wider tolerance.
        QVERIFY(near(Twips::top(w.cmdDown[4]), 240 + 4 * (bh + 120), 5 * px));
        // Two steps below the fifth button, so one slot stays free between them.
        QVERIFY(near(Twips::top(w.cmdInportDat), Twips::top(w.cmdDown[4]) + 2 * (Twips::height(w.cmdDown[4]) + 120), 2 * px));
        // isHidden tells whether the control itself was hidden. isVisible would be false for every
        // control here, because the window is never shown.
        QVERIFY(w.picOptionToTalmo->isHidden());
        // the third automatic-mode box ("-7T") stacked under the second, inside its frame
        const double third = Twips::top(w.chkAutoLoad[1]) + Twips::height(w.chkAutoLoad[1]) + 60;
        QVERIFY(near(Twips::top(w.chkAutoLoad[2]), third));
        // QRect::bottom is the last pixel row inside the rectangle, so being less than the frame's
        // height means the box fits completely.
        QVERIFY(w.chkAutoLoad[2]->geometry().bottom() < w.fraDown[1]->height());
        QVERIFY(near(Twips::top(w.fraDown[2]), 240 + 1095));
    }

    // Each status lamp stands clear of the caption before it, in both interfaces, at the first size.
    void statusLampsStandClearOfTheCaptions_data()
    {
        // The language travels as an int, a type Qt Test can store without registering the enum,
        // and is cast back after QFETCH.
        QTest::addColumn<int>("language");
        QTest::newRow("English") << int(ResLanguage::English);
        QTest::newRow("Japanese") << int(ResLanguage::Japanese);
    }
    void statusLampsStandClearOfTheCaptions()
    {
        QFETCH(int, language);
        SetResLanguage(ResLanguage(language));
        frmMain w;
        w.LoadCaptions();
        // Put back before the first check: a failing QVERIFY leaves the function at once and would
        // pass Japanese on to the next test. The captions already loaded stay in the tested
        // language.
        SetResLanguage(ResLanguage::English);
        showOnly(w, 0);
        w.resize(MainWindowSize::first());
        w.Form_Resize();
        // Lamp index to caption index: lamps 2 and 3 belong to lblStatus 8 and 9, not 2 and 3.
        const int lampLabel[4] = {0, 1, 8, 9};
        for (int i = 1; i < 4; ++i) {
            const QLabel *before = w.lblStatus[size_t(lampLabel[i - 1])];
            // Measures the text and not the label, whose box may be wider than its words. A text
            // of 90 pixels in a label at x = 30 ends at 120, so the next lamp may start at 124 at
            // the earliest.
            const int textEnd = before->x() + before->fontMetrics().horizontalAdvance(before->text());
            QVERIFY2(textEnd + 4 <= w.shpStatus[size_t(i)]->x(),
                     qPrintable(QStringLiteral("\"%1\" ends at %2, lamp %3 at %4")
                                    .arg(before->text()).arg(textEnd).arg(i).arg(w.shpStatus[size_t(i)]->x())));
            QVERIFY(w.lblStatus[size_t(lampLabel[i])]->x() > w.shpStatus[size_t(i)]->geometry().right());
        }
        // The row stands below the frame's caption, each lamp in the middle of its caption's line,
        // and the frame holds the whole row.
        const QWidget *frame = w.fraDown[0];
        for (int i = 0; i < 4; ++i) {
            const QLabel *label = w.lblStatus[size_t(lampLabel[i])];
            // Label and lamp positions are both relative to the frame they stand in, so they can
            // be compared directly.
            const QRect line = label->geometry();
            // The contents rectangle of a group box begins below its title.
            QVERIFY2(line.top() >= frame->contentsRect().top(), qPrintable(label->text()));
            // A label lower than its size hint would clip the text, even if the row itself stood
            // in the right place.
            QVERIFY2(line.height() >= label->sizeHint().height(), qPrintable(label->text()));
            QVERIFY2(line.bottom() < frame->height() - 4, qPrintable(label->text()));
            // QRect::center rounds to a whole pixel, so two shapes of odd and even height can
            // differ by one and still be centred.
            QVERIFY2(std::abs(w.shpStatus[size_t(i)]->geometry().center().y() - line.center().y()) <= 1,
                     qPrintable(label->text()));
        }
    }

    void instrumentAndLogPages()
    {
        frmMain w;
        showOnly(w, 1);
        // The column count is set before the layout runs, because the widths depend on it.
        w.vfgInstSensor->setCols(4);
        setClient(w, 12000, 9900);
        const double sw = Twips::width(w.vfgInstSensor);
        QCOMPARE(w.vfgInstSensor->cols(), 4);
        QVERIFY(near(w.vfgInstSensor->colWidth(0), 0.25 * sw));
        QVERIFY(near(w.vfgInstSensor->colWidth(1), 0.25 * sw));
        // The last column gets a fixed 100 twips and not a share of the grid's width.
        QVERIFY(near(w.vfgInstSensor->colWidth(3), 100));
        w.vfgInst->setCols(6);
        w.vfgBump->setCols(3);  // given columns up to c3 by vfgInst's count: the missing one is ignored
        w.Form_Resize();
        // The third column still gets its 0.18 share although vfgBump has fewer columns than
        // vfgInst, whose count chose the set of widths.
        QVERIFY(near(w.vfgBump->colWidth(2), 0.18 * Twips::width(w.vfgBump)));
        // isVisibleTo asks whether the grid would show if the page did, which also works in a
        // window that is not shown.
        QVERIFY(w.vfgBump->isVisibleTo(w.fraMenu[1]));

        showOnly(w, 2);
        w.vfgLog->setCols(5);
        w.vfgLog->clear();  // the shares alone: no headings to fit the columns to
        w.Form_Resize();
        const double lw = Twips::width(w.vfgLog);
        QVERIFY(near(w.vfgLog->colWidth(0), 0.25 * lw));
        // With five columns the first takes 0.25 and the other four share 0.7, so 0.175 each.
        // Together that is 0.95 of the grid.
        QVERIFY(near(w.vfgLog->colWidth(1), 0.7 * lw / 4));
        // Only the layout runs in Japanese here, no captions are reloaded, so the change from 0.25
        // to 0.2 comes from the language test in the layout itself.
        SetResLanguage(ResLanguage::Japanese);
        w.Form_Resize();
        SetResLanguage(ResLanguage::English);
        QVERIFY(near(w.vfgLog->colWidth(0), 0.2 * lw));
        const double before = w.vfgLog->colWidth(0);
        w.vfgLog->setCols(8);  // no widths for 8 columns
        // 777 is a marker no share would produce. If it survives the next layout, that column was
        // not touched.
        w.vfgLog->setColWidth(0, 777);
        w.Form_Resize();
        QVERIFY(near(w.vfgLog->colWidth(0), 777));
        Q_UNUSED(before);
        // "Instrument" beside "View Data", clear of the tree and the preview grid
        const QRect inst = w.cmdLogInst->geometry();
        // Rectangles that merely touch do not intersect in Qt, so controls placed edge to edge
        // pass.
        QVERIFY(!inst.intersects(w.tvwLog->geometry()) && !inst.intersects(w.vfgLog->geometry()));
        QVERIFY(!inst.intersects(w.cmdDetail->geometry()));
        QVERIFY(inst.top() > w.vfgLog->geometry().bottom() && inst.left() >= w.vfgLog->geometry().left());
    }

    void viewerModes()
    {
        frmMain w;
        showOnly(w, 3);
        setClient(w, 12000, 9900);
        const double PW = Twips::width(w.fraMenu[3]), PH = Twips::height(w.fraMenu[3]);
        // table mode
        QVERIFY(!w.vfgBrowse->isHidden());
        // This is the state of a new window in table mode, before any option button has been
        // clicked.
        QVERIFY(w.tsmGraph->isHidden() && w.fraIr->isHidden() && w.lblTitle[1]->isHidden() && w.cmbBrowse->isHidden());
        QVERIFY(!w.chkEvent->isHidden() && !w.chkOutline->isHidden());
        for (QCheckBox *c : w.chkBrowse)
            QVERIFY(c->isHidden());
        // The lower edge of the option buttons, from which the table and the graph are both
        // measured.
        const double B = Twips::top(w.optBrowse[0]) + Twips::height(w.optBrowse[0]);
        QVERIFY(near(Twips::height(w.vfgBrowse), PH - B - 240, 2 * px));
        // The graph is sized even while it is hidden, so switching modes finds it ready. It is 960
        // lower than the table, which leaves room for the controls that appear with it.
        QVERIFY(near(Twips::height(w.tsmGraph), PH - B - 1200, 2 * px));
        // graph mode, IR frame by its tag
        w.optBrowse[1]->setChecked(true);
        // The visibility of the IR frame is driven by a string property on the frame, read during
        // Form_Resize. "true" shows it.
        w.fraIr->setProperty("Tag", QStringLiteral("true"));
        w.Form_Resize();
        QVERIFY(w.vfgBrowse->isHidden() && !w.tsmGraph->isHidden() && !w.fraIr->isHidden());
        QVERIFY(w.chkEvent->isHidden() && !w.cmbBrowse->isHidden());
        // The page is divided into sevenths: 10320 / 7 is 1474.3, and box i starts at i + 1 of
        // them, so the sixth starts at 6 x 1474.3 = 8845.7.
        const double starts[] = {1474.3, 2948.6, 4422.9, 5897.1, 7371.4, 8845.7};
        QVERIFY(near(PW, 10320));
        for (int i = 0; i < 6; ++i)
            QVERIFY(near(Twips::left(w.chkBrowse[size_t(i)]), starts[i]));
        // Five sevenths, the same start as the fifth box.
        QVERIFY(near(Twips::left(w.fraIr), 7371.4));
        // Three sevenths, in line with the third box.
        QVERIFY(near(Twips::left(w.chkBrowse[6]), 4422.9));
        w.fraIr->setProperty("Tag", QStringLiteral("other"));  // leaves the visibility alone
        // The frame was visible before, so it has to stay visible: an unknown tag neither shows
        // nor hides it.
        w.Form_Resize();
        QVERIFY(!w.fraIr->isHidden());
        // summary grid: 0.3 PH in either mode
        w.vfgSummary->show();
        w.vfgSummary->setCols(3);
        w.Form_Resize();
        QVERIFY(near(Twips::height(w.vfgSummary), 0.3 * PH));
        QVERIFY(near(w.vfgSummary->colWidth(0), 0.26 * Twips::width(w.vfgSummary)));
        // The three shares fill the grid: 0.26 + 0.37 + 0.37 = 1.
        QVERIFY(near(w.vfgSummary->colWidth(2), 0.37 * Twips::width(w.vfgSummary)));
        // data table column widths: 10 columns get nine widths adding up to 1.1175 W
        w.optBrowse[0]->setChecked(true);
        w.vfgSummary->hide();
        w.vfgBrowse->setCols(10);
        w.Form_Resize();
        double sum = 0;
        // Nine widths are summed, not ten, and each may be rounded by a pixel, hence the tolerance
        // of nine. The sum is more than the grid's width, so the columns run past its right edge.
        for (int c = 0; c < 9; ++c)
            sum += w.vfgBrowse->colWidth(c);
        QVERIFY(near(sum, 1.1175 * Twips::width(w.vfgBrowse), 9 * px));
        // return button at the right, the three others touching
        QVERIFY(near(Twips::left(w.cmdBrowse[4]) + Twips::width(w.cmdBrowse[4]),
                     Twips::left(w.vfgBrowse) + Twips::width(w.vfgBrowse), 2 * px));
        // The right edge of one button is the left edge of the next, with no gap.
        QVERIFY(near(Twips::left(w.cmdBrowse[2]) + Twips::width(w.cmdBrowse[2]), Twips::left(w.cmdBrowse[3]), 2 * px));
        // "To clipboard" joins the row, left of "Print", where it can be clicked
        QVERIFY(near(Twips::left(w.cmdBrowse[1]) + Twips::width(w.cmdBrowse[1]), Twips::left(w.cmdBrowse[0]), 2 * px));
    }

    void historyAndOptionPages()
    {
        frmMain w;
        showOnly(w, 4);
        setClient(w, 12000, 9900);
        const double PH = Twips::height(w.fraMenu[4]);
        // both frames under the page's caption and inside its bottom border, halving the room
        const double Y = Twips::top(w.fraMenu41);
        QVERIFY(Y >= Twips::fromPixelsY(w.fraMenu[4]->fontMetrics().height()) - px);
        QVERIFY(!w.fraMenu42->isHidden());
        QVERIFY(near(Twips::height(w.fraMenu41), Twips::height(w.fraMenu42), 2 * px));
        QVERIFY(near(Twips::top(w.fraMenu42), Y + Twips::height(w.fraMenu41), 2 * px));
        QVERIFY(Twips::top(w.fraMenu42) + Twips::height(w.fraMenu42) <= PH);
        // With no bump list the lower frame goes away and the upper one takes the whole room down
        // to 60 above the page's bottom.
        w.BumpListEmpty = true;
        w.Form_Resize();
        QVERIFY(near(Twips::height(w.fraMenu41), PH - Y - 60, 2 * px));
        QVERIFY(w.fraMenu42->isHidden());

        showOnly(w, 5);
        w.vfgOption->setCols(4);
        w.Form_Resize();
        const double ow = Twips::width(w.vfgOption);
        QVERIFY(near(w.vfgOption->colWidth(0), 0.15 * ow));
        // The first column has 0.15 and the rest is split by three, about 0.283 each. The last
        // column is again a fixed 100.
        QVERIFY(near(w.vfgOption->colWidth(1), 0.85 * ow / 3));
        QVERIFY(near(w.vfgOption->colWidth(3), 100));
        // the settings buttons' bottom is level with the font frame's bottom
        QVERIFY(near(Twips::top(w.cmdOption[3]) + Twips::height(w.cmdOption[3]),
                     Twips::top(w.fraOption[0]) + Twips::height(w.fraOption[0]), 2 * px));
        // the hidden calibration command leaves no empty slot: the next button follows the one before
        w.cmdOption[2]->hide();
        // The layout reads which buttons are hidden, so it has to run again after each change. A
        // row of fixed positions would leave the third button's place empty.
        w.Form_Resize();
        QVERIFY(near(Twips::left(w.cmdOption[3]), Twips::left(w.cmdOption[1]) + Twips::width(w.cmdOption[1]) + 120, 2 * px));
        w.cmdOption[2]->show();
        // calibration mode
        w.fraOption[1]->hide();
        // Calibration mode is set here by swapping the two frames by hand. The layout then has to
        // give the shown frame the height of the font frame and start the grid 120 below that one.
        w.fraOption[2]->show();
        w.Form_Resize();
        QVERIFY(near(Twips::height(w.fraOption[2]), Twips::height(w.fraOption[0])));
        QVERIFY(near(Twips::top(w.vfgOption), Twips::top(w.fraOption[0]) + Twips::height(w.fraOption[0]) + 120));

        showOnly(w, 6);
        w.Form_Resize();
        QVERIFY(near(Twips::left(w.vfgTimeSummary), 120));
        QVERIFY(near(Twips::top(w.vfgTimeSummary), 1200));
        // the kind boxes' frame is wider than the page leaves right of 4560: it moves left, clear of the list
        const double PW6 = Twips::width(w.fraMenu[6]);
        // On a page 10320 wide the right edge is at 10200. Starting at 4560 the frame would have
        // only 5640, so the layout works from the right edge instead.
        QVERIFY(near(Twips::left(w.Frame1) + Twips::width(w.Frame1), PW6 - 120));
        QVERIFY(Twips::left(w.Frame1) > Twips::left(w.cmbSerial) + Twips::width(w.cmbSerial));
    }

    // The option page's colour buttons show the graph's colours as they are, pure green as
    // (0, 255, 0) and not a lighter shade: as the settings give them, and as the user picks one.
    void colourButtonsShowTheGraphsColours()
    {
        const auto saved = gGraphColors;
        // The guard runs on every way out, also when a failed check returns early, so later tests
        // get their colours and real dialogs back.
        const auto restore = qScopeGuard([saved] {
            gGraphColors = saved;
            Dialogs::setScripted(false);
        });
        const QColor colours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255),
                                  QColor(255, 255, 0), QColor(0, 0, 0),  QColor(128, 0, 128)};
        // Packs a colour with red in the lowest byte: pure green is 256 x 255 = 65280, and (128,
        // 0, 128) is 128 + 65536 x 128 = 8388736.
        for (size_t i = 0; i < 6; ++i)
            gGraphColors[i] = colours[i].red() + 256 * colours[i].green() + 65536 * colours[i].blue();
        Dialogs::setScripted(true);
        frmMain w;
        showOnly(w, 5);
        setClient(w, 12000, 9900);
        // The buttons take their faces from gGraphColors when this is called, so the globals have
        // to be set first.
        w.ShowColourButtons();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // the face, inside its border and clear of the caption: both ends of its middle row, the
        // middle of its top row
        const auto faceFaults = [](QWidget *button, const QColor &expected) {
            const QImage face = button->grab().toImage();
            QStringList faults;
            for (const QPoint at : {QPoint(4, face.height() / 2), QPoint(face.width() - 5, face.height() / 2),
                                    QPoint(face.width() / 2, 3)})
                if (face.pixelColor(at) != expected)
                    faults << QStringLiteral("%1 at %2,%3: %4, the graph's %5")
                                  .arg(button->objectName())
                                  .arg(at.x())
                                  .arg(at.y())
                                  .arg(face.pixelColor(at).name(), expected.name());
            return faults;
        };
        QStringList faults;
        // Channel i belongs to button i + 1, as index 0 of cmdOptionDisp is not one of the colour
        // buttons.
        for (size_t i = 0; i < 6; ++i)
            faults << faceFaults(w.cmdOptionDisp[i + 1], QmGrid::vbColor(gGraphColors[i]));
        // a colour picked for the second channel
        const QColor picked(0, 128, 255);
        // The answer has to wait in the queue before the click, because the click handler asks for
        // the colour before mouseClick returns.
        Dialogs::queueAnswer(picked);
        QTest::mouseClick(w.cmdOptionDisp[2], Qt::LeftButton);
        // Button 2 must change channel 1 and nothing else is asked of the global. The face is
        // checked separately, since it could keep the old colour while the setting changed.
        QCOMPARE(QmGrid::vbColor(gGraphColors[1]), picked);
        faults << faceFaults(w.cmdOptionDisp[2], picked);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The colour buttons' captions in the face and size of the buttons beside them, in either
    // language, whatever the desktop's default face: the same caption leaves the same ink.
    void colourButtonsDrawInTheWindowsFace_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << int(ResLanguage::English);
        QTest::newRow("Japanese") << int(ResLanguage::Japanese);
    }
    void colourButtonsDrawInTheWindowsFace()
    {
        QFETCH(int, language);
        const QFont desktop = QApplication::font();
        const auto saved = gGraphColors;
        const auto restore = qScopeGuard([desktop, saved] {
            QApplication::setFont(desktop);
            gGraphColors = saved;
            SetResLanguage(ResLanguage::English);
        });
        // Set before the window is built, so that a button which falls back on the application
        // font shows a serif face and fails the comparison.
        QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
        SetResLanguage(ResLanguage(language));
        frmMain w;
        w.SetDefaults();
        gGraphColors.fill(0xFFFFFF);  // white faces, as plain as the other buttons' ones
        w.ShowColourButtons();
        w.ApplyFonts();
        w.LoadCaptions();
        showOnly(w, 5);
        setClient(w, 12000, 9900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A button without a graph colour in the same group, used as the reference.
        QPushButton *beside = w.cmdOptionDisp[7];
        // the ink of a caption: its dark pixels inside the button's border
        const auto ink = [](QPushButton *button, const QString &caption) {
            button->setText(caption);
            const QImage face = button->grab().toImage();
            QRect box;
            for (int y = 4; y < face.height() - 4; ++y)
                for (int x = 4; x < face.width() - 4; ++x)
                    if (qGray(face.pixel(x, y)) < 96)
                        box |= QRect(x, y, 1, 1);
            return box.size();
        };
        for (size_t i = 1; i <= 6; ++i) {
            QPushButton *b = w.cmdOptionDisp[i];
            // The families are the ones asked for; QFontInfo below gives the font really used.
            // Both are compared, as equal requests and equal results are different things.
            QCOMPARE(b->font().families(), beside->font().families());
            QCOMPARE(QFontInfo(b->font()).family(), QFontInfo(beside->font()).family());
            QCOMPARE(QFontInfo(b->font()).pixelSize(), QFontInfo(beside->font()).pixelSize());
            // as high, and as wide but for where the centred caption starts within a pixel
            const QString caption = b->text();
            const QSize own = ink(b, caption);
            // Puts the same words on the reference button, since only equal text can leave equal
            // ink.
            const QSize other = ink(beside, caption);
            // Without this two blank buttons would compare as equal.
            QVERIFY(!own.isEmpty());
            QCOMPARE(own.height(), other.height());
            QVERIFY2(std::abs(own.width() - other.width()) <= 1, qPrintable(QStringLiteral("%1 px wide beside %2").arg(own.width()).arg(other.width())));
        }
    }

    // A message box over the window draws its Latin text ("QM-7T", a path) in the window's face,
    // also where the desktop's default face is a monospaced Japanese one.
    void aMessageBoxDrawsInTheWindowsFace()
    {
        const QFont desktop = QApplication::font();
        const auto restore = qScopeGuard([desktop] {
            QApplication::setFont(desktop);
            SetResLanguage(ResLanguage::English);
        });
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
        SetResLanguage(ResLanguage::Japanese);
        // A real message box has to open, as its label is what is examined. Scripted dialogs would
        // answer without one.
        Dialogs::setScripted(false);
        frmMain w;
        w.SetDefaults();
        w.ApplyFonts();
        w.LoadCaptions();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QFont shown;
        // Queued before the box opens, because message() does not return until the box is closed.
        // The timer then fires inside the box's own event loop, and shown is still alive there.
        QTimer::singleShot(0, this, [&shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            // The name Qt gives the label that holds the text of a message box.
            const QLabel *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(text);
            // The font is copied before the click, which closes the box and lets message() return.
            shown = text->font();
            box->buttons().first()->click();
        });
        Dialogs::message(QStringLiteral("QM-7T: /home/user/QM7T.mdb (Y)"), Dialogs::OkOnly, QString(), &w);
        // Checked on the font really used: a fixed pitch would mean that the desktop's monospaced
        // face came through.
        QVERIFY(!QFontInfo(shown).fixedPitch());
        QCOMPARE(QFontInfo(shown).family(), QFontInfo(w.font()).family());
        QCOMPARE(shown.families(), w.font().families());
    }

    // Each caption as drawn, on every default colour and every basic colour of the colour dialog: its
    // darkest or lightest ink against the face at least 4.5:1, which black or white gives on any face.
    void colourButtonCaptionsStandOut()
    {
        const auto saved = gGraphColors;
        const auto restore = qScopeGuard([saved] {
            gGraphColors = saved;
            Dialogs::setScripted(false);
        });
        Dialogs::setScripted(true);
        frmMain w;
        w.SetDefaults();
        w.LoadCaptions();
        showOnly(w, 5);
        setClient(w, 11910, 9840);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList faults;
        // Takes the pixel with the highest contrast to the face as the caption's ink, starting
        // from 1, the ratio of a colour to itself. The outer 3 pixels are skipped, because a dark
        // or light border would pass for a caption.
        const auto captionFaults = [&](QPushButton *button, const QColor &face, const QString &what) {
            // A button with no text would be reported as a contrast fault, so it is told apart
            // here.
            QVERIFY(!button->text().isEmpty());
            const QImage image = button->grab().toImage();
            double ink = 1;
            for (int y = 3; y < image.height() - 3; ++y)
                for (int x = 3; x < image.width() - 3; ++x)
                    ink = std::max(ink, ContrastRatio(image.pixelColor(x, y), face));
            if (ink < 4.5)
                faults << QStringLiteral("%1 on %2 (%3): the caption stands out %4:1")
                              .arg(button->text(), face.name(), what)
                              .arg(ink, 0, 'f', 2);
        };
        for (size_t i = 0; i < 6; ++i)
            captionFaults(w.cmdOptionDisp[i + 1], QmGrid::vbColor(gGraphColors[i]), QStringLiteral("default"));
        const auto keep = [&](const QString &name) {
            QVERIFY(w.fraMenu[5]->grab().save(screens() + QLatin1Char('/') + name + QStringLiteral(".png")));
        };
        keep(QStringLiteral("colour_buttons_default"));
        // The 48 basic colours go round the six buttons: colour 13 is picked on button 2 and lands
        // in channel 1.
        for (int i = 0; i < 48; ++i) {
            const QColor basic = QColorDialog::standardColor(i);
            QPushButton *button = w.cmdOptionDisp[size_t(1 + i % 6)];
            // One answer for each click, so the queue is used up as the loop goes.
            Dialogs::queueAnswer(basic);
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(QmGrid::vbColor(gGraphColors[size_t(i % 6)]), basic);
            captionFaults(button, basic, QStringLiteral("basic colour %1").arg(i));
            // After every sixth colour the buttons all show new ones and the page is saved: colour
            // 5 completes picture 0 and colour 47 picture 7.
            if (i % 6 == 5)
                keep(QStringLiteral("colour_buttons_basic_%1").arg(i / 6));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void menuSwitchesPagesWithScreenshots()
    {
        frmMain w;
        // Must be set before show(), as the work of the first activation, including the log entry
        // checked below, depends on it.
        w.FirstActivation = true;
        w.SetDefaults();
        w.ApplyFonts();
        w.LoadCaptions();
        w.resize(Twips::toPixelsX(12000), Twips::toPixelsY(9900));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.shownPage(), 0);  // the first activation shows the download page
        QFile log(m_folder.filePath(QStringLiteral("SerialLog.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Serial Port Standby. Date = "));
        QStringList hooks;
        // Recorders take the place of the three actions, so the test sees which are called and in
        // what order without needing data. They are installed after the first activation and so
        // record the clicks alone.
        w.ShowLatestCalibrationList = [&] { hooks << "cal"; };
        w.ShowLatestBumpList = [&] { hooks << "bump"; };
        // Also records whether the log button is disabled at the moment the tree is built, which
        // cannot be seen from outside once the click has returned.
        w.BuildLogTree = [&] { hooks << (w.cmdInst[2]->isEnabled() ? "tree" : "tree, button locked"); };
        // Menu button to page: from button 3 on the numbers part, since page 3 has no button.
        // Button 5 has no page, marked -1, and the loop leaves it out.
        const int pageOf[] = {0, 1, 2, 4, 5, -1, 6};
        const char *file[] = {"download", "instruments", "log_browse", "history", "option", "", "time_summary"};
        for (int i : {0, 1, 2, 3, 4, 6}) {
            w.cmdInst[size_t(i)]->click();
            QCOMPARE(w.shownPage(), pageOf[i]);
            QVERIFY(w.grab().save(screens() + QStringLiteral("/page_%1_%2.png").arg(pageOf[i]).arg(file[i])));
        }
        // Compares order as well as content: an action run twice, or the tree built with its
        // button still enabled, would fail.
        QCOMPARE(hooks, (QStringList{"tree, button locked", "cal", "bump"}));
        // The lock has to be lifted again, or the log page could not be opened a second time.
        QVERIFY(w.cmdInst[2]->isEnabled());
        // the data viewer page is opened by the browser, not by a menu button
        for (QGroupBox *p : w.fraMenu)
            p->hide();
        showOnly(w, 3);
        w.Form_Resize();
        QVERIFY(w.grab().save(screens() + QStringLiteral("/page_3_data_viewer.png")));
        w.optBrowse[1]->setChecked(true);
        w.Form_Resize();
        QVERIFY(w.grab().save(screens() + QStringLiteral("/page_3_data_viewer_graph.png")));
        // an unknown index changes nothing
        w.cmdInst_Click(9);
        QCOMPARE(w.shownPage(), 3);
    }

    void captionsAndDefaults()
    {
        frmMain w;
        w.LoadCaptions();
        QCOMPARE(w.windowTitle(), QStringLiteral("QM-7T - Data Logger Management Program [P.No.20518]"));
        QCOMPARE(w.cmdInst[3]->text(), QStringLiteral("Last Calibration"));
        QCOMPARE(w.fraMenu[0]->title(), QStringLiteral("Download"));
        QCOMPARE(w.chkLog[1]->text(), QStringLiteral("Station ID"));
        QCOMPARE(w.cmdBrowse[4]->text(), QStringLiteral("Return"));
        // The calibration grid gets its columns and headings together with the captions.
        QCOMPARE(w.vfgCal->cols(), 3);
        QCOMPARE(w.vfgCal->textMatrix(0, 2), QStringLiteral("Current Reading"));
        QCOMPARE(w.cmdCal[2]->text(), QStringLiteral("Exit Calibration"));
        SetResLanguage(ResLanguage::Japanese);
        w.LoadCaptions();
        SetResLanguage(ResLanguage::English);
        // The program number in the title differs between the languages, 20518 in English and
        // 20517 in Japanese, so the ending shows that the title was reloaded.
        QVERIFY(w.windowTitle().endsWith(QStringLiteral("[P.No.20517]")));

        // The two switches are tried in opposite states, first debug controls off and model switch
        // on, then the reverse.
        gShowDebugControls = false;
        gModelSwitch = true;
        w.SetDefaults();
        QVERIFY(w.cmdInst[6]->isHidden() && w.cmdInportDat->isHidden() && w.chkRawData->isHidden());
        QVERIFY(!w.chkAutoLoad[2]->isHidden());
        QVERIFY(w.tmrInter->isActive());
        QCOMPARE(w.tmrInter->interval(), 100);
        QCOMPARE(w.shpStatus[0]->fillColor(), QColor(0, 255, 0));
        QCOMPARE(w.shpStatus[1]->borderColor(), QColor(128, 128, 128));
        // The third lamp and the caption of the fourth are hidden by the defaults under these
        // switches.
        QVERIFY(w.shpStatus[2]->isHidden() && w.lblStatus[9]->isHidden());
        QVERIFY(!w.cmdOption[0]->isEnabled());
        QVERIFY(w.optHistory[0]->isChecked() && w.optBumpHistory[0]->isChecked());
        gShowDebugControls = true;
        gModelSwitch = false;
        // Run on the same window on purpose: SetDefaults has to show again what the first call
        // hid, and hide the third box it had shown.
        w.SetDefaults();
        QVERIFY(!w.cmdInst[6]->isHidden() && !w.cmdInportDat->isHidden());
        QVERIFY(w.chkAutoLoad[2]->isHidden());
        // Put back for any test that runs later; gModelSwitch is already false.
        gShowDebugControls = false;
    }

private:
    // Deleted with its contents when the test object goes. The screenshots are written under the
    // build folder and stay.
    QTemporaryDir m_folder;
};

// Supplies main() with a QApplication. The .moc include below is needed because the Q_OBJECT class
// is defined in a source file and not in a header.
QTEST_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
