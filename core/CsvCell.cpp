/*
 * Builds one delimited line without a line end, deciding on quotes for each cell separately.
 */
#include "core/CsvCell.h"

namespace {
bool needsQuotes(const QString &text, const QString &separator)
{
    for (QChar c : text)
        if (c == u'"' || c == u'\r' || c == u'\n')
            return true;
    // contains() finds an empty string in any text, so an empty separator would quote every cell.
    return !separator.isEmpty() && text.contains(separator);
}
}  // namespace

QString CsvCell(const QString &text, const QString &separator)
{
    if (!needsQuotes(text, separator))
        return text;
    QString quoted = text;
    // Doubled before the outer pair is added: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString CsvLine(const QStringList &cells, const QString &separator)
{
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += separator;
        line += CsvCell(cells[i], separator);
    }
    return line;
}
