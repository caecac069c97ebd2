#pragma once
#include <QString>

// Copies the bytes of the file at from into a new file at to (no file may lie there), with from's
// permissions. Each call's own reason is kept: a copy that fails leaves nothing at to, and failed
// and code then name the file and the errno of the call that failed, so that a disk that filled is
// said as such even once the part copied is gone.
bool CopyWholeFile(const QString &from, const QString &to, QString &failed, int &code);
