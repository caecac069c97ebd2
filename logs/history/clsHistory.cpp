/*
 * Builds one instrument's calibration or bump-test history from a memory image, stores it and
 * loads it back. SetHeader has to run before SetData, because entries take their date and decimals
 * from the header and its channels. HistoryUpdate renews the head row and adds the entries whose
 * dates are not stored yet; ReLoad finds the head and reads its entries back, newest first. Both
 * directions share m_entries, but parsed entries are counted in m_dcount and reloaded ones in
 * m_dataCount.
 */
#include "logs/history/clsHistory.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>

#include <cfloat>
#include <cmath>

#include "core/Database.h"
#include "core/DbErrorText.h"
#include "core/GasFormat.h"
#include "core/Globals.h"
#include "core/IdText.h"
#include "core/LocaleNumbers.h"
#include "core/Rounding.h"
#include "core/SameModel.h"
#include "core/ShownColumns.h"
#include "core/ShownText.h"
#include "core/ValueCodes.h"
#include "instrument/clsInstrument.h"
#include "link/SerialLog.h"
#include "link/modBinaryDump.h"
#include "logs/LogHeadRow.h"
#include "logs/LogHeader.h"
#include "logs/LogRowReader.h"
#include "logs/LogStore.h"
#include "logs/NullColumns.h"
#include "logs/history/HistoryWalkState.h"

namespace {
// The one rule by which a head row is of the record's model, to find it and to replace it: a model
// name read in another letter case is the same model.
const QString kSameModel = SameModel();

LogRecordTraits historyTraits()
{
    LogRecordTraits t;
    t.channels = 5;
    t.hasLast = false;
    t.hasThird = false;
    t.hasUpperLimit = false;
    t.clearsRanges = false;
    return t;
}

QString gasColumn(int n, const char *field)
{
    // Channels count from 0 in the code and from 1 in the tables: channel 0 and "Full" give
    // "Gas1Full".
    return QStringLiteral("Gas%1%2").arg(n + 1).arg(QLatin1String(field));
}

// A blank ID is written as n blanks, as the entry rows always held them.
QString blankAs(const QString &text, int n)
{
    return text.trimmed().isEmpty() ? QString(n, QLatin1Char(' ')) : text;
}

qint16 wholeInt16(float value)
{
    // The range is tested after rounding, so 32767.6 becomes 32768 and throws. The isfinite test
    // is needed because NaN would pass both comparisons.
    const double r = RoundHalfEven(value);
    if (!std::isfinite(r) || r < INT16_MIN || r > INT16_MAX)
        throw std::overflow_error("value does not fit a 16-bit integer");
    return qint16(r);
}

// "CH4(100%LEL)" from the row's own columns; "---(---)" for a channel without a name.
QString channelTitle(const QVariant &name, const QVariant &full, const QVariant &point, const QVariant &unit,
                     NumberDigits digits)
{
    if (name.isNull() || name.toString().isEmpty())
        return QStringLiteral("---(---)");
    // a full scale not stored, of another kind or a no-value code is left out, as GasTitleText does
    QString number;
    bool ok = false;
    const double scale = full.toDouble(&ok);
    // The FLT_MAX test also turns away infinity and NaN. The number then stays empty and the title
    // shows the unit alone, as in "CH4(%LEL)".
    if (ok && scale != -1 && scale != ValueCode::NoValue && std::fabs(scale) <= FLT_MAX) {
        // Decimals that are null or outside 0 to 9 lead to the general number format instead of a
        // fixed one.
        const int decimals = point.isNull() ? -1 : point.toInt();
        number = InDigits(decimals >= 0 && decimals <= 9 ? FormatFixed(scale, decimals) : FormatGeneralNumber(scale),
                          digits);
    }
    return name.toString() + QLatin1Char('(') + number + (unit.isNull() ? QString() : unit.toString())
           + QLatin1Char(')');
}
}  // namespace

clsHistory::clsHistory() : LogRecord(historyTraits())
{
    clsHistory::ClearDatas();
}

void clsHistory::ClearDatas()
{
    // Clearing also drops the instrument, which HistoryUpdate uses for the ROM number, so one must
    // be set again before storing.
    LogRecord::ClearDatas();
    setInstrument(nullptr);
    m_dockSerialNo = BlankIdText(QStringLiteral(" "), 2);
    m_entries.clear();
    m_dcount = 0;
}

LogValue clsHistory::GasBaseInfo(int Types) const
{
    // Types 9 is the dock serial number, which this class keeps itself; other numbers go to the
    // base class.
    if (Types == 9)
        return BlankIdText(m_dockSerialNo, 2);
    return LogRecord::GasBaseInfo(Types);
}

bool clsHistory::setGasBaseInfo(int Types, const LogValue &value)
{
    if (Types == 9) {
        m_dockSerialNo = BlankIdText(value.toString(), 2);
        return true;
    }
    return LogRecord::setGasBaseInfo(Types, value);
}

void clsHistory::setJudge(int GasNo, int Index, float value)
{
    m_entries.ref(GasNo, Index).Judge = wholeInt16(value);
}

void clsHistory::setLoFlag(int GasNo, int Index, float value)
{
    m_entries.ref(GasNo, Index).LoFlag = wholeInt16(value);
}

void clsHistory::AddHistory(int GasNo, const VbDate &date, float Before, float After, const QString &no)
{
    // Once 300 dates are held nothing more is taken, not even a further channel for a date already
    // in the table.
    if (m_dcount >= HistoryEntries::DateSlots - 1)
        return;
    // Channels with the same date share one index. If channel 0 opened index 4 for a date, channel
    // 1 with that date is written to index 4 too, and m_dcount does not rise.
    int target = -1;
    for (int i = 0; i < m_dcount; ++i)
        if (m_entries.date(i) == date)
            target = i;
    if (target < 0) {
        target = m_dcount;
        m_entries.setDate(target, date);
        ++m_dcount;
    }
    // Before and After are stored as given, without the scaling by decimals that SetData does.
    HistoryEntry &e = m_entries.ref(GasNo, target);
    e.Before = Before;
    e.After = After;
    e.gasName = no;
    e.fileGasName = no;
}

bool clsHistory::SetHeader(const QByteArray &vData, int &st)
{
    LogHeaderOptions options;
    options.namePrefix = QStringLiteral("al");
    options.readUpperLimits = false;
    // The header is read with a copy of the position, so st moves only when the dock serial number
    // could be read as well.
    int pos = st;
    if (!ParseLogHeader(*this, vData, pos, options))
        return false;
    try {
        m_dockSerialNo = BlankIdText(DumpText(vData, pos, 20), 2);
    } catch (const DumpRangeError &) {
        return false;
    }
    // The dock serial number fills 20 bytes, and the next read starts right behind it.
    st = pos + 20;
    return true;
}

bool clsHistory::SetData(const QByteArray &vData, int &st, HistoryWalkState &walk)
{
    // The first byte holds both kind and channel: 0x63 is a calibration of channel 3, 0x72 a bump
    // test of channel 2. Codes such as 0x66 or 0x50 give a channel outside 0 to 5 and are skipped
    // below.
    const quint8 code = DumpByte(vData, st);
    const qint16 kind = code >= 0x70 ? 1 : 0;
    const int gasNo = code - (kind ? 0x70 : 0x60);
    LogHeaderValues &h = header();
    // The kind and the date are noted before the channel is tested, so a skipped entry also
    // updates the header and the walk state.
    h.Sampling = kind;
    walk.lastKind = kind;
    walk.lastDate = h.Dates;
    if (gasNo < 0 || gasNo > 5 || channel(gasNo).Point == -101) {
        // An entry takes 7 bytes whether it is kept or not; without this step the walk would meet
        // the same entry again.
        st += 7;
        return true;
    }
    const LogChannel &c = channel(gasNo);
    const quint8 b1 = DumpByte(vData, st + 1), b2 = DumpByte(vData, st + 2);
    const quint8 b3 = DumpByte(vData, st + 3), b4 = DumpByte(vData, st + 4);
    const quint8 judge = DumpByte(vData, st + 5), sign = DumpByte(vData, st + 6);

    // Entries of several channels under one header date belong in one row. The first raises
    // m_dcount from 0 to 1; the second steps back to 0, fills its own channel in row 0 and raises
    // the count to 1 again. Only the last date is compared, so such entries have to follow one
    // another.
    if (m_dcount > 0 && m_entries.date(m_dcount - 1) == h.Dates)
        --m_dcount;
    m_entries.setDate(m_dcount, h.Dates);
    HistoryEntry &e = m_entries.ref(gasNo, m_dcount);

    // A special code is kept as the value itself, with neither decimals nor sign applied.
    if (const qint32 special = SpecialCode(b1, b2)) {
        e.Before = float(special);
    } else {
        double v = DecodeRawCount(b1 * 256 + b2);
        // On a channel with full scale 100000, the count 34564 is replaced by full scale plus
        // Desit: with Desit 100 it becomes 100100. The result is then scaled by Point like any
        // other count.
        if (c.Full == 100000.0f && v == 34564.0)
            v = double(c.Desit) + double(c.Full);
        // A decoded count of 209 with Point 1 gives 20.9.
        e.Before = float(RoundHalfEven(v) / std::pow(10.0, c.Point));
        // The sign byte counts for bump tests, and for calibrations only when the judge byte is 0.
        if (sign != 0 && (kind == 1 || judge == 0))
            e.Before = -e.Before;
    }
    // After takes no sign. LoFlag is what the slot already held, as this method does not set it.
    // With its bit 2 set, Point 0 and Point_l 1, a decoded count of 55 gives 5.5 instead of 55.
    if (const qint32 special = SpecialCode(b3, b4)) {
        e.After = float(special);
    } else {
        // A low-range flag without low-range decimals keeps the channel's own decimals.
        const int decimals = (e.LoFlag & 2) && c.Point_l != -101 ? c.Point_l : c.Point;
        e.After = float(RoundHalfEven(DecodeRawCount(b3 * 256 + b4)) / std::pow(10.0, decimals));
    }
    e.gasName = c.Name;
    e.fileGasName = c.Name;
    // The byte is stored one higher, so a judge of 0 becomes 1 and differs from the 0 of a cleared
    // slot.
    e.Judge = qint16(judge + 1);
    ++m_dcount;
    st += 7;
    return true;
}

bool clsHistory::SetSerialLog(const QString &SetValue) const
{
    return SerialLog::appendLine(SetValue);
}

bool clsHistory::findHead(QSqlDatabase db, qint32 &seqNo, bool &found, QString *error) const
{
    const LogHeaderValues &h = header();
    QSqlQuery *q = DbSelectPrepared(db,
                                    QStringLiteral("Select SeqNo From Log_Head Where UserID = ? COLLATE NOCASE"
                                                   " And StationID = ? COLLATE NOCASE And SerialNo = ?"
                                                   " And %1 And Types = ? Order By SeqNo")
                                        .arg(kSameModel),
                                    {blankAs(h.UserID, 0), blankAs(h.StationID, 1), BlankIdText(h.SerialNo, 2),
                                     ModelName(), LogTypes()},
                                    error);
    if (!q)
        return false;
    // Finding no head is not a failure: the method returns true with found false, and seqNo is
    // left alone. Of several matches the lowest SeqNo is taken.
    found = q->next();
    if (found)
        seqNo = q->value(0).toInt();
    // The values are copied out first, because finish gives up the result row; it also frees the
    // statement before the head is deleted.
    q->finish();
    return true;
}

bool clsHistory::HistoryUpdate(QString *error)
{
    // The work runs on the store's connection, and commit is reached only after the head and all
    // new entries went in.
    LogStore store(*this, true);
    if (!store.ok()) {
        if (error)
            *error = store.error();
        return false;
    }
    QSqlDatabase db = store.db();
    qint32 headSeqNo = 0;
    bool found = false;
    if (!findHead(db, headSeqNo, found, error)) {
        setError(true);
        return false;
    }
    // An existing head is deleted and inserted again under its old number, so the entry rows that
    // refer to it by RelNo still find it. Only a history without a head takes a new number.
    if (found) {
        if (!DbExecPrepared(db, QStringLiteral("Delete From Log_Head Where SeqNo = ? And %1").arg(kSameModel),
                    {headSeqNo, ModelName()}, error))
            return false;
    } else if (!NextSeqNo(db, QStringLiteral("Log_head"), headSeqNo, error)) {
        return false;
    }

    // The changes go to a copy, so the record's own header keeps the instrument's date and folder.
    // The copy must live until InsertLogHead returns, since insert only points to it.
    LogHeaderValues row = header();
    row.Names = LogTypes() == CalibrationTypes ? QStringLiteral("Calibration Histories") : QStringLiteral("Bump Test");
    row.Dates = VbDate::now();
    row.FolderID = QStringLiteral("-----");
    LogHeadInsert insert;
    insert.seqNo = headSeqNo;
    insert.types = LogTypes();
    insert.romNum = Instrument()->RomNumber();
    insert.channels = 5;
    insert.lowRange = false;
    insert.upperLimit = false;
    insert.header = &row;
    if (!InsertLogHead(db, *this, insert, error))
        return false;
    // A history without entries stores its head row alone.
    if (m_dcount >= 1 && !storeEntries(db, headSeqNo, error))
        return false;
    return store.commit(error);
}

bool clsHistory::storeEntries(QSqlDatabase db, qint32 headSeqNo, QString *error) const
{
    const bool bump = LogTypes() == BumpTypes;
    const QString table = bump ? QStringLiteral("Bump") : QStringLiteral("cHistory");
    const LogHeaderValues &h = header();
    // The head number and the date together identify a stored entry; the channels are not
    // compared.
    const QString exists = QStringLiteral("Select Count(*) From %1 Where RelNo = ? And Dates = ?").arg(table);

    QStringList names{QStringLiteral("SeqNo"), QStringLiteral("RelNo"), QStringLiteral("UserID"),
                      QStringLiteral("StationID"), QStringLiteral("SerialNo"), QStringLiteral("WriteDates"),
                      QStringLiteral("Dates"), QStringLiteral("LunchBreak"), QStringLiteral("DockSerialNo")};
    // The order of names built here must match the order of values appended below, since the
    // placeholders are bound by position. Nine common columns and 15 for each of five channels
    // make 84; a bump test adds one Judge per channel, which makes 89.
    for (int n = 0; n < 5; ++n) {
        for (const char *f : {"Name", "Full", "Desit", "Point", "Unit", "Enable", "Before", "After"})
            names << gasColumn(n, f);
        if (bump)
            names << gasColumn(n, "Judge");
        for (const char *f : {"Full_l", "Desit_l", "Point_l", "Unit_l", "Change", "Factor", "LoFlag"})
            names << gasColumn(n, f);
    }
    const QString insert = QStringLiteral("Insert Into %1 (%2) Values (%3)")
                               .arg(table, names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u','));

    const int count = m_dcount;
    for (int i = 0; i < count; ++i) {
        const VbDate date = m_entries.date(i);
        QSqlQuery *q = DbSelectPrepared(db, exists, {headSeqNo, DbDate(date)}, error);
        if (!q)
            return false;
        // A count query returns one row even when nothing matches, so a missing row is treated as
        // a failure and not as zero.
        const bool counted = q->next();
        const bool stored = counted && q->value(0).toInt() != 0;
        q->finish();
        if (!counted)
            return false;
        // Storing the same download twice adds no second row. The values of a date already stored
        // are not updated either.
        if (stored)
            continue;
        // each entry takes its key as it is stored: entries stored already take none
        qint32 next = 0;
        if (!NextSeqNo(db, table, next, error))
            return false;
        QVariantList values{next, headSeqNo, blankAs(h.UserID, 16), blankAs(h.StationID, 16),
                            BlankIdText(h.SerialNo, 20), DbDate(VbDate::now()), DbDate(date), h.LunchBreak,
                            m_dockSerialNo};
        // Each row carries the channel settings of the time it was stored, so later changes to the
        // instrument do not alter how old entries read.
        for (int n = 0; n < 5; ++n) {
            const LogChannel &c = channel(n);
            // A channel without an entry on this date still gets its columns, filled from a
            // cleared slot: at indexes below 512, Before and After are then -101.
            const HistoryEntry &e = m_entries.at(n, i);
            values << DbText(c.Name) << SingleToDb(c.Full) << SingleToDb(c.Desit) << c.Point << DbText(c.Unit)
                   << DbBool(c.Enable)
                   << SingleToDb(e.Before) << SingleToDb(e.After);
            if (bump)
                values << e.Judge;
            values << SingleToDb(c.Full_l) << SingleToDb(c.Desit_l) << c.Point_l << DbText(c.Unit_l) << SingleToDb(c.Change)
                   << SingleToDb(c.Factor) << e.LoFlag;
        }
        if (!DbExecPrepared(db, insert, values, error))
            return false;
    }
    return true;
}

bool clsHistory::ReLoad(QString *error)
{
    // Without a database file the record stays as it is and the call succeeds.
    if (!QFileInfo(DatabasePath()).isFile())
        return true;
    QSqlDatabase db = Database::connection(DatabasePath(), error);
    if (!db.isOpen())
        return false;
    LogHeadLoad load;
    load.headerColumns = {BaseInfo::UserID, BaseInfo::StationID, BaseInfo::SerialNo, BaseInfo::FolderID,
                          BaseInfo::Dates, BaseInfo::AH1};
    load.modelAlways = true;
    load.channelMask = 0;
    load.types = CalibrationTypes;  // the bump test's head reads alike
    bool found = false;
    if (!LoadLogHead(db, *this, load, found, error))
        return false;
    // The head was loaded with a fixed type, so the real one is read here; it decides which table
    // holds the entries. Any value but CalibrationTypes, including the 0 left when no head is
    // found, selects Bump.
    qint32 types = 0;
    if (found) {
        QSqlQuery q(db);
        if (!DbSelect(q, QStringLiteral("Select Types From Log_Head Where SeqNo = ? And %1").arg(kSameModel),
                      {SeqNo(), ModelName()}, error))
            return false;
        if (q.next())
            types = q.value(0).toInt();
    }
    return loadEntries(db, types != CalibrationTypes, error);
}

bool clsHistory::HoldsCutTexts() const
{
    if (LogRecord::HoldsCutTexts())
        return true;
    // The loop runs to m_dataCount, so it looks at reloaded entries and not at those counted by
    // m_dcount alone.
    for (int i = 0; i < m_dataCount; ++i)
        for (int g = 0; g < HistoryEntries::ChannelCount; ++g) {
            const HistoryEntry &e = m_entries.at(g, i);
            if (MayBeShownStart(e.gasName) || MayBeShownStart(e.unit) || MayBeShownStart(e.unit_l))
                return true;
        }
    return false;
}

bool clsHistory::loadEntries(QSqlDatabase db, bool bump, QString *error)
{
    // Newest first, those without a time last, every stored entry: their keys are sorted first and each row read by its own, so
    // that no sort carries the rows' texts.
    const QString table = bump ? QStringLiteral("Bump") : QStringLiteral("cHistory");
    QSqlQuery keys(db);
    keys.setForwardOnly(true);
    if (!DbSelect(keys, QStringLiteral("Select SeqNo From %1 Where RelNo = ? Order By %2")
                      .arg(table, DbNewestFirstSql(QStringLiteral("Dates"), QStringLiteral("SeqNo"))),
                  {SeqNo()}, error))
        return false;
    // The keys are collected in full before the first row is read, which fixes the order of the
    // entries.
    QList<qint32> order;
    while (keys.next())
        order << keys.value(0).toInt();
    const QString columns = WholeTexts() ? QStringLiteral("*") : ShownColumns(db, table);
    // One statement is prepared and then run once for each key, with only the bound number
    // changing.
    QSqlQuery *row = Database::prepared(db, QStringLiteral("Select %1 From %2 Where SeqNo = %3").arg(columns, table, DbParameter(0)), error);
    if (!row)
        return false;
    QSqlQuery &q = *row;
    const auto done = qScopeGuard([&q] { q.finish(); });  // a kept statement holds no row, nor its lock
    // The count rises only after a row has been read completely, so a failure at the third row
    // leaves 2 and the half-filled entry is not counted.
    m_dataCount = 0;
    for (int i = 0; i < order.size(); ++i) {
        q.bindValue(DbParameter(0), order.at(i));
        if (!q.exec()) {
            if (error)
                *error = DbErrorText(q.lastError(), db);
            return false;
        }
        if (!q.next())
            break;  // deleted since its key was read
        LogRowReader r(q, table, error, LogRowReader::Ruled);
        VbDate date;
        qint32 seqNo = 0;
        if (!RowShowable(q.record(), table, bump ? BumpTypes : CalibrationTypes, error)
            || !r.date(QStringLiteral("Dates"), VbDate::emptyDate(), date) || !r.required(QStringLiteral("SeqNo"), seqNo))
            return false;
        m_entries.setDate(i, date);
        // The channels of one row share its key, which links each entry back to the stored row.
        for (int g = 0; g < 5; ++g)
            m_entries.ref(g, i).RealSeqNo = seqNo;
        qint16 lunchBreak = 0;
        if (!r.int16(QStringLiteral("LunchBreak"), 0, lunchBreak))
            return false;
        for (int g = 0; g < 6; ++g) {
            HistoryEntry &e = m_entries.ref(g, i);
            e.LunchBreak = lunchBreak;
            const auto col = [g](const char *f) { return gasColumn(g, f); };
            if (!r.single(col("Full"), -101, e.FullScale) || !r.single(col("Desit"), -101, e.Digit)
                || !r.int16(col("Point"), -101, e.Points) || !r.text(col("Unit"), QString(), e.unit)
                || !r.single(col("Ratio"), -1, e.Ratio) || !r.single(col("Change"), -101, e.Change_l)
                || !r.single(col("Factor"), -101, e.Factor_l) || !r.single(col("Full_l"), -101, e.FullScale_l)
                || !r.single(col("Desit_l"), -101, e.Degit_l) || !r.int16(col("Point_l"), -101, e.Point_l)
                || !r.text(col("Unit_l"), QString(), e.unit_l))
                return false;
            // This has to follow the reads above, because it needs the decimals of both ranges,
            // Points and Point_l, from the same row.
            e.Factor_l = RescaleValue(e.Factor_l, e.Points, e.Point_l);
        }
        for (int g = 0; g < 6; ++g) {
            HistoryEntry &e = m_entries.ref(g, i);
            const auto col = [g](const char *f) { return gasColumn(g, f); };
            // Judge is read for bump tests only; the cHistory insert writes no such column.
            if (!r.single(col("Before"), -101, e.Before) || !r.single(col("After"), -101, e.After)
                || (bump && !r.int16(col("Judge"), -101, e.Judge)) || !r.int16(col("LoFlag"), -101, e.LoFlag))
                return false;
            // The title columns are read again as raw values, because channelTitle has to tell a
            // null from a number and the fields filled above no longer show the difference.
            QVariant name, full, point, unit;
            if (!r.value(col("Name"), name) || !r.value(col("Full"), full) || !r.value(col("Point"), point)
                || !r.value(col("Unit"), unit))
                return false;
            // The two titles are built from the same values and differ only in the digits used for
            // the full scale.
            e.gasName = channelTitle(name, full, point, unit, NumberDigits::Shown);
            e.fileGasName = channelTitle(name, full, point, unit, NumberDigits::Plain);
        }
        m_dataCount = i + 1;
    }
    return true;
}
