/*
 * Fills real grids and labels through InstrumentsPage and reads back the titles, headings,
 * readings, due days, colours and hidden rows. The widgets are built once and shared, so a page
 * drawn in one test starts from what an earlier test left there, and ShowInstrumentInfo has to
 * reset what it does not fill. Grid rows 0 and 1 hold the title and the headings, so channel c
 * stands in row c + 2. The tests that check due texts on the page set gLimitDays first, since the
 * wording and colour depend on it. The last test needs no widgets and calls DueDates with a fixed
 * time.
 */
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "download/DueDates.h"
#include "download/InstrumentsPage.h"
#include "instrument/clsInstrument.h"
#include "mainwindow/frmMain.h"
#include "platform/QmGrid.h"
#include "platform/Twips.h"
#include "support/DownloadedProgram.h"
#include "support/InterfaceLanguage.h"
#include "support/LayoutCheck.h"

namespace {

// Gives five channels values that tell where they came from: the tens digit names the setter and
// the units digit the channel. A 13 in a cell can only be the warning point of channel 3 (10 + 3),
// so a mixed-up row or column shows at once.
void defineChannels(clsInstrument &inst)
{
    const char *names[] = {"CH4", "O2", "H2S", "CO", "CO2"};
    const char *units[] = {"%LEL", "vol%", "ppm", "ppm", "ppm"};
    const float scales[] = {100, 25, 30, 500, 5000};
    for (int c = 0; c < 5; ++c) {
        inst.setgasName(c, names[c]);
        inst.setGasUnit(c, units[c]);
        inst.setGasFullScale(c, scales[c]);
        inst.setGasPoint(c, c == 1 ? 1 : 0);
        inst.setGasEnabled(c, true);
        inst.setWarning(c, 10 + c);
        inst.setAlarm(c, 20 + c);
        inst.setAlarmH(c, 30 + c);
        inst.setStel(c, 40 + c);
        inst.setTwa(c, 50 + c);
    }
}

}  // namespace

class tst_InstrumentsPage : public QObject {
    Q_OBJECT
    QGroupBox frame;
    // The labels and grids are children of frame, which deletes them when the test object goes;
    // the list and the pointers own nothing.
    QList<QLabel *> labels;
    QmGrid *cal = nullptr, *bump = nullptr, *sensor = nullptr;
    // Hands out the shared widgets, so it is of use only after initTestCase: before that the list
    // is empty and the grids are null.
    InstrumentsPage::Controls controls()
    {
        return {&frame, labels, cal, bump, sensor};
    }

private slots:
    // Qt Test runs this once, before the first test. The language is fixed here because the
    // expected texts below are the English ones.
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        for (int i = 0; i < 10; ++i)
            labels << new QLabel(&frame);
        cal = new QmGrid(&frame);
        bump = new QmGrid(&frame);
        sensor = new QmGrid(&frame);
    }

    // With no communication flag set on the current instrument, the channel titles come from the
    // defaults passed by pointer, while the result cells stay empty or hold "-----".
    void notConnectedShowsTheDefaultChannels()
    {
        clsInstrument defaults, current;
        defineChannels(defaults);
        InstrumentsPage page(controls());
        // isVisible() is true only for a widget that is really on screen, so the frame must be
        // shown before it is asked.
        frame.show();
        page.ShowInstrumentInfo(current, {false, 6, QStringLiteral("QM-7T"), &defaults});
        QVERIFY(frame.isVisible());
        QCOMPARE(frame.title(), QStringLiteral("Instrument Information [No connected]"));
        QCOMPARE(cal->cols(), 6);
        QCOMPARE(cal->textMatrix(0, 1), QStringLiteral("Calibration History"));
        QCOMPARE(cal->textMatrix(1, 5), QStringLiteral("Cal.Due(Days)"));
        QCOMPARE(cal->textMatrix(2, 0), QStringLiteral("CH4(100%LEL)"));
        QCOMPARE(cal->textMatrix(2, 1), QString());
        QCOMPARE(cal->textMatrix(2, 2), QStringLiteral("-----"));
        QCOMPARE(sensor->textMatrix(3, 5), QStringLiteral("-----"));
        QCOMPARE(sensor->textMatrix(1, 5), QStringLiteral("TWA "));
        QCOMPARE(labels[3]->text(), QString());
        // Row 6 is the fifth channel, CO2 (4 + 2). This model hides it in all three grids; the
        // next test sees it shown for another model.
        QVERIFY(cal->rowHidden(6) && bump->rowHidden(6) && sensor->rowHidden(6));
        for (int i = 6; i <= 9; ++i)
            QVERIFY(!labels[i]->isVisibleTo(&frame));
    }

    // Follows one instrument through both sides of the day limit: the same dates are drawn first
    // with gLimitDays at 30, then at 7, on the same page.
    void connectedShowsResultsDueDaysAndDisabledChannels()
    {
        clsInstrument inst;
        defineChannels(inst);
        inst.setCommFlags(true);
        inst.setSerialNo(QStringLiteral("SN0001"));
        inst.setAM(1);
        inst.setCalLimit(30);
        inst.setBumpLimit(30);
        // One moment serves as the base of the dates below, so their distances are whole days.
        const VbDate now = VbDate::now();
        // Calibrated 10 days ago with a limit of 30 leaves 20 days, hence "Remaining 20 Day" in
        // row 2.
        inst.setCalibDate(0, now.addDays(-10));
        inst.setCalibBefore(0, 48);
        inst.setCalibAfter(0, 50);
        inst.setAutoCalib(0, 50);
        // 31 days ago is one day past the limit of 30, so this channel reads "Now" on red.
        inst.setCalibDate(1, now.addDays(-31));
        inst.setBumpDates(0, now.addDays(-10));
        // Channel 3 is row 5 in the grids, the row checked for "-----" below.
        inst.setGasEnabled(3, false);
        gLimitDays = 30;
        InstrumentsPage page(controls());
        page.ShowInstrumentInfo(inst, {false, 6, QStringLiteral("QM-7TX"), nullptr});
        QCOMPARE(frame.title(), QStringLiteral("Instrument Information [Connected]"));
        QCOMPARE(labels[3]->text(), QStringLiteral("SN0001"));
        QCOMPARE(cal->textMatrix(2, 2), QStringLiteral("48"));
        QCOMPARE(cal->textMatrix(2, 5), QStringLiteral("Remaining 20 Day"));
        QCOMPARE(cal->cellBackColor(2, 5), QColor(255, 128, 0));
        QCOMPARE(cal->textMatrix(3, 5), QStringLiteral("Now"));
        QCOMPARE(cal->cellBackColor(3, 5), QColor(255, 0, 0));
        QCOMPARE(bump->textMatrix(2, 4), QStringLiteral("Remaining 20 Day"));
        // a disabled channel: title and "-----" only, but its alarm points stay
        QCOMPARE(cal->textMatrix(5, 1), QStringLiteral("-----"));
        QCOMPARE(cal->textMatrix(5, 5), QStringLiteral("-----"));
        QCOMPARE(sensor->textMatrix(5, 1), QStringLiteral("13"));
        QCOMPARE(sensor->textMatrix(1, 5), QStringLiteral("TWA (A-1H)"));
        QVERIFY(!cal->rowHidden(6));  // another model shows the fifth channel

        // The 20 days left are now more than the limit of 7, so the cell holds the bare number.
        // The second drawing must also take away the orange of the first: an invalid colour means
        // that the cell has none of its own.
        gLimitDays = 7;
        page.ShowInstrumentInfo(inst, {false, 6, QStringLiteral("QM-7T"), nullptr});
        QCOMPARE(cal->textMatrix(2, 5), QStringLiteral("20"));
        QVERIFY(!cal->cellBackColor(2, 5).isValid());
    }

    // Sample data has one calibration column fewer, while the bump grid keeps its due heading over
    // an empty cell. The grids may still have six columns from an earlier test, so the count has
    // to be set anew.
    void sampleDataHasNoDueColumn()
    {
        clsInstrument inst;
        defineChannels(inst);
        inst.setGasEnabled(3, false);
        InstrumentsPage page(controls());
        page.ShowInstrumentInfo(inst, {true, 0, QStringLiteral("QM-7T"), nullptr});
        QCOMPARE(frame.title(), QStringLiteral("Instrument Information [Sample data]"));
        QCOMPARE(cal->cols(), 5);
        QCOMPARE(bump->textMatrix(1, 4), QStringLiteral("Bump Test Due(Days)"));
        QCOMPARE(bump->textMatrix(2, 4), QString());
        QCOMPARE(cal->textMatrix(5, 0), QStringLiteral("CO(500ppm)"));
        // The reading was never set here, so the expected text is made from the instrument's own
        // value instead of a number written into the test.
        QCOMPARE(cal->textMatrix(5, 2), ReadingToText(inst.CalibBefore(3), 0));  // not treated as disabled
    }

    // A log's instrument names a channel without a gas "*" (loaded from a blank name), with the
    // log's -101 full scale and a blank unit: its rows read as a channel without a gas.
    void sampleDataChannelWithoutAGas()
    {
        clsInstrument inst;
        defineChannels(inst);
        inst.setgasName(3, QStringLiteral("*"));
        inst.setGasFullScale(3, -101);
        inst.setGasUnit(3, QStringLiteral(" "));
        InstrumentsPage page(controls());
        page.ShowInstrumentInfo(inst, {true, 0, QStringLiteral("QM-7T"), nullptr});
        for (QmGrid *grid : {cal, bump, sensor})
            QCOMPARE(grid->textMatrix(5, 0), QStringLiteral("----(---)"));
        // The row above keeps its gas, so the dashes belong to the one channel without a name.
        QCOMPARE(cal->textMatrix(4, 0), QStringLiteral("H2S(30ppm)"));
    }

    // At the window's design size, on a downloaded instrument, the page's headings show whole and in
    // view: no grid needs a scroll bar to show them, none covers a heading.
    void theHeadingsShowWholeAtTheDesignSize_data() { TestSupport::addLanguageRows(); }
    void theHeadingsShowWholeAtTheDesignSize()
    {
        QFETCH(bool, japanese);
        const TestSupport::InterfaceLanguage language(japanese);
        TestSupport::DownloadedProgram p;
        QVERIFY(p.start());
        QVERIFY(p.download());
        frmMain *w = p.w.get();
        // The size is in twips, 1440 to the inch: at 96 dots per inch a pixel is 15 twips, which
        // makes 794 by 638 pixels.
        w->resize(Twips::toPixelsX(11910), Twips::toPixelsY(9570));  // held at the window's minimum height
        w->cmdInst_Click(1);
        // Lets the pending layout and paint events run, as the geometry read below would otherwise
        // be that of the old size.
        QCoreApplication::processEvents();
        QVERIFY(TestSupport::saveScreenshot(w, QStringLiteral("instruments_design_size_%1").arg(japanese ? "JP" : "EN")));
        for (QmGrid *grid : {w->vfgInst, w->vfgBump, w->vfgInstSensor}) {
            QVERIFY(grid->isVisible());
            QVERIFY2(!grid->horizontalScrollBar()->isVisible(), qPrintable(grid->objectName()));
            // A hidden scroll bar does not prove that a heading is whole, so the cells are
            // measured too. visualRect() answers in viewport coordinates, which makes the two
            // rectangles comparable.
            const QRect room = grid->viewport()->rect();
            for (int r = 0; r < 2; ++r)  // the title and the headings
                for (int c = 0; c < grid->cols(); ++c) {
                    const QRect cell = grid->visualRect(grid->model()->index(r, c));
                    const QString where = QStringLiteral("%1 (%2, %3) \"%4\" at %5,%6 %7x%8 in %9x%10")
                                              .arg(grid->objectName()).arg(r).arg(c).arg(grid->textMatrix(r, c))
                                              .arg(cell.x()).arg(cell.y()).arg(cell.width()).arg(cell.height())
                                              .arg(room.width()).arg(room.height());
                    QVERIFY2(room.contains(cell), qPrintable(where));
                }
        }
        const QStringList faults = TestSupport::layoutFaults(w->fraMenu[1]);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The days left are in the locale's digits, as the readings beside them.
    void remainingDaysInTheLocalesDigits()
    {
        clsInstrument inst;
        defineChannels(inst);
        inst.setCommFlags(true);
        inst.setCalLimit(30);
        inst.setBumpLimit(30);
        inst.setCalibDate(0, VbDate::now().addDays(-10));
        inst.setBumpDates(0, VbDate::now().addDays(-10));
        gLimitDays = 30;
        const QLocale persian(QStringLiteral("fa_IR"));
        // The default locale is changed just for the drawing and the direct DueDates call. It goes
        // back to C before the first comparison, because a failed QCOMPARE leaves the function at
        // once and later tests would then run with Persian digits.
        QLocale::setDefault(persian);
        InstrumentsPage page(controls());
        page.ShowInstrumentInfo(inst, {false, 6, QStringLiteral("QM-7T"), nullptr});
        const QString calibration = cal->textMatrix(2, 5);
        const QString bumpTest = bump->textMatrix(2, 4);
        const QString listed = DueDates::RemainingDaysText(VbDate::now().addDays(-10), 30);
        QLocale::setDefault(QLocale::c());
        const QString expected = QStringLiteral("Remaining ") + persian.toString(20) + QStringLiteral(" Day");
        QCOMPARE(calibration, expected);
        QCOMPARE(bumpTest, expected);
        QCOMPARE(listed, expected);
    }

    // The two half days tell the rounding apart: rounding up would give 3 and 4, cutting off 2 and
    // 3, and only halves to even give 2 and 4. The time is passed in, so the result does not
    // depend on when the test runs.
    void remainingDaysRoundHalvesToEven()
    {
        const VbDate now = VbDate::fromParts(2024, 5, 1, 12, 0, 0);
        QCOMPARE(DueDates::RemainingDays(now.addSeconds(-27 * 86400 - 43200), 30, now), 2);  // 2.5 days
        QCOMPARE(DueDates::RemainingDays(now.addSeconds(-26 * 86400 - 43200), 30, now), 4);  // 3.5 days
        // 30 - 31 is -1 day, past due, which is state 2.
        QCOMPARE(DueDates::DueState(now.addDays(-31), 30, now), 2);
        QCOMPARE(DueDates::DueDateText(VbDate::fromParts(1999, 12, 31)), QString());
    }
};

// Widgets need a QApplication, which this macro creates. The moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_InstrumentsPage)
#include "tst_instrumentspage.moc"
