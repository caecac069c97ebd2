#include "app/RunProgram.h"

#include <QApplication>
#include <QDir>

#include <memory>

#include "app/frmOpen.h"
#include "core/CommandLine.h"
#include "core/ResourceStrings.h"
#include "core/SingleInstance.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/LostDisplay.h"
#include "platform/QmFrameStyle.h"
#include "platform/QtTranslations.h"
#include "platform/TerminationSignals.h"

int RunProgram(QApplication &app)
{
    QApplication::setStyle(new QmFrameStyle);
    LoadQtTranslations();
    // From the first moment on, a log-off or Ctrl+C ends the program in order; a box open then is
    // ended with it.
    TerminationSignals::instance();

    // A folder that cannot be told from the switch is no reason to use another one.
    const QStringList arguments = app.arguments().mid(1);
    const CommandLineSwitches switches = ParseArguments(arguments);
    if (switches.malformed) {
        Dialogs::message(GetResText(30750, {CommandLineText(arguments)}) + QStringLiteral("\n\n") + GetResText(30751),
                         int(Dialogs::OkOnly) + int(Dialogs::Critical), GetResText(5001));
        return 2;
    }

    // One running copy per program folder; the second leaves everything as it is.
    SingleInstance instance(QDir::currentPath());
    if (!instance.acquire()) {
        Dialogs::message(GetResText(99), int(Dialogs::OkOnly) + int(Dialogs::Critical), GetResText(5001));
        return 0;
    }

    ApplyCommandLine(switches);

    // Kept until the program ends, so that a close never deletes the window under code that still
    // runs in it.
    std::unique_ptr<frmMain> window;
    frmOpen::setHandOver([&window] {
        window = std::make_unique<frmMain>();
        if (!window->Form_Load()) {
            window.reset();
            QCoreApplication::exit(0);
            return;
        }
        window->show();
    });
    // A display that goes away ends the process from within the loop.
    const LostDisplay lastWork([&window, &instance] {
        TerminationSignals::displayLost();
        if (window)
            window->closeWithoutDisplay();
        instance.release();
    });
    auto *start = new frmOpen;
    start->show();
    const int code = app.exec();
    frmOpen::setHandOver({});
    return code;
}
