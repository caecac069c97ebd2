// The option page against the simulator: what an information read shows, what an edit changes in
// the record, what "Update" and "Date/Time Set" write to the instrument, and what the user sees.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include "OptionPageFixture.h"
#include "download/LogPane.h"
#include "instrument/ui/OptionPage.h"
#include "mainwindow/MainWindowSize.h"
#include "platform/AppFont.h"
#include "platform/Dialogs.h"
#include "support/InstrumentWait.h"
#include "support/InterfaceLanguage.h"
#include "support/WorkProgress.h"

namespace {
QStringList shownTexts()
{
    QStringList out;
    for (const Dialogs::Shown &s : Dialogs::shown())
        out << s.text;
    return out;
}

QStringList paneLines(const frmMain &w)
{
    QStringList out;
    for (const auto &[text, color] : LogPane::Lines(w.rtbLog))
        if (!text.isEmpty())
            out << QStringLiteral("%1 %2").arg(text).arg(QColor(color).name());
    return out;
}

bool noFlagRaised(const clsInstrument &r)
{
    for (int ch = 0; ch < clsInstrument::Channels; ++ch)
        if (r.Change_Warn(ch) || r.Change_Alarm(ch) || r.Change_AlarmH(ch) || r.Change_Stel(ch) || r.Change_Twa(ch)
            || r.Change_AutoCal(ch))
            return false;
    for (int e = 0; e < clsInstrument::ListEntries; ++e)
        if (r.Change_StationList(e) || r.Change_UserList(e))
            return false;
    return !r.Change_StationID() && !r.Change_UserID() && !r.Change_SerialNo() && !r.Change_DateDispType()
           && !r.Change_Interval() && !r.Change_LogOverWrite() && !r.Change_BLEsuspendON() && !r.Change_BuzzerSilence()
           && !r.Change_BumpInitialGo() && !r.Change_CalInitialGo();
}
}  // namespace

class TestOptionPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }

    void init()
    {
        Dialogs::clearAnswers();
        Dialogs::clearShown();
    }

    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
    }

    void blankPageBeforeAnyRead()
    {
        OptionPageFixture f;
        QVERIFY(f.start());
        f.w.cmdInst_Click(4);
        QmGrid *g = f.w.vfgOption;
        QCOMPARE(g->textMatrix(0, 1), QStringLiteral("Warning and Alarm point"));
        QCOMPARE(g->textMatrix(1, 5), QStringLiteral("TWA"));
        QCOMPARE(g->textMatrix(2, 1), QStringLiteral("-----"));
        QCOMPARE(g->textMatrix(6, 6), QStringLiteral("-----"));
        QCOMPARE(f.w.cmbInterval->currentText(), QStringLiteral("300"));
        QCOMPARE(f.w.cmbIntermittence->currentText(), QStringLiteral("300"));
        QVERIFY(f.w.txtOption[0]->text().isEmpty());
        QVERIFY(!f.w.cmdOption[0]->isEnabled());  // nothing read from the connected instrument
        QVERIFY(f.w.cmdOption[1]->isEnabled());   // its clock may be set
        QVERIFY(f.w.cmdOption[2]->isHidden());   // no calibration from the PC
        QVERIFY(noFlagRaised(f.r()));
    }

    void readShowsTheInstrumentAndRaisesNoFlag()
    {
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        frmMain &w = f.w;
        QmGrid *g = w.vfgOption;
        QCOMPARE(w.txtOption[0]->text(), QStringLiteral("QM7T-SIM-0001"));
        QCOMPARE(w.cmbStation->currentText().trimmed(), QStringLiteral("STATION-A"));
        QCOMPARE(w.cmbStation->currentIndex(), 0);
        QCOMPARE(w.cmbUser->currentText().trimmed(), QStringLiteral("USER-A"));
        QCOMPARE(w.cmbInterval->currentText(), QStringLiteral("60"));
        QCOMPARE(w.cmbDateFormat->currentText(), QStringLiteral("DD/MM/YYYY"));
        QCOMPARE(g->textMatrix(0, 3), QStringLiteral("Sensor"));
        QCOMPARE(g->textMatrix(1, 5), QStringLiteral("TWA "));
        QCOMPARE(g->textMatrix(2, 0), QStringLiteral("CH4(100%LEL)"));
        QCOMPARE(g->textMatrix(2, 1), QStringLiteral("10"));
        QCOMPARE(g->textMatrix(3, 1), QStringLiteral("18.0"));
        QCOMPARE(g->textMatrix(3, 3), QStringLiteral("25.0"));
        QCOMPARE(g->textMatrix(4, 5), QStringLiteral("1.0"));
        QCOMPARE(g->textMatrix(2, 4), QStringLiteral("-----"));
        QCOMPARE(g->textMatrix(5, 6), QStringLiteral("50"));
        QVERIFY(g->rowHidden(6));  // the QM-7T has four channels
        QVERIFY(w.chkO4->isVisibleTo(&w) && w.chkO4->isChecked());
        QVERIFY(w.chkXA->isVisibleTo(&w) && !w.chkXA->isChecked());
        QVERIFY(w.Check1[1]->isVisibleTo(&w));
        QCOMPARE(w.lblOption[11]->text(), QStringLiteral("V1.00"));
        auto *page = w.findChild<OptionPage *>();
        QVERIFY(page);
        QCOMPARE(g->cellBackColor(2, 4), page->LockedColor());
        QCOMPARE(g->cellBackColor(3, 6), page->LockedColor());
        QVERIFY(!g->cellBackColor(4, 4).isValid());
        QVERIFY(noFlagRaised(f.r()));
    }

    void updateWithoutAnEdit_data()
    {
        TestSupport::addLanguageRows();
    }
    // "Update" without an edit writes nothing, claims nothing, and says that nothing needed writing.
    void updateWithoutAnEdit()
    {
        QFETCH(bool, japanese);
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        const TestSupport::InterfaceLanguage language(japanese);
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QVERIFY(f.writes().isEmpty());
        const QString nothing = GetResText(30404);
        QCOMPARE(shownTexts(), (QStringList{GetResText(5309), nothing}));
        QCOMPARE(Dialogs::shown().last().style, int(Dialogs::OkOnly) + int(Dialogs::Information));
        QCOMPARE(paneLines(f.w), (QStringList{GetResText(5428) + QStringLiteral(" #00c000"), nothing + QStringLiteral(" #00c000")}));
    }

    // Values the page's lists do not hold are shown as they are and stay in the record.
    void valuesOutsideTheListsAreKept()
    {
        OptionPageFixture f;
        QVERIFY(f.start({"XP\t45", "XS,**\t**,NOWHERE         ", "UW\t7"}));
        QVERIFY(f.read());
        QCOMPARE(f.w.cmbInterval->currentText(), QStringLiteral("45"));
        QCOMPARE(f.w.cmbStation->currentText(), QStringLiteral("NOWHERE"));
        QCOMPARE(f.w.cmbDateFormat->currentIndex(), -1);
        QCOMPARE(f.r().Intervals(), 45);
        QCOMPARE(f.r().StationID(), QStringLiteral("NOWHERE"));
        QCOMPARE(f.r().DateDispType(), 7);
        QVERIFY(noFlagRaised(f.r()));
        QVERIFY(!f.w.OptionGridBusy);
        QVERIFY(f.w.fraMenu[5]->isVisible());

        // a choice of the user is taken
        f.w.cmbInterval->setCurrentIndex(0);
        f.w.cmbStation->setCurrentIndex(1);
        QCOMPARE(f.r().Intervals(), 10);
        QVERIFY(f.r().Change_Interval());
        QCOMPARE(f.r().StationID(), QStringLiteral("STATION-B"));
        QVERIFY(f.r().Change_StationID());
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(f.writes(), (QStringList{"XS,W,**,STATION-B       ", "XP,W,010", "DW,W,"}));
    }

    void editedAlarmPointIsExactlyWhatIsSent()
    {
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        QmGrid *g = f.w.vfgOption;
        QVERIFY(typeIntoCell(g, 2, 1, QStringLiteral("15.4")));  // CH4 steps by 1
        QCOMPARE(g->textMatrix(2, 1), QStringLiteral("15"));
        QCOMPARE(f.r().Warning(0), 15.0f);
        QVERIFY(f.r().Change_Warn(0));

        int lockedSends = 0, openSends = 0;
        connect(&f.link(), &uclQmif::StsTransmit, this, [&] {
            ++(f.w.fraMenu[5]->isEnabled() || f.w.cmdInst[5]->isEnabled() ? openSends : lockedSends);
        });
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(f.writes(), (QStringList{"A1,W,      15,    18.0,     5.0,      25,********", "DW,W,"}));
        QVERIFY(lockedSends > 0);
        QCOMPARE(openSends, 0);  // page and menu locked while the instrument is written
        QCOMPARE(shownTexts(), (QStringList{"Update Ready?", "Upload Complete."}));
        QCOMPARE(paneLines(f.w), (QStringList{"QM-7T Instrument Information Upload. #00c000",
                                              "QM-7T Upload Complete. #00c000"}));
        QVERIFY(f.serialLog().contains("---Instrument Upload Start Sequence---. Date = "));
        QVERIFY(!f.r().Change_Warn(0));
        QVERIFY(f.w.fraMenu[5]->isEnabled() && f.w.cmdInst[5]->isEnabled() && f.w.cmdOption[0]->isEnabled());

        // read back from the instrument
        QVERIFY(f.read());
        QCOMPARE(f.r().Warning(0), 15.0f);
        QCOMPARE(g->textMatrix(2, 1), QStringLiteral("15"));
    }

    // Locales with digits of their own (and en_US): the page shows the instrument's points in them, a point
    // and a decimal one typed in them (key by key, as that keyboard sends them) are read as the
    // numbers they show, and every number reaches the instrument in ASCII digits with ".", which
    // it takes. fa_IR's digits went out as "??" and the instrument refused them.
    void ownDigitsReachTheInstrumentInAscii_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en_US", "fa_IR", "ar_EG", "bn_BD", "ne_NP"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }
    void ownDigitsReachTheInstrumentInAscii()
    {
        QFETCH(QString, locale);
        const QLocale l(locale);
        QLocale::setDefault(l);
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        QmGrid *g = f.w.vfgOption;
        QCOMPARE(g->textMatrix(3, 1), l.toString(18.0, 'f', 1));
        QVERIFY(typeIntoCell(g, 2, 1, l.toString(12)));
        QVERIFY(typeIntoCell(g, 3, 1, l.toString(19.5, 'f', 1)));
        QCOMPARE(g->textMatrix(2, 1), l.toString(12));
        QCOMPARE(g->textMatrix(3, 1), l.toString(19.5, 'f', 1));
        QCOMPARE(f.r().Warning(0), 12.0f);
        QCOMPARE(f.r().Warning(1), 19.5f);
        f.w.cmbInterval->setCurrentIndex(0);
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(f.writes(), (QStringList{"A1,W,      12,    19.5,     5.0,      25,********", "XP,W,010", "DW,W,"}));
        QCOMPARE(shownTexts(), (QStringList{"Update Ready?", "Upload Complete."}));
        QVERIFY(!f.r().Change_Warn(0) && !f.r().Change_Warn(1));
    }

    void answeringNoSendsNothing()
    {
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        QVERIFY(typeIntoCell(f.w.vfgOption, 3, 1, QStringLiteral("19.04")));
        QCOMPARE(f.r().Warning(1), 19.0f);
        Dialogs::queueAnswer(int(Dialogs::No));
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QVERIFY(f.writes().isEmpty());
        QVERIFY(f.r().Change_Warn(1));
    }

    // An instrument unplugged and another plugged in: the page opened afresh offers no "Update",
    // so an edit never carries the former instrument's alarm points over to this one.
    void formerInstrumentsSettingsNeverReachTheNextOne()
    {
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        emit f.link().LinkLost();
        emit f.link().OnConnect();
        QCoreApplication::processEvents();  // the connection is reported through the event queue
        f.w.cmdInst_Click(4);
        QVERIFY(typeIntoCell(f.w.vfgOption, 2, 1, QStringLiteral("15")));
        f.w.cmbInterval->setCurrentIndex(0);
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(f.writes(), QStringList());
        QVERIFY(Dialogs::shown().isEmpty());
        QVERIFY(!f.w.cmdOption[0]->isEnabled());

        // read in full, it may be written again, and only what is edited then
        QVERIFY(f.read());
        QVERIFY(f.w.cmdOption[0]->isEnabled());
        f.w.cmbInterval->setCurrentIndex(0);
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(f.writes(), (QStringList{"XP,W,010", "DW,W,"}));
    }

    // A read that fails clears the record: nothing may be written back from it, even an edit the
    // page still takes.
    void failedReadDisarmsTheUpload()
    {
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        QVERIFY(f.w.cmdOption[0]->isEnabled());
        f.link().setRetry(0);
        f.link().setTimeoutTicks(5);
        f.sim.silence();
        QVERIFY(!f.w.findChild<DownloadWorkflow *>()->ReadInstrumentInfo());
        f.sim.speak();
        QVERIFY(!f.r().CommFlags());
        f.w.cmbInterval->setCurrentIndex(0);
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(f.writes(), QStringList());
        QVERIFY(!f.w.cmdOption[0]->isEnabled());
        f.w.cmdInst_Click(4);  // nor once the page is opened again
        QVERIFY(!f.w.cmdOption[0]->isEnabled());
    }

    void refusedEdits_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");  // whether the edit starts at all
        QTest::newRow("above the upper limit") << 2 << 1 << "61" << true;
        QTest::newRow("below the lower limit") << 2 << 2 << "4" << true;
        QTest::newRow("not a number") << 2 << 1 << "abc" << true;
        QTest::newRow("dashes") << 2 << 1 << "---" << true;
        QTest::newRow("emptied") << 2 << 1 << "" << true;
        QTest::newRow("on the step grid beyond the limit") << 3 << 2 << "19.46" << true;  // O2 steps by 0.1: 19.5
        QTest::newRow("locked STEL of channel 0") << 2 << 4 << "5" << false;
        QTest::newRow("locked calibration gas") << 2 << 6 << "60" << false;
    }

    void refusedEdits()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        OptionPageFixture f;
        // an O2 alarm limit between two steps of the channel
        QVERIFY(f.start({"B9,1\t1,60,19.47,30.0,500,********"}));
        QVERIFY(f.read());
        QmGrid *g = f.w.vfgOption;
        const QString before = g->textMatrix(row, col);
        QCOMPARE(typeIntoCell(g, row, col, typed), opens);
        QCOMPARE(g->textMatrix(row, col), before);
        QVERIFY(noFlagRaised(f.r()));
        // the refused entry stays in its open editor; Escape gives the cell back unchanged
        if (QLineEdit *editor = g->viewport()->findChild<QLineEdit *>(); opens) {
            QVERIFY(editor && editor->isVisible());
            QCOMPARE(editor->text(), typed);
            QTest::keyClick(editor, Qt::Key_Escape);
            QCoreApplication::processEvents();
            QVERIFY(!editor->isVisible());
            QCOMPARE(g->textMatrix(row, col), before);
        }
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QVERIFY(f.writes().isEmpty());
    }

    void refusedEntryIsCorrectedInItsEditor()
    {
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        QmGrid *g = f.w.vfgOption;
        const QString before = g->textMatrix(2, 1);
        QVERIFY(typeIntoCell(g, 2, 1, QStringLiteral("150")));  // CH4 Warning: at most 60
        auto *editor = g->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("150"));
        QCOMPARE(g->textMatrix(2, 1), before);
        QVERIFY(!f.r().Change_Warn(0));
        // taking the extra digit away makes it an entry that is taken
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(!editor->isVisible());
        QCOMPARE(g->textMatrix(2, 1), QStringLiteral("50"));
        QCOMPARE(f.r().Warning(0), 50.0f);
        QVERIFY(f.r().Change_Warn(0));
    }

    void alarmOrderBlocksTheUpload()
    {
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        QmGrid *g = f.w.vfgOption;
        auto *page = f.w.findChild<OptionPage *>();
        QVERIFY(typeIntoCell(g, 2, 2, QStringLiteral("8")));  // CH4 alarm below its warning 10
        for (int col = 1; col <= 3; ++col)
            QCOMPARE(g->cellBackColor(2, col), OptionPage::InvalidColor());
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList{"Check warning and alarm value. (red color cells)"});
        QVERIFY(f.writes().isEmpty());
        QVERIFY(f.r().Change_Alarm(0));

        // corrected: the colours go back and the upload goes through
        QVERIFY(typeIntoCell(g, 2, 2, QStringLiteral("50")));
        QVERIFY(!g->cellBackColor(2, 1).isValid() && !g->cellBackColor(2, 2).isValid());
        QCOMPARE(g->cellBackColor(2, 3), OptionPage::InvalidColor());  // AlarmH 100 beyond the limit 60
        QCOMPARE(g->cellBackColor(2, 4), page->LockedColor());
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(f.writes(), (QStringList{"A2,W,      50,    18.0,    30.0,      50,********", "DW,W,"}));
    }

    // An instrument that answers no third alarm point for a channel with its warning and alarm set is
    // updated once the user gives it one.
    void unsetAlarmHIsGivenBeforeTheUpload()
    {
        OptionPageFixture f;
        QVERIFY(f.start({"A3\t********,25.0,30.0,500,********"}));
        QVERIFY(f.read());
        QmGrid *g = f.w.vfgOption;
        QCOMPARE(g->textMatrix(2, 3), QStringLiteral("-----"));
        QCOMPARE(g->cellBackColor(2, 1), OptionPage::InvalidColor());
        QCOMPARE(g->cellBackColor(2, 2), OptionPage::InvalidColor());
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList{"Check warning and alarm value. (red color cells)"});
        QVERIFY(f.writes().isEmpty());

        QVERIFY(typeIntoCell(g, 2, 3, QStringLiteral("60")));
        for (int col = 1; col <= 3; ++col)
            QVERIFY(!g->cellBackColor(2, col).isValid());
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(f.writes(), (QStringList{"A3,W,      60,    25.0,    30.0,     500,********", "DW,W,"}));
    }

    void improperCalibrationGasBlocksTheUpload()
    {
        OptionPageFixture f;
        QVERIFY(f.start({"SA\t5,12.0,25.0,50,********"}));  // CH4 gas below the warning level 10
        QVERIFY(f.read());
        QVERIFY(typeIntoCell(f.w.vfgOption, 2, 1, QStringLiteral("12")));
        QCOMPARE(f.w.vfgOption->cellBackColor(2, 6), OptionPage::InvalidColor());
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList{"Improper Auto Cal."});
        QVERIFY(f.writes().isEmpty());
        // the red cell takes a proper concentration
        QVERIFY(typeIntoCell(f.w.vfgOption, 2, 6, QStringLiteral("50")));
        QCOMPARE(f.r().AutoCalib(0), 50.0f);
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(f.writes(), (QStringList{"A1,W,      12,    18.0,     5.0,      25,********",
                                          "SA,W,      50,    12.0,    25.0,      50,********", "DW,W,"}));
    }

    void failedUploadIsReportedRed()
    {
        OptionPageFixture f;
        QVERIFY(f.start({"ECHO_A1\t1,2,3,4,5"}));  // the instrument does not confirm the value
        QVERIFY(f.read());
        QVERIFY(typeIntoCell(f.w.vfgOption, 2, 1, QStringLiteral("20")));
        QTest::mouseClick(f.w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(shownTexts(), (QStringList{"Update Ready?", "Upload Fail."}));
        QCOMPARE(paneLines(f.w), (QStringList{"QM-7T Instrument Information Upload. #00c000",
                                              "QM-7T Upload Fail. #ff0000"}));
        QVERIFY(f.r().Change_Warn(0));
    }

    void uploadCutByALostLink_data()
    {
        TestSupport::addLanguageRows();
    }
    // The adapter is unplugged while "Update" writes: the station ID got through, the alarm point
    // and the interval did not. Their flags fall all the same, so that nothing of them reaches the
    // next instrument; the page says which edits were not written, and once the instrument is read
    // again it shows what the instrument holds.
    void uploadCutByALostLink()
    {
        QFETCH(bool, japanese);
        const TestSupport::InterfaceLanguage language(japanese);
        OptionPageFixture f;
        // Once the station ID is written and answered, the terminal goes as the alarm point's write
        // comes, before the instrument takes it.
        QVERIFY(f.start({}, {QStringLiteral("--unplug-at"), QStringLiteral("A1,W")}));
        QVERIFY(f.read());
        frmMain &w = f.w;
        QmGrid *g = w.vfgOption;
        w.cmbStation->setCurrentIndex(1);
        QVERIFY(typeIntoCell(g, 2, 1, QStringLiteral("15")));
        w.cmbInterval->setCurrentIndex(0);
        QCOMPARE(w.cmbInterval->currentText(), QStringLiteral("10"));

        QTest::mouseClick(w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(f.writes(), QStringList{QStringLiteral("XS,W,**,STATION-B       ")});
        QCOMPARE(shownTexts(), (QStringList{GetResText(5309), GetResText(5313)}));
        QVERIFY(noFlagRaised(f.r()));
        QVERIFY(!w.cmdOption[0]->isEnabled());

        QCOMPARE(g->textMatrix(2, 1), QStringLiteral("15"));  // still what the user entered ...
        QVERIFY(w.lblUnwritten->isVisibleTo(&w));             // ... and said to be unwritten
        QCOMPARE(w.lblUnwritten->text(), GetResText(30384) + QStringLiteral("\n") + g->textMatrix(2, 0)
                                             + QStringLiteral(" ") + GetResText(5650) + QStringLiteral(": 15\n")
                                             + GetResText(5223) + QStringLiteral(": 10"));
        QVERIFY(w.scrUnwritten->geometry().bottom() < g->geometry().top());
        QVERIFY(w.lblUnwritten->width() > 0 && w.lblUnwritten->height() >= w.lblUnwritten->heightForWidth(w.lblUnwritten->width()));
        QCoreApplication::processEvents();  // the note's scroll area settles
        QVERIFY(!w.scrUnwritten->verticalScrollBar()->isVisible());  // room enough for all of it

        // plugged in again: the information read from the download page
        f.faults.clear();
        QVERIFY(f.plugIn());
        QVERIFY(SimulatedLink::openOn(f.link(), f.sim.portNumber()));
        QVERIFY(TestSupport::waitForInstrument(w));
        w.cmdInst_Click(0);
        QTest::mouseClick(w.cmdDown[1], Qt::LeftButton);
        QVERIFY(TestSupport::waitWhileWorking([&] { return f.r().CommFlags(); }, {f.dir.path()}));
        QTest::mouseClick(w.cmdInst[4], Qt::LeftButton);
        QVERIFY(w.fraMenu[5]->isVisible());
        QVERIFY(!w.lblUnwritten->isVisibleTo(&w));
        QCOMPARE(g->textMatrix(2, 1), QStringLiteral("10"));
        QCOMPARE(w.cmbInterval->currentText(), QStringLiteral("60"));
        QVERIFY(noFlagRaised(f.r()));
        QVERIFY(w.cmdOption[0]->isEnabled());
    }

    void anEditTakenWithoutItsAnswerIsNotConfirmed_data()
    {
        TestSupport::addLanguageRows();
    }
    // The instrument takes the new station ID, but its answer is lost with the link: the page says
    // the instrument has not confirmed the edit, not that the edit never reached it.
    void anEditTakenWithoutItsAnswerIsNotConfirmed()
    {
        QFETCH(bool, japanese);
        const TestSupport::InterfaceLanguage language(japanese);
        OptionPageFixture f;
        // Once the instrument holds the station ID, its terminal goes before the answer.
        QVERIFY(f.start({}, {QStringLiteral("--unplug-after"), QStringLiteral("XS,W")}));
        QVERIFY(f.read());
        frmMain &w = f.w;
        w.cmbStation->setCurrentIndex(1);
        QTest::mouseClick(w.cmdOption[0], Qt::LeftButton);
        QCOMPARE(f.writes(), QStringList{QStringLiteral("XS,W,**,STATION-B       ")});
        QCOMPARE(shownTexts(), (QStringList{GetResText(5309), GetResText(5313)}));
        QVERIFY(w.lblUnwritten->isVisibleTo(&w));
        const QString note = w.lblUnwritten->text();
        QCOMPARE(note, GetResText(30384) + QStringLiteral("\n") + GetResText(5210) + QStringLiteral(": STATION-B"));
        QVERIFY2(note.contains(japanese ? QStringLiteral("届いている可能性") : QStringLiteral("may have reached the instrument")),
                 qPrintable(note));
        QVERIFY2(!note.contains(japanese ? QStringLiteral("送信する前") : QStringLiteral("none of them was written")),
                 qPrintable(note));
    }

    void unwrittenNoteAtTheFirstSize_data()
    {
        TestSupport::addLanguageRows();
    }
    // Edits of every channel's warning and alarm and of the boxes above the grid, then the adapter is
    // pulled out before any upload: at the window's first size the note says that none of them was
    // sent, and the alarm grid stays whole under it, every channel row and column in view.
    void unwrittenNoteAtTheFirstSize()
    {
        QFETCH(bool, japanese);
        const TestSupport::InterfaceLanguage language(japanese);
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        frmMain &w = f.w;
        w.resize(MainWindowSize::first());
        QmGrid *g = w.vfgOption;
        for (int row = 2; row <= 5; ++row)
            for (int col = 1; col <= 2; ++col)
                if (g->cellBackColor(row, col) != f.w.findChild<OptionPage *>()->LockedColor())
                    QVERIFY(typeIntoCell(g, row, col, g->textMatrix(row, col)));
        w.cmbStation->setCurrentIndex(1);
        w.cmbUser->setCurrentIndex(1);
        w.cmbInterval->setCurrentIndex(0);
        f.sim.stop();  // the adapter pulled out
        QVERIFY(TestSupport::waitWhileWorking([&] { return w.lblUnwritten->isVisibleTo(&w); }, {f.dir.path()}));
        QCoreApplication::processEvents();  // the note's scroll area settles
        QVERIFY(w.grab().save(screensFolder() + QStringLiteral("/option_page_unwritten_%1.png").arg(japanese ? "ja" : "en")));
        QVERIFY(f.writes().isEmpty());
        const QStringList note = w.lblUnwritten->text().split(u'\n');
        QCOMPARE(note.first(), GetResText(30388));
        QVERIFY2(note.size() > 10, qPrintable(note.join(u'|')));
        // the grid whole, under the note
        QVERIFY(w.scrUnwritten->geometry().bottom() < g->geometry().top());
        QVERIFY(g->geometry().bottom() < w.fraMenu[5]->contentsRect().bottom());
        QVERIFY(!g->verticalScrollBar()->isVisible() && !g->horizontalScrollBar()->isVisible());
        QVERIFY(g->verticalHeader()->length() <= g->viewport()->height());
        QVERIFY(g->horizontalHeader()->length() <= g->viewport()->width());
        // the note's first lines in view, the rest a scroll away
        QVERIFY(w.scrUnwritten->height() >= 2 * w.lblUnwritten->fontMetrics().lineSpacing());
        QScrollBar *bar = w.scrUnwritten->verticalScrollBar();
        QVERIFY(bar->isVisible());
        bar->setValue(bar->maximum());
        QCOMPARE(w.lblUnwritten->mapTo(w.scrUnwritten->viewport(), QPoint(0, w.lblUnwritten->height())).y(),
                 w.scrUnwritten->viewport()->height());
    }

    void identityBoxes()
    {
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        QLineEdit *box = f.w.txtOption[0];
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QStringLiteral("ab#c-12345678901234567"));
        QCOMPARE(box->text(), QStringLiteral("ABC-1234567890123456"));  // 20 at most, "#" refused
        QVERIFY(!f.r().Change_SerialNo());
        emit box->editingFinished();
        QCOMPARE(f.r().SerialNo(), QStringLiteral("ABC-1234567890123456"));
        QVERIFY(f.r().Change_SerialNo());

        // pasted text is checked the same way when the box is left
        f.r().setChange_SerialNo(false);
        box->setText(QStringLiteral("xy#z_0123456789012345678"));
        emit box->editingFinished();
        QCOMPARE(f.r().SerialNo(), QStringLiteral("XYZ01234567890123456"));
        QCOMPARE(box->text(), f.r().SerialNo());

        // leaving a box without a change writes nothing
        f.r().setChange_SerialNo(false);
        emit box->editingFinished();
        QVERIFY(!f.r().Change_SerialNo());
    }

    void dateTimeSetSetsTheInstrumentClock_data()
    {
        ownDigitsReachTheInstrumentInAscii_data();
    }
    // The clock goes out in ASCII digits under every locale.
    void dateTimeSetSetsTheInstrumentClock()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        OptionPageFixture f;
        // the instrument's clock stands, so that it reads what was set
        QVERIFY(f.start({"HC\t" + QDateTime::currentDateTime().toString("yyMMddHHmmss")}));
        QVERIFY(f.read());
        f.r().setSysDateOffset(VbDate().addSeconds(3600));  // the instrument was an hour behind
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-999);
        QTest::mouseClick(f.w.cmdOption[1], Qt::LeftButton);
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(f.writes().size(), 1);
        const QString sent = f.writes().first();
        QVERIFY(sent.startsWith("HC,W,"));
        // the PC's time as the command went out
        const QDateTime set = QDateTime::fromString("20" + sent.mid(5), "yyyyMMddHHmmss");
        QVERIFY2(set >= before && set <= after, qPrintable(sent));
        QCOMPARE(f.r().SysDateOffset().toSeconds(), 0);
        QCOMPARE(shownTexts(), (QStringList{"Update Ready?", "Upload Complete."}));

        clsInstrument check;
        QVERIFY(f.link().GetInstPart("HC,R,", &check));
        QCOMPARE(check.SysDate().toIso(), set.toString("yyyy-MM-dd HH:mm:ss"));

        // the page's instrument clock follows
        f.w.tmrInter->stop();
        f.w.lblOption[5]->setProperty("Tag", QString());
        f.w.findChild<OptionPage *>()->tmrInter_Timer();
        QCOMPARE(f.w.lblOption[6]->text(), f.w.lblOption[5]->text());
    }

    void clockNotSetKeepsTheOffset()
    {
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        f.r().setSysDateOffset(VbDate().addSeconds(30));
        f.link().setRetry(0);
        f.link().setTimeoutTicks(5);
        f.sim.silence();
        QTest::mouseClick(f.w.cmdOption[1], Qt::LeftButton);
        QVERIFY(f.writes().isEmpty());
        QCOMPARE(f.r().SysDateOffset().toSeconds(), 30);
        QCOMPARE(shownTexts(), (QStringList{"Update Ready?", "Upload Fail."}));
        QCOMPARE(paneLines(f.w).value(1), QStringLiteral("QM-7T Upload Fail. #ff0000"));
    }

    void displayButtonsAndClocks()
    {
        QTemporaryDir dir;
        gStartFolder = dir.path();
        frmMain w;
        w.LoadCaptions();
        w.SetDefaults();
        w.tmrInter->stop();
        const AppFontDesc before = gAppFont;
        QTest::mouseClick(w.cmdOptionDisp[0], Qt::LeftButton);  // font dialog cancelled
        QCOMPARE(gAppFont.size, before.size);
        QFont chosen = w.cmdOptionDisp[0]->font();
        chosen.setPointSize(14);
        Dialogs::queueAnswer(chosen);
        QTest::mouseClick(w.cmdOptionDisp[0], Qt::LeftButton);
        QCOMPARE(int(gAppFont.size), 14);
        QVERIFY(w.cmdOptionDisp[0]->text().endsWith(QStringLiteral("(14)")));
        gAppFont = before;

        Dialogs::queueAnswer(QColor(1, 2, 3));
        QTest::mouseClick(w.cmdOptionDisp[3], Qt::LeftButton);
        QCOMPARE(frmMain::BackColor(w.cmdOptionDisp[3]), QColor(1, 2, 3));
        QCOMPARE(gGraphColors[2], 1 + 256 * 2 + 65536 * 3);

        // the download page's record suffix is taken when its box is left
        w.txtSuffix->setText(QStringLiteral("-F"));
        emit w.txtSuffix->editingFinished();
        QCOMPARE(gFactoryRecordSuffix, QStringLiteral("-F"));

        // the clocks run only on the shown page; without an instrument there is no instrument clock
        auto *page = w.findChild<OptionPage *>();
        w.show();
        w.cmdInst_Click(0);
        const qint32 ticks = w.TickCount;
        page->tmrInter_Timer();
        QCOMPARE(w.TickCount, ticks + 1);
        QVERIFY(w.lblOption[5]->text().isEmpty());
        w.cmdInst_Click(4);
        page->tmrInter_Timer();
        QVERIFY(!w.lblOption[5]->text().isEmpty());
        QVERIFY(w.lblOption[6]->text().isEmpty());
    }

    void screenshot()
    {
        OptionPageFixture f;
        QVERIFY(f.start());
        QVERIFY(f.read());
        QVERIFY(typeIntoCell(f.w.vfgOption, 2, 2, QStringLiteral("8")));  // one channel out of order
        f.r().setSysDateOffset(VbDate().addSeconds(30));  // the instrument runs 30 s behind
        f.w.lblOption[5]->setProperty("Tag", QString());
        f.w.findChild<OptionPage *>()->tmrInter_Timer();
        QVERIFY(f.w.grab().save(screensFolder() + QStringLiteral("/option_page.png")));
    }
};

QTEST_MAIN(TestOptionPage)
#include "tst_optionpage.moc"
