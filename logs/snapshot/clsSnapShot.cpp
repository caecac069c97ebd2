/*
 * Turns one page of spot readings into a database log and reads such logs back. SetHeader parses
 * the page header, then SetData decodes the readings into row 0; the mode byte in the header's
 * LunchBreak decides which channels are read and which table and Types the log gets. Each of the
 * two steps leaves a flag, and Update stores nothing unless both are set, so the order is
 * SetHeader, SetData, Update. Update hands over to save, which writes the head row and the reading
 * row in one transaction. ReLoad goes the other way, with readRow filling the rows.
 */
#include "logs/snapshot/clsSnapShot.h"

#include <QSqlQuery>

#include <cmath>

#include "core/AnsiCodePage.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "instrument/clsInstrument.h"
#include "link/modBinaryDump.h"
#include "logs/LogHeadRow.h"
#include "logs/LogHeader.h"
#include "logs/LogRowReader.h"
#include "logs/LogStore.h"
#include "logs/snapshot/clsSnapShots.h"

namespace {
// Channels count from 0 in the code and from 1 in the column names: channel 0 with "val" gives
// Gas1val. insertRow and readRow both build their names here, so what one writes the other finds.
QString gasColumn(int n, const char *field)
{
    return QStringLiteral("Gas%1%2").arg(n + 1).arg(QLatin1String(field));
}

// An empty channel name, unit or folder is stored as one space instead of empty text.
QString blankWhenEmpty(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// The fixed temperature channel of a snapshot page; its other fields keep what they held.
void setTemperatureChannel(LogChannel &c)
{
    c.Name = QStringLiteral("TEMP");
    c.Point = 1;
    // The literal is in two pieces because C is a hex digit: written as one, "\xB0C" would be read
    // as a single escape.
    c.Unit = DecodeAnsi(QByteArray("\xB0" "C"));
    c.Full = 60.0f;
    c.Desit = 0.1f;
    c.Warning = c.Alarm = c.Stel = c.Twa = -121;
    c.Enable = true;
}
}  // namespace

clsSnapShot::clsSnapShot()
{
    // The class is named because a virtual call in a constructor does not reach a derived override
    // anyway.
    clsSnapShot::ClearDatas();
}

// Resets the marks of the last parse along with the data: until SetHeader and SetData have both
// succeeded again, Update refuses the record.
void clsSnapShot::ClearDatas()
{
    SnapShotLog::ClearDatas();
    m_headerAccepted = false;
    m_readingsRead = false;
    m_cutChannels = 0;
    m_storeNote.clear();
}

// The result also picks the table in insertRow: 13 goes to Leak, 11 and 16 to SnapShot.
qint32 clsSnapShot::TypesOfMode(int mode)
{
    switch (mode) {
    case 0: case 1: return NormalTypes;
    case 2: case 3: return LeakTypes;
    case 4: case 5: return BenzeneTypes;
    default: return 0;
    }
}

float clsSnapShot::GasValue(int GasNo, int row) const
{
    // The check has to come before the index: the cast to size_t would turn a negative channel
    // into a huge one.
    SnapRows::checkChannel(GasNo);
    return rows().at(row).Channels[size_t(GasNo)].Value;
}

float clsSnapShot::GasEvent(int GasNo, int row) const
{
    SnapRows::checkChannel(GasNo);
    return rows().at(row).Channels[size_t(GasNo)].Status;
}

void clsSnapShot::setGasEvent(int GasNo, int row, float value)
{
    SnapRows::checkChannel(GasNo);
    rows().ref(row).Channels[size_t(GasNo)].Status = value;
}

bool clsSnapShot::SetHeader(const QByteArray &vData, int &st)
{
    LogHeaderOptions options;
    options.namePrefix = QStringLiteral("iv");
    options.checkInterval = true;
    options.readUpperLimits = false;
    options.failureSkip = 96;
    // Kept as well as returned, since the walk calls SetData even after a refused header and
    // Update must still know of the refusal.
    m_headerAccepted = ParseLogHeader(*this, vData, st, options);
    // Set after the parse, so that the fixed temperature values replace what the header left in
    // those fields of channel 5.
    if (m_headerAccepted)
        setTemperatureChannel(channel(5));
    return m_headerAccepted;
}

// Decodes three bytes, high, low and status, into one channel of row 0. The decimals come from the
// channel, so the header has to be parsed first.
void clsSnapShot::readTriplet(const QByteArray &vData, int pos, int gasNo)
{
    SnapRowChannel &target = rows().ref(0).Channels[size_t(gasNo)];
    // Six channel blocks leave the last reading's bytes partly past the page's end: what is not in
    // the page has no value, and the rest of the page is still stored.
    if (pos + 2 >= vData.size()) {
        target.Value = target.Status = float(ValueCode::NoValue);
        // The bit makes save build a note that names this channel once the page is stored.
        m_cutChannels |= 1u << gasNo;
        return;
    }
    const quint8 high = DumpByte(vData, pos), low = DumpByte(vData, pos + 1);
    const quint8 status = DumpByte(vData, pos + 2);
    const LogChannel &c = channel(gasNo);
    // A nonzero special code takes the place of the number. Otherwise the two bytes are one value,
    // high byte first, scaled by the decimals: 0x00 and 0xD1 make 209, which is 20.9 with Point 1.
    if (const qint32 special = SpecialCode(high, low)) {
        target.Value = float(special);
    } else {
        // No page gives low-range decimals, so a low-range reading (status bit 6) keeps the channel's
        // own; a channel whose decimals no header gave has no value.
        target.Value = c.Point == -101 ? -101.0f : float(double(high * 256 + low) / std::pow(10.0, c.Point));
    }
    target.Status = status;
}

bool clsSnapShot::SetData(const QByteArray &vData, int &st, int)
{
    // stays false when a reading cannot be read
    m_readingsRead = false;
    m_cutChannels = 0;
    switch (header().LunchBreak) {
    case 0: case 1:
        // The blocks lie back to back: channel 0 at st, channel 5 at st + 15 to st + 17.
        for (int k = 0; k < 6; ++k)
            readTriplet(vData, st + 3 * k, k);
        break;
    case 2: case 3:
        // A leak check fills channels 0 and 3; the second keeps its usual place, 3 * 3 = 9 bytes
        // in.
        readTriplet(vData, st, 0);
        readTriplet(vData, st + 9, 3);
        break;
    case 4: case 5: {
        int named = 0;
        // The reading belongs to the first channel the header named, but its bytes lie at st
        // whichever channel that is.
        while (named < 6 && channel(named).Name.isEmpty())
            ++named;
        // Thrown before st moves and while m_readingsRead is still false, so Update refuses the
        // page.
        if (named == 6)
            throw std::out_of_range("benzene-select page without a named channel");
        readTriplet(vData, st, named);
        break;
    }
    default:
        // Nothing is read and st stays, yet the page counts as read: with an accepted header,
        // Update finds no kind for the mode and succeeds without storing.
        m_readingsRead = true;
        return true;
    }
    // The block takes 6 * 3 = 18 bytes even where just one or two of its readings were used.
    st += 18;
    m_readingsRead = true;
    return true;
}

qint32 clsSnapShot::PageNumber() const
{
    // The key begins with the page's offset in the image. For "196864 L" that is 256 past
    // AreaStart (0x30000 = 196608), so the page is number 2.
    return (Key().section(u' ', 0, 0).toInt() - clsSnapShots::AreaStart) / clsSnapShots::PageSize + 1;
}

QString clsSnapShot::RefusalLine() const
{
    return GetResText(30419, {PageNumber()});
}

QString clsSnapShot::UnreadLine() const
{
    return GetResText(30460, {PageNumber()});
}

QString clsSnapShot::cutNote() const
{
    QStringList names;
    for (int n = 0; n < 6; ++n)
        if (m_cutChannels & (1u << n))
            names << (channel(n).Name.isEmpty() ? QString::number(n + 1) : channel(n).Name);
    return GetCountResText(names.size(), 30465, 30371,
                           {header().SerialNo, FormatGeneralDate(header().Dates), names.join(QStringLiteral(", "))});
}

bool clsSnapShot::Update(QString *error)
{
    // Cleared before the first return, so a refusal or a snapshot stored earlier does not repeat
    // the note of a previous store.
    m_storeNote.clear();
    if (!m_headerAccepted || !m_readingsRead) {
        if (error)
            *error = m_headerAccepted ? UnreadLine() : RefusalLine();
        return false;
    }
    const qint32 types = TypesOfMode(header().LunchBreak);
    if (types == 0)
        return true;
    // A record whose duplicate lookup failed is never stored: it might be stored already.
    if (Error()) {
        if (error)
            *error = GetResText(30712, {header().Names});
        return false;
    }
    return save(types, error);
}

bool clsSnapShot::save(qint32 types, QString *error)
{
    LogStore store(*this, true);
    if (!store.ok()) {
        if (error)
            *error = store.error();
        return false;
    }
    QSqlDatabase db = store.db();
    bool found = false;
    if (!FindStoredLog(db, *this, types, found, error)) {
        // The mark stays on the record, so a later Update stops at its Error check instead of
        // risking a second copy.
        setError(true);
        return false;
    }
    // A snapshot stored already is a success: nothing is inserted and nothing needs a commit.
    if (found)
        return true;
    qint32 headSeqNo = 0;
    if (!NextSeqNo(db, QStringLiteral("Log_head"), headSeqNo, error))
        return false;
    // Dcount is set on a copy, because a page gives one reading row while the record's own header
    // must stay as parsed. insert.header points at this copy, which has to live until
    // InsertLogHead returns.
    LogHeaderValues row = header();
    row.Dcount = 1;
    LogHeadInsert insert;
    insert.seqNo = headSeqNo;
    insert.types = types;
    insert.romNum = Instrument()->RomNumber();
    insert.withLast = true;
    insert.upperLimit = false;
    insert.header = &row;
    // The chain stops at its first failure, so the commit is reached only with both rows inserted.
    if (!InsertLogHead(db, *this, insert, error) || !insertRow(db, types, headSeqNo, error) || !store.commit(error))
        return false;
    if (m_cutChannels != 0)
        m_storeNote = cutNote();
    return true;
}

bool clsSnapShot::insertRow(QSqlDatabase db, qint32 types, qint32 headSeqNo, QString *error) const
{
    const bool leak = types == LeakTypes;
    const QString table = leak ? QStringLiteral("Leak") : QStringLiteral("SnapShot");
    qint32 seqNo = 0;
    if (!NextSeqNo(db, table, seqNo, error))
        return false;
    const LogHeaderValues &h = header();
    // names and values grow side by side and are matched by position: a column added to one needs
    // its value at the same place in the other. RelNo ties the row to its head row's SeqNo.
    QStringList names{QStringLiteral("SeqNo"), QStringLiteral("RelNo"), QStringLiteral("UserID"),
                      QStringLiteral("StationID"), QStringLiteral("SerialNo")};
    QVariantList values{seqNo, headSeqNo, h.UserID, h.StationID, BlankIdText(h.SerialNo, 2)};
    if (leak) {
        names << QStringLiteral("FolderID");
        values << blankWhenEmpty(h.FolderID);
    }
    names << QStringLiteral("WriteDates") << QStringLiteral("Dates");
    values << DbDate(VbDate::now()) << DbDate(h.Dates);
    if (leak) {
        names << QStringLiteral("Mode");
        // Leak types come from modes 2 and 3 alone, so whatever is not 2 here is 3.
        values << (h.LunchBreak == 2 ? QStringLiteral("PEAK") : QStringLiteral("BASE"));
    }
    const SnapRow &reading = rows().at(0);
    for (int n = 0; n < 6; ++n) {
        // These eight fields must keep the order of the values appended below; six channels make
        // 48 columns.
        for (const char *f : {"Name", "Full", "Desit", "Point", "Unit", "Enable", "val", "sts"})
            names << gasColumn(n, f);
        const LogChannel &c = channel(n);
        const SnapRowChannel &r = reading.Channels[size_t(n)];
        values << blankWhenEmpty(c.Name) << SingleToDb(c.Full) << SingleToDb(c.Desit) << c.Point
               << blankWhenEmpty(c.Unit) << DbBool(c.Enable) << SingleToDb(r.Value) << SingleToDb(r.Status);
    }
    // One placeholder is made per name, so the statement follows the list: 55 columns for
    // SnapShot, 57 for Leak.
    return DbExecPrepared(db,
                  QStringLiteral("Insert Into %1 (%2) Values (%3)")
                      .arg(table, names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
                  values, error);
}

QString clsSnapShot::ModeText(qint32 lunchBreak)
{
    if (lunchBreak == ValueCode::NoValue)
        return QString();
    return GetResText(lunchBreak == 4 ? 5691 : 5692);
}

bool clsSnapShot::ReLoad(QString *error)
{
    LogHeadLoad load;
    load.headerColumns = {BaseInfo::Names, BaseInfo::Dates, BaseInfo::Last, BaseInfo::UserID, BaseInfo::StationID,
                          BaseInfo::SerialNo, BaseInfo::Interval, BaseInfo::Sampling, BaseInfo::FolderID,
                          BaseInfo::LunchBreak, BaseInfo::LEL_lo, BaseInfo::LEL_hi, BaseInfo::ppm_lo,
                          BaseInfo::ppm_hi, BaseInfo::vol_lo, BaseInfo::vol_hi};
    load.modelAlways = true;
    load.types = 11;  // the benzene-select snapshot (16) reads alike
    load.upperLimit = false;
    PeriodQuery query;
    query.table = QStringLiteral("SnapShot");
    // readRow asks for the mode under this alias; without it the rows would lack the column.
    query.extraColumns = QStringLiteral(", h.LunchBreak As HeadLunchBreak");
    return reloadPeriod(load, query, error);
}

bool clsSnapShot::readRow(LogRowReader &r, SnapRow &row)
{
    // A row needs its date and SeqNo, while a missing user or station is read as empty text.
    if (!r.requiredDate(QStringLiteral("Dates"), row.Date) || !r.text(QStringLiteral("UserID"), QString(), row.UserID)
        || !r.text(QStringLiteral("StationID"), QString(), row.StationID)
        || !r.required(QStringLiteral("SeqNo"), row.SeqNo))
        return false;
    // (the titles were checked with the row, RowShowable; a reading or a mode not stored is none)
    qint16 lunchBreak = 0;
    if (!r.int16(QStringLiteral("HeadLunchBreak"), ValueCode::NoValue, lunchBreak))
        return false;
    row.LunchBreak = lunchBreak;
    for (int n = 0; n < 6; ++n)
        if (!r.single(gasColumn(n, "val"), -101, row.Channels[size_t(n)].Value))
            return false;
    for (int n = 0; n < 6; ++n)
        if (!r.single(gasColumn(n, "sts"), -101, row.Channels[size_t(n)].Status))
            return false;
    return true;
}
