#pragma once
#include <QStringList>

#include <functional>

class QProcess;

namespace TestSupport {
// Waits with the event loop running until done() holds. It gives up only when the work has stopped:
// none of the files it writes (a folder stands for every file under it) has changed, in size or
// time, for stallMs. A busy machine makes the wait longer, never a failure.
bool waitWhileWorking(const std::function<bool()> &done, const QStringList &files, int stallMs = 60000);
// What a download writes in a program folder: all of it, the image read aside, the store's journal
// and the simulator's records of what it received among them.
QStringList downloadFiles(const QString &folder);
// The same wait for a program to end.
bool waitForEndWhileWorking(QProcess &program, const QStringList &files, int stallMs = 60000);
}  // namespace TestSupport
