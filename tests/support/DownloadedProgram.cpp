/*
 * Runs the main window inside the test's process, with a simulator serving the "download" image,
 * and performs a user's steps on it. start() lays out the folder, starts the simulator and calls
 * load(), which restart() uses again for a new window on the same files. The alarm-trend steps
 * need the logs that download() stores; firstLog() and datesOf() read the header rows straight
 * from the database.
 */
#include "support/DownloadedProgram.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

#include "browser/LogBrowser.h"
#include "core/CommandLine.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "imagebuilder/ImageScenarios.h"
#include "logs/trend/clsAlarm.h"
#include "mainwindow/frmMain.h"
#include "support/InstrumentWait.h"

namespace TestSupport {

DownloadedProgram::~DownloadedProgram()
{
    // The window goes before the connections are closed. The working directory is moved away
    // because dir, a member, removes its folder only after this body.
    w.reset();
    Database::closeAll();
    QDir::setCurrent(QDir::tempPath());
}

bool DownloadedProgram::start(const QString &commandLine, const QByteArray &settings)
{
    m_commandLine = commandLine;
    MemoryImage image;
    FindImageScenario(QStringLiteral("download"))->build(image);
    QFile ini(dir.filePath(QStringLiteral("QM7T.ini")));
    if (!dir.isValid() || !image.save(dir.filePath(QStringLiteral("image.dat"))) || !ini.open(QIODevice::WriteOnly)
        || ini.write("Auto Load Mode\tFalse\tFalse\tFalse\r\n" + settings) < 0)
        return false;
    // Closed here so that the settings are on disk before load() has the program read them.
    ini.close();
    if (!sim.start({QStringLiteral("--image"), dir.filePath(QStringLiteral("image.dat"))}))
        return false;
    // The pty path is known only once the simulator runs, and the window inherits the variable
    // through this process.
    qputenv("QM7T_PORT", sim.ptyPath().toLocal8Bit());
    return load();
}

bool DownloadedProgram::restart()
{
    w->closeWithoutQuestion();
    if (!QTest::qWaitFor([this] { return !w->isVisible(); }))
        return false;
    // The simulator is left running, so the port set by start() still holds for the next window.
    w.reset();
    Database::closeAll();
    return load();
}

bool DownloadedProgram::load()
{
    // Reset first, or it would wipe out what the command line sets.
    ResetGlobals();
    ApplyCommandLine(ParseCommandLine(m_commandLine));
    QDir::setCurrent(dir.path());
    w = std::make_unique<frmMain>();
    if (!w->Form_Load())
        return false;
    w->show();
    return QTest::qWaitForWindowExposed(w.get());
}

bool DownloadedProgram::download()
{
    if (!TestSupport::waitForInstrument(*w))
        return false;
    QTest::mouseClick(w->cmdDown[0], Qt::LeftButton);  // complete download
    // Asked right after the click, so this counts on the click returning once the download is
    // over.
    return firstLog(clsAlarm::AlarmTypes) > 0;
}

void DownloadedProgram::chooseAlarmTrend()
{
    auto *browser = w->findChild<LogBrowser *>();
    QTreeWidgetItem *root = w->tvwLog->topLevelItem(0);
    // An empty tree has no root item; then, as when no key fits, nothing is chosen and no error is
    // reported.
    for (int m = 0; root && m < root->childCount(); ++m) {
        // Opened before its children are counted, so folders added by the opening are found too.
        root->child(m)->setExpanded(true);  // the month opened, as by the user
        for (int k = 0; k < root->child(m)->childCount(); ++k) {
            QTreeWidgetItem *folder = root->child(m)->child(k);
            // The alarm trend is told by the last letter of the folder's key; the search ends at
            // the first match.
            if (folder->data(0, LogBrowser::KeyRole).toString().endsWith(QLatin1Char('A'))) {
                browser->tvwLog_NodeClick(folder);
                return;
            }
        }
    }
}

void DownloadedProgram::viewAlarmTrend()
{
    w->cmdInst_Click(2);
    chooseAlarmTrend();
    QTest::mouseClick(w->cmdDetail, Qt::LeftButton);
}

qint32 firstLog(int types)
{
    QSqlQuery q(Database::connection(gDatabasePath));
    q.prepare(QStringLiteral("Select SeqNo From Log_head Where Types = ? Order By SeqNo"));
    q.addBindValue(types);
    // Zero also stands for a failed query, which is why download() asks for more than zero.
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

VbDate datesOf(qint32 seqNo)
{
    QSqlQuery q(Database::connection(gDatabasePath));
    q.prepare(QStringLiteral("Select Dates From Log_head Where SeqNo = ?"));
    q.addBindValue(seqNo);
    // A failed query or an unknown number gives a default VbDate.
    return q.exec() && q.next() ? VbDate::fromIso(q.value(0).toString()) : VbDate();
}

}  // namespace TestSupport
