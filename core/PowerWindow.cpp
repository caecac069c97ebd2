#include "core/PowerWindow.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/IdText.h"

namespace {
const QString kFrom = QStringLiteral(
    "Select p.Dates From Log_Head h, Power_Event p Where h.SeqNO = p.RelNo And SerialNo=? And Types=7 And Model=?");
}

bool GetPowerWindow(const QString &model, const QString &serial, const VbDate &date, VbDate &powerOn,
                    VbDate &powerOff, QString *error)
{
    QSqlDatabase db = Database::connection(gDatabasePath, error);
    if (!db.isOpen())
        return false;
    const QVariantList binds{BlankIdText(serial, IdSerial), model, DbDate(date)};
    QSqlQuery q(db);
    if (!DbSelect(q, kFrom + QStringLiteral(" And p.Dates < ? And Power_Type <> 0 ORDER BY p.Dates DESC;"), binds,
                  error))
        return false;
    if (!q.next()) {
        powerOn = powerOff = date;
        return true;
    }
    powerOn = DbToDate(q.value(0));
    QSqlQuery off(db);
    if (!DbSelect(off, kFrom + QStringLiteral(" And p.Dates > ? And Power_Type = 0 ORDER BY p.Dates ;"), binds, error))
        return false;
    powerOff = off.next() ? DbToDate(off.value(0)) : date;
    return true;
}
