/*
 * Reads an instrument's entries from the database, turns them into rows with text and colour, and
 * sorts them by time. Log headers are looked up by serial number and kind; their SeqNo then
 * selects the detail rows, which a maker function for the kind turns into entries. Names and units
 * are read only as far as a line shows them, and rows this may have shortened are marked as cut.
 * WholeRowTexts later runs the same makers over the full columns of one stored row, so shown and
 * exported texts are composed alike.
 */
#include "viewer/timesummary/TimeSummaryRows.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

#include "core/DbErrorText.h"
#include "core/Database.h"
#include "core/ShownColumns.h"
#include "core/ShownText.h"
#include "core/ValueCodes.h"
#include "logs/LogRowReader.h"
#include "viewer/EventCodeColor.h"

namespace TimeSummary {
namespace {
// Log headers carry five gases, calibration and bump-test rows six. The loops count from 1 to
// build column names such as Gas1Name, while the lists filled from them count from 0.
constexpr int kHeaderGases = 5;
constexpr int kHistoryGases = 6;
constexpr int kBodyGasNo = 15;
// In the colour order of Row this is 256 * 255 = 65280.
constexpr qint32 kPowerOnColour = VbRgb(0, 255, 0);

// A log's header row: its number, dates and gas names and units.
struct Head {
    // The detail tables refer to this number in their RelNo column.
    qint32 seqNo = 0;
    std::optional<VbDate> dates;
    std::optional<VbDate> last;
    QStringList names;
    QStringList units;
};

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

bool queryFailed(const QSqlQuery &q, QString *error)
{
    // QSqlQuery::next() returns false both at the end of the rows and on an error; only lastError
    // tells them apart, so the reading loops end with this check.
    if (!q.lastError().isValid())
        return false;
    if (error)
        *error = DbErrorText(q.lastError());
    return true;
}

// A header's gas names and units, each whole or only as far as a line shows it.
QString headTextColumns(bool whole)
{
    // Name and unit alternate, gas by gas, and callers read them by position: Gas1Name, Gas1Unit,
    // Gas2Name and so on. Changing this order breaks their index arithmetic.
    QStringList columns;
    for (int g = 1; g <= kHeaderGases; ++g)
        columns << (whole ? QStringLiteral("Gas%1Name, Gas%1Unit").arg(g)
                          : QStringLiteral("substr(Gas%1Name, 1, %2), substr(Gas%1Unit, 1, %2)")
                                .arg(QString::number(g), QString::number(ShownCharacters())));
    return columns.join(QStringLiteral(", "));
}

// The instrument's header rows of one kind, oldest stored first.
bool readHeads(QSqlDatabase db, const QString &serialNo, qint32 types, std::vector<Head> &heads, QString *error)
{
    // a channel's name and unit go into every event's text: only as much of them as the text shows
    const QString columns = QStringLiteral("SeqNo, Dates, Last, ") + headTextColumns(false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // the kind first: the serial number of a log of another kind is not read
    if (!DbSelect(q,
                  QStringLiteral("Select %1 From Log_head Where Types = ? And %2 = ? Order By SeqNo")
                      .arg(columns, ShownStartSql(QStringLiteral("SerialNo"))),
                  {types, serialNo}, error))
        return false;
    while (q.next()) {
        Head h;
        LogRowReader r(q, QStringLiteral("Log_head"), error, LogRowReader::Ruled);
        if (!r.required(QStringLiteral("SeqNo"), h.seqNo) || !r.date(QStringLiteral("Dates"), h.dates)
            || !r.date(QStringLiteral("Last"), h.last))
            return false;
        // Columns 0 to 2 are SeqNo, Dates and Last, so gas g has its name at 3 + 2g and its unit
        // at 4 + 2g; the last gas, g = 4, is read from 11 and 12. The substr columns have no
        // alias, hence the access by position.
        for (int g = 0; g < kHeaderGases; ++g) {
            h.names << text(q.value(3 + 2 * g));
            h.units << text(q.value(4 + 2 * g));
        }
        heads.push_back(h);
    }
    return !queryFailed(q, error);
}

// Makes the entry of one detail row; false when a column is missing (the reader says which). A value
// that does not read is read as one not stored, as View Data reads it: an entry without a time, an
// empty word, a gas not listed.
using MakeRow = std::function<bool(const QSqlQuery &, LogRowReader &, Row &)>;

// Runs a detail query of one log (RelNo bound) and adds an entry for each row.
bool readDetails(QSqlDatabase db, const QString &table, const QString &sql, qint32 relNo, const MakeRow &make,
                 std::vector<Row> &rows, QString *error)
{
    // The number fills the query's single placeholder. WholeRowTexts passes a query by SeqNo, and
    // the row's own number with it.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!DbSelect(q, sql, {relNo}, error))
        return false;
    while (q.next()) {
        LogRowReader reader(q, table, error, LogRowReader::Ruled);
        Row row;
        // Entries already added stay in rows on a failure; ReadRows throws the whole list away in
        // that case.
        if (!make(q, reader, row))
            return false;
        rows.push_back(std::move(row));
    }
    return !queryFailed(q, error);
}

// A kind listed from its first header row only: one row per detail row of the table, in the order
// the rows were stored.
bool addFirstLogRows(QSqlDatabase db, const QString &serialNo, qint32 types, const QString &table,
                     const QString &columns, const MakeRow &make, std::vector<Row> &rows, QString *error)
{
    std::vector<Head> heads;
    if (!readHeads(db, serialNo, types, heads, error))
        return false;
    // An instrument without a log of this kind has no entries of it, which is a success.
    if (heads.empty())
        return true;
    const QString sql = QStringLiteral("Select %1 From %2 Where RelNo = ? Order By Dates, SeqNo").arg(columns, table);
    // The headers come ordered by SeqNo, so the front one has the lowest number; later headers of
    // the kind are not used here.
    return readDetails(db, table, sql, heads.front().seqNo, make, rows, error);
}

// The gas and word of an alarm or trouble event; the instrument body for a trouble's channel 15.
bool gasEventRow(int column, const QSqlQuery &q, LogRowReader &r, Row &row)
{
    // GasNo is read for trouble events only: the alarm query does not select it, and a missing
    // column would make the row fail.
    qint32 gasNo = 0;
    qint32 code = 0;
    std::optional<VbDate> date;
    if ((column == TroubleEvent && !r.int32(QStringLiteral("GasNo"), 0, gasNo)) ||
        !r.int32(QStringLiteral("Alarm_Type"), 0, code) || !r.date(QStringLiteral("Dates"), date))
        return false;
    const QString gas = column == TroubleEvent && gasNo == kBodyGasNo ? QStringLiteral("Body")
                                                                     : text(q.value(QStringLiteral("GasName")));
    // The assignment replaces the whole row and so resets cut and seqNo; both have to be set after
    // it.
    row = {date, column, gas + u' ' + EventCodeText(code), EventCodeColor(code, 0)};
    row.cut = MayBeShownStart(gas);
    row.seqNo = q.value(QStringLiteral("SeqNo")).toInt();
    return true;
}

// The gases with a before reading, "name(unit)" joined by ";".
bool historyRow(int column, const QSqlQuery &q, LogRowReader &r, Row &row)
{
    QStringList gases;
    bool cut = false;
    for (int g = 1; g <= kHistoryGases; ++g) {
        float before = 0;
        if (!r.single(QStringLiteral("Gas%1Before").arg(g), ValueCode::NoValue, before))
            return false;
        // A gas without a before reading is left out. With readings for gases 1 and 3 only, the
        // text is "name1(unit1);name3(unit3)".
        if (before == ValueCode::NoValue)
            continue;
        const QString name = text(q.value(QStringLiteral("Gas%1Name").arg(g))),
                      unit = text(q.value(QStringLiteral("Gas%1Unit").arg(g)));
        // One shortened name or unit among the listed gases is enough to have the whole text read
        // again for an export.
        cut = cut || MayBeShownStart(name) || MayBeShownStart(unit);
        gases << name + u'(' + unit + u')';
    }
    std::optional<VbDate> date;
    if (!r.date(QStringLiteral("Dates"), date))
        return false;
    row = {date, column, gases.join(u';')};
    row.cut = cut;
    row.seqNo = q.value(QStringLiteral("SeqNo")).toInt();
    return true;
}

// The gases and words of one interval-trend event; a body event stands alone.
bool intervalEventRow(const Head &h, const QSqlQuery &q, LogRowReader &r, Row &row)
{
    // An event in which no gas qualifies below is still listed, with its time and an empty text.
    row = {std::nullopt, IntervalTrend, QString()};
    row.seqNo = q.value(QStringLiteral("SeqNo")).toInt();
    if (!r.date(QStringLiteral("Datetimes"), row.time))
        return false;
    QString separator;
    for (int g = 0; g < kHeaderGases; ++g) {
        qint32 code = 0;
        if (!r.int32(QStringLiteral("Gas%1Event").arg(g + 1), ValueCode::NoValue, code))
            return false;
        // A channel whose header name is blank is passed over whatever its code, because there
        // would be no name to print.
        if (code == ValueCode::NoValue || h.names.at(g).trimmed().isEmpty())
            continue;
        row.text += separator + h.names.at(g) + u'(' + h.units.at(g) + QStringLiteral(") ") + EventCodeText(code);
        row.cut = row.cut || MayBeShownStart(h.names.at(g)) || MayBeShownStart(h.units.at(g));
        // The cell has one colour, so the last gas listed decides it.
        row.colour = EventCodeColor(code, 0);
        separator = QStringLiteral(";");
        // A body code replaces what earlier gases contributed and ends the loop. The text is then
        // only the code's word, with no stored name or unit in it, so nothing needs reading again.
        if (IsBodyEventCode(code)) {
            row.text = EventCodeText(code);
            row.cut = false;
            break;
        }
    }
    return true;
}

// The query of interval-trend events, without its condition.
QString intervalEvents()
{
    QString events = QStringLiteral("Select SeqNo, Datetimes");
    for (int g = 1; g <= kHeaderGases; ++g)
        events += QStringLiteral(", Gas%1Event").arg(g);
    return events + QStringLiteral(" From Interval_Event");
}

bool addIntervalTrends(QSqlDatabase db, const QString &serialNo, std::vector<Row> &rows, QString *error)
{
    std::vector<Head> heads;
    if (!readHeads(db, serialNo, 1, heads, error))
        return false;
    const QString events = intervalEvents() + QStringLiteral(" Where RelNo = ? Order By DateTimes, SeqNo");
    // Unlike the kinds listed from their first header, every interval trend counts: each gives a
    // "Start", an "End" if its last time is stored and not the empty date, and its events.
    for (const Head &h : heads) {
        rows.push_back({h.dates, IntervalTrend, QStringLiteral("Start")});
        if (h.last && !h.last->isEmptyDate())
            rows.push_back({h.last, IntervalTrend, QStringLiteral("End")});
        // The header is bound by reference. This holds because the maker is used only during the
        // call, while h is alive.
        if (!readDetails(db, QStringLiteral("Interval_Event"), events, h.seqNo, std::bind_front(intervalEventRow, std::cref(h)),
                         rows, error))
            return false;
    }
    return true;
}

bool addAlarmTrends(QSqlDatabase db, const QString &serialNo, std::vector<Row> &rows, QString *error)
{
    std::vector<Head> heads;
    if (!readHeads(db, serialNo, 2, heads, error))
        return false;
    // One entry per recording, at its header's date; the samples are not read.
    for (const Head &h : heads)
        rows.push_back({h.dates, AlarmTrend, QStringLiteral("Trend")});
    return true;
}

QString cellOf(const Row &row, int column)
{
    // An entry of another kind gives an empty string, which sorts below every text. The time sort
    // relies on this to separate kinds.
    return row.column == column ? row.text : QString();
}
}  // namespace

QStringList Headings()
{
    // The order must follow the Column values, since the grid takes heading c for column c. The
    // kind texts must also equal those the check boxes search for.
    return {QStringLiteral("No"),           QStringLiteral("Date Time"),      QStringLiteral("Power Event"),
            QStringLiteral("Trouble Event"), QStringLiteral("Interval Trend"), QStringLiteral("Alarm Event"),
            QStringLiteral("Alarm Trend"),  QStringLiteral("Calibration"),    QStringLiteral("Bump Test"),
            QStringLiteral("Setting Event")};
}

bool IsBodyEventCode(qint32 code)
{
    // The ranges include both ends: -165 and -150 are body codes, -166 and -149 are not.
    return (code >= -182 && code <= -180) || (code >= -172 && code <= -170) || (code >= -165 && code <= -150) ||
           code == -109 || code == -108;
}

bool ReadRows(const QString &databasePath, const QString &serialNo, std::vector<Row> &rows, QString *error)
{
    rows.clear();
    QSqlDatabase db = Database::connection(databasePath, error);
    if (!db.isOpen())
        return false;
    const auto power = [](const QSqlQuery &, LogRowReader &r, Row &row) {
        std::optional<VbDate> date;
        std::optional<bool> on;
        if (!r.date(QStringLiteral("Dates"), date) || !r.boolean(QStringLiteral("Power_Type"), on))
            return false;
        // A power type that is not stored or does not read counts as off for the colour, while
        // PowerTypeText still receives the missing value.
        const bool powerOn = on.value_or(false);
        row = {date, PowerEvent, PowerTypeText(on), powerOn ? kPowerOnColour : 0, powerOn};
        return true;
    };
    const auto setting = [](const QSqlQuery &, LogRowReader &r, Row &row) {
        // The row is filled first because the date is then read straight into its time.
        row = {std::nullopt, SettingEvent, QStringLiteral("Change")};
        return r.date(QStringLiteral("ChangeDate"), row.time);
    };
    // the detail rows' texts only as far as an entry shows them
    const QString gasName = ShownStartSql(QStringLiteral("GasName")) + QStringLiteral(" As GasName");
    // The chain stops at the first failure. Its order also matters to the result: the sort is
    // stable, so a trouble event and an alarm event of the same second stay in the order read
    // here, trouble first.
    const bool read =
        addFirstLogRows(db, serialNo, 7, QStringLiteral("Power_Event"), QStringLiteral("Dates, Power_Type"), power,
                        rows, error) &&
        addFirstLogRows(db, serialNo, 14, QStringLiteral("Setting_Event"), QStringLiteral("ChangeDate"), setting, rows,
                        error) &&
        addFirstLogRows(db, serialNo, 6, QStringLiteral("Trouble_Event"),
                        QStringLiteral("SeqNo, Dates, GasNo, %1, Alarm_Type").arg(gasName), std::bind_front(gasEventRow, TroubleEvent), rows, error) &&
        addIntervalTrends(db, serialNo, rows, error) &&
        addFirstLogRows(db, serialNo, 5, QStringLiteral("Alarm_Event"), QStringLiteral("SeqNo, Dates, %1, Alarm_Type").arg(gasName),
                        std::bind_front(gasEventRow, AlarmEvent), rows, error) &&
        addAlarmTrends(db, serialNo, rows, error) &&
        addFirstLogRows(db, serialNo, 3, QStringLiteral("cHistory"), ShownColumns(db, QStringLiteral("cHistory")), std::bind_front(historyRow, Calibration), rows,
                        error) &&
        addFirstLogRows(db, serialNo, 10, QStringLiteral("Bump"), ShownColumns(db, QStringLiteral("Bump")), std::bind_front(historyRow, BumpTest), rows, error);
    if (!read) {
        rows.clear();
        return false;
    }
    // an entry without a time cannot be placed among the others: after them all
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        // After this test both times are set or both are missing. Two missing ones compare equal
        // below, so they are dereferenced only when both are set.
        if (a.time.has_value() != b.time.has_value())
            return a.time.has_value();
        if (a.time != b.time)
            return *a.time < *b.time;
        // Descending, so "Start" comes before "End" at the same time, and both before the empty
        // string of the other kinds.
        const QString ia = cellOf(a, IntervalTrend), ib = cellOf(b, IntervalTrend);
        if (ia != ib)
            return ia > ib;
        // Ascending, so the empty string of the other kinds goes first and the power entries
        // follow.
        return cellOf(a, PowerEvent) < cellOf(b, PowerEvent);
    });
    return true;
}

bool WholeRowTexts::text(const Row &row, QString &whole, QString *error)
{
    // The shown text is the answer unless something better is read: it stays for a row that was
    // not cut and for one no longer found in the database.
    whole = row.text;
    if (!row.cut)
        return true;
    QSqlDatabase db = Database::connection(m_databasePath, error);
    if (!db.isOpen())
        return false;
    const auto rowOf = [&](const QString &table, const QString &columns) {
        return QStringLiteral("Select %1 From %2 Where SeqNo = ?").arg(columns, table);
    };
    std::vector<Row> read;
    bool ok = false;
    switch (row.column) {
    case AlarmEvent:
        ok = readDetails(db, QStringLiteral("Alarm_Event"), rowOf(QStringLiteral("Alarm_Event"), QStringLiteral("SeqNo, Dates, GasName, Alarm_Type")),
                         row.seqNo, std::bind_front(gasEventRow, AlarmEvent), read, error);
        break;
    case TroubleEvent:
        ok = readDetails(db, QStringLiteral("Trouble_Event"),
                         rowOf(QStringLiteral("Trouble_Event"), QStringLiteral("SeqNo, Dates, GasNo, GasName, Alarm_Type")), row.seqNo,
                         std::bind_front(gasEventRow, TroubleEvent), read, error);
        break;
    case Calibration:
    case BumpTest: {
        const QString table = row.column == Calibration ? QStringLiteral("cHistory") : QStringLiteral("Bump");
        // All columns are taken as stored, so historyRow meets the full names and units under the
        // names it asks for.
        ok = readDetails(db, table, rowOf(table, QStringLiteral("*")), row.seqNo, std::bind_front(historyRow, row.column), read,
                         error);
        break;
    }
    case IntervalTrend: {
        // the log's names and units, read once for its events in turn
        QSqlQuery q(db);
        // The event's RelNo leads to its header. Column 0 is the header's number, so names start
        // at column 1 and units at 2, two columns earlier than in readHeads.
        if (!DbSelect(q, QStringLiteral("Select h.SeqNo, %1 From Interval_Event e Join Log_head h On h.SeqNo = e.RelNo Where e.SeqNo = ?")
                             .arg(headTextColumns(true)),
                      {row.seqNo}, error))
            return false;
        if (!q.next())
            return !queryFailed(q, error);
        // The kept texts serve as long as events of the same header follow each other; an event of
        // another header replaces them. The empty-list test forces the first read even if a
        // header's number equals the initial 0.
        if (q.value(0).toInt() != m_headSeqNo || m_names.isEmpty()) {
            m_headSeqNo = q.value(0).toInt();
            m_names.clear();
            m_units.clear();
            for (int g = 0; g < kHeaderGases; ++g) {
                // Qualified because the member function text hides the helper of the same name.
                m_names << TimeSummary::text(q.value(1 + 2 * g));
                m_units << TimeSummary::text(q.value(2 + 2 * g));
            }
        }
        // Names and units are enough, as intervalEventRow reads nothing else from the header.
        Head h;
        h.names = m_names;
        h.units = m_units;
        ok = readDetails(db, QStringLiteral("Interval_Event"), intervalEvents() + QStringLiteral(" Where SeqNo = ?"), row.seqNo,
                         std::bind_front(intervalEventRow, std::cref(h)), read, error);
        break;
    }
    // Power, setting and alarm-trend entries have fixed or coded texts with no stored name in
    // them.
    default: return true;
    }
    if (ok && !read.empty())
        whole = read.front().text;
    return ok;
}
}  // namespace TimeSummary
