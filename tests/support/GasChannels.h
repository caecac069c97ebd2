#pragma once
#include <QString>
#include <QtGlobal>

class LogRecord;

namespace TestSupport {
// Names channel c of a record and puts it in use with its full scale, decimals and unit; its warning,
// alarm and TWA points are a tenth, a fifth and a twentieth of the full scale.
void setGasChannel(LogRecord &record, int c, const QString &name, float full, qint16 point, const QString &unit);
}  // namespace TestSupport
