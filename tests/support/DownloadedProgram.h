#pragma once
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

#include "core/VbDate.h"
#include "support/SimulatorProcess.h"

class frmMain;

namespace TestSupport {
// The main window in a program folder of its own, its link on the simulator; after download()
// every page has the instrument's data to show.
class DownloadedProgram {
public:
    ~DownloadedProgram();

    // Started afresh with the command line's text (the program-wide values reset first), loaded and
    // shown at its first size; false when the folder, the simulator or the load failed. settings: more
    // lines of its settings file, as bytes, after the line that keeps the automatic mode off.
    bool start(const QString &commandLine = QString(), const QByteArray &settings = QByteArray());
    // Ended as the user ends it (its settings file written), then started again in the same folder,
    // with the same command line; false when the load failed.
    bool restart();
    // A complete download, as the button starts it; false when it stored no alarm trend.
    bool download();
    // Chooses the first alarm-trend folder of the browse tree, as a click on it does.
    void chooseAlarmTrend();
    // On the browse page, chooses that folder and clicks "View Data": the viewer shows its first log.
    void viewAlarmTrend();

    QTemporaryDir dir;
    SimulatorProcess sim;
    std::unique_ptr<frmMain> w;

private:
    bool load();
    QString m_commandLine;
};

// The first stored log of the kind, 0 when there is none.
qint32 firstLog(int types);
// The date the log's header row holds.
VbDate datesOf(qint32 seqNo);
}  // namespace TestSupport
