#include "viewer/EventTables.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/DbErrorText.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/ResourceStrings.h"
#include "core/ShownText.h"
#include "core/ValueCodes.h"
#include "logs/events/clsSettingEvent.h"
#include "platform/QmGrid.h"
#include "logs/LogRowReader.h"
#include "viewer/DataTableContext.h"
#include "viewer/DataTableGrid.h"
#include "viewer/SelectedLog.h"

namespace {
// Runs the query of the selected log's event rows (its one bound value is the log's relation
// number) and hands each row to take, which may refuse it with the reason. A log whose head row is
// missing has no rows.
bool readEventRows(const QString &databasePath, const BrowseDatasType &selection, const QString &sql,
                   const std::function<bool(const QSqlQuery &)> &take, QString *error)
{
    SelectedLog log;
    if (!OpenSelectedLog(databasePath, selection, log, error))
        return false;
    if (!log.found)
        return true;
    QSqlQuery q(log.db);
    q.setForwardOnly(true);
    if (!DbSelect(q, sql, {log.relNo}, error))
        return false;
    while (q.next())
        if (!take(q))
            return false;
    if (q.lastError().isValid()) {
        if (error)
            *error = DbErrorText(q.lastError());
        return false;
    }
    return true;
}

// The stored date's text, empty for none or for a value that is no date.
bool dateText(LogRowReader &r, const QString &column, const GeneralDateFormat &dates, QString &text)
{
    std::optional<VbDate> date;
    if (!r.date(column, date))
        return false;
    text = date ? dates.general(*date) : QString();
    return true;
}

enum class GasEventKind { Alarm, Trouble };

bool fillGasEvents(const DataTableContext &ctx, GasEventKind kind, QString *error)
{
    const bool trouble = kind == GasEventKind::Trouble;
    // the channel's name as far as its cell shows it
    const QString sql = QStringLiteral("Select Dates, GasNo, %1, Alarm_Type From %2 Where RelNo = ? Order By %3")
                            .arg(ShownStartSql(QStringLiteral("GasName")),
                                 trouble ? QStringLiteral("Trouble_Event") : QStringLiteral("Alarm_Event"),
                                 DbNewestFirstSql(QStringLiteral("Dates"), QStringLiteral("SeqNo")));
    const GeneralDateFormat dates;
    std::vector<QStringList> rows;
    const bool ok = readEventRows(
        ctx.databasePath, ctx.selection, sql,
        [&](const QSqlQuery &q) {
            // a date, a channel or an event code that does not read is an empty cell, never another
            LogRowReader r(q, trouble ? QStringLiteral("Trouble_Event") : QStringLiteral("Alarm_Event"), error,
                           LogRowReader::Ruled);
            qint32 code = 0;
            QString date;
            if (!dateText(r, QStringLiteral("Dates"), dates, date) || !r.int32(QStringLiteral("Alarm_Type"), 0, code))
                return false;
            rows.push_back({QString::number(rows.size() + 1), date, EventChannelText(q.value(1)), q.value(2).toString(),
                            EventCodeText(code)});
            return true;
        },
        error);
    if (!ok)
        return false;
    QmGrid &grid = ctx.table;
    DataTable::Start(grid, {GetResText(5620), GetResText(5621), QStringLiteral("Ch"),
                            trouble ? QStringLiteral("Gas/Body") : QStringLiteral("Gas"), QStringLiteral("Event")},
                     {2});
    DataTable::PutRows(grid, std::move(rows));
    DataTable::Align(grid, QmGrid::AlignLeftCenter,
                     {{0, QmGrid::AlignCenterCenter}, {2, QmGrid::AlignCenterCenter}});
    return true;
}
}  // namespace

bool FillAlarmEventTable(const DataTableContext &ctx, QString *error)
{
    return fillGasEvents(ctx, GasEventKind::Alarm, error);
}

bool FillTroubleEventTable(const DataTableContext &ctx, QString *error)
{
    return fillGasEvents(ctx, GasEventKind::Trouble, error);
}

bool FillPowerEventTable(const DataTableContext &ctx, QString *error)
{
    const GeneralDateFormat dates;
    std::vector<QStringList> rows;
    const bool ok = readEventRows(
        ctx.databasePath, ctx.selection,
        QStringLiteral("Select Dates, Power_Type From Power_Event Where RelNo = ? Order By ")
            + DbNewestFirstSql(QStringLiteral("Dates"), QStringLiteral("SeqNo")),
        [&](const QSqlQuery &q) {
            LogRowReader r(q, QStringLiteral("Power_Event"), error, LogRowReader::Ruled);
            QString date;
            std::optional<bool> on;
            if (!dateText(r, QStringLiteral("Dates"), dates, date) || !r.boolean(QStringLiteral("Power_Type"), on))
                return false;
            rows.push_back({QString::number(rows.size() + 1), date, PowerTypeText(on)});
            return true;
        },
        error);
    if (!ok)
        return false;
    QmGrid &grid = ctx.table;
    DataTable::Start(grid, {GetResText(5620), GetResText(5621), QStringLiteral("Power")});
    DataTable::PutRows(grid, std::move(rows));
    DataTable::Align(grid, QmGrid::AlignLeftCenter, {{0, QmGrid::AlignCenterCenter}});
    return true;
}

bool ReadSettingChanges(const QString &databasePath, const BrowseDatasType &selection,
                        std::vector<SettingChange> &changes, QString *error)
{
    changes.clear();
    // What each image is compared with: the first with unwritten memory, whose every byte is FF; a
    // later one with the last image that could be read, which the list names when an image that
    // could not be read lies between. When none before it could be read, what it changed is not
    // known, and it is listed as not comparable rather than against FFs. Every event keeps a row.
    enum class Before { Unwritten, Read, Unknown };
    Before before = Before::Unwritten;
    QString previous;
    std::optional<VbDate> previousDate;
    bool skipped = false;  // an image that could not be read since the one in previous
    const bool ok = readEventRows(
        databasePath, selection,
        QStringLiteral("Select ChangeDate, SettingData From Setting_Event Where RelNo = ? Order By ChangeDate, SeqNo"),
        [&](const QSqlQuery &q) {
            const QString image = q.value(1).toString();
            std::optional<VbDate> date;
            if (!LogRowReader(q, QStringLiteral("Setting_Event"), error, LogRowReader::Ruled).date(QStringLiteral("ChangeDate"), date))
                return false;
            if (before == Before::Unwritten)
                previous = QString(image.size(), u'F');
            QStringList lines;
            qint16 count = 0;
            // an image that cannot be compared even with itself cannot be read
            const bool read = clsSettingEvent::getChangeData(before == Before::Unknown ? image : previous, image,
                                                             lines, count);
            if (!read) {
                changes.push_back({date, GetResText(30003), QString()});
                if (before == Before::Unwritten)
                    before = Before::Unknown;
                skipped = before == Before::Read;
                return true;
            }
            if (before == Before::Unknown) {
                changes.push_back({date, GetResText(30028), QString()});
                count = 0;
            } else if (skipped) {
                changes.push_back({date,
                                   previousDate ? GetResText(30934, {FormatGeneralDate(*previousDate)})
                                                : GetResText(30935),
                                   QString()});
            }
            for (int k = 0; k < count; ++k) {
                const QString &line = lines.at(k);
                const qsizetype tab = line.indexOf(u'\t');
                changes.push_back({date, tab < 0 ? line : line.left(tab), tab < 0 ? QString() : line.mid(tab + 1)});
            }
            previous = image;
            previousDate = date;
            before = Before::Read;
            skipped = false;
            return true;
        },
        error);
    if (!ok)
        return false;
    // Newest change first, a change without a date last; the changes of one setting event keep the
    // order of the settings.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const SettingChange &a, const SettingChange &b) { return a.date > b.date; });
    return true;
}

bool FillSettingChangeTable(const DataTableContext &ctx, QString *error)
{
    std::vector<SettingChange> changes;
    if (!ReadSettingChanges(ctx.databasePath, ctx.selection, changes, error))
        return false;
    const GeneralDateFormat dates;
    std::vector<QStringList> rows;
    rows.reserve(changes.size());
    for (const SettingChange &change : changes)
        rows.push_back({QString::number(rows.size() + 1), change.date ? dates.general(*change.date) : QString(),
                        change.setting, change.value});
    QmGrid &grid = ctx.table;
    DataTable::Start(grid, {GetResText(5620), GetResText(5621), QStringLiteral("Setting"), QStringLiteral("Value")});
    DataTable::PutRows(grid, std::move(rows));
    DataTable::Align(grid, QmGrid::AlignLeftCenter, {{0, QmGrid::AlignCenterCenter}});
    return true;
}
