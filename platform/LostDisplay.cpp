#include "platform/LostDisplay.h"

#include <QCoreApplication>
#include <QThread>

namespace {
std::function<void()> g_lastWork;
QtMessageHandler g_previous = nullptr;

// The exit() comes right after the message: static objects would already be gone in a handler of
// exit() itself.
void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke")) && g_lastWork
        && QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        const std::function<void()> work = std::move(g_lastWork);
        g_lastWork = nullptr;
        work();
    }
    if (g_previous)
        g_previous(type, context, message);
}
}  // namespace

LostDisplay::LostDisplay(std::function<void()> lastWork)
{
    g_lastWork = std::move(lastWork);
    g_previous = qInstallMessageHandler(onMessage);
}

LostDisplay::~LostDisplay()
{
    qInstallMessageHandler(g_previous);
    g_lastWork = nullptr;
}
