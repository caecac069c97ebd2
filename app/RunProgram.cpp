#include "app/RunProgram.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <memory>

#include "app/frmOpen.h"
#include "core/CommandLine.h"
#include "core/NativeName.h"
#include "core/ResourceStrings.h"
#include "core/SingleInstance.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/LostDisplay.h"
#include "platform/QmFrameStyle.h"
#include "platform/QtTranslations.h"
#include "platform/TerminationSignals.h"

namespace {
// A folder the program cannot use: what, its name, why and what to do. Nothing is made or changed.
int refuseFolder(int what, const QString &folder, int advice)
{
    Dialogs::message(GetResText(what) + QStringLiteral("\n") + QDir::toNativeSeparators(folder)
                         + QStringLiteral("\n\n") + GetResText(30861) + QStringLiteral("\n\n") + GetResText(advice),
                     int(Dialogs::OkOnly) + int(Dialogs::Critical), GetResText(5001));
    return 2;
}
}  // namespace

int RunProgram(QApplication &app, const char *const *argv)
{
    QApplication::setStyle(new QmFrameStyle);
    LoadQtTranslations();
    // From the first moment on, a log-off or Ctrl+C ends the program in order; a box open then is
    // ended with it.
    TerminationSignals::instance();

    // A folder that cannot be told from the switch is no reason to use another one.
    const QStringList arguments = app.arguments().mid(1);
    QList<QByteArray> native;
    for (qsizetype i = 1; i <= arguments.size(); ++i)
        native << QByteArray(argv[i]);
    const CommandLineSwitches switches = ParseArguments(arguments, native);
    if (switches.malformed) {
        Dialogs::message(GetResText(30750, {CommandLineText(arguments)}) + QStringLiteral("\n\n") + GetResText(30751),
                         int(Dialogs::OkOnly) + int(Dialogs::Critical), GetResText(5001));
        return 2;
    }
    // A folder whose name its text does not keep would have every file made beside it, under
    // another name.
    if (const QByteArray folder = CurrentFolderNative(); !NameKeptInText(folder))
        return refuseFolder(30860, QFile::decodeName(folder), 30862);
    if (switches.folderNotText)
        return refuseFolder(30863, switches.dataLocation, 30864);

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
