/*
 * Turns paths fixed at compile time into strings for the tests and picks display numbers.
 */
#include "support/TestSupport.h"

#include <QCoreApplication>

namespace TestSupport {
QString binDir() { return QStringLiteral(QM7T_BIN_DIR); }
QString buildDir() { return QStringLiteral(QM7T_BUILD_DIR); }
QString testDataDir() { return QStringLiteral(QM7T_TEST_DATA_DIR); }
QString toolPath(const QString &name) { return binDir() + QLatin1Char('/') + name; }
QStringList xvfbRunOptions()
{
    // Process 20123 starts at display 100 + 123 = 223.
    return {QStringLiteral("-a"), QStringLiteral("-n"),
            QString::number(100 + QCoreApplication::applicationPid() % 20000)};
}
}  // namespace TestSupport
