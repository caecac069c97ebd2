#pragma once
#include <QString>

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
    for (qint32 i = 1; i <= logs.Count(); ++i) {
        auto *record = logs.Item(i);
        record->setInstrument(instrument);
        QString error;
        if (!record->Update(&error))
            return error.isEmpty() ? QStringLiteral("log %1 not stored").arg(i) : error;
    }
    return QString();
}
}  // namespace TestSupport
