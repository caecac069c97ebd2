#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace TestSupport {
// Runs act in a child process, traced, and kills it (SIGKILL, as a crash or a power cut ends it) as
// it enters the system call number call (SYS_ftruncate, say) on a descriptor of the file at path:
// what the file system holds then is what such an end leaves. True when the child was killed there;
// false when it ended without making that call, or could not be traced.
bool killAtCall(long call, const QString &path, const std::function<void()> &act);
// The same, killed as it enters its step-th call (from 1) that changes the file system: a write, a
// cut, a sync, a space reservation or a change of attributes of a file in one of folders, or any file
// made, removed or renamed. False when it ended with fewer such calls.
bool killAtStep(int step, const QStringList &folders, const std::function<void()> &act);
}  // namespace TestSupport
