#pragma once
#include <QString>

#include "logs/LogBatchStore.h"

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
}  // namespace TestSupport
