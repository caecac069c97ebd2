/*
 * Builds a select list from the table's record, wrapping each column so that SQLite itself cuts
 * texts to 40 * 100 + 1 = 4001 characters.
 */
#include "core/ShownColumns.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>

#include "core/ShownText.h"
#include "core/SqlIdentifier.h"

QString ShownColumns(QSqlDatabase db, const QString &table)
{
    const QSqlRecord columns = db.record(table);
    if (columns.isEmpty())
        return QStringLiteral("*");
    const QString length = QString::number(ShownCharacters());
    QStringList list;
    for (int i = 0; i < columns.count(); ++i) {
        const QString column = SqlIdentifier(columns.fieldName(i));
        // Without the typeof test substr would turn numbers into text; one arg call for both
        // values keeps a "%2" in a column name intact.
        list << QStringLiteral("CASE WHEN typeof(%1) = 'text' THEN substr(%1, 1, %2) ELSE %1 END AS %1").arg(column, length);
    }
    return list.join(QStringLiteral(", "));
}
