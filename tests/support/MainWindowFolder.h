#pragma once
#include <QString>

#include <memory>

class frmMain;

// A main window loaded on a folder of its own below parent (its program, data and database folder,
// made the current folder), with the program-wide values reset first, sized and shown; nullptr when
// the load refused.
namespace TestSupport {
std::unique_ptr<frmMain> loadedMainWindow(const QString &parent);
// A start of the program in the folder (its program folder, made the current folder): the
// program-wide values reset, the main window loaded and shown; nullptr when the load refused.
std::unique_ptr<frmMain> startedMainWindow(const QString &folder);
// A main window, not loaded, whose data folder is dataFolder, holding the database as the program
// makes it; the program-wide values are reset first. nullptr when the database was not made.
std::unique_ptr<frmMain> mainWindowWithDatabase(const QString &dataFolder);
}
