#pragma once
#include <QDateTime>
#include <QString>

// The serial log of this run ("SerialLog.log"), the generations kept from earlier runs
// ("SerialLog1.log" .. "SerialLog9.log", 1 the newest) and the archive folder "ErrorLogs".
class SerialLogFiles {
public:
    // folder joined with name, a separator only when folder does not already end in one
    static QString pathIn(const QString &folder, const QString &name);

    // Shifts the generations up by one and makes the current log the newest generation; the former
    // ninth is dropped. An error ends the rotation; returns false then.
    static bool RotateSerialLogs(const QString &folder);

    // Removes a serial log left over from an earlier run, waiting (bounded) until it is gone.
    static bool DeleteSerialLog(const QString &folder);

    // Moves the current serial log into "ErrorLogs" as "SerialLog_yyyymmdd_hhnnss.log"; the folder is
    // created when missing. A failed move leaves the log where it is. Returns the archive's path, or
    // an empty text when nothing was moved.
    static QString ArchiveSerialLog(const QString &folder, const QDateTime &now = QDateTime::currentDateTime());
};
