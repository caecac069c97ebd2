/*
 * Cuts a piece of work off at a chosen system call, as a sudden death of the process would.
 * killWhere forks, runs the work in the child under ptrace and asks a predicate at the entry of
 * its calls; killAtCall and killAtStep differ in that predicate. The result is true when the child
 * was killed there, false when it ended first or couldn't be traced. What the work changes in
 * ordinary memory stays in the child, so the caller sees only its effect outside, such as on
 * files.
 */
#include "support/KillAtCall.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <cstdint>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {
namespace {
// The file the child's descriptor fd stands for.
QString fileOf(pid_t pid, unsigned long long fd)
{
    return QFileInfo(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd)).symLinkTarget();
}

// Runs act in a traced child and kills it as it enters the first call that killHere picks.
bool killWhere(const std::function<bool(pid_t, const __ptrace_syscall_info &)> &killHere,
               const std::function<void()> &act)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // stopped until the parent traces every call
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0 && ::raise(SIGSTOP) == 0)
            act();
        ::_exit(0);
    }
    int status = 0;
    // TRACESYSGOOD marks call stops as SIGTRAP | 0x80, which tells them from real signals;
    // EXITKILL ends the child if this process dies.
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)
        || ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return false;
    }
    for (int signal = 0;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void *>(intptr_t(signal))) != 0
            || ::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
            break;
        // a signal of the child's own is handed on
        signal = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
        if (signal)
            continue;
        __ptrace_syscall_info info {};
        // A call stops at entry and again at exit; at entry it hasn't run yet, so a kill here
        // leaves its effect out.
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) > 0 && info.op == PTRACE_SYSCALL_INFO_ENTRY
            && killHere(pid, info)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return true;
        }
    }
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    return false;
}
}  // namespace

bool killAtCall(long call, const QString &path, const std::function<void()> &act)
{
    // The /proc links hold resolved paths, so path is resolved too, and the file must exist
    // beforehand.
    const QString file = QFileInfo(path).canonicalFilePath();
    return killWhere(
        [&](pid_t pid, const __ptrace_syscall_info &info) {
            return long(info.entry.nr) == call && fileOf(pid, info.entry.args[0]) == file;
        },
        act);
}

bool killAtStep(int step, const QStringList &folders, const std::function<void()> &act)
{
    QStringList canonical;
    // The closing slash keeps /tmp/ab from matching the folder /tmp/a.
    for (const QString &folder : folders)
        canonical << QFileInfo(folder).canonicalFilePath() + u'/';
    int steps = 0;
    return killWhere(
        [&](pid_t pid, const __ptrace_syscall_info &info) {
            const long nr = long(info.entry.nr);
            bool changes = false;
            switch (nr) {
            case SYS_unlink: case SYS_unlinkat: case SYS_rename: case SYS_renameat: case SYS_renameat2:
            case SYS_creat: case SYS_link: case SYS_linkat:
                // Counted wherever they act: the folders are checked only for the calls on a
                // descriptor below.
                changes = true;
                break;
            case SYS_openat:
                changes = (info.entry.args[2] & O_CREAT) != 0;
                break;
            case SYS_write: case SYS_pwrite64: case SYS_writev: case SYS_ftruncate: case SYS_fsync:
            case SYS_fdatasync: case SYS_fallocate: case SYS_fchmod: case SYS_fchown: case SYS_fsetxattr:
            case SYS_fremovexattr: {
                const QString file = fileOf(pid, info.entry.args[0]);
                changes = std::any_of(canonical.cbegin(), canonical.cend(),
                                      [&file](const QString &folder) { return file.startsWith(folder); });
                break;
            }
            default:
                break;
            }
            // Steps count from 1: with step 3, two changing calls run and the third doesn't.
            return changes && ++steps == step;
        },
        act);
}
}  // namespace TestSupport
