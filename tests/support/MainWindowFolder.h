#pragma once
#include <QString>

#include <memory>

class frmMain;

// A main window loaded on a folder of its own below parent (its program, data and database folder,
// made the current folder), with the program-wide values reset first, sized and shown; nullptr when
// the load refused.
namespace TestSupport {
std::unique_ptr<frmMain> loadedMainWindow(const QString &parent);
}
