#pragma once
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/SimulatorProcess.h"

// The program as a user runs it in automatic mode, in a process of its own: a program folder with
// its settings file, and the simulator serving an image built from a named scenario.
class AutoRun {
public:
    // mode: the three automatic-mode boxes, e.g. "True\tTrue\tFalse" (download, remove data, end).
    bool prepare(const QString &mode, const QString &scenario = QStringLiteral("download"));
    // The settings file's automatic-mode boxes, for the next start.
    bool setMode(const QString &mode);
    // The instrument plugged in again; what it receives goes to the named file of the folder.
    bool restartSimulator(const QString &record = QStringLiteral("received.txt"));
    // locale: LC_ALL for the program (the interface language), the test's own when empty.
    void startProgram(const QString &locale = QString());
    QString file(const QString &name) const { return dir.filePath(name); }
    QString serialLog() const;
    // What the instrument received (one frame a line), in the named file of the folder.
    QString received(const QString &record = QStringLiteral("received.txt")) const;
    // What the program and the simulator write while the download goes on.
    QStringList workFiles() const;
    // Waits until the serial log holds the line; false only when the run stopped making progress.
    bool waitForLogLine(const char *line) const;

    QTemporaryDir dir;
    SimulatorProcess sim;
    QStringList simulatorFaults;  // options the simulator starts with beside its image and record
    QStringList programArgs;      // the program's command line
    QProcess program;
    QJsonObject expected;
};
