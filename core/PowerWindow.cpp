#include "core/PowerWindow.h"

#include <algorithm>

#include "core/Database.h"
#include "core/Globals.h"
#include "core/IdText.h"

namespace {
const QString kFrom = QStringLiteral(
    "Select p.Dates, Power_Type <> 0 From Log_Head h, Power_Event p Where h.SeqNO = p.RelNo And SerialNo=? And Types=7 And Model=?");
}

bool PowerEvents::load(const QString &model, const QString &serial, const QString &rowsTable, QString *error)
{
    m_ons.clear();
    m_offs.clear();
    m_lastRow.clear();
    QSqlDatabase db = Database::connection(gDatabasePath, error);
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString serialText = BlankIdText(serial, IdSerial);
    // In the database's order and with its comparison of the type, so that the searches below
    // find what its own comparisons of the dates would.
    if (!DbSelect(q, kFrom + QStringLiteral(" And p.Dates Is Not Null And Power_Type Is Not Null ORDER BY p.Dates"),
                  {serialText, model}, error))
        return false;
    while (q.next())
        (q.value(1).toInt() != 0 ? m_ons : m_offs) << q.value(0).toString();
    if (rowsTable.isEmpty())
        return true;
    if (!DbSelect(q, QStringLiteral("Select Max(Dates) From %1 Where SerialNo = ?").arg(rowsTable), {serialText}, error))
        return false;
    if (q.next())
        m_lastRow = q.value(0).toString();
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
    // A power-on at the date itself opens the next period: the date still belongs to this one.
    QString end = on == m_ons.cend() ? QString() : *on;
    const auto off = std::upper_bound(m_offs.cbegin(), m_offs.cend(), at);
    if (off != m_offs.cend() && (end.isEmpty() || *off < end))
        end = *off;
    if (end.isEmpty())
        end = std::max(m_lastRow, at);
    powerOff = end == at ? date : DbToDate(end);
}

bool GetPowerWindow(const QString &model, const QString &serial, const QString &rowsTable, const VbDate &date,
                    VbDate &powerOn, VbDate &powerOff, QString *error)
{
    PowerEvents events;
    if (!events.load(model, serial, rowsTable, error))
        return false;
    events.window(date, powerOn, powerOff);
    return true;
}
