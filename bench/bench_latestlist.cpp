// Times the history page's latest calibration list of a fleet of 7,000 instruments (every channel
// in use, all five readings of each filled): the switch from the every-instrument view to the record
// view (35,001 rows) until the page is painted, and the switch back. Medians of seven switches each
// ("--runs N"); the target is at most 0.2 s for the switch to the record view (exit code 1 when it
// is missed).
#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchRuns.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/MainWindowFolder.h"

namespace {
constexpr int kInstruments = 7000;
constexpr double kTarget = 0.2;


bool storeFleet()
{
    QSqlDatabase db = Database::connection(gDatabasePath);
    QStringList columns{"SerialNo", "UserID", "StationID", "WriteDates", "CalLimit"};
    for (int n = 1; n <= 5; ++n)
        for (const char *c : {"Gas%1Name", "Gas%1Enable", "Gas%1Point", "Gas%1CalDate", "Gas%1Before", "Gas%1After",
                              "Gas%1AutoCal"})
            columns << QString::fromLatin1(c).arg(n);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery insert(db);
    const QString sql = QStringLiteral("Insert Into cLatestHist (%1) Values (%2)");
    if (!insert.prepare(sql.arg(columns.join(u','), marks.join(u','))))
        return false;
    DbTransaction tx(db);
    for (int i = 0; i < kInstruments; ++i) {
        const QString date = QStringLiteral("2024-%1-%2 10:00:00")
                                 .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        QVariantList values{QStringLiteral("QM%1").arg(100000 + i), QStringLiteral("USER%1").arg(i % 50),
                            QStringLiteral("STATION%1").arg(i % 20), date, 30};
        for (int n = 1; n <= 5; ++n)
            values << QStringLiteral("GAS%1").arg(n) << 1 << n % 3 << date << 12.5 + n << 25.25 + i % 7 << 0.5 * n;
        for (int c = 0; c < values.size(); ++c)
            insert.bindValue(c, values.at(c));
        if (!insert.exec())
            return false;
    }
    return tx.commit();
}

double switchTo(QApplication &app, QRadioButton *view)
{
    QElapsedTimer t;
    t.start();
    view->setChecked(true);
    app.processEvents();  // laid out and painted
    return double(t.nsecsElapsed()) / 1e9;
}
}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = BenchRuns::runs(argc, argv, 7);
    SetResLanguage(ResLanguage::English);
    Dialogs::setScripted(true);
    QTemporaryDir dir;
    std::unique_ptr<frmMain> w = TestSupport::loadedMainWindow(dir.path());
    if (!w || !storeFleet()) {
        std::fprintf(stderr, "cannot prepare the fleet's database\n");
        return 1;
    }
    w->FirstActivation = false;
    w->optHistory[1]->setChecked(true);
    w->ShowPage(4);
    app.processEvents();
    std::vector<double> toRecord, back;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        toRecord.push_back(switchTo(app, w->optHistory[2]));
        rows = w->vfgHistory->rows();
        back.push_back(switchTo(app, w->optHistory[1]));
    }
    const double m = BenchRuns::median(toRecord);
    std::printf("latest calibration list of %d instruments, median of %d switches:\n", kInstruments, runs);
    std::printf("  to the record view (%d rows)   %8.4f s  (target %.1f s) %s\n", rows, m, kTarget,
                m <= kTarget ? "met" : "MISSED");
    std::printf("  back to every instrument        %8.4f s\n", BenchRuns::median(back));
    w.reset();
    Database::closeAll();
    return m <= kTarget ? 0 : 1;
}
