/*
 * Doubles the quotes inside the name before adding the outer pair, so a"b becomes "a""b".
 */
#include "core/SqlIdentifier.h"

QString SqlIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}
