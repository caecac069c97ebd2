// Linked into every test: windows the tests build without the program's start-up get the
// program's style all the same.
#include <QApplication>

#include "platform/QmFrameStyle.h"

namespace {
void useProgramStyle()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setStyle(new QmFrameStyle);
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(useProgramStyle)
