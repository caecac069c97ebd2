/*
 * Gives the program a temporary folder, runs the simulator and the program as processes of their
 * own and reads back the text they leave there. prepare() comes first: it writes the image and the
 * settings and starts the simulator, whose pty path startProgram() then passes on. The logs are
 * read afresh at each call, so they can be polled while a run goes on.
 */
#include "support/AutoRun.h"

#include <QFile>
#include <QProcessEnvironment>

#include "imagebuilder/ImageScenarios.h"
#include "support/TestSupport.h"
#include "support/WorkProgress.h"

namespace {
QString readText(const QString &path)
{
    // A file that cannot be opened reads as empty text, so a log not yet made looks like an empty
    // one. Latin-1 keeps one character per byte; Japanese text stays undecoded here.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}
}  // namespace

bool AutoRun::prepare(const QString &mode, const QString &scenario)
{
    MemoryImage image;
    expected = FindImageScenario(scenario)->build(image);
    // The image must be saved before the simulator starts, as its path goes on the simulator's
    // command line.
    return dir.isValid() && image.save(file(QStringLiteral("image.dat"))) && setMode(mode) && restartSimulator();
}

bool AutoRun::setMode(const QString &mode)
{
    // Opening for writing alone empties the file, so lines appended earlier, such as a data
    // location, are lost.
    QFile f(file(QStringLiteral("QM7T.ini")));
    const QByteArray text = QStringLiteral("Auto Load Mode\t%1\r\n").arg(mode).toLatin1();
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

bool AutoRun::restartSimulator(const QString &record)
{
    sim.stop();
    return sim.start(QStringList{QStringLiteral("--image"), file(QStringLiteral("image.dat")), QStringLiteral("--record"),
                                 file(record)}
                     + simulatorFaults);
}

void AutoRun::startProgram(const QString &locale)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!locale.isEmpty())
        env.insert(QStringLiteral("LC_ALL"), locale);
    // Set after the system environment is copied, so these values replace inherited ones.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QM7T_SCRIPTED_DIALOGS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QM7T_PORT"), sim.ptyPath());
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.start(TestSupport::toolPath(QStringLiteral("qm7t")), programArgs);
}

QString AutoRun::serialLog() const
{
    return readText(file(QStringLiteral("SerialLog.log")));
}

QString AutoRun::received(const QString &record) const
{
    return readText(file(record));
}

QStringList AutoRun::workFiles() const
{
    return TestSupport::downloadFiles(dir.path());
}

bool AutoRun::waitForLogLine(const char *line) const
{
    return TestSupport::waitWhileWorking([this, line] { return serialLog().contains(QLatin1String(line)); },
                                         workFiles());
}
