/*
 * Gives tests a main window on a new folder, on a folder they name, or with just its database
 * prepared. Both ways of building one reset the program-wide values before the window is
 * constructed.
 */
#include "support/MainWindowFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "core/Globals.h"
#include "mainwindow/frmMain.h"

namespace TestSupport {
std::unique_ptr<frmMain> loadedMainWindow(const QString &parent)
{
    // Keeps the folder names of two calls within the same millisecond apart.
    static int run = 0;
    const QString folder = QDir(parent).filePath(QStringLiteral("%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(++run));
    return QDir().mkpath(folder) ? startedMainWindow(folder) : nullptr;
}

std::unique_ptr<frmMain> startedMainWindow(const QString &folder)
{
    ResetGlobals();
    // The current folder is not set back here, so later relative paths start from it.
    if (!QDir::setCurrent(folder))
        return nullptr;
    auto w = std::make_unique<frmMain>();
    if (!w->Form_Load())
        return nullptr;
    w->resize(1100, 820);
    w->show();
    return w;
}

std::unique_ptr<frmMain> mainWindowWithDatabase(const QString &dataFolder)
{
    ResetGlobals();
    gDataLocationOverride = dataFolder;
    auto w = std::make_unique<frmMain>();
    if (!w->PrepareDatabase() || !QFile::exists(gDatabasePath))
        return nullptr;
    return w;
}
}  // namespace TestSupport
