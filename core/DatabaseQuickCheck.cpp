#include "core/DatabaseQuickCheck.h"

#include <QSqlQuery>

#include "core/Database.h"

bool DatabaseQuickCheck(const QString &path, QString *why)
{
    QString error;
    QSqlDatabase db = Database::connection(path, &error);
    QSqlQuery q(db);
    if (db.isOpen() && DbSelect(q, QStringLiteral("PRAGMA quick_check(1)"), {}, &error)) {
        const QString answer = q.next() ? q.value(0).toString() : QString();
        if (answer == QLatin1String("ok"))
            return true;
        // "*** in database main ***" and the complaint, on lines of their own
        error = answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral(" "));
    }
    if (why)
        *why = error;
    return false;
}
