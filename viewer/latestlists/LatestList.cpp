#include "viewer/latestlists/LatestList.h"

#include <QHash>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "core/Database.h"
#include "core/DbErrorText.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "download/DueDates.h"
#include "logs/LogStore.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"

namespace {

constexpr int kChannels = 5;
constexpr int kDownloadAgeDays = 91;  // a last download older than this is marked

// One instrument's row of the table, as the list reads it, its texts made once.
struct LatestRow {
    QVariantList identity;  // as stored: the delete finds the row by it
    QString serial, user, station;
    VbDate written;
    QString writtenText;
    std::optional<int> limit;  // none stored: no channel is due
    struct Channel {
        QString name;
        bool inUse = false;
        VbDate date;
        QString dateText;
        QStringList values;  // the record view's readings, as text
    };
    std::array<Channel, kChannels> channels;
    // Why the row's values cannot be read (the column and its fault); empty when they were. Such a
    // row is listed with its identity and names, its values marked as unreadable, so that the user
    // finds and can delete it and no one takes it for an instrument without dates.
    QString unread;
};

// What stands in a cell of a row whose values cannot be read, on the screen and on paper.
const QString kUnreadable = QStringLiteral("*****");

// The columns the list reads, selected by name and read by position: a fleet's table holds
// thousands of rows of over a hundred columns.
class LatestColumns {
public:
    explicit LatestColumns(const LatestListKind &kind)
        : m_channelStart(6 + int(kind.lowFlags.size())), m_channelWidth(4 + int(kind.values.size()))
    {
        for (const char *column : {"StationID", "UserID", "SerialNo", "WriteDates", "Gas5Point_l"})
            m_names << QLatin1String(column);
        m_names << kind.limitColumn << kind.lowFlags;
        for (int n = 1; n <= kChannels; ++n) {
            for (const QString &pattern : {QStringLiteral("Gas%1Name"), QStringLiteral("Gas%1Enable"),
                                           QStringLiteral("Gas%1Point"), kind.dateColumn})
                m_names << pattern.arg(n);
            for (const QString &value : kind.values)
                m_names << value.arg(n);
        }
    }
    QString list() const { return m_names.join(u','); }
    QString name(int i) const { return m_names.at(i); }
    static constexpr int kStation = 0;  // the identity: station, user, serial number
    static constexpr int kUser = 1;
    static constexpr int kSerial = 2;
    static constexpr int kWritten = 3;
    static constexpr int kLowPoint = 4;
    static constexpr int kLimit = 5;
    static int lowFlag(int v) { return 6 + v; }
    // Of channel n (from 1): 0 its name, 1 in use, 2 decimals, 3 date, 4... its readings.
    int channel(int n, int field) const { return m_channelStart + (n - 1) * m_channelWidth + field; }

private:
    QStringList m_names;
    int m_channelStart;
    int m_channelWidth;
};

// A reading whose decimal count is not stored, as it was stored: a whole number (a value code among
// them) as ReadingToText gives it, any other with the digits it holds.
QString readingAsStored(float reading)
{
    return std::trunc(reading) == reading ? ReadingToText(reading, 0) : FormatGeneralNumber(reading);
}

// The texts of one read, each distinct reading (with its decimals) worked out once: a fleet's
// calibrations repeat their gas values. No reading stored is an empty cell.
class ReadingTextsOnce {
public:
    QString text(std::optional<double> stored, std::optional<int> decimals)
    {
        if (!stored)
            return QString();
        const float reading = float(*stored);
        quint32 bits = 0;
        std::memcpy(&bits, &reading, sizeof bits);
        constexpr quint64 kAsStored = quint64(1) << 48;
        const quint64 key = (decimals ? quint64(quint16(*decimals)) << 32 : kAsStored) | bits;
        auto it = m_texts.constFind(key);
        if (it == m_texts.constEnd())
            it = m_texts.insert(key, decimals ? ReadingToText(reading, *decimals) : readingAsStored(reading));
        return *it;
    }

private:
    QHash<quint64, QString> m_texts;
};

// How a read makes its texts.
struct RowTexts {
    GeneralDateFormat dates;
    ReadingTextsOnce readings;
};

// The number stored in column i, none for Null; false with the reason when it is no number, or one
// past the single-precision values the lists hold, which is never shown as another value.
bool storedNumber(const QSqlQuery &q, int i, const LatestListKind &kind, const LatestColumns &columns,
                  std::optional<double> &out, QString *error)
{
    const QVariant v = q.value(i);
    out.reset();
    if (v.isNull())
        return true;
    bool ok = false;
    const double number = v.toDouble(&ok);
    const int why = !ok ? 30742 : !(std::fabs(number) <= FLT_MAX) ? 30747 : 0;
    if (why) {
        if (error)
            *error = GetResText(why, {kind.table, columns.name(i)});
        return false;
    }
    out = number;
    return true;
}

// The same of a count the list takes as a 16-bit number (a limit, a decimal count); one beyond
// that range is refused, never wrapped.
bool storedCount(const QSqlQuery &q, int i, const LatestListKind &kind, const LatestColumns &columns,
                 std::optional<int> &out, QString *error)
{
    std::optional<double> number;
    out.reset();
    if (!storedNumber(q, i, kind, columns, number, error))
        return false;
    if (number && !(*number > -32769 && *number < 32768)) {
        if (error)
            *error = GetResText(30743, {kind.table, columns.name(i)});
        return false;
    }
    if (number)
        out = qint16(*number);
    return true;
}

// The same of a date (Null as day 0: an empty cell, never due) and of a yes/no (Null as no).
bool storedDate(const QSqlQuery &q, int i, const LatestListKind &kind, const LatestColumns &columns, VbDate &out,
                QString *error)
{
    const std::optional<VbDate> date = q.value(i).isNull() ? VbDate() : DbReadDate(q.value(i));
    if (!date && error)
        *error = GetResText(30746, {kind.table, columns.name(i)});
    out = date.value_or(VbDate());
    return date.has_value();
}

bool storedYesNo(const QSqlQuery &q, int i, const LatestListKind &kind, const LatestColumns &columns, bool &out,
                 QString *error)
{
    const std::optional<bool> yes = q.value(i).isNull() ? false : DbReadYesNo(q.value(i));
    if (!yes && error)
        *error = GetResText(30745, {kind.table, columns.name(i)});
    out = yes.value_or(false);
    return yes.has_value();
}

// What every row shows whatever else it holds: the identity and the channel names, texts as stored.
void readIdentity(const QSqlQuery &q, const LatestColumns &columns, LatestRow &row)
{
    using C = LatestColumns;
    for (int i = C::kStation; i <= C::kSerial; ++i)
        row.identity << q.value(i);
    row.serial = BlankIdText(q.value(C::kSerial).toString(), 2);
    row.user = BlankIdText(q.value(C::kUser).toString(), 0);
    row.station = BlankIdText(q.value(C::kStation).toString(), 1);
    for (int n = 1; n <= kChannels; ++n)
        row.channels[size_t(n - 1)].name = q.value(columns.channel(n, 0)).toString();
}

// The row's values; false with the first that does not read.
bool readRow(const QSqlQuery &q, const LatestListKind &kind, const LatestColumns &columns, RowTexts &texts,
             LatestRow &row, QString *error)
{
    using C = LatestColumns;
    std::optional<int> lowPoint;
    if (!storedCount(q, C::kLimit, kind, columns, row.limit, error)
        || !storedCount(q, C::kLowPoint, kind, columns, lowPoint, error))
        return false;
    if (!storedDate(q, C::kWritten, kind, columns, row.written, error))
        return false;
    row.writtenText = DueDates::DueDateText(row.written, texts.dates);
    for (int n = 1; n <= kChannels; ++n) {
        LatestRow::Channel &c = row.channels[size_t(n - 1)];
        std::optional<int> point;
        if (!storedYesNo(q, columns.channel(n, 1), kind, columns, c.inUse, error)
            || !storedCount(q, columns.channel(n, 2), kind, columns, point, error)
            || !storedDate(q, columns.channel(n, 3), kind, columns, c.date, error))
            return false;
        c.dateText = c.inUse ? DueDates::DueDateText(c.date, texts.dates) : QStringLiteral("-----");
        for (int v = 0; v < kind.values.size(); ++v) {
            // Channel 5 may hold each reading in its low range, with that range's decimals.
            bool low = false;
            std::optional<double> reading;
            if ((n == 5 && !storedYesNo(q, C::lowFlag(v), kind, columns, low, error))
                || !storedNumber(q, columns.channel(n, 4 + v), kind, columns, reading, error))
                return false;
            c.values << texts.readings.text(reading, low ? lowPoint : point);
        }
    }
    return true;
}

// The rows last read of a kind's table, newest first. A view switch shows them again without reading
// the table while the database's data and the locale of their texts are as they were.
struct ReadRows {
    QString mark;
    QList<LatestRow> rows;
};

bool readRows(QSqlDatabase db, const LatestListKind &kind, QList<LatestRow> &rows, QString *error)
{
    static QHash<QString, ReadRows> read;
    ReadRows &last = read[kind.table];
    const QString data = Database::dataMark(db);
    const QString mark = data.isEmpty() ? QString() : data + u'|' + UserLocale().name();
    if (!mark.isEmpty() && mark == last.mark) {
        rows = last.rows;
        return true;
    }
    last = ReadRows();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const LatestColumns columns(kind);
    if (!DbSelect(q, QStringLiteral("Select %1 From %2 Order By WriteDates DESC;").arg(columns.list(), kind.table),
                  {}, error))
        return false;
    RowTexts texts;
    // A row that does not read is refused alone: every other instrument is still listed.
    while (q.next()) {
        LatestRow row;
        QString unread;
        if (!readRow(q, kind, columns, texts, row, &unread)) {
            row = LatestRow{};  // none of what was read before the fault is shown
            row.writtenText = kUnreadable;
            for (LatestRow::Channel &c : row.channels)
                c.dateText = kUnreadable;
        }
        readIdentity(q, columns, row);
        row.unread = unread;
        rows << row;
    }
    if (q.lastError().isValid()) {
        if (error)
            *error = DbErrorText(q.lastError());
        return false;
    }
    if (!mark.isEmpty())
        last = ReadRows{mark, rows};
    return true;
}

// The grid's data rows written at once: no repaint, change signal or current-cell move for each
// cell. put() leaves the current cell in the last row written, in the column it is given.
class GridFill {
public:
    explicit GridFill(QmGrid *grid) : m_grid(grid), m_redrawOff(grid) {}

    // Row numbers from 1 of the texts added so far.
    int add(QStringList cells)
    {
        m_texts.push_back(std::move(cells));
        return int(m_texts.size());
    }
    void colour(int row, int col, int vbColor)
    {
        if (vbColor > 0)
            m_colours.push_back({row, col, vbColor});
    }
    void rowData(int row, const QVariant &data) { m_data.emplace_back(row, data); }
    void put(int currentCol)
    {
        const int last = int(m_texts.size());
        m_grid->setRowTexts(1, std::move(m_texts));
        for (const Colour &c : m_colours)
            m_grid->setCellBackColor(c.row, c.col, QmGrid::vbColor(c.vbColor));
        for (const auto &[row, data] : m_data)
            m_grid->setRowData(row, data);
        if (last > 0) {
            m_grid->setRow(last);
            m_grid->setCol(currentCol);
        }
    }

private:
    struct Colour {
        int row, col, vbColor;
    };
    QmGrid *m_grid;
    QmGridRedrawOff m_redrawOff;
    std::vector<QStringList> m_texts;
    std::vector<Colour> m_colours;
    std::vector<std::pair<int, QVariant>> m_data;
};

// A channel's due colour and days left; without a stored limit nothing is due.
int dueColor(const LatestRow &r, const LatestRow::Channel &c, const VbDate &now)
{
    return r.limit ? DueDates::DueColor(c.date, *r.limit, c.inUse, now) : 0;
}

QString remainingDays(const LatestRow &r, const LatestRow::Channel &c, const VbDate &now)
{
    return r.limit ? DueDates::RemainingDaysText(c.date, *r.limit, now) : QString();
}

// The titles of "Need ..." and "... Date": the channels are named as in the newest row; without any
// row the channel titles stay empty, the others still head their columns.
void setDateTitles(QmGrid *grid, const QList<LatestRow> &rows)
{
    QVariantList names(kChannels, QString());
    if (!rows.isEmpty())
        for (int n = 0; n < kChannels; ++n)
            names[n] = rows.first().channels[size_t(n)].name;
    grid->setFormatString(GetResText(5661, names));
}

// "Need ..." and "... Date": one row per instrument, a date per channel under the newest row's names.
void fillDateViews(QmGrid *grid, const QList<LatestRow> &rows, bool dueOnly, const VbDate &now)
{
    setDateTitles(grid, rows);
    GridFill fill(grid);
    for (int i = 0; i < rows.size(); ++i) {
        const LatestRow &r = rows.at(i);
        std::array<int, kChannels> colors{};
        bool due = false;
        for (int n = 0; n < kChannels; ++n) {
            const LatestRow::Channel &c = r.channels[size_t(n)];
            colors[size_t(n)] = dueColor(r, c, now);
            due = due || colors[size_t(n)] > 0;
        }
        // A row that cannot be read may be due: it is listed among the due ones as well.
        if (dueOnly && !due && r.unread.isEmpty())
            continue;
        QStringList cells{QString::number(i + 1), r.serial, r.user, r.station};
        for (const LatestRow::Channel &c : r.channels)
            cells << c.dateText;
        cells << r.writtenText;
        const int at = fill.add(std::move(cells));
        fill.rowData(at, r.identity);
        for (int n = 0; n < kChannels; ++n)
            fill.colour(at, 4 + n, colors[size_t(n)]);
        const int old = r.unread.isEmpty() ? DueDates::DueColor(r.written, kDownloadAgeDays, true, now) : 0;
        fill.colour(at, 9, old > 0 ? DueDates::kOldDownloadColor : 0);
    }
    fill.put(9);
}

// "... Record": five rows per instrument, one per channel, with its readings and days left.
void fillRecordView(QmGrid *grid, const QList<LatestRow> &rows, const LatestListKind &kind, const VbDate &now)
{
    grid->setCols(kind.recordColumns);
    grid->setFormatString(GetResText(kind.recordTitles));
    const int dueCol = kind.recordColumns - 1;
    const QString none = QStringLiteral("-----");
    GridFill fill(grid);
    for (int i = 0; i < rows.size(); ++i) {
        const LatestRow &r = rows.at(i);
        for (int n = 0; n < kChannels; ++n) {
            const LatestRow::Channel &c = r.channels[size_t(n)];
            QStringList cells = n == 0 ? QStringList{QString::number(i + 1), r.serial, r.user, r.station}
                                       : QStringList{QString(), QString(), QString(), QString()};
            cells << c.name;
            if (!r.unread.isEmpty())
                for (int k = 0; k <= kind.values.size(); ++k)
                    cells << kUnreadable;
            else if (c.inUse)
                cells << c.values << remainingDays(r, c, now);
            else
                for (int k = 0; k <= c.values.size(); ++k)
                    cells << none;
            fill.colour(fill.add(std::move(cells)), dueCol, dueColor(r, c, now));
        }
    }
    fill.put(dueCol);
}

}  // namespace

const LatestListKind &LatestCalibrationKind()
{
    static const LatestListKind kind{QStringLiteral("cLatestHist"),
                                     QStringLiteral("CalLimit"),
                                     QStringLiteral("Gas%1CalDate"),
                                     {QStringLiteral("Gas%1Before"), QStringLiteral("Gas%1After"),
                                      QStringLiteral("Gas%1AutoCal")},
                                     {QStringLiteral("Gas5BeforeLoFlag"), QStringLiteral("Gas5AfterLoFlag"),
                                      QStringLiteral("Gas5AutoCalisLo")},
                                     5662,
                                     9,
                                     true};
    return kind;
}

const LatestListKind &LatestBumpKind()
{
    static const LatestListKind kind{QStringLiteral("cLatestBumpHist"),
                                     QStringLiteral("BumpLimit"),
                                     QStringLiteral("Gas%1BumpDate"),
                                     {QStringLiteral("Gas%1Result"), QStringLiteral("Gas%1Concentration")},
                                     {QStringLiteral("Gas5ResultLoFlag"), QStringLiteral("Gas5ConcentrationLoFlag")},
                                     5687,
                                     8,
                                     false};
    return kind;
}

bool DeleteLatestRow(const LatestListKind &kind, const QVariant &identity, int &deleted, QString *error)
{
    deleted = 0;
    const QVariantList values = identity.toList();
    if (values.size() != 3)
        return true;  // no instrument's row
    QSqlDatabase db;
    if (!OpenLogDatabase(gDatabasePath, db, error))
        return false;
    // "Is" so that an identity stored as Null is found as well.
    QSqlQuery q(db);
    if (!DbSelect(q,
                  QStringLiteral("Delete From %1 Where StationID Is ? And UserID Is ? And SerialNo Is ?").arg(kind.table),
                  values, error))
        return false;
    deleted = q.numRowsAffected();
    return true;
}

bool FillLatestList(frmMain *w, QmGrid *grid, const std::array<QRadioButton *, 3> &views, const LatestListKind &kind,
                    QString *error, QStringList *unread)
{
    int view = -1;
    for (int i = 2; i >= 0; --i)
        if (views[size_t(i)]->isChecked())
            view = i;
    QSqlDatabase db;
    if (!OpenLogDatabase(gDatabasePath, db, error))
        return false;
    bool ok = true;
    if (view >= 0) {
        grid->setRows(1);
        grid->clear();
        grid->setCols(view == 2 ? kind.recordColumns : 10);
        grid->setHighLight(view == 2 ? QmGrid::HighlightNever : QmGrid::HighlightAlways);
        if (view == 2 && kind.reportsEmpty)
            grid->setFormatString(GetResText(kind.recordTitles));
        QList<LatestRow> rows;
        ok = readRows(db, kind, rows, error);
        for (const LatestRow &r : rows)
            if (unread && !r.unread.isEmpty())
                *unread << GetResText(30930, {r.serial, r.user, r.station, r.unread});
        // The bump-test frame is hidden while its table is empty, and comes back with its first row.
        if (ok && !kind.reportsEmpty)
            w->BumpListEmpty = rows.isEmpty();
        if (ok && rows.isEmpty()) {
            if (view != 2)
                setDateTitles(grid, rows);
            if (kind.reportsEmpty)
                Dialogs::message(GetResText(5352), int(Dialogs::OkOnly) + int(Dialogs::Critical), GetResText(5353), w);
        } else if (ok && view == 2) {
            fillRecordView(grid, rows, kind, VbDate::now());
        } else if (ok) {
            fillDateViews(grid, rows, view == 0, VbDate::now());
        }
    }
    grid->viewport()->update();
    w->Form_Resize();
    return ok;
}
