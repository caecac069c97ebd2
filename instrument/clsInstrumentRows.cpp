// The instrument record's rows in the database: its latest results and the load from a log header.
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/Database.h"
#include "core/Globals.h"
#include "core/ShownColumns.h"
#include "core/IdText.h"
#include "instrument/clsInstrument.h"
#include "logs/LogHeadRow.h"
#include "logs/LogRowReader.h"

namespace {
// A single goes into the database as the number its shortest text shows (0.1, not 0.100000001).
QVariant singleValue(float v)
{
    // Going through text rounds to seven significant digits: 20.9f widened directly would be
    // stored as 20.8999996..., while its text "20.9" reads back as the double 20.9.
    return QString::number(v, 'g', 7).toDouble();
}

// Holds what differs between the two result tables, so that storeLatest can write both. A null in
// valueColumns means that the table has no such column.
struct LatestTable {
    const char *table;
    const char *limitColumn;
    const char *valueColumns[4];  // concentration, date, first and second reading
};

const LatestTable kCalibration{"cLatestHist", "CalLimit", {"AutoCal", "CalDate", "Before", "After"}};
const LatestTable kBump{"cLatestBumpHist", "BumpLimit", {"Concentration", "BumpDate", "Result", nullptr}};

// A text goes in as it stands, an unset one as the empty text, never as Null.
QString textValue(const QString &text)
{
    // A null QString would be bound as SQL NULL, hence the swap for an empty but non-null text.
    return text.isNull() ? QStringLiteral("") : text;
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// One table: the instrument's old row goes, a new one numbered after the highest comes in.
bool storeLatest(QSqlDatabase db, const clsInstrument &r, const LatestTable &t, int limit, QString *error)
{
    // The table name is put into the SQL text because an identifier cannot be bound to a
    // placeholder; the values themselves are bound.
    const QString table = QString::fromLatin1(t.table);
    const QVariantList identity{r.StationID(), r.UserID(), r.SerialNo()};
    QSqlQuery q(db);
    if (!DbSelect(q, QStringLiteral("SELECT SeqNo FROM %1 WHERE StationID=? AND UserID=? AND SerialNo=?").arg(table),
                  identity, error))
        return false;
    if (q.next()) {
        // Copied before finish(), which gives up the row that value() reads from. The select is
        // ended first so that it is not still open on the table when the DELETE runs.
        const QVariant old = q.value(0);
        q.finish();
        if (!DbExec(db, QStringLiteral("DELETE FROM %1 WHERE SeqNo=?").arg(table), {old}, error))
            return false;
    }
    q.finish();
    // Numbered after the delete: if the old row had the highest number, say 8 after 7, the new row
    // gets 8 again.
    qint32 seqNo = 0;
    if (!NextSeqNo(db, table, seqNo, error))
        return false;

    QStringList columns{QStringLiteral("SeqNo"), QStringLiteral("UserID"), QStringLiteral("SerialNo"),
                        QStringLiteral("StationID"), QStringLiteral("WriteDates"), QString::fromLatin1(t.limitColumn)};
    QVariantList values{seqNo, r.UserID(), r.SerialNo(), r.StationID(), DbDate(VbDate::now()), limit};
    // Compares addresses, so the caller has to pass kCalibration itself; an equal copy would be
    // handled as the bump table.
    const bool calibration = &t == &kCalibration;
    for (int ch = 0; ch < clsInstrument::Channels; ++ch) {
        const QString g = QStringLiteral("Gas%1").arg(ch + 1);
        for (const char *c : {"Name", "Desit", "Point", "Unit", "Enable"})
            columns << g + QLatin1String(c);
        // Values are bound by position, so this order has to follow the column names exactly; a
        // column added above needs its value at the same place here.
        values << textValue(r.gasName(ch)) << singleValue(r.GasDesit(ch)) << r.GasPoint(ch) << textValue(r.GasUnit(ch))
               << DbBool(r.GasEnabled(ch));
        for (const char *c : t.valueColumns)
            if (c)
                columns << g + QLatin1String(c);
        if (calibration)
            values << singleValue(r.AutoCalib(ch)) << DbDate(r.CalibDate(ch)) << singleValue(r.CalibBefore(ch))
                   << singleValue(r.CalibAfter(ch));
        else
            values << singleValue(r.BumpConcentration(ch)) << DbDate(r.BumpDates(ch)) << singleValue(r.BumpResult(ch));
    }
    // One mark per column with the last comma cut off. Calibration has 6 + 5 x 9 = 51 columns,
    // bump 6 + 5 x 8 = 46.
    const QString marks = QStringLiteral("?,").repeated(columns.size()).chopped(1);
    return DbExec(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks), values,
                  error);
}
}  // namespace

// Both tables in one transaction: a failure keeps the previous rows of both.
bool clsInstrument::HistoryUpdate(QString *error)
{
    if (!QFile::exists(gDatabasePath))
        return true;
    QSqlDatabase db = Database::connection(gDatabasePath, error);
    if (!db.isOpen())
        return false;
    DbTransaction tx(db);
    if (!tx.ok())
        return fail(error, tx.error());
    if (!storeLatest(db, *this, kCalibration, CalLimit(), error))
        return false;
    // With the bump function off, the bump table is left as it is. A failure here returns before
    // the commit, so the calibration row written just above does not stay either.
    if (BumpFunction() == 1 && !storeLatest(db, *this, kBump, BumpLimit(), error))
        return false;
    return tx.commit() || fail(error, tx.error());
}

// Assigns the members directly instead of calling the setters, so showing a stored log raises no
// change flag. The row has to match both number and model, the model without regard to case.
bool clsInstrument::LoadDatabase(qint32 SeqNo, const QString &ModelName, QString *error)
{
    if (!QFile::exists(gDatabasePath))
        return true;
    QSqlDatabase db = Database::connection(gDatabasePath, error);
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    if (!DbSelect(q,
                  QStringLiteral("SELECT %1 FROM Log_head WHERE SeqNo=? AND Model=? COLLATE NOCASE")
                      .arg(ShownColumns(db, QStringLiteral("Log_head"))),
                  {SeqNo, ModelName}, error))
        return false;
    // A row that is not there counts as success, just like a missing file; the return value alone
    // does not tell a caller whether anything was loaded.
    if (!q.next())
        return true;
    const QSqlRecord row = q.record();
    auto text = [&](const QString &c) { return row.value(c).isNull() ? QString() : row.value(c).toString(); };
    m_UserID = text(QStringLiteral("UserID"));
    m_StationID = text(QStringLiteral("StationID"));
    m_SerialNo = text(QStringLiteral("SerialNo"));
    // a stored number, date or yes/no that does not read is refused, never shown as another value
    LogRowReader stored(q, QStringLiteral("Log_head"), error);
    // Read into a local first, so that m_Intervals is assigned only after the column was read
    // successfully.
    qint32 interval = 0;
    if (!stored.int32(QStringLiteral("Interval"), 0, interval))
        return false;
    m_Intervals = interval;
    for (int ch = 0; ch < Channels; ++ch) {
        const QString g = QStringLiteral("Gas%1").arg(ch + 1);
        GasChannel &c = m_ch[ch];
        qint32 point = 0;
        if (!stored.single(g + QLatin1String("Desit"), 0, c.GasDesit)
            || !stored.int32(g + QLatin1String("Point"), 0, point)
            || !stored.single(g + QLatin1String("Full"), 0, c.GasFullScale)
            || !stored.single(g + QLatin1String("Max"), NoValue, c.LogMax)
            || !stored.single(g + QLatin1String("Min"), NoValue, c.LogMin)
            || !stored.single(g + QLatin1String("Avr"), NoValue, c.LogAvr))
            return false;
        c.GasPoint = point;
        c.gasName = BlankIdText(text(g + QLatin1String("Name")), IdFolder);
        c.GasUnit = text(g + QLatin1String("Unit"));
        // a channel switch not stored counts as in use
        std::optional<bool> enabled;
        if (!stored.boolean(g + QLatin1String("Enable"), enabled)
            || !stored.date(g + QLatin1String("MaxDate"), VbDate::fromDays(NoValue), c.LogMaxDate)
            || !stored.date(g + QLatin1String("MinDate"), VbDate::fromDays(NoValue), c.LogMinDate))
            return false;
        c.GasEnabled = enabled.value_or(true);
    }
    return true;
}
