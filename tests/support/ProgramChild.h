#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

namespace TestSupport {
// The program as main() runs it, in a process of the test binary itself, so that the test can
// drive it to a place a user reaches by clicking and then end it from outside (a log-off, Ctrl+C).
// The test's main() hands over to runIfChild() first.
//
// In the child the steps are made one after the other, each once it can be: the object name of a
// button to click as soon as it is shown and enabled (in the main window or in a window it opened:
// "cmdInst_4", "cmdOptionDisp_7"), "connected", which waits until the link has found the
// instrument, "folder:<kind folder letter>", which chooses the first such folder of the shown
// browse tree as a click does, or "enter", which presses Return in the window that waits for its
// user (a save dialog takes the name it proposes). Every modal window is announced on standard output as it is shown:
// "shown <class> <title>"; every step as it is made: "step <step>" (a click's just before it).
class ProgramChild {
public:
    // When this process was started as the program: runs it and returns its exit code; otherwise -1.
    static int runIfChild(int argc, char **argv);

    // The program in the folder with its dialogs unscripted (a window waits for its user), the
    // steps and the extra environment given.
    void start(const QString &folder, const QStringList &steps, const QStringList &environment = {});
    // Waits until a modal window of the class is shown; false when the program ended or stopped
    // making progress first.
    bool waitForShown(const QString &className);
    // Waits until the step is being made; false as above.
    bool waitForStep(const QString &step);
    // All the program wrote to standard output and standard error so far.
    QString output() const { return m_output; }

    QProcess process;

private:
    bool waitForLine(const QString &line);
    QString m_output;
};
}  // namespace TestSupport
