#include "core/PowerWindow.h"

#include <algorithm>

#include "core/Database.h"
#include "core/Globals.h"
#include "core/IdText.h"

namespace {
const QString kFrom = QStringLiteral(
    "Select p.Dates, Power_Type <> 0 From Log_Head h, Power_Event p Where h.SeqNO = p.RelNo And SerialNo=? And Types=7 And Model=?");
}

bool PowerEvents::load(const QString &model, const QString &serial, QString *error)
{
    m_ons.clear();
    m_offs.clear();
    QSqlDatabase db = Database::connection(gDatabasePath, error);
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // In the database's order and with its comparison of the type, so that the searches below
    // find what its own comparisons of the dates would.
    if (!DbSelect(q, kFrom + QStringLiteral(" And p.Dates Is Not Null And Power_Type Is Not Null ORDER BY p.Dates"),
                  {BlankIdText(serial, IdSerial), model}, error))
        return false;
    while (q.next())
        (q.value(1).toInt() != 0 ? m_ons : m_offs) << q.value(0).toString();
    return true;
}

void PowerEvents::window(const VbDate &date, VbDate &powerOn, VbDate &powerOff) const
{
    const QString at = DbDate(date).toString();
    const auto on = std::lower_bound(m_ons.cbegin(), m_ons.cend(), at);
    if (on == m_ons.cbegin()) {
        powerOn = powerOff = date;
        return;
    }
    powerOn = DbToDate(*(on - 1));
    const auto off = std::upper_bound(m_offs.cbegin(), m_offs.cend(), at);
    powerOff = off == m_offs.cend() ? date : DbToDate(*off);
}

bool GetPowerWindow(const QString &model, const QString &serial, const VbDate &date, VbDate &powerOn,
                    VbDate &powerOff, QString *error)
{
    PowerEvents events;
    if (!events.load(model, serial, error))
        return false;
    events.window(date, powerOn, powerOff);
    return true;
}
