// Linked into every test: a suite started by hand gets the time limit that ctest gives each test
// function, since the download suites drive whole programs and a loaded machine slows them down
// far past QtTest's own five minutes.
#include <QCoreApplication>

namespace {
void takeTheSuitesTimeLimit()
{
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "900000");
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(takeTheSuitesTimeLimit)
