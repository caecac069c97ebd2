/*
 * Turns a log record into one Log_Head row and back, looks up a row stored before, and gives out
 * the next key. InsertLogHead lists the values in one fixed column order in a LogHeadRow, and
 * insertLogHeadRow binds them by position to a shared prepared statement. The column names come
 * from the first row built and are kept for the rest of the run, so each later row must add the
 * same columns in the same order. LoadLogHead selects by key, checks that the row can be shown,
 * then fills the header and channels through one LogRowReader and stops at the first failure.
 */
#include "logs/LogHeadRow.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/DbErrorText.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/IdText.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "core/SameModel.h"
#include "core/ShownColumns.h"
#include "core/ValueCodes.h"
#include "logs/LogRecord.h"
#include "logs/LogRowReader.h"
#include "logs/NullColumns.h"

using namespace Qt::StringLiterals;

namespace {
// channelColumn's array and the loop in LoadLogHead hold the same 6 as a literal, so a change here
// must be made there too.
constexpr int kLogHeadChannels = 6;
// A channel's columns in the order every row names them.
constexpr const char *kChannelFields[] = {"Name", "Full",   "Desit",   "Enable",  "Point",  "Unit",   "Max",
                                          "Avr",  "Min",    "MaxDate", "MinDate", "Warning", "Alarm", "STEL",
                                          "TWA",  "Ratio",  "Full_l",  "Desit_l", "Point_l", "Unit_l", "Change",
                                          "Factor", "LoFlag", "Third", "UpperLimit"};

// An empty text is stored as one blank, so the column holds a text and not an empty one; a text of
// blanks alone passes unchanged.
QString blankWhenEmpty(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// Every row names the same columns: each name is built once, keyed on the literal that gives its field.
QString channelColumn(int n, const char *field)
{
    // The key is the literal's address, not its letters, so a lookup compares no text. An n
    // outside 0 to 5 makes at() throw. For n = 2 and "Full_l" the name built is "Gas3Full_l".
    static std::array<QHash<const char *, QString>, 6> names;
    QHash<const char *, QString> &ofChannel = names.at(size_t(n));
    auto it = ofChannel.constFind(field);
    if (it == ofChannel.constEnd())
        it = ofChannel.insert(field, QLatin1String("Gas") + QChar(u'1' + n) + QLatin1String(field));
    return it.value();
}

// One parameter is asked for per name, so the value at index i in the caller's list belongs to
// DbParameter(i).
QString insertText(const QStringList &names)
{
    return QStringLiteral("Insert Into Log_Head(%1) Values (%2)").arg(names.join(u','), DbParameters(int(names.size())));
}

// A Log_head row's values in the order of its columns. Every kind names all the columns (those it
// leaves out bound Null), so their names are the same for every row: they are taken from the first.
class LogHeadRow {
public:
    LogHeadRow()
    {
        // A full row is 22 header columns, 6 x 25 channel columns and Model, 173 values in all, so
        // the list does not grow while it is filled.
        m_values.reserve(200);
        if (names().isEmpty())
            m_names = &names();
    }
    // Name and value are appended together, which keeps index i of names() and of values() on the
    // same column. A column left out must still be added, with a Null, or the values after it
    // would move one column down.
    void add(QLatin1StringView column, const QVariant &value)
    {
        if (m_names)
            *m_names << QString(column);
        m_values << value;
    }
    void addChannel(int n, const char *field, const QVariant &value)
    {
        if (m_names)
            *m_names << channelColumn(n, field);
        m_values << value;
    }
    const QVariantList &values() const { return m_values; }
    // Complete only once the first row has been filled to its end; a second LogHeadRow begun
    // before that would find the list not empty and add no names of its own.
    static QStringList &names()
    {
        static QStringList all;
        return all;
    }

private:
    QStringList *m_names = nullptr;
    QVariantList m_values;
};

// The insert of a row: one statement, its text built once and prepared once per connection, serves
// every kind. A table not yet given some of the columns gets the row's non-Null values only.
bool insertLogHeadRow(QSqlDatabase db, const LogHeadRow &row, QString *error)
{
    const QStringList &names = LogHeadRow::names();
    const QVariantList &values = row.values();
    // Built on the first call and then fixed, so that call must come with a finished row: names
    // added later would not get into the statement.
    static const QString allColumns = insertText(names);
    // No error is passed here, because a failure to prepare is not final: the shorter insert below
    // is tried next and reports its own reason.
    QSqlQuery *q = Database::prepared(db, allColumns);
    if (q) {
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(DbParameter(i), values.at(i));
    } else {
        // Values 7, Null, "x" for columns A, B, C give an insert of A and C only. The text depends
        // on which values are Null, so it is built anew for the row. A value that is not Null for
        // a column the table lacks makes this statement fail as well.
        QStringList given;
        QVariantList nonNull;
        for (int i = 0; i < values.size(); ++i) {
            if (!values.at(i).isNull()) {
                given << names.at(i);
                nonNull << values.at(i);
            }
        }
        if (!(q = Database::prepared(db, insertText(given), error)))
            return false;
        // The parameters are numbered by the shortened list, not by the column's place in the full
        // row.
        for (int i = 0; i < nonNull.size(); ++i)
            q->bindValue(DbParameter(i), nonNull.at(i));
    }
    const bool ok = q->exec();
    // The reason is read before finish(), which resets the query's state.
    if (!ok && error)
        *error = DbErrorText(q->lastError(), db);
    q->finish();
    return ok;
}

// The value of a single-precision number's text with seven significant digits, as the original wrote it.
double sevenDigits(float v)
{
    // Infinity and NaN have no digits to round and are passed on as they are.
    if (!std::isfinite(v))
        return double(v);
    // a whole number of up to seven digits is its own seven-digit text: most stored values are
    if (std::fabs(v) < 1e7f && v == std::trunc(v))
        return double(v);
    // The longest text, such as -1.234567e-38, has 13 characters, so the buffer cannot run out.
    // 12345678 becomes 1.234568e+07 and is read back as 12345680. to_chars and from_chars do not
    // depend on the locale, so the decimal sign is a point on both sides.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, double(v), std::chars_format::general, 7);
    double d = 0;
    std::from_chars(text, written.ptr, d);
    return d;
}

bool loadHeaderColumn(LogRowReader &r, LogHeaderValues &h, int index)
{
    // A column the log cannot be shown without was refused before (LogHeadShowable); the others read
    // as their placeholder, or (a last download) as no date. An ID not stored is a blank one.
    switch (index) {
    case BaseInfo::Names: return r.text(QStringLiteral("Names"), QStringLiteral("Name None"), h.Names);
    case BaseInfo::Dates: return r.date(QStringLiteral("Dates"), VbDate::emptyDate(), h.Dates);
    case BaseInfo::Last: return r.date(QStringLiteral("Last"), VbDate::emptyDate(), h.Last);
    case BaseInfo::UserID:
        // A Null is read as a blank first, and BlankIdText then gets the same second argument as
        // in ParseLogHeader: 0 for the user, 1 for the station, 2 for the serial number.
        if (!r.text(QStringLiteral("UserID"), QStringLiteral(" "), h.UserID))
            return false;
        h.UserID = BlankIdText(h.UserID, 0);
        return true;
    case BaseInfo::StationID:
        if (!r.text(QStringLiteral("StationID"), QStringLiteral(" "), h.StationID))
            return false;
        h.StationID = BlankIdText(h.StationID, 1);
        return true;
    case BaseInfo::SerialNo:
        if (!r.text(QStringLiteral("SerialNo"), QStringLiteral(" "), h.SerialNo))
            return false;
        h.SerialNo = BlankIdText(h.SerialNo, 2);
        return true;
    case BaseInfo::FolderID: return r.text(QStringLiteral("FolderID"), QStringLiteral("00/00"), h.FolderID);
    // an interval not stored is none, apart from a stored 0
    case BaseInfo::Interval: return r.int32(QStringLiteral("Interval"), ValueCode::NoValue, h.Interval);
    case BaseInfo::Sampling: return r.int16(QStringLiteral("Sampling"), 0, h.Sampling);
    case BaseInfo::Dcount: return r.int32(QStringLiteral("Dcount"), 0, h.Dcount);
    case BaseInfo::LunchBreak: return r.int16(QStringLiteral("LunchBreak"), 0, h.LunchBreak);
    case BaseInfo::AH1: return r.int16(QStringLiteral("AH1"), 0, h.AH1);
    // A limit that is Null gives -101, which keeps it apart from a stored 0.
    case BaseInfo::LEL_lo: return r.int32(QStringLiteral("LEL_lo"), -101, h.LEL_lo);
    case BaseInfo::LEL_hi: return r.int32(QStringLiteral("LEL_hi"), -101, h.LEL_hi);
    case BaseInfo::ppm_lo: return r.int32(QStringLiteral("ppm_lo"), -101, h.ppm_lo);
    case BaseInfo::ppm_hi: return r.int32(QStringLiteral("ppm_hi"), -101, h.ppm_hi);
    case BaseInfo::vol_lo: return r.int32(QStringLiteral("vol_lo"), -101, h.vol_lo);
    case BaseInfo::vol_hi: return r.int32(QStringLiteral("vol_hi"), -101, h.vol_hi);
    // An index without a case is no failure; the record's field stays as it was.
    default: return true;
    }
}

// Reads the columns of channel n, counted from 0, in groups that each run only while ok holds.
// After a failure the fields read so far keep their new values and the rest their old ones, so the
// caller must not use the channel when this returns false.
bool loadChannel(LogRowReader &r, LogChannel &c, int n, const LogHeadLoad &load)
{
    const auto col = [n](const char *field) { return channelColumn(n, field); };
    const VbDate nullDate = VbDate::fromDays(-101);
    const bool stats = !(load.fixedTemperatureStats && n == 5);
    std::optional<bool> enable;
    // The optional tells a Null switch from a stored false. The name is read in the same step
    // because the rule for a Null switch below asks whether the channel has one.
    if (!r.text(col("Name"), QString(), c.Name) || !r.boolean(col("Enable"), enable))
        return false;
    c.Enable = enable.value_or(NullSwitchOn(load.types, n + 1, !c.Name.trimmed().isEmpty()));
    bool ok = r.single(col("Full"), c.Full) && r.single(col("Desit"), c.Desit) && r.int16(col("Point"), -101, c.Point)
              && r.text(col("Unit"), QString(), c.Unit);
    ok = ok && r.single(col("Warning"), c.Warning) && r.single(col("Alarm"), c.Alarm)
              && r.single(col("STEL"), c.Stel) && r.single(col("TWA"), c.Twa) && r.single(col("Ratio"), c.Ratio);
    if (ok && stats)
        ok = r.single(col("Max"), c.Max) && r.single(col("Min"), c.Min) && r.single(col("Avr"), c.Avr)
             && r.date(col("MaxDate"), VbDate::emptyDate(), c.MaxDate)
             && r.date(col("MinDate"), VbDate::emptyDate(), c.MinDate);
    if (ok && !stats) {
        // -121 and the empty date stand in for the five columns that were not read.
        c.Max = c.Min = c.Avr = -121;
        c.MaxDate = c.MinDate = VbDate::emptyDate();
    }
    // an upper limit not stored (rows older than the column) is none: no "-OVER" test
    if (ok && load.thirdAndUpperLimit)
        ok = r.single(col("Third"), c.Third) && (!load.upperLimit || r.single(col("UpperLimit"), c.UpperLimit));
    // The name must match exactly, so it is compared after the read and before anything else uses
    // the channel. The dates get nullDate here, not the empty date used for statistics that are
    // not read.
    if (ok && load.trendRules && n == 2 && c.Name == QLatin1String("H2_CO-H2") && !gModelSwitch) {
        c.Name.clear();
        c.Unit.clear();
        c.Full = c.Desit = c.Max = c.Min = c.Avr = c.Warning = c.Alarm = c.Stel = c.Twa = c.Third = -101;
        c.Point = -101;
        c.MaxDate = c.MinDate = nullDate;
        c.Enable = false;
    }
    ok = ok && r.int16(col("LoFlag"), -101, c.LoFlag) && r.single(col("Change"), c.Change)
         && r.single(col("Factor"), c.Factor) && r.single(col("Full_l"), c.Full_l)
         && r.single(col("Desit_l"), c.Desit_l) && r.int16(col("Point_l"), -101, c.Point_l)
         && r.text(col("Unit_l"), QStringLiteral("-101"), c.Unit_l);
    // Comes last because it needs Factor, Point and Point_l all loaded.
    if (ok)
        c.Factor = RescaleValue(c.Factor, c.Point, c.Point_l);
    return ok;
}
}  // namespace

// 20.9f widened to double is 20.8999996185..., which would show in the database; rounded to seven
// digits it is stored as 20.9.
QVariant SingleToDb(float value)
{
    return sevenDigits(value);
}

// Max over an empty table gives one row holding Null, which reads as 0 and makes the first key 1.
// Nothing is reserved: two calls without an insert between them give the same key. The table name
// goes into the statement as it stands.
bool NextSeqNo(QSqlDatabase db, const QString &table, qint32 &next, QString *error, qint32 count)
{
    QSqlQuery *q = Database::prepared(db, QStringLiteral("Select Max(SeqNo) As MaxSeq From ") + table, error);
    if (!q)
        return false;
    const bool ok = q->exec() && q->next();
    const qint64 highest = ok ? q->value(0).toLongLong() : 0;
    if (!ok && error)
        *error = DbErrorText(q->lastError());
    // The prepared query outlives this call, so it is reset here; a select left open would go on
    // holding its read of the database.
    q->finish();
    if (!ok)
        return false;
    // the keys are 32-bit: a store that would pass the highest is refused before any key wraps
    if (highest > qint64(INT32_MAX) - qMax(count, 1)) {
        if (error)
            *error = GetCountResText(qMax(count, 1), 30749, 30748, {table, QStringLiteral("SeqNo"), qMax(count, 1), INT32_MAX});
        return false;
    }
    // With count 1 a highest key of 2147483646 still passes and gives 2147483647, while 2147483647
    // is refused. With count 10 the last highest key that passes is 2147483637. The sum therefore
    // fits the cast.
    next = qint32(highest + 1);
    return true;
}

bool InsertLogHead(QSqlDatabase db, const LogRecord &record, const LogHeadInsert &insert, QString *error)
{
    // Only the header values are replaced; the channels and the model still come from the record.
    const LogHeaderValues &h = insert.header ? *insert.header : record.header();
    LogHeadRow row;
    row.add("SeqNo"_L1, insert.seqNo);
    row.add("Names"_L1, blankWhenEmpty(h.Names));
    row.add("Dates"_L1, DbDate(h.Dates));
    row.add("Last"_L1, insert.withLast ? DbDate(h.Last) : QVariant());
    row.add("LogNo"_L1, insert.withLogNo ? QVariant(h.LogNo) : QVariant());
    row.add("UserID"_L1, h.UserID);
    row.add("StationID"_L1, h.StationID);
    // FindStoredLog passes the serial number through the same call before comparing. The two must
    // stay alike, or a stored log would not be found again.
    row.add("SerialNo"_L1, BlankIdText(h.SerialNo, 2));
    row.add("Types"_L1, insert.types);
    row.add("RomNum"_L1, insert.romNum);
    row.add("Interval"_L1, h.Interval);
    row.add("Sampling"_L1, h.Sampling);
    row.add("FolderID"_L1, blankWhenEmpty(h.FolderID));
    row.add("Dcount"_L1, h.Dcount);
    row.add("LunchBreak"_L1, h.LunchBreak);
    row.add("LEL_lo"_L1, h.LEL_lo);
    row.add("LEL_hi"_L1, h.LEL_hi);
    row.add("ppm_lo"_L1, h.ppm_lo);
    row.add("ppm_hi"_L1, h.ppm_hi);
    row.add("vol_lo"_L1, h.vol_lo);
    row.add("vol_hi"_L1, h.vol_hi);
    row.add("AH1"_L1, insert.withAH1 ? QVariant(h.AH1) : QVariant());
    for (int n = 0; n < kLogHeadChannels; ++n) {
        const auto col = [&row, n](const char *field, const QVariant &value) { row.addChannel(n, field, value); };
        // With channels = 5 the sixth channel comes here and still adds its 25 columns, in the
        // order of kChannelFields. The col calls below must keep that same order, since values
        // meet their columns by position.
        if (n >= insert.channels) {
            // a channel the kind has not; its flag as the opening's upgrade would fill it, so that
            // no start writes the row again
            for (const char *field : kChannelFields)
                col(field, std::strcmp(field, "LoFlag") == 0 ? QVariant(0) : QVariant());
            continue;
        }
        const LogChannel &ch = record.channel(n);
        col("Name", blankWhenEmpty(ch.Name));
        col("Full", SingleToDb(ch.Full));
        col("Desit", SingleToDb(ch.Desit));
        col("Enable", DbBool(ch.Enable));
        col("Point", ch.Point);
        col("Unit", blankWhenEmpty(ch.Unit));
        col("Max", SingleToDb(ch.Max));
        col("Avr", SingleToDb(ch.Avr));
        col("Min", SingleToDb(ch.Min));
        col("MaxDate", DbDate(ch.MaxDate));
        col("MinDate", DbDate(ch.MinDate));
        col("Warning", SingleToDb(ch.Warning));
        col("Alarm", SingleToDb(ch.Alarm));
        col("STEL", SingleToDb(ch.Stel));
        col("TWA", SingleToDb(ch.Twa));
        col("Ratio", SingleToDb(ch.Ratio));
        const bool low = insert.lowRange;
        col("Full_l", low ? SingleToDb(ch.Full_l) : QVariant());
        col("Desit_l", low ? SingleToDb(ch.Desit_l) : QVariant());
        col("Point_l", low ? QVariant(ch.Point_l) : QVariant());
        col("Unit_l", low ? QVariant(blankWhenEmpty(ch.Unit_l)) : QVariant());
        col("Change", low ? SingleToDb(ch.Change) : QVariant());
        col("Factor", low ? SingleToDb(ch.Factor) : QVariant());
        // Written whatever lowRange says, unlike the six columns above.
        col("LoFlag", ch.LoFlag);
        col("Third", insert.withThird ? SingleToDb(ch.Third) : QVariant());
        col("UpperLimit", insert.upperLimit ? SingleToDb(ch.UpperLimit) : QVariant());
    }
    row.add("Model"_L1, record.ModelName());
    return insertLogHeadRow(db, row, error);
}

bool FindStoredLog(QSqlDatabase db, const LogRecord &record, qint32 types, bool &found, QString *error, qint32 *seqNo,
                   QList<StoredLogRow> *rows)
{
    const LogHeaderValues &h = record.header();
    static const QString byKey = QStringLiteral(
        "Select SeqNo, Names, FolderID, LogNo From Log_Head Where Dates = :p0 And UserID = :p1 COLLATE NOCASE"
        " And SerialNo = :p2 And StationID = :p3 COLLATE NOCASE And Types = :p4");
    static const QString byKeyAndModel = byKey + QStringLiteral(" And Model = :p5 COLLATE NOCASE");
    static const QString byKeyOrdered = byKey + QStringLiteral(" Order By SeqNo");
    static const QString byKeyAndModelOrdered = byKeyAndModel + QStringLiteral(" Order By SeqNo");
    // Without a model in the record, rows of whatever model match.
    const bool withModel = !record.ModelName().isEmpty();
    QSqlQuery *q = Database::prepared(db, withModel ? byKeyAndModelOrdered : byKeyOrdered, error);
    if (!q)
        return false;
    q->bindValue(DbParameter(0), DbDate(h.Dates));
    q->bindValue(DbParameter(1), h.UserID);
    q->bindValue(DbParameter(2), BlankIdText(h.SerialNo, 2));
    q->bindValue(DbParameter(3), h.StationID);
    q->bindValue(DbParameter(4), types);
    if (withModel)
        q->bindValue(DbParameter(5), record.ModelName());
    const bool ok = q->exec();
    // Set only once the statement is prepared, so found tells something only when the function
    // returns true.
    found = false;
    while (ok && q->next()) {
        // The rows come in order of SeqNo, so the first is the lowest; seqNo is left alone when
        // there is no match.
        if (!found && seqNo)
            *seqNo = q->value(0).toInt();
        found = true;
        // Without a list one match answers the question. With one, the rows are appended after
        // whatever it already holds.
        if (!rows)
            break;
        rows->append(StoredLogRow{q->value(0).toInt(), q->value(1).toString(), q->value(2).toString(), q->value(3).toInt()});
    }
    if (!ok && error)
        *error = DbErrorText(q->lastError());
    q->finish();
    return ok;
}

bool LoadLogHead(QSqlDatabase db, LogRecord &record, const LogHeadLoad &load, bool &found, QString *error)
{
    const QString columns = record.WholeTexts() ? QStringLiteral("*") : ShownColumns(db, QStringLiteral("Log_Head"));
    QString sql = QStringLiteral("Select ") + columns + QStringLiteral(" From Log_Head Where SeqNo = ?");
    // The binds must follow the order of the question marks, SeqNo first and then the model.
    QVariantList binds{record.SeqNo()};
    if (load.modelAlways || !record.ModelName().isEmpty()) {
        sql += QStringLiteral(" And ") + SameModel();
        binds << record.ModelName();
    }
    QSqlQuery q(db);
    found = false;
    if (!DbSelect(q, sql, binds, error))
        return false;
    if (!q.next())
        return true;
    // Stays true when a later step fails: the row exists but could not be loaded, and the record
    // may then be partly filled.
    found = true;
    // judged as the log's own kind, as the pane judges it (a bar hole, a bump test, a benzene
    // snapshot load as their family's first kind)
    bool typed = false;
    const int stored = q.value(QStringLiteral("Types")).toInt(&typed);
    if (!LogHeadShowable(q.record(), typed ? stored : load.types, error))
        return false;
    LogRowReader r(q, QStringLiteral("Log_head"), error, LogRowReader::Ruled);
    for (int index : load.headerColumns)
        if (!loadHeaderColumn(r, record.header(), index))
            return false;
    // 0x3F reads all six channels; 0x1F leaves the sixth in the record untouched.
    for (int n = 0; n < 6; ++n)
        if ((load.channelMask & (1u << n)) && !loadChannel(r, record.channel(n), n, load))
            return false;
    return true;
}
