// The browse page's deletion of a month folder that holds one log, in a fleet of 10,000 instruments of
// one log each with every grouping box ticked: from "Delete" (password and confirmation answered) to
// the tree built anew and the node at the folder's parent's place shown with its list, painted.
// Each run deletes another instrument's month, from the first to the last of the tree. Target: at
// most 0.2 s (exit code 1 when the median misses it).
//   build/bin/bench_logdeletion [--runs N]
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

#include "BenchRuns.h"
#include "browser/LogBrowser.h"
#include "browser/frmPassword.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "support/MainWindowFolder.h"

namespace {
constexpr int kInstruments = 10000;
constexpr double kTarget = 0.2;

QString serialOf(int i)
{
    return QStringLiteral("QM%1").arg(100000 + i);
}

// One log an instrument (its alarm events), the months and the instruments' stations and users spread.
bool storeFleet()
{
    QSqlDatabase db = Database::connection(gDatabasePath);
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("Insert Into Log_head (SeqNo, Model, SerialNo, StationID, UserID, FolderID, "
                                       "Types, Names, Dates, Sampling) Values (?, 'QM-7T', ?, ?, ?, ?, 5, ?, ?, 0)")))
        return false;
    DbTransaction tx(db);
    for (int i = 0; i < kInstruments; ++i) {
        const int month = i % 24;
        insert.bindValue(0, i + 1);
        insert.bindValue(1, serialOf(i));
        insert.bindValue(2, QStringLiteral("STATION%1").arg(i % 50 + 1));
        insert.bindValue(3, QStringLiteral("USER%1").arg((i / 7) % 200 + 1));
        insert.bindValue(4, QStringLiteral("%1/%2").arg(month % 12 + 1, 2, 10, QLatin1Char('0')).arg(23 + month / 12));
        insert.bindValue(5, QStringLiteral("al%1").arg(i));
        insert.bindValue(6, QStringLiteral("2024-05-01 10:00:00"));
        if (!insert.exec())
            return false;
    }
    return tx.commit();
}

// The month folder of the instrument's one log: the node below its user node.
QTreeWidgetItem *monthOf(LogBrowser &browser, QTreeWidget &tree, int instrument)
{
    const QString serial = serialOf(instrument);
    QTreeWidgetItem *node = nullptr;
    for (int i = 0; i < tree.topLevelItem(0)->childCount() && !node; ++i)
        if (tree.topLevelItem(0)->child(i)->text(0) == serial)
            node = tree.topLevelItem(0)->child(i);
    for (int level = 0; node && level < 3; ++level) {
        browser.NodeOfKey(node->data(0, LogBrowser::KeyRole).toString());
        tree.expandItem(node);
        node = node->childCount() > 0 ? node->child(0) : nullptr;
    }
    return node;
}
}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = BenchRuns::runs(argc, argv, 7);
    Dialogs::setScripted(true);
    QTemporaryDir dir;
    std::unique_ptr<frmMain> w = TestSupport::loadedMainWindow(dir.path());
    if (!w || !storeFleet()) {
        std::fprintf(stderr, "cannot prepare the fleet's database\n");
        return 2;
    }
    gAccessPassword = QStringLiteral("qmt");
    w->ShowPage(2);
    for (QCheckBox *box : w->chkLog)
        box->setChecked(true);
    QCoreApplication::processEvents();
    LogBrowser *browser = w->findChild<LogBrowser *>();
    QTreeWidget &tree = *w->tvwLog;

    std::vector<double> times;
    bool deleted = true;
    for (int run = 0; run < runs && deleted; ++run) {
        const int instrument = runs > 1 ? run * (kInstruments - 1) / (runs - 1) : kInstruments / 2;
        QTreeWidgetItem *month = monthOf(*browser, tree, instrument);
        if (!month) {
            deleted = false;
            break;
        }
        browser->mnuDelete->setProperty("Tag", month->data(0, LogBrowser::KeyRole));
        QCoreApplication::processEvents();
        Dialogs::onNextModal([](QDialog *dialog) {
            auto *password = qobject_cast<frmPassword *>(dialog);
            if (password) {
                password->txtPass->setText(QStringLiteral("qmt"));
                password->cmdPass[0]->click();
            }
            return dialog->result();
        });
        Dialogs::queueAnswer(Dialogs::Yes);
        QElapsedTimer t;
        t.start();
        browser->mnuDelete->trigger();
        QCoreApplication::processEvents();  // laid out and painted
        times.push_back(double(t.nsecsElapsed()) / 1e9);
        Dialogs::clearAnswers();
        QSqlQuery left(Database::connection(gDatabasePath));
        deleted = left.exec(QStringLiteral("Select Count(*) From Log_head")) && left.next()
                  && left.value(0).toInt() == kInstruments - run - 1 && tree.currentItem();
    }
    if (!deleted || times.size() != size_t(runs)) {
        std::fprintf(stderr, "a deletion did not go through\n");
        return 2;
    }
    const double m = BenchRuns::median(times);
    std::printf("deletion of a one-log month folder among %d instruments, every box ticked, median and range of %d "
                "runs:\n  %8.4f s  (%.4f-%.4f)  (target %.1f s) %s\n",
                kInstruments, runs, m, *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), kTarget, m <= kTarget ? "met" : "MISSED");
    w->closeWithoutQuestion();
    Database::closeAll();
    return m <= kTarget ? 0 : 1;
}
