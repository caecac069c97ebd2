#include <QApplication>
#include <QDir>

#include "app/frmOpen.h"
#include "core/CommandLine.h"
#include "core/ResourceStrings.h"
#include "core/SingleInstance.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmFrameStyle.h"
#include "platform/QtTranslations.h"
#include "platform/TerminationSignals.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(new QmFrameStyle);
    LoadQtTranslations();
    // From the first moment on, a log-off or Ctrl+C ends the program in order.
    TerminationSignals::instance();

    // One running copy per program folder; the second leaves everything as it is.
    SingleInstance instance(QDir::currentPath());
    if (!instance.acquire()) {
        // Nothing to keep: a close request ends the box and the program at once.
        TerminationSignals *close = TerminationSignals::instance();
        QObject::connect(close, &TerminationSignals::requested, &app, [] { QCoreApplication::exit(0); });
        if (!close->wasRequested())
            Dialogs::message(GetResText(99), int(Dialogs::OkOnly) + int(Dialogs::Critical), GetResText(5001));
        return 0;
    }

    ApplyCommandLine(ParseArguments(app.arguments().mid(1)));

    frmOpen::setHandOver([] {
        auto *window = new frmMain;
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (!window->Form_Load()) {
            delete window;
            QCoreApplication::exit(0);
            return;
        }
        window->show();
    });
    auto *start = new frmOpen;
    start->show();
    return app.exec();
}
