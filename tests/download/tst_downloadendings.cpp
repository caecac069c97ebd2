// How a download ends, by hand and in automatic mode, against the simulator behind an adapter's
// path: a Cancel at any moment (also after a memory block was asked again for a late answer), the
// instrument lost at any step with another plugged in at once, a block's answer that stops part-way,
// and a run the database refuses.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/LogColors.h"
#include "core/Database.h"
#include "download/frmUpload.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "imagebuilder/ImageScenarios.h"
#include "support/InterfaceLanguage.h"
#include "support/PostedClick.h"
#include "support/SimulatedProgram.h"
#include "support/DatabaseHolder.h"
#include "support/EnglishWords.h"
#include "support/StoredLogs.h"

namespace {
using Program = TestSupport::SimulatedProgram;
using TestSupport::green;
using TestSupport::kAutomatic;
using TestSupport::Line;
using TestSupport::red;

// The codes ("EP,R") of the frames in a text that logs them (the serial log, a simulator's
// transcript), in order.
QStringList framesIn(const QString &text)
{
    static const QRegularExpression frame(QStringLiteral("\\[STX\\]0001(\\w\\w,\\w)"));
    QStringList codes;
    for (auto it = frame.globalMatch(text); it.hasNext();)
        codes << it.next().captured(1);
    return codes;
}

// The commands the program sent (" > " lines of the serial log) from the line that holds `from` on.
QStringList sentAfter(const QString &log, const QString &from)
{
    QStringList sent;
    const qsizetype start = log.indexOf(from);
    for (const QString &line : log.mid(start < 0 ? log.size() : start).split(QStringLiteral("\r\n")))
        if (line.contains(QLatin1String(" > ")))
            sent << framesIn(line);
    return sent;
}

// The transfer window's line each time the window goes, from the moment it is armed on.
class LinesWhenHidden : public QObject {
public:
    explicit LinesWhenHidden(frmUpload &window) : m_window(window) { window.installEventFilter(this); }
    bool armed = false;
    QStringList lines;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (armed && event->type() == QEvent::Hide)
            lines << m_window.message();
        return false;
    }

private:
    frmUpload &m_window;
};

// Calls act while the first memory block's answer, given up at its time-out, is let in (the link
// waits for the line to settle before it asks anything more). Looked at as the program runs, also
// inside the link's own waits.
std::unique_ptr<QTimer> blockGivenUpWatch(Program &program, std::function<void()> act)
{
    auto watch = std::make_unique<QTimer>();
    watch->setInterval(10);
    QObject::connect(watch.get(), &QTimer::timeout, program.w.get(), [&program, act = std::move(act)] {
        if (program.link().LastFrame().contains("EP,R,0000") && program.link().Status() == uclQmif::StFailed)
            act();
    });
    watch->start();
    return watch;
}

// Unplugs the instrument and plugs another ("second.txt" records it) into the same port at once, the
// first time it is called.
class InstrumentSwap {
public:
    InstrumentSwap(Program &program, std::optional<QStringList> faults) : m_program(program), m_faults(std::move(faults)) {}
    void operator()()
    {
        if (std::exchange(m_swapped, true))
            return;
        m_program.unplug();
        m_plugged = m_program.plugIn(QStringLiteral("second.txt"), m_faults);
    }
    bool done() const { return m_swapped && m_plugged; }

private:
    Program &m_program;
    std::optional<QStringList> m_faults;
    bool m_swapped = false;
    bool m_plugged = false;
};

// Answers the program's next question with a real box: while it is open, during(box) runs (the
// instrument plugged in, swapped...), then the button is clicked. The boxes after it are scripted.
void answerWhenAsked(QObject *context, QMessageBox::StandardButton button, std::function<void()> during, bool *answered)
{
    Dialogs::setScripted(false);
    QTimer::singleShot(0, context, [button, during = std::move(during), answered] {
        Dialogs::setScripted(true);
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        during();
        *answered = true;
        box->button(button)->click();
    });
}
}  // namespace

class TestDownloadEndings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }

    void aCancelEndsTheDownloadWheneverItComes_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("automatic");
        QTest::newRow("before any time-out, by hand") << "first request" << false;
        for (const bool automatic : {false, true}) {
            const char *mode = automatic ? "automatic" : "by hand";
            QTest::addRow("right after a block's time-out, %s", mode) << "asked again" << automatic;
            QTest::addRow("once the late block came, %s", mode) << "came" << automatic;
            QTest::addRow("at the serial number read after the walk, %s", mode) << "IN,R" << automatic;
            QTest::addRow("at the latest results of the information read, %s", mode) << "SO,R" << automatic;
        }
        QTest::newRow("during the dump list, automatic") << "EF,R" << true;
    }
    // The instrument answers the first memory block 3 s late, past its 2 s time-out: the answer given up
    // is let in before anything more is asked, and taken once the line is known to owe nothing more; a
    // command that Cancel is pressed at is answered a second late. A Cancel at any moment ends the download as a Cancel: "Communication
    // Canceled." in red, no walk made again, nothing more asked but the serial number (and the power
    // off of the automatic mode), nothing stored, no data removal, and the transfer window's line
    // reads "Now Cancel Processing" until the window goes. (The dump list comes once the logs are
    // stored: those stay.)
    void aCancelEndsTheDownloadWheneverItComes()
    {
        QFETCH(QString, moment);
        QFETCH(bool, automatic);
        const bool dumpList = moment == QLatin1String("EF,R");
        gModelSwitch = dumpList;
        Program p;
        // automatic: download and data removal; by hand: neither
        const QString settings = QStringLiteral("Auto Load Mode\t%1\t%1\tFalse\r\nTimeout\t2\r\n")
                                     .arg(automatic ? QStringLiteral("True") : QStringLiteral("False"));
        QStringList faults{QStringLiteral("--late-block"), QStringLiteral("0:3000")};
        // the command Cancel is pressed at lasts a second, as the user sees it run
        if (moment == QLatin1String("IN,R") || moment == QLatin1String("SO,R"))
            faults << QStringLiteral("--late-command") << moment + QStringLiteral(":1000");
        QVERIFY(p.start(settings, faults));
        bool cancelled = false;
        const auto cancel = [&p, &cancelled] {
            if (cancelled || !p.upload().cmdUpload->isEnabled())
                return;
            cancelled = true;
            TestSupport::postClick(p.upload().cmdUpload);
        };
        // looked at once the frame is out, while its answer is awaited
        const auto sent = [&] {
            const QByteArray frame = p.link().LastFrame();
            const bool firstBlock = frame.contains("EP,R,0000");
            if ((moment == QLatin1String("first request") && firstBlock && p.link().Attempts() == 0)
                || (moment == QLatin1String("IN,R") && frame.contains("IN,R,") && gBusyState == BusyLogDownload)
                || ((moment == QLatin1String("SO,R") || dumpList) && frame.contains(moment.toLatin1() + ',')))
                cancel();
        };
        QObject::connect(&p.link(), &uclQmif::StsTransmit, p.w.get(), [&] { QTimer::singleShot(0, p.w.get(), sent); });
        QObject::connect(&p.link(), &uclQmif::DumpMessage, p.w.get(), [&](const QString &text) {
            if (moment == QLatin1String("came") && text == QLatin1String("Get FLASH Image 0000"))
                cancel();
        });
        const auto givenUp = blockGivenUpWatch(p, [&] {
            if (moment == QLatin1String("asked again"))
                cancel();
        });
        LinesWhenHidden window(p.upload());
        QObject::connect(&p.upload(), &frmUpload::cancelRequested, p.w.get(), [&window] { window.armed = true; });
        if (automatic) {
            QVERIFY(p.waitForWork([&] { return p.paneHas(red(5411)); }));
        } else {
            QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
            QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        }
        gModelSwitch = false;

        QVERIFY(window.armed);
        QVERIFY(p.paneHas(red(5462)));  // "Communication Canceled."
        QVERIFY(!p.paneHas(red(5466)));  // never "Data Download Failed."
        const QString log = p.serialLog();
        const qsizetype cancelAt = log.indexOf(QLatin1String("= User Cancel ="));
        if (moment == QLatin1String("SO,R"))
            QVERIFY(!log.contains(QLatin1String("EP,R,")));  // cancelled before the memory
        else if (moment != QLatin1String("first request"))
            QVERIFY2(log.lastIndexOf(QLatin1String("= timeout ="), cancelAt) >= 0, qPrintable(log));
        QStringList after = sentAfter(log, QStringLiteral("= User Cancel ="));
        // the serial number is read once, on a settled line (no late byte is taken for its answer)
        const bool readBefore = moment == QLatin1String("IN,R") || dumpList;
        QCOMPARE(after.removeAll(QStringLiteral("IN,R")), qsizetype(readBefore ? 0 : 1));
        for (const QString &line : log.mid(cancelAt).split(QStringLiteral("\r\n")))
            QVERIFY2(!line.contains(QLatin1String(" < ")) || line.contains(QLatin1String(" < [STX]")), qPrintable(line));
        after.removeAll(QStringLiteral("RC,R"));  // marks that let late answers in
        QCOMPARE(after.removeAll(QStringLiteral("RO,W")), qsizetype(automatic));
        QCOMPARE(after, QStringList());
        QCOMPARE(p.stored(), dumpList ? TestSupport::storableLogs(p.expected) : TestSupport::nothingStored(p.expected));
        QVERIFY(!p.received().contains(QLatin1String("XC,W,")));
        QVERIFY(!window.lines.isEmpty());
        for (const QString &line : std::as_const(window.lines))
            QCOMPARE(line, GetResText(6006));  // "Now Cancel Processing"
        QVERIFY(!p.upload().isVisible());
        QCOMPARE(gBusyState, qint32(BusyIdle));
        if (automatic)
            QVERIFY(log.contains(QLatin1String("---Automatic Mode Failed Finished---")));
        else
            QVERIFY(p.w->cmdDown[0]->isEnabled() && !p.w->cmdDown[3]->isEnabled());
    }

    void aLostLinkEndsTheAutomaticRun_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("at the information read") << "SO,R";
        QTest::newRow("at a memory block") << "EP,R";
        QTest::newRow("at the dump list") << "EF,R";
        QTest::newRow("while the logs are stored") << "store";
        QTest::newRow("in the pause before the data removal") << "stored";
        QTest::newRow("at the data removal") << "XC,W";
        QTest::newRow("in the pause before the power off") << "removed";
    }
    // The instrument unplugged at a step of an automatic run and another one plugged into the same port
    // at once: the run sends nothing more (no data removal, no power off), says why and ends as failed;
    // the instrument plugged in gets a run of its own once that one has ended (never inside it), which
    // reads its memory and stores its logs before it clears and switches off that instrument.
    void aLostLinkEndsTheAutomaticRun()
    {
        QFETCH(QString, moment);
        const bool dumpList = moment == QLatin1String("EF,R");
        gModelSwitch = dumpList;
        Program p;
        // The dump files take the run's start to the second: the first instrument answers a block a
        // while late, so that the two runs never start within one second.
        QVERIFY(p.start(kAutomatic, dumpList ? QStringList{"--late-block", "0:1200"} : QStringList()));
        InstrumentSwap swap(p, QStringList());
        QObject::connect(&p.link(), &uclQmif::StsTransmit, p.w.get(), [&] {
            QTimer::singleShot(0, p.w.get(), [&] {
                if (moment.contains(u',') && p.link().LastFrame().contains(moment.toLatin1() + ','))
                    swap();
            });
        });
        const std::map<QString, Line> paneLines{
            {QStringLiteral("store"), green(5418)}, {QStringLiteral("stored"), green(5454)}, {QStringLiteral("removed"), green(5434)}};
        QObject::connect(p.w->rtbLog, &QTextEdit::textChanged, p.w.get(), [&] {
            if (paneLines.count(moment) && p.paneHas(paneLines.at(moment)))
                swap();
        });
        const Line complete{GetResText(5410).remove(QStringLiteral("\r\n")), LogColors::AutoEnd};
        QVERIFY2(p.waitForWork([&] { return p.paneHas(complete); }), qPrintable(p.serialLog()));
        gModelSwitch = false;

        QVERIFY(swap.done());
        QVERIFY(p.paneHas(red(30800)));
        // one run after the other: the second begins once the first has ended
        static const QRegularExpression ends(QStringLiteral("---Start Automatic Download---|---Automatic Mode \\w+ Finished---"));
        QStringList runs;
        for (auto it = ends.globalMatch(p.serialLog()); it.hasNext();)
            runs << it.next().captured(0);
        QCOMPARE(runs, (QStringList{"---Start Automatic Download---", "---Automatic Mode Failed Finished---",
                                    "---Start Automatic Download---", "---Automatic Mode Camplate Finished---"}));
        // the instrument plugged in: read, then cleared once, then switched off once, by its own run
        const QStringList second = framesIn(p.received(QStringLiteral("second.txt")));
        const qsizetype walked = second.lastIndexOf(QStringLiteral("EP,R"));
        QVERIFY2(walked > 0, qPrintable(second.join(u' ')));
        for (const QString &frame : second.mid(0, walked))
            QVERIFY2(frame.endsWith(u'R'), qPrintable(second.join(u' ')));
        QCOMPARE(second.count(QStringLiteral("XC,W")), 1);
        QVERIFY(second.indexOf(QStringLiteral("XC,W")) > walked);
        QCOMPARE(second.count(QStringLiteral("RO,W")), 1);
        QCOMPARE(second.last(), QStringLiteral("RO,W"));
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
    }

    void aStalledBlockEndsWholeOrStoresNothing_data()
    {
        QTest::addColumn<QString>("stall");  // block:bytes sent:quiet ms
        QTest::addColumn<bool>("whole");
        // The run waits 1 s for an answer and asks once more (kAutomatic).
        QTest::newRow("quiet within the time-out") << "0:200:500" << true;
        QTest::newRow("1 byte, quiet past a time-out") << "0:1:4000" << true;
        QTest::newRow("128 bytes of the second half's first block") << "128:128:4000" << true;
        QTest::newRow("64 bytes, quiet past two time-outs: the walk read again") << "1279:64:7000" << true;
        QTest::newRow("200 bytes, a line that never settles in time") << "0:200:30000" << false;
    }
    // An automatic run with the data's removal, against an instrument whose first answer to a memory
    // block stops part-way and goes on after a quiet: every log is stored as the instrument holds it
    // and then the memory is cleared, or the run fails with nothing stored and nothing cleared.
    void aStalledBlockEndsWholeOrStoresNothing()
    {
        QFETCH(QString, stall);
        QFETCH(bool, whole);
        Program p;
        QVERIFY(p.start(kAutomatic, {QStringLiteral("--stall-block"), stall}));
        const Line complete{GetResText(5410).remove(QStringLiteral("\r\n")), LogColors::AutoEnd};
        QVERIFY2(p.waitForWork([&] { return p.paneHas(complete) || p.paneHas(red(5411)); }), qPrintable(p.serialLog()));
        QCOMPARE(p.paneHas(complete), whole);
        const QStringList sent = framesIn(p.received());
        if (whole) {
            QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
            QCOMPARE(sent.count(QStringLiteral("XC,W")), 1);
            QVERIFY2(sent.indexOf(QStringLiteral("XC,W")) > sent.lastIndexOf(QStringLiteral("EP,R")), qPrintable(sent.join(u' ')));
        } else {
            QCOMPARE(p.stored(), TestSupport::nothingStored(p.expected));
            QVERIFY2(!sent.contains(QStringLiteral("XC,W")), qPrintable(sent.join(u' ')));
        }
    }

    void noRunUnderAQuestion_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("automatic");  // the mode the program starts in
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("then");  // what the connection brings once answered
        QTest::newRow("Automatic Download ticked, Yes") << "box 0" << false << true << "run";
        QTest::newRow("Automatic Download ticked, No") << "box 0" << false << false << "commands";
        QTest::newRow("Automatic Download unticked, Yes") << "box 0" << true << true << "commands";
        QTest::newRow("Automatic Download unticked, No") << "box 0" << true << false << "run";
        QTest::newRow("Automatic Data Removal ticked, Yes") << "box 1" << true << true << "run";
        QTest::newRow("End ?, No") << "exit" << true << false << "run";
        QTest::newRow("End ?, Yes") << "exit" << true << true << "ended";
    }
    // An instrument plugged in while a question of the program is open gets nothing but the
    // connection poll until the answer; then the answer decides: the automatic run, the commands
    // offered, or nothing at all when the program ends.
    void noRunUnderAQuestion()
    {
        QFETCH(QString, question);
        QFETCH(bool, automatic);
        QFETCH(bool, yes);
        QFETCH(QString, then);
        Program p;
        QVERIFY(p.start(QStringLiteral("Auto Load Mode\t%1\tFalse\tFalse\r\nTimeout\t1\r\n")
                            .arg(automatic ? QStringLiteral("True") : QStringLiteral("False"))));
        p.unplug();  // before the program takes an event: the instrument comes under the question
        const Line connected(GetResText(5432), LogColors::Connected);
        QStringList underTheBox;
        bool plugged = false, answered = false;
        answerWhenAsked(p.w.get(), yes ? QMessageBox::Yes : QMessageBox::No, [&] {
            plugged = p.plugIn() && p.waitForWork([&] { return p.paneHas(connected); });
            underTheBox = framesIn(p.received());
        }, &answered);
        if (question == QLatin1String("exit"))
            p.w->close();
        else
            QTest::mouseClick(p.w->chkAutoLoad[question == QLatin1String("box 0") ? 0 : 1], Qt::LeftButton);
        QVERIFY(answered && plugged);
        QVERIFY(!underTheBox.isEmpty());
        QCOMPARE(underTheBox, QStringList(underTheBox.size(), QStringLiteral("RC,R")));

        const Line started(GetResTextForModel(5401, QStringLiteral("QM-7T")).remove(QStringLiteral("\r\n")), LogColors::AutoStart);
        if (then == QLatin1String("ended")) {
            QVERIFY(p.w->Closed());
            QCoreApplication::processEvents();  // what the answer let follow
            QVERIFY(!p.paneHas(started));
            QVERIFY(!p.link().LastFrame().contains("IN,R"));
        } else if (then == QLatin1String("run")) {
            QVERIFY(p.waitForWork([&] { return p.paneHas(Line(GetResText(5410).remove(QStringLiteral("\r\n")), LogColors::AutoEnd))
                                               || p.paneHas(red(5411)); }));
            QCOMPARE(p.pane().count(started), 1);
            QCOMPARE(framesIn(p.received()).contains(QStringLiteral("XC,W")), question == QLatin1String("box 1"));
        } else {
            QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
            QVERIFY(!p.paneHas(started));
            QVERIFY(!framesIn(p.received()).contains(QStringLiteral("IN,R")));
        }
    }

    void aSwappedInstrumentGetsNothingOfAQuestionsCommand_data()
    {
        QTest::addColumn<QString>("question");
        QTest::newRow("Clear Logger Data") << "clear";
        QTest::newRow("Power Off") << "power off";
        QTest::newRow("Date/Time Set") << "clock";
        QTest::newRow("Update") << "update";
        QTest::newRow("FRAM DUMP") << "dump list";
    }
    // The instrument swapped for another while a question of the download page or the option page is
    // open: Yes sends the other one nothing, and says only why (the instrument is another), never
    // that the instrument did not respond, nor that the command began or failed: nothing was sent and
    // nothing failed to answer.
    void aSwappedInstrumentGetsNothingOfAQuestionsCommand()
    {
        QFETCH(QString, question);
        Program p;
        QVERIFY(p.start(QStringLiteral("Auto Load Mode\tFalse\tFalse\tFalse\r\nTimeout\t1\r\n")));
        const Line connected(GetResText(5432), LogColors::Connected);
        QVERIFY(p.waitForWork([&] { return p.paneHas(connected); }));
        QPushButton *button = p.w->cmdOption[1];
        if (question == QLatin1String("clear")) {
            QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
            button = p.w->cmdDown[3];
        } else if (question == QLatin1String("power off")) {
            button = p.w->cmdDown[4];
        } else {
            if (question == QLatin1String("update"))
                QTest::mouseClick(p.w->cmdDown[1], Qt::LeftButton);  // read, so that it may be written back
            QTest::mouseClick(p.w->cmdInst[4], Qt::LeftButton);  // the option page
            if (question == QLatin1String("update")) {
                p.w->cmbInterval->setCurrentIndex(0);  // an edit to write
                button = p.w->cmdOption[0];
            } else if (question == QLatin1String("dump list")) {
                button = p.w->cmdOptionDisp[8];
            }
        }
        QVERIFY(button->isEnabled());
        InstrumentSwap swap(p, std::nullopt);
        bool reconnected = false, answered = false;
        Dialogs::clearShown();
        answerWhenAsked(p.w.get(), QMessageBox::Yes, [&] {
            swap();
            reconnected = swap.done() && p.waitForWork([&] { return p.pane().count(connected) == 2; });
        }, &answered);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(answered && reconnected);
        const QStringList second = framesIn(p.received(QStringLiteral("second.txt")));
        QCOMPARE(second, QStringList(second.size(), QStringLiteral("RC,R")));
        QStringList boxes;
        for (const auto &box : Dialogs::shown())
            boxes << box.text;
        QVERIFY2(!boxes.contains(GetResText(5311)), qPrintable(boxes.join(u'|')));
        const bool optionPage = question != QLatin1String("clear") && question != QLatin1String("power off");
        QCOMPARE(boxes.contains(GetResText(30385)), optionPage);
        QCOMPARE(p.pane().count(red(30385)), 1);
        const QString log = p.serialLog();
        QCOMPARE(log.count(GetResText(30385)), 1);
        const QString noResponse = QStringLiteral("No Response");
        for (const Line &line : p.pane())
            QVERIFY2(!line.first.contains(noResponse, Qt::CaseInsensitive), qPrintable(line.first));
        QVERIFY2(!log.contains(noResponse, Qt::CaseInsensitive), qPrintable(log));
        QVERIFY2(!log.contains(QLatin1String("Data Remove")), qPrintable(log));
        // nothing begun once the other instrument connected: no start, no failure of its own
        const QString swapped = log.mid(log.lastIndexOf(QLatin1String("---StartUp Connect Sequence Finished---")));
        for (int begun : {5569, 30361, 5535})
            QVERIFY2(!swapped.contains(GetResText(begun).section(QLatin1Char('('), 0, 0).section(QLatin1Char('.'), 0, 0)),
                     qPrintable(swapped));
        for (const Line &begun : {Line(GetResText(5463), LogColors::AutoStart), red(30360), green(5428), red(5430)})
            QVERIFY2(!p.paneHas(begun), qPrintable(begun.first));
    }

    void eachRemovalEndsItsLineOnce_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("japanese");
        for (const bool automatic : {false, true})
            for (const char *ending : {"confirmed", "not confirmed", "failed", "refused"})
                QTest::addRow("%s, %s", automatic ? "automatic" : "by hand", ending)
                    << automatic << QString::fromLatin1(ending) << false;
        for (const char *ending : {"confirmed", "not confirmed", "failed", "refused"})
            QTest::addRow("by hand, %s, Japanese", ending) << false << QString::fromLatin1(ending) << true;
    }
    // The removal of the instrument's data, by hand after a complete download or by the automatic run,
    // has one end line in the serial log, whatever became of it: finished, not confirmed (the instrument
    // took the command, the check that it ended went unanswered), failed (the command went unanswered),
    // or failed before anything was sent (another program holds the database at the check before it,
    // which says so). The pane says the same once: green, or red. Under the Japanese interface the
    // serial log, read line by line, holds the removal's start and end lines in English, as an English
    // site's log does, and no other English line.
    void eachRemovalEndsItsLineOnce()
    {
        QFETCH(bool, automatic);
        QFETCH(QString, ending);
        QFETCH(bool, japanese);
        const TestSupport::InterfaceLanguage language(japanese);
        Program p;
        QStringList faults;
        if (ending == QLatin1String("not confirmed"))
            faults << QStringLiteral("--mute") << QStringLiteral("XC,C");
        else if (ending == QLatin1String("failed"))
            faults << QStringLiteral("--mute") << QStringLiteral("XC,W");
        const bool refused = ending == QLatin1String("refused");
        QVERIFY(p.start(automatic ? TestSupport::kAutomatic
                                  : QStringLiteral("Auto Load Mode\tFalse\tFalse\tFalse\r\nTimeout\t1\r\nRetry\t1\r\n"),
                        faults));
        std::unique_ptr<TestSupport::DatabaseHolder> other;
        const auto hold = [&] {
            if (!other)
                other = std::make_unique<TestSupport::DatabaseHolder>(p.file(QStringLiteral("QM7T.mdb")));
        };
        if (automatic) {
            // held in the pause before the removal
            QObject::connect(p.w->rtbLog, &QTextEdit::textChanged, p.w.get(), [&] {
                if (refused && p.paneHas(green(5454)))
                    hold();
            });
            QVERIFY2(p.waitForWork([&] { return p.paneHas(red(5411))
                                                || p.paneHas({GetResText(5410).remove(QStringLiteral("\r\n")), LogColors::AutoEnd}); }),
                     qPrintable(p.serialLog()));
        } else {
            QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
            QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
            QVERIFY(p.w->cmdDown[3]->isEnabled());
            if (refused)
                hold();
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(p.w->cmdDown[3], Qt::LeftButton);
        }
        QVERIFY(!refused || (other && other->held()));
        other.reset();
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        const QString log = p.serialLog();
        const auto lines = [&log](int id) { return int(log.count(GetResText(id).remove(QStringLiteral("\r\n")))); };
        const std::map<QString, std::pair<int, Line>> endings{
            {QStringLiteral("confirmed"), {5557, green(5434)}},
            {QStringLiteral("not confirmed"), {30387, red(30386)}},
            {QStringLiteral("failed"), {5558, red(5435)}},
            {QStringLiteral("refused"), {5558, red(5435)}}};
        const auto [line, pane] = endings.at(ending);
        QVERIFY2(lines(line) == 1, qPrintable(log));
        QCOMPARE(lines(5557) + lines(30387) + lines(5558) + lines(5559), 1);
        QCOMPARE(lines(5556), refused ? 0 : 1);  // the start line: a clear begun
        QCOMPARE(p.pane().count(pane), 1);
        QCOMPARE(p.pane().count(green(5434)) + p.pane().count(red(30386)) + p.pane().count(red(5435)), 1);
        QVERIFY(!log.contains(QLatin1String("No response"), Qt::CaseInsensitive));
        QCOMPARE(framesIn(p.received()).count(QStringLiteral("XC,W")), refused ? 0 : 1);
        if (refused) {
            QVERIFY(p.paneHas(red(30362)));
            // the reason, then the end line
            QVERIFY(log.indexOf(GetResText(30362).remove(QStringLiteral("\r\n")))
                    < log.indexOf(GetResText(5558).remove(QStringLiteral("\r\n"))));
        }
        if (!japanese)
            return;
        QFile file(p.file(QStringLiteral("SerialLog.log")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString serial = QStringDecoder("windows-31j").decode(file.readAll());
        QStringList removal;
        for (const QString &entry : serial.split(QStringLiteral("\r\n")))
            if (entry.contains(QLatin1String("Data Remove")) || entry.contains(QStringLiteral("データ削除")))
                removal << entry.mid(9);  // after "hh:nn:ss "
        const std::map<QString, QString> endLine{{QStringLiteral("confirmed"), QStringLiteral("--- Data Remove Finished---.")},
                                                 {QStringLiteral("not confirmed"), QStringLiteral("--- Data Remove Not Confirmed---.")},
                                                 {QStringLiteral("failed"), QStringLiteral("--- Data Remove Failed---.")},
                                                 {QStringLiteral("refused"), QStringLiteral("--- Data Remove Failed---.")}};
        QStringList expected{endLine.at(ending)};
        if (!refused)
            expected.prepend(QStringLiteral("--- Data Remove Start Sequence---"));
        QCOMPARE(removal, expected);
        QCOMPARE(TestSupport::englishLines(serial), QStringList());
    }

    void theClearIsOfferedOnlyAfterADownloadThatStoredAll_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("offered");
        QTest::newRow("Complete Download, its information read cancelled") << "information cancelled" << false;
        QTest::newRow("Complete Download, its information read unanswered") << "information unanswered" << false;
        QTest::newRow("Complete Download, its store failed") << "store failed" << false;
        QTest::newRow("Instrument Information") << "information" << false;
        QTest::newRow("Download Logger Data, cancelled") << "log data cancelled" << false;
        QTest::newRow("Download Logger Data") << "log data" << true;
        QTest::newRow("Clear Logger Data, the instrument logging on") << "cleared" << false;
        QTest::newRow("Date/Time Set") << "clock set" << false;
        QTest::newRow("Update") << "settings written" << false;
    }
    // After a complete download that stored every kind, "Clear Logger Data" is offered. The next
    // download by hand takes the offer back as it begins: it is offered again only when that download
    // too read the image and stored every kind of it. A clear takes it back too: the instrument logs
    // on, and what it holds from then on no download has read, so a second click clears nothing;
    // the next complete download stores those logs and offers the clear again. A write of the clock
    // or the settings takes it back as well: the instrument may log the change. On the program's
    // default Timeout and Retry.
    void theClearIsOfferedOnlyAfterADownloadThatStoredAll()
    {
        QFETCH(QString, road);
        QFETCH(bool, offered);
        Program p;
        QStringList faults;
        if (road == QLatin1String("information cancelled"))
            faults << QStringLiteral("--late-command") << QStringLiteral("SO,R:1000");
        if (road == QLatin1String("cleared")) {
            MemoryImage loggedOn;
            FindImageScenario(QStringLiteral("alarm-nine"))->build(loggedOn);
            QVERIFY(loggedOn.save(p.file(QStringLiteral("logged-on.dat"))));
            faults << QStringLiteral("--after-clear") << p.file(QStringLiteral("logged-on.dat"));
        }
        QVERIFY(p.start(QStringLiteral("Auto Load Mode\tFalse\tFalse\tFalse\r\n"), faults));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        QVERIFY(p.w->cmdDown[3]->isEnabled());

        bool cancelled = false;
        const auto cancel = [&p, &cancelled] {
            if (!std::exchange(cancelled, true))
                TestSupport::postClick(p.upload().cmdUpload);
        };
        // looked at once the frame is out, while its answer is awaited
        QObject::connect(&p.link(), &uclQmif::StsTransmit, p.w.get(), [&] {
            QTimer::singleShot(0, p.w.get(), [&] {
                if (road == QLatin1String("information cancelled") && p.link().LastFrame().contains("SO,R,"))
                    cancel();
            });
        });
        QObject::connect(&p.link(), &uclQmif::DumpMessage, p.w.get(), [&](const QString &text) {
            if (road == QLatin1String("log data cancelled") && text.startsWith(QLatin1String("Get FLASH Image")))
                cancel();
        });
        // held once the information is stored, as the log data step begins
        std::unique_ptr<TestSupport::DatabaseHolder> other;
        QObject::connect(p.w->rtbLog, &QTextEdit::textChanged, p.w.get(), [&] {
            if (road == QLatin1String("store failed") && !other && p.pane().count(green(5465)) == 2)
                other = std::make_unique<TestSupport::DatabaseHolder>(p.file(QStringLiteral("QM7T.mdb")));
        });
        if (road == QLatin1String("information unanswered"))
            p.sim.silence();
        const bool logData = road.startsWith(QLatin1String("log data"));
        const bool cleared = road == QLatin1String("cleared");
        if (cleared)
            Dialogs::queueAnswer(Dialogs::Yes);
        const bool written = road == QLatin1String("settings written");
        if (written || road == QLatin1String("clock set")) {
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(p.w->cmdInst[4], Qt::LeftButton);  // the option page
            if (written)
                p.w->cmbInterval->setCurrentIndex(p.w->cmbInterval->currentIndex() == 0 ? 1 : 0);
            QTest::mouseClick(p.w->cmdOption[written ? 0 : 1], Qt::LeftButton);
            QVERIFY(framesIn(p.received()).contains(written ? QStringLiteral("XP,W") : QStringLiteral("HC,W")));
            QTest::mouseClick(p.w->cmdInst[0], Qt::LeftButton);  // the download page
        } else {
            QTest::mouseClick(p.w->cmdDown[logData ? 2 : road == QLatin1String("information") ? 1 : cleared ? 3 : 0],
                              Qt::LeftButton);
        }
        p.sim.speak();
        QCOMPARE(other && other->held(), road == QLatin1String("store failed"));
        other.reset();

        QCOMPARE(cancelled, road.endsWith(QLatin1String("cancelled")));
        QCOMPARE(p.paneHas(red(5462)), cancelled);  // "Communication Canceled."
        QCOMPARE(p.w->cmdDown[3]->isEnabled(), offered);
        QVERIFY(p.w->cmdDown[0]->isEnabled());
        if (!cleared)
            return;
        QVERIFY(p.paneHas(green(5434)));  // "QM-7T Data Removal Complete."
        QSqlQuery logs(Database::connection(p.file(QStringLiteral("QM7T.mdb"))));
        const auto storedLogs = [&logs] {
            return logs.exec(QStringLiteral("Select Count(*) From Log_head")) && logs.next() ? logs.value(0).toInt() : -1;
        };
        const int before = storedLogs();
        Dialogs::queueAnswer(Dialogs::Yes);
        QTest::mouseClick(p.w->cmdDown[3], Qt::LeftButton);
        Dialogs::clearAnswers();
        QCOMPARE(framesIn(p.received()).count(QStringLiteral("XC,W")), 1);
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QVERIFY(p.w->cmdDown[3]->isEnabled());
        QVERIFY2(storedLogs() > before, qPrintable(QString::number(before)));
    }

    void aStalledBlockIsNeverAFrame_data()
    {
        QTest::addColumn<QString>("stall");   // block:bytes sent:quiet ms
        QTest::addColumn<bool>("answerFirst");  // the instrument answers the mark before the stalled block's rest
        QTest::addColumn<bool>("complete");  // "Completely Read": every block from 0 to 2559
        QTest::addColumn<QString>("moment");  // of the Cancel
        for (const bool answerFirst : {false, true}) {
            const char *order = answerFirst ? "the mark answered first" : "answered in order";
            QTest::addRow("%s, no Cancel", order) << "0:128:5000" << answerFirst << false << "never";
            QTest::addRow("%s, Cancel as the block is asked", order) << "0:128:5000" << answerFirst << false << "asked";
            QTest::addRow("%s, Cancel in the quiet", order) << "0:128:5000" << answerFirst << false << "quiet";
            QTest::addRow("%s, Cancel once the block is given up", order) << "0:128:5000" << answerFirst << false << "given up";
        }
        QTest::newRow("a snapshot block short of its last byte, the mark answered first, read completely")
            << "768:255:6000" << true << true << "never";
    }
    // A memory block's answer stops part-way, then a quiet past the 2 s time-out, then its rest; the
    // instrument answers the connect poll sent to let late answers in either in its turn or at once,
    // before that rest. The serial log shows frames only, never the block's raw bytes as one, and no
    // checksum error. A Cancel at any moment of it: the serial number goes out once after the Cancel
    // and is answered at once (nothing resent), and nothing is stored. Without one the download ends
    // with every log stored.
    void aStalledBlockIsNeverAFrame()
    {
        QFETCH(QString, stall);
        QFETCH(bool, answerFirst);
        QFETCH(bool, complete);
        QFETCH(QString, moment);
        Program p;
        QStringList faults{QStringLiteral("--stall-block"), stall};
        if (answerFirst)
            faults << QStringLiteral("--mark-first") << QStringLiteral("2000");
        // The wait that follows a block given up ends at the mark's answer: answered late, it lasts
        // long enough for a Cancel.
        if (moment == QLatin1String("given up"))
            faults << QStringLiteral("--poll-late") << QStringLiteral("500");
        QVERIFY(p.start(QStringLiteral("Auto Load Mode\tFalse\tFalse\tFalse\r\nTimeout\t2\r\nCompletely Read\t%1\r\n")
                            .arg(complete ? QStringLiteral("True") : QStringLiteral("False")),
                        faults));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        bool cancelled = false;
        const auto cancel = [&p, &cancelled] {
            if (cancelled || !p.upload().cmdUpload->isEnabled())
                return;
            cancelled = true;
            TestSupport::postClick(p.upload().cmdUpload);
        };
        const auto blockAsked = [&p] { return p.link().LastFrame().contains("EP,R,0000") && p.link().Status() == uclQmif::StBlock; };
        QTimer quiet;  // a second into the quiet
        quiet.setSingleShot(true);
        QObject::connect(&quiet, &QTimer::timeout, p.w.get(), cancel);
        QObject::connect(&p.link(), &uclQmif::StsTransmit, p.w.get(), [&] {
            if (moment == QLatin1String("quiet") && !quiet.isActive() && !cancelled && blockAsked())
                quiet.start(1000);
            QTimer::singleShot(0, p.w.get(), [&] {
                if (moment == QLatin1String("asked") && blockAsked())
                    cancel();
            });
        });
        const auto givenUp = blockGivenUpWatch(p, [&] {
            if (moment == QLatin1String("given up"))
                cancel();
        });
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        const bool cancelling = moment != QLatin1String("never");
        QCOMPARE(cancelled, cancelling);
        QCOMPARE(p.paneHas(red(5462)), cancelling);  // "Communication Canceled."
        const QString log = p.serialLog();
        QVERIFY2(!log.contains(QLatin1String("Check SUM error")), qPrintable(log));
        static const QRegularExpression frameLine(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  < \\[STX\\]0001[\\x20-\\x7e]*\\[(EOT|ETB)\\]"));
        static const QRegularExpression byteCode(QStringLiteral("\\[[0-9A-F]{2}\\]"));
        for (const QString &line : log.split(QStringLiteral("\r\n"))) {
            if (!line.contains(QLatin1String(" < ")))
                continue;
            QVERIFY2(frameLine.match(line).hasMatch() && line.count(QLatin1String("[STX]")) == 1
                         && !line.contains(byteCode),
                     qPrintable(line));
        }
        // after the Cancel, or the walk's last block: marks, and the serial number once
        QStringList after = sentAfter(log, cancelling ? QStringLiteral("= User Cancel =") : QString());
        after = after.mid(after.lastIndexOf(QStringLiteral("EP,R")) + 1);
        after.removeAll(QStringLiteral("RC,R"));
        QVERIFY2(after == QStringList{QStringLiteral("IN,R")}, qPrintable(log));
        const QStringList received = framesIn(p.received());
        QCOMPARE(received.mid(received.lastIndexOf(QStringLiteral("EP,R"))).count(QStringLiteral("IN,R")), 1);
        if (cancelling) {
            QCOMPARE(p.stored(), TestSupport::nothingStored(p.expected));
            QVERIFY(p.w->cmdDown[0]->isEnabled() && !p.w->cmdDown[3]->isEnabled());
        } else {
            QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
            QVERIFY(p.w->cmdDown[3]->isEnabled());
        }
    }

    void aTailAfterTheMarksAnswerIsNoBlock_data()
    {
        QTest::addColumn<QString>("stall");  // block:bytes sent:quiet ms
        QTest::newRow("1 byte") << "0:1:4000";
        QTest::newRow("128 bytes") << "0:128:4000";
        QTest::newRow("200 bytes of the second half's first block") << "128:200:4000";
    }
    // The instrument answers the mark sent after a stalled block's time-out before the rest of the
    // block (that rest 30 ms after): the rest and the answer asked again are never taken for the
    // block. The run ends whole, every log as held, or fails with nothing stored and nothing cleared.
    void aTailAfterTheMarksAnswerIsNoBlock()
    {
        QFETCH(QString, stall);
        Program p;
        QVERIFY(p.start(kAutomatic, {QStringLiteral("--stall-block"), stall, QStringLiteral("--mark-first"), QStringLiteral("30")}));
        const Line complete{GetResText(5410).remove(QStringLiteral("\r\n")), LogColors::AutoEnd};
        QVERIFY2(p.waitForWork([&] { return p.paneHas(complete) || p.paneHas(red(5411)); }), qPrintable(p.serialLog()));
        const QStringList sent = framesIn(p.received());
        QVERIFY2(sent.count(QStringLiteral("RC,R")) > 1, qPrintable(sent.join(u' ')));  // the mark went out
        if (p.paneHas(complete)) {
            QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
            QCOMPARE(sent.count(QStringLiteral("XC,W")), 1);
        } else {
            QCOMPARE(p.stored(), TestSupport::nothingStored(p.expected));
            QVERIFY2(!sent.contains(QStringLiteral("XC,W")), qPrintable(sent.join(u' ')));
        }
    }

    // A block that stays quiet past the whole run (automatic mode with the data's removal): the run
    // fails, the instrument is told to switch off, and what it still owed comes after: the block's
    // rest is no frame of the serial log, the answers to the marks are no new connection, and no
    // second run follows.
    void aLongStallGivesOneRun()
    {
        Program p;
        QVERIFY(p.start(kAutomatic, {QStringLiteral("--stall-block"), QStringLiteral("0:200:30000")}));
        QVERIFY2(p.waitForWork([&] { return p.paneHas(red(5411)); }), qPrintable(p.serialLog()));
        const int offs = int(sentAfter(p.serialLog(), QString()).count(QStringLiteral("RO,W")));
        QVERIFY(offs >= 1);
        // The instrument, once out of its stall, answers all it was asked and switches off at the
        // power-off: the serial log shows that answer.
        const QRegularExpression offAnswered(QStringLiteral(" < \\[STX\\]0001RO,W"));
        QVERIFY2(p.waitForWork([&] { return p.serialLog().contains(offAnswered); }), qPrintable(p.serialLog()));
        QCoreApplication::processEvents();
        const QString log = p.serialLog();
        QCOMPARE(log.count(GetResText(5501).section(QLatin1Char('.'), 0, 0)), 1);
        QCOMPARE(p.pane().count(red(5411)), 1);
        QCOMPARE(p.pane().count(Line(GetResText(5432), LogColors::Connected)), 1);
        QVERIFY2(!log.contains(QLatin1String("Check SUM error")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("\xff")), qPrintable(log));
        const QStringList sent = sentAfter(log, QString());
        QCOMPARE(int(sent.count(QStringLiteral("RO,W"))), offs);
        // after the switch-off only its resends and the connection polls
        for (const QString &code : sent.mid(sent.indexOf(QStringLiteral("RO,W"))))
            QVERIFY2(code == QLatin1String("RO,W") || code == QLatin1String("RC,R"), qPrintable(sent.join(u' ')));
        QVERIFY(!sent.contains(QStringLiteral("XC,W")));
        QCOMPARE(p.stored(), TestSupport::nothingStored(p.expected));
    }

    void aLostLinkEndsADownloadByHand_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("while a block's answer given up at its time-out is let in") << "asked again";
        QTest::newRow("while the logs are stored") << "store";
    }
    // After a complete download that left every command offered, the next one loses the instrument and
    // another is plugged into the same port at once: the download is not made again on that one, and
    // once it has connected it is offered what a new instrument is (its information, a complete
    // download, the power off), never the log download or the clear of the instrument that went.
    void aLostLinkEndsADownloadByHand()
    {
        QFETCH(QString, moment);
        Program p;
        const QString settings = QStringLiteral("Auto Load Mode\tFalse\tFalse\tFalse\r\nTimeout\t2\r\n");
        QVERIFY(p.start(settings, {QStringLiteral("--late-block"), QStringLiteral("0:3000")}));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        int walks = 0;
        QObject::connect(&p.link(), &uclQmif::DumpMessage, p.w.get(), [&walks](const QString &text) {
            walks += text == QLatin1String("Initialize Local Image");
        });
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        for (QPushButton *b : p.w->cmdDown)
            QVERIFY(b->isEnabled());

        InstrumentSwap swap(p, std::nullopt);
        const auto givenUp = blockGivenUpWatch(p, [&] {
            if (moment == QLatin1String("asked again"))
                swap();
        });
        QObject::connect(p.w->rtbLog, &QTextEdit::textChanged, p.w.get(), [&] {
            if (moment == QLatin1String("store") && p.pane().count(green(5418)) == 2)
                swap();
        });
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QVERIFY(swap.done());
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));

        QCOMPARE(p.pane().count(Line(GetResText(5432), LogColors::Connected)), 2);
        QVERIFY(p.w->cmdDown[1]->isEnabled() && p.w->cmdDown[4]->isEnabled());
        QVERIFY(!p.w->cmdDown[2]->isEnabled());
        QVERIFY(!p.w->cmdDown[3]->isEnabled());
        QCOMPARE(walks, 2);  // one walk a download
        QCOMPARE(p.paneHas(red(5466)), moment == QLatin1String("asked again"));
        QCOMPARE(framesIn(p.received(QStringLiteral("second.txt"))).filter(QRegularExpression(QStringLiteral(",[WC]$|^EP"))),
                 QStringList());
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
    }

    // In automatic mode a database found damaged at start refuses the run the instrument's connection
    // starts. The run still begins and ends as every run does: its start line, why (in the
    // interface's language, Japanese here), the power-off and the failed run's closing lines; nothing
    // is asked of the instrument's memory and nothing is cleared. "FRAM DUMP" clicked meanwhile is
    // refused, as is "Date/Time Set".
    void anAutomaticRunRefusedAtStartEndsAsAFailedRun()
    {
        const bool japanese = true;
        const TestSupport::InterfaceLanguage language(japanese);
        Program p;
        QFile damaged(p.file(QStringLiteral("QM7T.mdb")));
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(QByteArray("SQLite format 3").leftJustified(4096, '\x11')) > 0);
        damaged.close();
        Dialogs::clearShown();
        bool clicked = false;
        const auto clickDumpList = [&p, &clicked] {
            if (clicked || !p.w || !p.paneHas(red(30222)))
                return;
            clicked = true;
            // taken in the pause before the power-off
            TestSupport::postClick(p.w->cmdInst[4]);
            TestSupport::postClick(p.w->cmdOptionDisp[8]);
            TestSupport::postClick(p.w->cmdOption[1]);
        };
        QVERIFY(p.start(kAutomatic));
        QObject::connect(p.w->rtbLog, &QTextEdit::textChanged, p.w.get(), clickDumpList);
        clickDumpList();
        QVERIFY(p.waitForWork([&] { return p.paneHas(red(5411)); }));
        QVERIFY(!p.w->StoreRefusal.isEmpty());

        QFile log(p.file(QStringLiteral("SerialLog.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString serial = QStringDecoder(japanese ? "windows-31j" : "windows-1252").decode(log.readAll());
        const qsizetype started = serial.indexOf(GetResText(5501).section(QLatin1Char('.'), 0, 0));
        const qsizetype refused = serial.indexOf(GetResText(30222));
        QVERIFY2(started >= 0 && refused > started, qPrintable(serial));
        QVERIFY2(serial.indexOf(p.w->StoreRefusal, refused) > refused, qPrintable(serial));
        QVERIFY2(serial.indexOf(GetResText(5511).section(QLatin1Char('.'), 0, 0), refused) > refused, qPrintable(serial));
        QList<Line> pane = p.pane();
        pane.removeAll(Line{QString(), LogColors::Failure});  // the line break a text ends with
        const qsizetype opened = pane.indexOf(Line{GetResTextForModel(5401, QStringLiteral("QM-7T")).remove(QStringLiteral("\r\n")),
                                                   LogColors::AutoStart});
        QVERIFY(opened >= 0 && pane.indexOf(red(30222)) > opened);
        QCOMPARE(pane.last(), red(5411));
        const QStringList sent = framesIn(p.received());
        QVERIFY2(sent.contains(QStringLiteral("RO,W")), qPrintable(sent.join(u' ')));
        QVERIFY2(!sent.contains(QStringLiteral("EP,R")) && !sent.contains(QStringLiteral("XC,W"))
                     && !sent.contains(QStringLiteral("EF,R")),
                 qPrintable(sent.join(u' ')));
        QVERIFY(clicked);
        QStringList boxes;
        for (const auto &box : Dialogs::shown())
            boxes << box.text;
        QCOMPARE(boxes.count(GetResText(5367)), 2);
        QVERIFY(!boxes.contains(GetResText(5309)));  // nothing asked to be written
        QVERIFY2(!sent.contains(QStringLiteral("DT,W")), qPrintable(sent.join(u' ')));
    }
};

QTEST_MAIN(TestDownloadEndings)
#include "tst_downloadendings.moc"
