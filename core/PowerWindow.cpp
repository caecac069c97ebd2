#include "core/PowerWindow.h"

#include <QFileInfo>
#include <QSqlQuery>

#include "core/Database.h"
#include "core/Globals.h"
#include "core/IdText.h"

namespace {
bool firstEvent(QSqlDatabase db, const QString &condition, const QVariantList &binds, bool &found, VbDate &when,
                QString *error)
{
    QSqlQuery q(db);
    const QString sql = QStringLiteral("Select p.Dates From Log_Head h, Power_Event p Where h.SeqNo = p.RelNo"
                                       " And h.SerialNo = ? COLLATE NOCASE And h.Types = 7"
                                       " And h.Model = ? COLLATE NOCASE %1 Limit 1")
                            .arg(condition);
    if (!DbSelect(q, sql, binds, error))
        return false;
    found = q.next();
    if (found)
        when = DbToDate(q.value(0));
    return true;
}
}  // namespace

bool GetPowerWindow(const QString &model, const QString &serial, const VbDate &date, VbDate &powerOn,
                    VbDate &powerOff, QString *error)
{
    if (!QFileInfo(gDatabasePath).isFile()) {
        if (error)
            *error = QStringLiteral("database file not found: %1").arg(gDatabasePath);
        return false;
    }
    QSqlDatabase db = Database::connection(gDatabasePath, error);
    if (!db.isOpen())
        return false;
    const QVariantList binds{BlankIdText(serial, 2), model, DbDate(date)};
    bool found = false;
    VbDate on;
    if (!firstEvent(db, QStringLiteral("And p.Dates < ? And p.Power_Type <> 0 Order By p.Dates DESC"), binds, found,
                    on, error))
        return false;
    if (!found) {
        powerOn = powerOff = date;
        return true;
    }
    VbDate off;
    if (!firstEvent(db, QStringLiteral("And p.Dates > ? And p.Power_Type = 0 Order By p.Dates"), binds, found, off,
                    error))
        return false;
    powerOn = on;
    powerOff = found ? off : date;
    return true;
}
