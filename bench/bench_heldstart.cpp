// A start of the program while another program holds its database (all of it, as a writer, as a reader):
// from the start to the main window loaded with its refusal. The engine waits 5 s for a held file;
// the target is one such wait, not one for each statement of the opening: at most 10 s a start (exit
// code 1 when one misses it).
//   build/bin/bench_heldstart
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "core/Database.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "support/DatabaseHolder.h"
#include "support/MainWindowFolder.h"

using TestSupport::DatabaseHolder;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Dialogs::setScripted(true);
    constexpr double kTarget = 10.0;
    const struct {
        const char *name;
        DatabaseHolder::Hold hold;
    } holds[] = {{"all of it", DatabaseHolder::Exclusive},
                 {"a writer", DatabaseHolder::Immediate},
                 {"a reader", DatabaseHolder::Reader}};
    bool missed = false;
    for (const auto &h : holds) {
        QTemporaryDir program;
        {
            const auto first = TestSupport::startedMainWindow(program.path());
            if (!first)
                return 2;
            first->closeWithoutQuestion();
        }
        Database::closeAll();
        const DatabaseHolder other(QDir(program.path()).filePath(QStringLiteral("QM7T.mdb")), h.hold);
        if (!other.held())
            return 2;
        QElapsedTimer took;
        took.start();
        const auto held = TestSupport::startedMainWindow(program.path());
        const double seconds = took.elapsed() / 1000.0;
        if (!held || held->StoreRefusal.isEmpty())
            return 2;
        held->closeWithoutQuestion();
        Database::closeAll();
        std::printf("held by %-10s %.2f s\n", h.name, seconds);
        missed = missed || seconds > kTarget;
    }
    std::printf("target: at most %.0f s a start\n", kTarget);
    return missed ? 1 : 0;
}
