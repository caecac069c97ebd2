#pragma once
#include <QString>
#include <QStringList>

// Where the build put the program and its tools, and where the test fixtures lie.
namespace TestSupport {
QString binDir();
QString buildDir();
QString testDataDir();  // the tests/ folder of the source tree
QString toolPath(const QString &name);  // an executable of the build, e.g. "qm7t_sim"
// The options of xvfb-run that pick a free display; tests that start together begin their search at
// different numbers, so that two servers never race for one.
QStringList xvfbRunOptions();
}  // namespace TestSupport
