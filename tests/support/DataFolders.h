#pragma once
#include <QString>

// Points the program's folders into a test's own folder: program folder, "Data" (made) and the
// database path "QM7T.mdb" (not made).
namespace TestSupport {
void useDataFolders(const QString &folder);
}
