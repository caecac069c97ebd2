#include "viewer/timesummary/TimeSummaryRows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <functional>

#include "core/DbErrorText.h"
#include "core/Database.h"
#include "core/ValueCodes.h"
#include "viewer/EventCodeColor.h"

namespace TimeSummary {
namespace {
constexpr int kHeaderGases = 5;
constexpr int kHistoryGases = 6;
constexpr int kBodyGasNo = 15;
constexpr qint32 kPowerOnColour = VbRgb(0, 255, 0);

// A log's header row: its number, dates and gas names and units.
struct Head {
    qint32 seqNo = 0;
    VbDate dates;
    VbDate last;
    QStringList names;
    QStringList units;
};

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

bool queryFailed(const QSqlQuery &q, QString *error)
{
    if (!q.lastError().isValid())
        return false;
    if (error)
        *error = DbErrorText(q.lastError());
    return true;
}

// The instrument's header rows of one kind, oldest stored first.
bool readHeads(QSqlDatabase db, const QString &serialNo, qint32 types, std::vector<Head> &heads, QString *error)
{
    QString columns = QStringLiteral("SeqNo, Dates, Last");
    for (int g = 1; g <= kHeaderGases; ++g)
        columns += QStringLiteral(", Gas%1Name, Gas%1Unit").arg(g);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!DbSelect(q, QStringLiteral("Select ") + columns +
                         QStringLiteral(" From Log_head Where SerialNo = ? And Types = ? Order By SeqNo"),
                  {serialNo, types}, error))
        return false;
    while (q.next()) {
        Head h;
        h.seqNo = q.value(0).toInt();
        h.dates = DbToDate(q.value(1));
        h.last = DbToDate(q.value(2));
        for (int g = 0; g < kHeaderGases; ++g) {
            h.names << text(q.value(3 + 2 * g));
            h.units << text(q.value(4 + 2 * g));
        }
        heads.push_back(h);
    }
    return !queryFailed(q, error);
}

// Runs a detail query of one log (RelNo bound) and hands each row to take.
bool readDetails(QSqlDatabase db, const QString &sql, qint32 relNo, const std::function<void(const QSqlQuery &)> &take,
                 QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!DbSelect(q, sql, {relNo}, error))
        return false;
    while (q.next())
        take(q);
    return !queryFailed(q, error);
}

// A kind listed from its first header row only: one row per detail row.
bool addFirstLogRows(QSqlDatabase db, const QString &serialNo, qint32 types, const QString &sql,
                     const std::function<Row(const QSqlQuery &)> &make, std::vector<Row> &rows, QString *error)
{
    std::vector<Head> heads;
    if (!readHeads(db, serialNo, types, heads, error))
        return false;
    if (heads.empty())
        return true;
    return readDetails(db, sql, heads.front().seqNo, [&](const QSqlQuery &q) { rows.push_back(make(q)); }, error);
}

QString gasEventWord(const QSqlQuery &q, int column)
{
    return EventCodeText(q.value(column).toInt());
}

// The gases with a before reading, "name(unit)" joined by ";".
Row historyRow(const QSqlQuery &q, int column)
{
    const QSqlRecord r = q.record();
    QStringList gases;
    for (int g = 1; g <= kHistoryGases; ++g) {
        const QVariant before = r.value(QStringLiteral("Gas%1Before").arg(g));
        if (before.isNull() || before.toDouble() == ValueCode::NoValue)
            continue;
        gases << text(r.value(QStringLiteral("Gas%1Name").arg(g))) + u'(' +
                     text(r.value(QStringLiteral("Gas%1Unit").arg(g))) + u')';
    }
    return {DbToDate(r.value(QStringLiteral("Dates"))), column, gases.join(u';')};
}

// The gases and words of one interval-trend event; a body event stands alone.
Row intervalEventRow(const QSqlQuery &q, const Head &h)
{
    Row row{DbToDate(q.value(0)), IntervalTrend, QString()};
    QString separator;
    for (int g = 0; g < kHeaderGases; ++g) {
        const QVariant stored = q.value(1 + g);
        const qint32 code = stored.toInt();
        if (stored.isNull() || code == ValueCode::NoValue || h.names.at(g).trimmed().isEmpty())
            continue;
        row.text += separator + h.names.at(g) + u'(' + h.units.at(g) + QStringLiteral(") ") + EventCodeText(code);
        row.colour = EventCodeColor(code, 0);
        separator = QStringLiteral(";");
        if (IsBodyEventCode(code)) {
            row.text = EventCodeText(code);
            break;
        }
    }
    return row;
}

bool addIntervalTrends(QSqlDatabase db, const QString &serialNo, std::vector<Row> &rows, QString *error)
{
    std::vector<Head> heads;
    if (!readHeads(db, serialNo, 1, heads, error))
        return false;
    QString events = QStringLiteral("Select Datetimes");
    for (int g = 1; g <= kHeaderGases; ++g)
        events += QStringLiteral(", Gas%1Event").arg(g);
    events += QStringLiteral(" From Interval_Event Where RelNo = ? Order By DateTimes, SeqNo");
    for (const Head &h : heads) {
        rows.push_back({h.dates, IntervalTrend, QStringLiteral("Start")});
        if (!h.last.isEmptyDate())
            rows.push_back({h.last, IntervalTrend, QStringLiteral("End")});
        if (!readDetails(db, events, h.seqNo, [&](const QSqlQuery &q) { rows.push_back(intervalEventRow(q, h)); }, error))
            return false;
    }
    return true;
}

bool addAlarmTrends(QSqlDatabase db, const QString &serialNo, std::vector<Row> &rows, QString *error)
{
    std::vector<Head> heads;
    if (!readHeads(db, serialNo, 2, heads, error))
        return false;
    for (const Head &h : heads)
        rows.push_back({h.dates, AlarmTrend, QStringLiteral("Trend")});
    return true;
}

QString cellOf(const Row &row, int column)
{
    return row.column == column ? row.text : QString();
}
}  // namespace

QStringList Headings()
{
    return {QStringLiteral("No"),           QStringLiteral("Date Time"),      QStringLiteral("Power Event"),
            QStringLiteral("Trouble Event"), QStringLiteral("Interval Trend"), QStringLiteral("Alarm Event"),
            QStringLiteral("Alarm Trend"),  QStringLiteral("Calibration"),    QStringLiteral("Bump Test"),
            QStringLiteral("Setting Event")};
}

bool IsBodyEventCode(qint32 code)
{
    return (code >= -182 && code <= -180) || (code >= -172 && code <= -170) || (code >= -165 && code <= -150) ||
           code == -109 || code == -108;
}

bool ReadRows(const QString &databasePath, const QString &serialNo, std::vector<Row> &rows, QString *error)
{
    rows.clear();
    QSqlDatabase db = Database::connection(databasePath, error);
    if (!db.isOpen())
        return false;
    const auto power = [](const QSqlQuery &q) {
        const bool on = DbToBool(q.value(1));
        return Row{DbToDate(q.value(0)), PowerEvent, on ? QStringLiteral("ON") : QStringLiteral("OFF"),
                   on ? kPowerOnColour : 0, on};
    };
    const auto trouble = [](const QSqlQuery &q) {
        const qint32 code = q.value(3).toInt();
        const QString gas = q.value(1).toInt() == kBodyGasNo ? QStringLiteral("Body") : text(q.value(2));
        return Row{DbToDate(q.value(0)), TroubleEvent, gas + u' ' + gasEventWord(q, 3), EventCodeColor(code, 0)};
    };
    const auto alarm = [](const QSqlQuery &q) {
        return Row{DbToDate(q.value(0)), AlarmEvent, text(q.value(1)) + u' ' + gasEventWord(q, 2),
                   EventCodeColor(q.value(2).toInt(), 0)};
    };
    const bool read =
        addFirstLogRows(db, serialNo, 7,
                        QStringLiteral("Select Dates, Power_Type From Power_Event Where RelNo = ? Order By Dates, SeqNo"),
                        power, rows, error) &&
        addFirstLogRows(db, serialNo, 14,
                        QStringLiteral("Select ChangeDate From Setting_Event Where RelNo = ? Order By Dates, SeqNo"),
                        [](const QSqlQuery &q) { return Row{DbToDate(q.value(0)), SettingEvent, QStringLiteral("Change")}; },
                        rows, error) &&
        addFirstLogRows(db, serialNo, 6,
                        QStringLiteral("Select Dates, GasNo, GasName, Alarm_Type From Trouble_Event Where RelNo = ? "
                                       "Order By Dates, SeqNo"),
                        trouble, rows, error) &&
        addIntervalTrends(db, serialNo, rows, error) &&
        addFirstLogRows(db, serialNo, 5,
                        QStringLiteral("Select Dates, GasName, Alarm_Type From Alarm_Event Where RelNo = ? "
                                       "Order By Dates, SeqNo"),
                        alarm, rows, error) &&
        addAlarmTrends(db, serialNo, rows, error) &&
        addFirstLogRows(db, serialNo, 3, QStringLiteral("Select * From cHistory Where RelNo = ? Order By Dates, SeqNo"),
                        [](const QSqlQuery &q) { return historyRow(q, Calibration); }, rows, error) &&
        addFirstLogRows(db, serialNo, 10, QStringLiteral("Select * From Bump Where RelNo = ? Order By Dates, SeqNo"),
                        [](const QSqlQuery &q) { return historyRow(q, BumpTest); }, rows, error);
    if (!read) {
        rows.clear();
        return false;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.time != b.time)
            return a.time < b.time;
        const QString ia = cellOf(a, IntervalTrend), ib = cellOf(b, IntervalTrend);
        if (ia != ib)
            return ia > ib;
        return cellOf(a, PowerEvent) < cellOf(b, PowerEvent);
    });
    return true;
}
}  // namespace TimeSummary
