#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "link/uclQmif.h"
#include "support/SimulatorProcess.h"

// A link connected to a simulator, as the main window sets it up (serial port, RTS and DTR on,
// handshaking 2, "921600,n,8,1"), with the program folder (serial log, images) in a fresh
// temporary folder.
class SimulatedLink {
public:
    SimulatedLink();
    ~SimulatedLink();

    // Sets a link up as the main window does for the simulator's port and opens it; with
    // waitConnect, waits for OnConnect through up to 30 polls (a busy machine's simulator may miss the first).
    static bool openOn(uclQmif &l, int port, bool waitConnect = true, qint16 retry = 3, qint16 timeoutTicks = 30);
    // Starts the simulator with args, opens the port; with waitConnect, waits for OnConnect.
    bool start(const QStringList &args = {}, bool waitConnect = true, qint16 retry = 3, qint16 timeoutTicks = 30);
    uclQmif &link() { return *m_link; }
    SimulatorProcess &simulator() { return m_sim; }
    QString folder() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // The frames the simulator received (when started with "--record" file("received.txt")).
    QStringList received() const;
    QString serialLog() const;

private:
    QTemporaryDir m_dir;
    SimulatorProcess m_sim;
    std::unique_ptr<uclQmif> m_link;
};
