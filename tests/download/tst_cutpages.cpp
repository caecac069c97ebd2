// Snapshot pages the instrument filled to their end, downloaded in automatic mode against the
// simulator: what lies whole in a page is stored and the memory cleared; a refused page keeps it.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/AutoRun.h"
#include "support/EnglishWords.h"
#include "support/InterfaceLanguage.h"
#include "support/StoredLogs.h"
#include "support/ViewStoredLog.h"
#include "support/WorkProgress.h"

namespace {
const QString kStoreAndClear = QStringLiteral("True\tTrue\tFalse");
const QString kManual = QStringLiteral("False\tFalse\tFalse");
// The page of six channel blocks in the scenario: the fifth snapshot page, its date.
const VbDate kCutPageTaken = VbDate::fromParts(2024, 6, 10, 13, 0, 0);

// The serial log as the program wrote it: code page 932 under the Japanese interface.
QString serialLog(const AutoRun &run, bool japanese)
{
    QFile file(run.file(QStringLiteral("SerialLog.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return japanese ? QStringDecoder("windows-31j").decode(file.readAll()) : QString::fromLatin1(file.readAll());
}

// A step's serial-log line without its date.
QString stepLine(int id)
{
    return GetResText(id).section(QStringLiteral("---. "), 0, 0);
}

// Runs the program in automatic mode until its run ends ("---Automatic Mode ... Finished---"), then
// closes it.
bool runOnce(AutoRun &run, bool japanese)
{
    run.startProgram(japanese ? QStringLiteral("ja_JP.UTF-8") : QString());
    if (!run.program.waitForStarted(-1))
        return false;
    const QString end = [japanese] {
        const TestSupport::InterfaceLanguage language(japanese);
        return GetResText(5511).section(QLatin1Char(' '), 0, 0);
    }();
    const auto ended = [&] { return serialLog(run, japanese).contains(end); };
    TestSupport::waitWhileWorking([&] { return ended() || run.program.state() == QProcess::NotRunning; },
                                  run.workFiles());
    if (run.program.state() != QProcess::NotRunning) {
        run.program.terminate();
        TestSupport::waitForEndWhileWorking(run.program, run.workFiles());
    }
    return ended();
}
}  // namespace

class TestCutPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Dialogs::setScripted(true); }

    void aCutPageIsStoredAndTheMemoryCleared_data() { TestSupport::addLanguageRows(); }
    // A page whose last reading runs past its end: the step stores it with that reading as no value
    // and goes on as complete, one notice in the interface language names it by its instrument and
    // date, and the instrument's memory is cleared. The data viewer shows the reading as no value.
    void aCutPageIsStoredAndTheMemoryCleared()
    {
        QFETCH(bool, japanese);
        AutoRun run;
        QVERIFY(run.prepare(kStoreAndClear, QStringLiteral("download-snapshots-cut-page")));
        QVERIFY2(runOnce(run, japanese), qPrintable(serialLog(run, japanese)));
        const QString db = run.file(QStringLiteral("QM7T.mdb"));
        QCOMPARE(TestSupport::storedLogs(db, run.expected), TestSupport::storableLogs(run.expected));
        QVERIFY(run.received().contains(QLatin1String("XC,W,")));

        const QString log = serialLog(run, japanese);
        {
            const TestSupport::InterfaceLanguage language(japanese);
            const QLocale locale = japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                            : QLocale(QLocale::English, QLocale::UnitedStates);
            const QString notice =
                GetResText(30465, {QStringLiteral("SN0001"), FormatGeneralDate(kCutPageTaken, locale), QStringLiteral("TEMP")});
            QVERIFY2(log.count(notice) == 1, qPrintable(log));
            QVERIFY2(log.contains(stepLine(30721)), qPrintable(log));  // the snapshot step finished
            QVERIFY(!log.contains(stepLine(30723)));
            QVERIFY(log.contains(stepLine(5510)));
        }
        if (japanese)
            QCOMPARE(TestSupport::englishLines(log), QStringList());

        // the page's readings as they lie in it, the temperature's status byte past its end
        qint32 head = 0;
        {
            QSqlQuery q(Database::connection(db));
            QVERIFY(q.exec(QStringLiteral("Select h.SeqNo, s.Gas1val, s.Gas2val, s.Gas3val, s.Gas4val, s.Gas5val, "
                                          "s.Gas6val, s.Gas6sts From SnapShot s, Log_head h "
                                          "Where s.RelNo = h.SeqNo And h.Dates = '%1'").arg(kCutPageTaken.toIso())));
            QVERIFY(q.next());
            head = q.value(0).toInt();
            QList<double> stored;
            for (int c = 1; c <= 7; ++c)
                stored << q.value(c).toDouble();
            QCOMPARE(stored, (QList<double>{10, 2, 3, 40, 50, -101, -101}));
        }
        Database::closeAll();

        // opened in the program as the user opens it: the temperature shows no value, its status none
        QVERIFY(run.setMode(kManual));
        ResetGlobals();
        const TestSupport::InterfaceLanguage language(japanese);
        QVERIFY(QDir::setCurrent(run.dir.path()));
        auto w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        w->show();
        QCOMPARE(TestSupport::viewStoredLog(*w, *w->findChild<LogBrowser *>(), 11, head), QString());
        const QmGrid &table = *w->vfgBrowse;
        QCOMPARE(table.rows(), 3);  // the header, the snapshot's readings and its statuses
        QCOMPARE(table.textMatrix(1, 9), QStringLiteral("-----"));
        QCOMPARE(table.textMatrix(2, 9), QStringLiteral("-----"));
        QVERIFY2(table.textMatrix(1, 8).startsWith(QLatin1String("50")), qPrintable(table.textMatrix(1, 8)));
        w.reset();
        Database::closeAll();
        QDir::setCurrent(QDir::tempPath());
    }

    // A page whose header is refused still fails the step, named by its number among the snapshot
    // pages; everything else is stored and the memory kept.
    void aRefusedPageIsNamedByItsNumber()
    {
        AutoRun run;
        QVERIFY(run.prepare(kStoreAndClear, QStringLiteral("download-snapshots-refused-page")));
        QVERIFY2(runOnce(run, false), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        QVERIFY2(log.count(QStringLiteral("Snap Shot page 5 is refused: its readings are not stored")) == 1,
                 qPrintable(log));
        QVERIFY(log.contains(stepLine(30723)));
        QVERIFY(log.contains(stepLine(5511)));
        QCOMPARE(TestSupport::storedLogs(run.file(QStringLiteral("QM7T.mdb")), run.expected),
                 TestSupport::storableLogs(run.expected));
        QVERIFY(!run.received().contains(QLatin1String("XC,W,")));
    }
};

QTEST_MAIN(TestCutPages)
#include "tst_cutpages.moc"
