#pragma once
#include <QString>

class QFileDevice;

// Why a file could not be read or written, as the message "<file>: <reason>" tells the user: the
// system's reason, known by its error number, in the interface language. The reasons a user meets
// are resource texts in both languages; another one is the C library's text in that language.
QString FileErrorText(const QFileDevice &file);
// "<file>: <reason>", the file with its whole path, as every other line of a step names it.
QString FileFailureText(const QFileDevice &file);
// The same of a system call on the file at path that failed with the errno code.
QString FileFailureText(const QString &path, int code);
// "<file>: <reason>" for a reason of the program's own (a file it cannot decode, say).
QString FileFailureText(const QString &path, const QString &reason);
// A failure text without the "<file>: " it begins with when that is the file at path: for a
// message that names the file itself, so that the file is named once.
QString ReasonBeyondFile(const QString &path, const QString &text);
// No error number of the system: what stands at a name a file is saved to is no regular file (a pipe,
// a device, a socket), which a save never replaces. SystemErrorText says so.
inline constexpr int kNoRegularFileCode = -1;
// Why a file that is there may not be written, so that it is never replaced either: EROFS on a
// read-only file system, EACCES for a write-protected file (or, where nothing is at the name, a
// folder the process may make no file in), ELOOP for a name whose links lead round
// in a loop (or further than the system follows), kNoRegularFileCode for a pipe or a device; 0 for
// one that may be written or is not there.
int UnwritableCode(const QString &path);
// "<file>: <reason>" for such a file, which a save in its place (written aside, then renamed over
// it) must not replace; empty when it may be replaced.
QString ReplaceRefusal(const QString &path);
// The system's reason of an errno code, in the interface language as above.
QString SystemErrorText(int code);
// The process's file size limit (ulimit -f) in bytes: no byte is written at or past it. -1 for none.
qint64 FileSizeLimit();
// Why writing a file of that size failed where the system's call gave no reason (a write that took
// part of its bytes): its disk has no room left (ENOSPC) or the file reached the process's file size
// limit (EFBIG); 0 when neither.
int WriteLimitCode(const QString &path, qint64 size);
