#pragma once
#include <QString>

#include <optional>

class AutoRun;

// Whole runs of the program in automatic mode against the simulator, one after another in one folder.
namespace TestSupport {
// The automatic-mode boxes: download and end, the instrument keeping its data; the same with the data's
// removal.
inline const QString kStoreOnly = QStringLiteral("True\tFalse\tTrue");
inline const QString kStoreAndClear = QStringLiteral("True\tTrue\tTrue");
// Runs the program until its automatic run has ended (it ends itself only after a run that went
// well); the serial log then holds this run alone. japanese: the interface in Japanese, which writes
// the log in code page 932.
bool runAutomaticOnce(AutoRun &run, bool japanese = false);
// The next download, told to clear the instrument once everything is stored; the simulator's
// transcript is "second.txt".
bool runAgainClearing(AutoRun &run, bool japanese = false);
// Starts the program, stops it when something is written at path (see StopAtWrite) and kills it; true
// once it has ended so. The folder of path must be there.
bool killAtWrite(AutoRun &run, const QString &path);
// The serial log of the runs so far, as the interface language writes it: a failed trend store moves
// the log until then into "ErrorLogs", so the log is those files and "SerialLog.log". Empty when one of
// them cannot be read.
std::optional<QString> runLogText(const AutoRun &run, bool japanese = false);
// The same of the program started in programFolder.
std::optional<QString> runLogText(const QString &programFolder, bool japanese = false);
// The serial log of the last run, as the interface language writes it.
QString serialLogText(const AutoRun &run, bool japanese);
// The instrument's memory from now on: the named scenario's image, whose expectation becomes the run's.
bool nextImage(AutoRun &run, const QString &scenario);
// The program keeps its database and data folder in the folder given from the next start on.
bool setDataLocation(const AutoRun &run, const QString &folder);
}  // namespace TestSupport
