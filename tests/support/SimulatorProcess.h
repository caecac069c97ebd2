#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// Starts the instrument simulator (qm7t_sim) on a pseudo-terminal and gives its path. The
// simulator runs until this object goes; silence() and speak() switch its answers off and on.
class SimulatorProcess {
public:
    SimulatorProcess() = default;
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;

    // args: the simulator's options (see its source); false when it did not come up in time.
    bool start(const QStringList &args = {});
    void stop();
    QString ptyPath() const { return m_ptyPath; }
    // A COM-style port number that the serial control resolves to the simulator's terminal.
    int portNumber() const { return m_port; }
    void silence();
    void speak();
    QString errorText() const;

private:
    QProcess m_process;
    QString m_ptyPath;
    int m_port = 0;
};
