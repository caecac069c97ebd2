#pragma once
#include <QString>

// One instrument model whatever the letter case its instrument reported ("QM-7TPro", "QM-7TPRO"):
// every store and every reader compares Log_head's Model with a bound model this way.
inline QString SameModel(const QString &column = QStringLiteral("Model"))
{
    return column + QStringLiteral(" = ? COLLATE NOCASE");
}
