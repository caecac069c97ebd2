#pragma once
#include <QString>

class clsInstrument;

namespace TestSupport {
// Stores every log of one kind that a memory image holds, as a download stores it: the kind's
// collection reads the image and each record stores itself. Empty when all were stored, else the reason.
template <class Collection>
QString storeImageLogs(const QString &imagePath, clsInstrument *instrument)
{
    Collection logs;
    logs.setModelName(QStringLiteral("QM-7T"));
    if (!logs.ReadBinaryLog(imagePath))
        return QStringLiteral("the image cannot be read");
    for (qint32 i = 1; i <= logs.Count(); ++i) {
        auto *record = logs.Item(i);
        record->setInstrument(instrument);
        QString error;
        if (!record->Update(&error))
            return error.isEmpty() ? QStringLiteral("a log was not stored") : error;
    }
    return QString();
}
}  // namespace TestSupport
