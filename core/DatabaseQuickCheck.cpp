#include "core/DatabaseQuickCheck.h"

#include <QSqlQuery>

#include "core/Database.h"
#include "core/DbErrorText.h"

bool DatabaseQuickCheck(const QString &path, QString *why, bool *inUse)
{
    QString error;
    QSqlDatabase db = Database::connection(path, &error);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool busy = false;
    if (db.isOpen()) {
        if (q.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
            const QString answer = q.next() ? q.value(0).toString() : QString();
            if (answer == QLatin1String("ok"))
                return true;
            // "*** in database main ***" and the complaint, on lines of their own
            error = answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral(" "));
        } else {
            error = DbErrorText(q.lastError());
            busy = DbResultCode(q.lastError()) == DbResult::Busy;
        }
    }
    if (why)
        *why = error;
    if (inUse)
        *inUse = busy;
    return false;
}
