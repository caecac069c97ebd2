#pragma once
#include <QString>

#include <functional>

namespace TestSupport {
// Runs act in a child process, traced, and kills it (SIGKILL, as a crash or a power cut ends it) as
// it enters the system call number call (SYS_ftruncate, say) on a descriptor of the file at path:
// what the file system holds then is what such an end leaves. True when the child was killed there;
// false when it ended without making that call, or could not be traced.
bool killAtCall(long call, const QString &path, const std::function<void()> &act);
}  // namespace TestSupport
