#pragma once
#include <QString>

#include <atomic>
#include <thread>

namespace TestSupport {
// Stops a process (SIGSTOP) when something is written at a path: a line added to the file, or a file
// renamed there. The watch is set when the object is made, before the process starts, so that no
// write goes unseen; a thread blocked on it stops the process as the write is reported, not at a
// test's next look, which a short piece of work ends before.
class StopAtWrite {
public:
    explicit StopAtWrite(const QString &path);
    ~StopAtWrite();
    StopAtWrite(const StopAtWrite &) = delete;
    StopAtWrite &operator=(const StopAtWrite &) = delete;
    // The folder of the path could be watched.
    bool watching() const { return m_fd >= 0; }
    // Starts watching on behalf of the process pid (writes since the object was made count).
    void stop(qint64 pid);
    // The process was stopped.
    bool stopped() const { return m_stopped; }

private:
    void run(qint64 pid);

    int m_fd = -1;
    QByteArray m_name;
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};
}  // namespace TestSupport
