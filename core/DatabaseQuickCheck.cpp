/*
 * Runs SQLite's quick_check on the program's shared connection to the file and reduces the outcome
 * to a yes or no with a reason.
 */
#include "core/DatabaseQuickCheck.h"

#include <QSqlQuery>

#include "core/Database.h"
#include "core/DbErrorText.h"

bool DatabaseQuickCheck(const QString &path, QString *why, bool *busy)
{
    QString error;
    QSqlDatabase db = Database::connection(path, &error);
    QSqlQuery q(db);
    const bool asked = db.isOpen() && DbSelect(q, QStringLiteral("PRAGMA quick_check(1)"), {}, &error);
    if (busy)
        *busy = DbResultCode(q.lastError()) == DbResult::Busy;
    if (asked) {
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
