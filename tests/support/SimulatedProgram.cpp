/*
 * Runs the main window in a temporary folder with a simulator as its instrument. start() writes
 * the image and the settings, has plugIn() launch the simulator behind the device path, and only
 * then builds and loads the window. Text changes of the log pane are copied into m_last and
 * m_before, which pane() joins. unplug() and a later plugIn() change the simulator under a running
 * window.
 */
#include "support/SimulatedProgram.h"

#include <QDir>
#include <QFile>
#include <QTextEdit>

#include <cstdio>

#include "core/Database.h"
#include "core/ResourceStrings.h"
#include "download/LogColors.h"
#include "download/LogPane.h"
#include "download/frmUpload.h"
#include "imagebuilder/ImageScenarios.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "support/StoredLogs.h"
#include "support/WorkProgress.h"

namespace TestSupport {
namespace {
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}
}  // namespace

Line green(int id)
{
    return {GetResText(id).remove(QStringLiteral("\r\n")), LogColors::Step};
}

Line red(int id)
{
    return {GetResText(id).remove(QStringLiteral("\r\n")), LogColors::Failure};
}

SimulatedProgram::~SimulatedProgram()
{
    // The window goes before the database connections are closed. The working directory then
    // leaves the folder, which dir removes once this body has ended.
    w.reset();
    Database::closeAll();
    QDir::setCurrent(QDir::tempPath());
}

bool SimulatedProgram::start(const QString &settings, const QStringList &simArgs, const QString &scenario)
{
    MemoryImage image;
    expected = FindImageScenario(scenario)->build(image);
    QFile ini(file(QStringLiteral("QM7T.ini")));
    if (!dir.isValid() || !image.save(file(QStringLiteral("image.dat"))) || !ini.open(QIODevice::WriteOnly)
        || ini.write(settings.toLatin1()) < 0)
        return false;
    ini.close();
    m_simArgs = QStringList{QStringLiteral("--image"), file(QStringLiteral("image.dat"))} + simArgs;
    if (!plugIn())
        return false;
    qputenv("QM7T_PORT", adapter().toLocal8Bit());
    QDir::setCurrent(dir.path());
    w = std::make_unique<frmMain>();
    QObject::connect(w->rtbLog, &QTextEdit::textChanged, w.get(), [this] {
        const QList<Line> now = LogPane::Lines(w->rtbLog);
        // Fewer lines than last time mean the pane was emptied, so the old lines are set aside:
        // after 5 lines, a pane of 1 makes pane() return 6.
        if (now.size() < m_last.size())
            m_before += m_last;
        m_last = now;
    });
    if (!w->Form_Load())
        return false;
    w->show();
    return true;
}

bool SimulatedProgram::plugIn(const QString &record, const std::optional<QStringList> &faults)
{
    const QString path = adapter();
    const QString next = path + QStringLiteral(".new");
    // QFile::link() does not overwrite, so a leftover link is cleared first. The rename below then
    // replaces the device path in one step.
    QFile::remove(next);
    // The first two arguments are --image and its path, which stay in any case. An empty list
    // given as faults therefore means no faults, not those of start().
    const QStringList args = faults ? m_simArgs.mid(0, 2) + *faults : m_simArgs;
    return sim.start(args + QStringList{QStringLiteral("--record"), file(record)}) && QFile::link(sim.ptyPath(), next)
           && ::rename(qPrintable(next), qPrintable(path)) == 0;
}

void SimulatedProgram::unplug()
{
    sim.stop();
    QFile::remove(adapter());
}

frmUpload &SimulatedProgram::upload()
{
    return *w->findChild<frmUpload *>();
}

uclQmif &SimulatedProgram::link()
{
    return *w->uclQM5530;
}

QString SimulatedProgram::serialLog() const
{
    return readText(file(QStringLiteral("SerialLog.log")));
}

QString SimulatedProgram::received(const QString &record) const
{
    return readText(file(record));
}

QJsonObject SimulatedProgram::stored() const
{
    return storedLogs(file(QStringLiteral("QM7T.mdb")), expected);
}

bool SimulatedProgram::waitForWork(const std::function<bool()> &done) const
{
    return waitWhileWorking(done, downloadFiles(dir.path()));
}
}  // namespace TestSupport
