#pragma once
#include <QString>

#include "logs/LogBatchStore.h"

class clsInstrument;

namespace TestSupport {
// Every log of a kind in the memory image at path, parsed and stored as a download stores it.
// Empty when all were stored, else the reason.
template <class Collection>
QString storeImageLogs(const QString &path, clsInstrument *instrument)
{
    Collection logs;
    logs.setModelName(QStringLiteral("QM-7T"));
    if (!logs.ReadBinaryLog(path))
        return QStringLiteral("%1: not read").arg(path);
    return StoreLogs(logs, instrument).join(u'\n');
}

// Every kind the image holds, snapshots too, stored as a download stores them; an area without logs
// of its kind stores nothing. Empty when all were stored, else the reasons.
QString storeEveryKind(const QString &path, clsInstrument *instrument);
}  // namespace TestSupport
