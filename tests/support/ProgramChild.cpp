/*
 * Runs the test binary a second time as the program and steers it by a list of steps handed over
 * in an environment variable. In the child, runIfChild() sets up the announcing filter and a first
 * timer before RunProgram() takes over, and nextStep() then keeps itself going by timers inside
 * the program's event loops. The parent learns of progress from the lines the child prints, which
 * waitForLine() gathers in m_output. The wording of those lines must therefore agree on both
 * sides.
 */
#include "support/ProgramChild.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

#include "app/RunProgram.h"
#include "browser/LogBrowser.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "support/TestSupport.h"
#include "support/TreeNodes.h"

namespace {
const char *const kStepsVariable = "QM7T_TEST_PROGRAM_STEPS";

// Announces every modal window as it is shown.
class ShownWindows : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow() && widget->isModal()) {
            std::printf("shown %s %s\n", widget->metaObject()->className(), qPrintable(widget->windowTitle()));
            // Output to a pipe is buffered; without the flush the parent could wait for a line
            // still held in the child.
            std::fflush(stdout);
        }
        return false;
    }
};

frmMain *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<frmMain *>(w))
            return main;
    return nullptr;
}

// The same object name may occur in several windows; hidden windows and hidden or disabled buttons
// are passed over, so null means that nothing can be clicked yet and the step is tried again.
QAbstractButton *shownButton(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>(name))
            if (b->isVisible() && b->isEnabled())
                return b;
    }
    return nullptr;
}

// Announces a step that is being made.
void announce(const QString &step)
{
    std::printf("step %s\n", qPrintable(step));
    std::fflush(stdout);
}

// On the browse page, the first folder of the kind letter chosen, as a click on it chooses it (its
// list filled and its first log previewed); false while there is none.
bool chooseFolder(const QString &step)
{
    frmMain *w = mainWindow();
    auto *browser = w ? w->findChild<LogBrowser *>() : nullptr;
    if (!browser || !w->tvwLog->isVisible())
        return false;
    browser->MakeEveryNode();
    // The step's last character is the kind letter: "folder:A" looks for a key ending in " A".
    const QString keyEnd = QStringLiteral(" ") + step.back();
    for (int i = 0; i < w->tvwLog->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *folder = TestSupport::FindNode(w->tvwLog->topLevelItem(i), [&](QTreeWidgetItem *n) {
                return n->data(0, LogBrowser::KeyRole).toString().endsWith(keyEnd);
            })) {
            announce(step);
            browser->tvwLog_NodeClick(folder);
            return true;
        }
    return false;
}

// Makes the first step that can be made now; asked again shortly, also while a window it opened
// waits for its user.
void nextStep(QStringList steps)
{
    if (steps.isEmpty())
        return;
    const QString step = steps.first();
    QAbstractButton *button = nullptr;
    QWidget *modal = nullptr;
    bool done = false;
    if (step == QLatin1String("connected")) {
        const frmMain *w = mainWindow();
        done = w && w->uclQM5530->Connected();
    } else if (step.startsWith(QLatin1String("folder:"))) {
        done = chooseFolder(step);
    } else if (step == QLatin1String("enter")) {
        modal = QApplication::activeModalWidget();
        done = modal != nullptr;
    } else {
        button = shownButton(step);
        done = button != nullptr;
    }
    // A step that cannot be made yet stays at the front and is tried again at the next round.
    if (done)
        steps.removeFirst();
    // The timer is set before the click or key press, since either may open a modal window and not
    // return until it closes. The timer then fires in that window's own event loop, where the next
    // step can act on it. The list it carries has already lost the step being made, so that step
    // is not repeated.
    QTimer::singleShot(50, [steps] { nextStep(steps); });
    if (button) {
        announce(step);
        button->click();
    }
    if (modal) {
        announce(step);
        QTest::keyClick(modal, Qt::Key_Return);
    }
}
}  // namespace

namespace TestSupport {
int ProgramChild::runIfChild(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet(kStepsVariable))
        return -1;
    // This creates the process's QApplication, so the call must come before the test's main()
    // creates one of its own.
    QApplication app(argc, argv);
    ShownWindows shown;
    app.installEventFilter(&shown);
    const QStringList steps = qEnvironmentVariable(kStepsVariable).split(u',', Qt::SkipEmptyParts);
    QTimer::singleShot(0, [steps] { nextStep(steps); });
    return RunProgram(app, argv);
}

void ProgramChild::start(const QString &folder, const QStringList &steps, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QM7T_SCRIPTED_DIALOGS"));
    // A lone comma stands for no steps: the variable is still set, which marks the child, and the
    // split there drops both empty parts.
    env.insert(QString::fromLatin1(kStepsVariable), steps.isEmpty() ? QStringLiteral(",") : steps.join(u','));
    // Put in last, so a pair can override what is set above. The value is all that follows the
    // first equals sign: "A=b=c" sets A to "b=c".
    for (const QString &pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {});
}

bool ProgramChild::waitForShown(const QString &className)
{
    // The closing space ends the class name, so a longer name that begins alike does not match.
    return waitForLine(QStringLiteral("shown ") + className + QLatin1Char(' '));
}

bool ProgramChild::waitForStep(const QString &step)
{
    return waitForLine(QStringLiteral("step ") + step + QLatin1Char('\n'));
}

bool ProgramChild::waitForLine(const QString &line)
{
    // The minute counts from the last output, not from the start, so a slow child that keeps
    // writing is not given up. m_output is never emptied: a line that came earlier satisfies the
    // wait at once, also when the same line is awaited a second time.
    QDeadlineTimer stall(60000);
    while (!m_output.contains(line)) {
        if (process.state() == QProcess::NotRunning || stall.hasExpired())
            return false;
        if (process.waitForReadyRead(200)) {
            m_output += QString::fromUtf8(process.readAll());
            stall.setRemainingTime(60000);
        }
    }
    return true;
}
}  // namespace TestSupport
