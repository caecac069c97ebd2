/*
 * Takes an AutoRun through successive automatic runs and reads what they logged.
 * runAutomaticOnce() polls the serial log for the run's closing line, while killAtWrite() cuts a
 * run short at a chosen write. Between runs the settings or the image can be changed; since
 * setMode() rewrites the settings file, setDataLocation() has to be called after it, and
 * runAgainClearing() drops a location set before.
 */
#include "support/AutomaticRuns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include "core/ResourceStrings.h"
#include "imagebuilder/ImageScenarios.h"
#include "support/AutoRun.h"
#include "support/InterfaceLanguage.h"
#include "support/StopAtWrite.h"
#include "support/WorkProgress.h"

namespace TestSupport {
bool runAutomaticOnce(AutoRun &run, bool japanese)
{
    // Without this the closing line of an earlier run would end the wait at once.
    QFile::remove(run.file(QStringLiteral("SerialLog.log")));
    run.startProgram(japanese ? QStringLiteral("ja_JP.UTF-8") : QString());
    if (!run.program.waitForStarted(-1))
        return false;
    const QString end = [japanese] {
        const InterfaceLanguage language(japanese);
        return GetResText(5511).section(QLatin1Char(' '), 0, 0);  // "---Automatic"
    }();
    // The log is searched as raw bytes, so the marker is encoded the way the program writes it.
    const QByteArray marker = japanese ? QByteArray(QStringEncoder("windows-31j").encode(end)) : end.toLatin1();
    const auto ended = [&] {
        QFile log(run.file(QStringLiteral("SerialLog.log")));
        return log.open(QIODevice::ReadOnly) && log.readAll().contains(marker);
    };
    // The program's exit ends the wait too, since a run that breaks off may never write the
    // closing line.
    waitWhileWorking([&] { return ended() || run.program.state() == QProcess::NotRunning; }, run.workFiles());
    if (run.program.state() != QProcess::NotRunning) {
        run.program.terminate();
        waitForEndWhileWorking(run.program, run.workFiles());
    }
    // The log is read once more, so the result rests on the closing line and not on how the
    // process ended.
    return ended();
}

bool runAgainClearing(AutoRun &run, bool japanese)
{
    return run.setMode(kStoreAndClear) && run.restartSimulator(QStringLiteral("second.txt"))
           && runAutomaticOnce(run, japanese);
}

bool killAtWrite(AutoRun &run, const QString &path)
{
    // The watch is set up before the program starts, so that an early write at path is not missed.
    StopAtWrite watch(path);
    if (!watch.watching())
        return false;
    run.startProgram();
    if (!run.program.waitForStarted(-1))
        return false;
    watch.stop(run.program.processId());
    waitWhileWorking([&] { return watch.stopped() || run.program.state() == QProcess::NotRunning; },
                     run.workFiles());
    // a process killed in a disk write ends only once the write returns
    run.program.kill();
    // A program that ended by itself without writing at path also gets here; stopped() then makes
    // the result false.
    return waitForEndWhileWorking(run.program, run.workFiles()) && watch.stopped();
}

std::optional<QString> runLogText(const AutoRun &run, bool japanese)
{
    return runLogText(run.dir.path(), japanese);
}

std::optional<QString> runLogText(const QString &programFolder, bool japanese)
{
    const QDir folder(programFolder);
    QStringList parts;
    // Moved logs are taken in name order, with the current log last. Without an "ErrorLogs" folder
    // the list is empty and the current log stands alone.
    for (const QFileInfo &f : QDir(folder.filePath(QStringLiteral("ErrorLogs"))).entryInfoList(QDir::Files, QDir::Name))
        parts << f.filePath();
    parts << folder.filePath(QStringLiteral("SerialLog.log"));
    QByteArray bytes;
    for (const QString &path : parts) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        bytes += file.readAll();
    }
    // Decoded once over the joined bytes, so a two-byte character divided between two files still
    // comes out whole.
    return japanese ? QStringDecoder("windows-31j").decode(bytes) : QString::fromLatin1(bytes);
}

QString serialLogText(const AutoRun &run, bool japanese)
{
    QFile file(run.file(QStringLiteral("SerialLog.log")));
    // A log that cannot be opened gives empty text here, where runLogText() returns nothing.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return japanese ? QStringDecoder("windows-31j").decode(bytes) : QString::fromLatin1(bytes);
}

bool nextImage(AutoRun &run, const QString &scenario)
{
    MemoryImage image;
    // The expectation is replaced before the save, so it has changed even when this returns false.
    run.expected = FindImageScenario(scenario)->build(image);
    return image.save(run.file(QStringLiteral("image.dat")));
}

bool setDataLocation(const AutoRun &run, const QString &folder)
{
    QFile ini(run.file(QStringLiteral("QM7T.ini")));
    const QByteArray line = QStringLiteral("DataLocation\t%1\r\n").arg(folder).toLocal8Bit();
    return ini.open(QIODevice::Append) && ini.write(line) == line.size();
}
}  // namespace TestSupport
