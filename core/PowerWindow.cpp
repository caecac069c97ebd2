#include "core/PowerWindow.h"

#include <algorithm>

#include "core/Database.h"
#include "core/Globals.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "core/SameModel.h"

namespace {
const QString kFrom = QStringLiteral(
    "Select p.Dates, Power_Type From Log_Head h, Power_Event p Where h.SeqNO = p.RelNo And SerialNo=? And Types=7 And ")
    + SameModel();
}

bool PowerEvents::load(const QString &model, const QString &serial, const QString &rowsTable, qint32 rowsTypes,
                       QString *error)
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
    // a date or a yes/no that does not read is refused, never taken for another
    const auto refuse = [error](int why, const QString &table, const QString &column) {
        if (error)
            *error = GetResText(why, {table, column});
        return false;
    };
    while (q.next()) {
        const std::optional<bool> on = DbReadYesNo(q.value(1));
        if (!DbReadDate(q.value(0)))
            return refuse(30746, QStringLiteral("Power_Event"), QStringLiteral("Dates"));
        if (!on)
            return refuse(30745, QStringLiteral("Power_Event"), QStringLiteral("Power_Type"));
        (*on ? m_ons : m_offs) << q.value(0).toString();
    }
    if (rowsTable.isEmpty())
        return true;
    // the last row of the log's own kind and model: another's ends nothing of this one
    const QString last = QStringLiteral("Select Max(s.Dates) From %1 s, Log_Head h Where s.RelNo = h.SeqNo"
                                        " And s.SerialNo = ? And h.Types = ? And ")
                             .arg(rowsTable)
                         + SameModel(QStringLiteral("h.Model"));
    if (!DbSelect(q, last, {serialText, rowsTypes, model}, error))
        return false;
    if (q.next())
        m_lastRow = q.value(0).toString();
    return m_lastRow.isEmpty() || DbReadDate(m_lastRow) || refuse(30746, rowsTable, QStringLiteral("Dates"));
}

namespace {
// A date load() has read.
VbDate storedDate(const QString &text)
{
    return DbReadDate(text).value_or(VbDate());
}
}  // namespace

PowerPeriod PowerEvents::window(const VbDate &date) const
{
    const QString at = DbDate(date).toString();
    const PowerPeriod own{date, date, date};
    const auto next = std::upper_bound(m_ons.cbegin(), m_ons.cend(), at);
    if (next == m_ons.cbegin())
        return own;
    const QString &on = *(next - 1);
    const auto off = std::upper_bound(m_offs.cbegin(), m_offs.cend(), on);
    PowerPeriod period{storedDate(on), date, date};
    if (off != m_offs.cend() && (next == m_ons.cend() || *off < *next)) {
        if (at > *off)
            return own;
        period.powerOff = period.last = storedDate(*off);
    } else if (next != m_ons.cend()) {
        // The next power-on's own records are of the period it opens.
        period.powerOff = storedDate(*next);
        period.last = period.powerOff.addSeconds(-1);
    } else if (m_lastRow > at) {
        period.powerOff = period.last = storedDate(m_lastRow);
    }
    return period;
}

bool GetPowerWindow(const QString &model, const QString &serial, const QString &rowsTable, qint32 rowsTypes,
                    const VbDate &date, PowerPeriod &period, QString *error)
{
    PowerEvents events;
    if (!events.load(model, serial, rowsTable, rowsTypes, error))
        return false;
    period = events.window(date);
    return true;
}
