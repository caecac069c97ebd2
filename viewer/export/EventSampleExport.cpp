/*
 * Writes the stored events of one log as delimited text, in two ways. ExportStoredEvents asks
 * storedKind for a description of the kind (title, headings, query, cell function) and then runs
 * one loop that serves alarm, trouble, power and sensor history alike. ExportSettingChanges gets
 * its rows from ReadSettingChanges and its labels and headings from the viewer's grids. Both
 * append to the caller's DataSampleText as they go, and ExportStoredEvents can fail halfway
 * through its rows, so the result has to be checked before the text is used.
 */
#include "viewer/export/EventSampleExport.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

#include "core/DbErrorText.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "logs/LogRowReader.h"
#include "logs/events/clsSettingEvent.h"
#include "platform/QmGrid.h"
#include "browser/BrowseDatasType.h"
#include "viewer/EventTables.h"
#include "viewer/SelectedLog.h"
#include "viewer/export/DataSampleText.h"

namespace {
// What sets one stored kind apart: its title, its table's columns and how a row becomes cells.
struct StoredKind {
    QString title;
    QStringList headings;  // after "No" and "Date/Time"
    QString table;
    QString sql;           // the date first, then the columns of the row's cells; RelNo bound
    // false with the reason when a stored value cannot be shown as it is (the reader says which)
    std::function<bool(const QSqlQuery &, LogRowReader &, QStringList &)> cells;
};

// An event code that is no number is none, never written as another event.
bool gasEventCells(const QSqlQuery &q, LogRowReader &r, QStringList &cells)
{
    qint32 code = 0;
    if (!r.int32(QStringLiteral("Alarm_Type"), 0, code))
        return false;
    // Column 0 is the date, so the gas name stands at 1. The position follows the select lists of
    // both queries that use this function, while Alarm_Type is found by its name.
    cells = {StoredText(q.value(1)), EventCodeText(code)};
    return true;
}

// Fills kind for the codes 5 to 8 and returns false for any other, leaving kind untouched.
// Headings and cells are matched by position alone, so a column added to one needs its partner in
// the other.
bool storedKind(qint32 types, StoredKind &kind)
{
    switch (types) {
    case 5:
        kind = {QStringLiteral("Alarm Events"), {QStringLiteral("Gas"), QStringLiteral("Event")},
                QStringLiteral("Alarm_Event"),
                QStringLiteral("Select Dates, GasName, Alarm_Type From Alarm_Event Where RelNo = ? "
                               "Order By ")
                    + DbNewestFirstSql(QStringLiteral("Dates"), QStringLiteral("SeqNo")),
                gasEventCells};
        return true;
    case 6:
        // Trouble rows have the same columns as alarm rows, so one cell function serves both; the
        // table, the title and the first heading differ.
        kind = {QStringLiteral("Trouble Events"), {QStringLiteral("Gas/Body"), QStringLiteral("Event")},
                QStringLiteral("Trouble_Event"),
                QStringLiteral("Select Dates, GasName, Alarm_Type From Trouble_Event Where RelNo = ? "
                               "Order By ")
                    + DbNewestFirstSql(QStringLiteral("Dates"), QStringLiteral("SeqNo")),
                gasEventCells};
        return true;
    case 7:
        kind = {QStringLiteral("Power Events"), {QStringLiteral("Power")}, QStringLiteral("Power_Event"),
                QStringLiteral("Select Dates, Power_Type From Power_Event Where RelNo = ? Order By ")
                    + DbNewestFirstSql(QStringLiteral("Dates"), QStringLiteral("SeqNo")),
                [](const QSqlQuery &, LogRowReader &r, QStringList &cells) {
                    // The optional is handed on as the reader left it, so a missing value gets its
                    // wording from PowerTypeText too.
                    std::optional<bool> on;
                    if (!r.boolean(QStringLiteral("Power_Type"), on))
                        return false;
                    cells = {PowerTypeText(on)};
                    return true;
                }};
        return true;
    case 8:
        kind = {QStringLiteral("Sensor History"),
                {QStringLiteral("SensorNO"), QStringLiteral("Gas"), QStringLiteral("FullScale")},
                QStringLiteral("SensorHistory"),
                QStringLiteral("Select Dates, SensorNo, gasName, FullScale From SensorHistory Where RelNo = ? "
                               "Order By ")
                    + DbNewestFirstSql(QStringLiteral("Dates"), QString()),
                [](const QSqlQuery &q, LogRowReader &, QStringList &cells) {
                    // These cells come straight from the query and not through the reader, so a
                    // row of this kind can only be refused for its date.
                    cells = {StoredText(q.value(1)), StoredText(q.value(2)), StoredValueText(q.value(3), NumberDigits::Plain)};
                    return true;
                }};
        return true;
    default: return false;
    }
}

// Gives the reason to a caller that wants one and returns false, so a failing path stays a single
// return statement.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}
}  // namespace

bool ExportStoredEvents(qint32 types, const BrowseDatasType &selection, const QString &databasePath,
                        DataSampleText &out, QString *error)
{
    StoredKind kind;
    // A kind that is not described above counts as success with nothing written, not as an error.
    if (!storedKind(types, kind))
        return true;
    SelectedLog log;
    if (!OpenSelectedLog(databasePath, selection, log, error, true))
        return false;
    // Opening can succeed although the log is not there, so this is tested apart. Nothing has gone
    // into out yet at this point.
    if (!log.found)
        return fail(error, GetResText(30005));

    out.title(kind.title);
    out.property(5608, log.serialNo);
    out.property(5609, log.stationId);
    out.property(5610, log.userId);
    out.property(5668, StoredSampleDate(log.dates));
    out.emptyLine();
    // Two common columns and then the kind's own; each row below is put together in the same
    // shape.
    out.line(QStringList{GetResText(5620), GetResText(5621)} + kind.headings);

    QSqlQuery q(log.db);
    // The rows are read once from first to last, so the driver need not keep those already passed;
    // stepping back in this query is not possible.
    q.setForwardOnly(true);
    if (!DbSelect(q, kind.sql, {log.relNo}, error))
        return false;
    for (int n = 1; q.next(); ++n) {
        LogRowReader reader(q, kind.table, error, LogRowReader::Ruled);
        std::optional<VbDate> date;
        QStringList cells;
        // A row that cannot be read ends the export, with the rows before it already in out. A
        // missing date is no failure: the row keeps its number and has an empty date cell.
        if (!reader.date(QStringLiteral("Dates"), date) || !kind.cells(q, reader, cells))
            return false;
        out.line(QStringList{QString::number(n), date ? SampleDate(*date) : QString()} + cells);
    }
    // next() gives false at the end of the rows and also when fetching fails; only the last error
    // tells a complete list from one cut short.
    if (q.lastError().isValid())
        return fail(error, DbErrorText(q.lastError()));
    return true;
}

bool ExportSettingChanges(BrowseDatasType &selection, const QString &databasePath, const QmGrid &summary,
                          const QmGrid &table, DataSampleText &out, QString *error)
{
    // Summary rows 1 to 3 are copied as shown. Row 4 lends only its label, since its date is
    // written anew in the file's form.
    constexpr int kDateRow = 4;
    std::vector<SettingChange> changes;
    // All changes are read before the first line is written, so a failure leaves out as it was.
    if (!ReadSettingChanges(databasePath, selection, changes, error))
        return false;
    const auto fileDate = [](const VbDate &date) { return FormatFileDate(date.toDateTime()); };
    out.title(QStringLiteral("Change Setting Events"));
    for (int r = 1; r < kDateRow; ++r)
        out.line({summary.textMatrix(r, 0), summary.textMatrix(r, 1)});
    const VbDate last = selection.Setting().GasBaseInfo(BaseInfo::Dates).toDate();  // none stored: none shown
    out.line({summary.textMatrix(kDateRow, 0), last.isEmptyDate() ? QString() : fileDate(last)});
    out.emptyLine();
    out.line({table.textMatrix(0, 0), table.textMatrix(0, 1), table.textMatrix(0, 2), table.textMatrix(0, 3)});
    int n = 0;
    for (const SettingChange &change : changes)
        out.line({QString::number(++n), change.date ? fileDate(*change.date) : QString(), change.setting,
                  change.value});
    return true;
}
