#pragma once
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

#include "support/SimulatorProcess.h"

class frmMain;
class frmUpload;
class uclQmif;

namespace TestSupport {
// A line of the log pane: its text and colour.
using Line = QPair<QString, QRgb>;
// The settings of the automatic mode with the data's removal, answers waited for 1 s and asked once more.
inline const QString kAutomatic = QStringLiteral("Auto Load Mode\tTrue\tTrue\tFalse\r\nTimeout\t1\r\nRetry\t1\r\n");
// The resource text as the pane shows it in green (a step) or red (a failure).
Line green(int id);
Line red(int id);

// The main window started in a program folder of its own, its link on the simulator behind an
// adapter's device path. The log pane is recorded as it grows, also across the emptying after a
// power off.
class SimulatedProgram {
public:
    ~SimulatedProgram();

    // settings: the settings file's text; simArgs: the simulator's faults; scenario: its image.
    bool start(const QString &settings, const QStringList &simArgs = {}, const QString &scenario = QStringLiteral("download"));
    // The simulator behind a fixed device path, as an adapter's: started again, it takes the same path.
    // What it receives goes to the named file of the folder; faults: its own (none: those of start).
    bool plugIn(const QString &record = QStringLiteral("received.txt"), const std::optional<QStringList> &faults = {});
    // The simulator stopped and its device path gone, as an adapter's goes when it is pulled out: a
    // path left pointing at the stopped simulator's terminal would reach whichever simulator (of a
    // test running beside this one) is given that terminal next.
    void unplug();
    QString adapter() const { return file(QStringLiteral("ttyUSB0")); }
    QString file(const QString &name) const { return dir.filePath(name); }
    frmUpload &upload();
    uclQmif &link();
    QList<Line> pane() const { return m_before + m_last; }
    bool paneHas(const Line &line) const { return pane().contains(line); }
    QString serialLog() const;
    QString received(const QString &record = QStringLiteral("received.txt")) const;
    // What the database holds of the image's logs (TestSupport::storedLogs).
    QJsonObject stored() const;
    bool waitForWork(const std::function<bool()> &done) const;

    QTemporaryDir dir;
    SimulatorProcess sim;
    std::unique_ptr<frmMain> w;
    QJsonObject expected;

private:
    QList<Line> m_before, m_last;
    QStringList m_simArgs;
};
}  // namespace TestSupport
