#pragma once
#include <QString>

// Where the build put the program and its tools, and where the test fixtures lie.
namespace TestSupport {
QString binDir();
QString buildDir();
QString testDataDir();  // the tests/ folder of the source tree
QString toolPath(const QString &name);  // an executable of the build, e.g. "qm7t_sim"
}  // namespace TestSupport
