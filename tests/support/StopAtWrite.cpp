/*
 * Watches a path's folder with inotify and sends SIGSTOP to a process at the first event bearing
 * the file's name. The constructor sets the watch, stop() starts the thread that reads the queued
 * events, and the destructor raises m_quit and joins that thread before it closes the descriptor.
 */
#include "support/StopAtWrite.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace TestSupport {
StopAtWrite::StopAtWrite(const QString &path) : m_name(QFile::encodeName(QFileInfo(path).fileName()))
{
    m_fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (m_fd >= 0
        && inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(path).absolutePath()).constData(), IN_MODIFY | IN_MOVED_TO)
               < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

StopAtWrite::~StopAtWrite()
{
    m_quit = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

void StopAtWrite::stop(qint64 pid)
{
    // A thread stays joinable after run() returns, so one object serves one process and a second
    // call does nothing.
    if (watching() && !m_thread.joinable())
        m_thread = std::thread([this, pid] { run(pid); });
}

void StopAtWrite::run(qint64 pid)
{
    alignas(inotify_event) char buffer[4096];
    while (!m_quit) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)  // a look at m_quit now and then
            continue;
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->len > 0 && m_name == event->name) {
                ::kill(pid_t(pid), SIGSTOP);
                m_stopped = true;
                return;
            }
            // Events vary in length: len counts the name that follows the fixed part, padding
            // included.
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
}
}  // namespace TestSupport
