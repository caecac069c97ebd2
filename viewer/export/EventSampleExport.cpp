#include "viewer/export/EventSampleExport.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

#include "core/DbErrorText.h"
#include "core/Database.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "logs/LogRowReader.h"
#include "platform/QmGrid.h"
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

QString storedText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// An event code that is no number is refused, never written as another event.
bool gasEventCells(const QSqlQuery &q, LogRowReader &r, QStringList &cells)
{
    qint32 code = 0;
    if (!r.int32(QStringLiteral("Alarm_Type"), 0, code))
        return false;
    cells = {storedText(q.value(1)), EventCodeText(code)};
    return true;
}

bool storedKind(qint32 types, StoredKind &kind)
{
    switch (types) {
    case 5:
        kind = {QStringLiteral("Alarm Events"), {QStringLiteral("Gas"), QStringLiteral("Event")},
                QStringLiteral("Alarm_Event"),
                QStringLiteral("Select Dates, GasName, Alarm_Type From Alarm_Event Where RelNo = ? "
                               "Order By Dates DESC, SeqNo DESC"),
                gasEventCells};
        return true;
    case 6:
        kind = {QStringLiteral("Trouble Events"), {QStringLiteral("Gas/Body"), QStringLiteral("Event")},
                QStringLiteral("Trouble_Event"),
                QStringLiteral("Select Dates, GasName, Alarm_Type From Trouble_Event Where RelNo = ? "
                               "Order By Dates DESC, SeqNo DESC"),
                gasEventCells};
        return true;
    case 7:
        kind = {QStringLiteral("Power Events"), {QStringLiteral("Power")}, QStringLiteral("Power_Event"),
                QStringLiteral("Select Dates, Power_Type From Power_Event Where RelNo = ? Order By Dates DESC, SeqNo DESC"),
                [](const QSqlQuery &, LogRowReader &r, QStringList &cells) {
                    bool on = false;
                    if (!r.boolean(QStringLiteral("Power_Type"), false, on))
                        return false;
                    cells = {on ? QStringLiteral("ON") : QStringLiteral("OFF")};
                    return true;
                }};
        return true;
    case 8:
        kind = {QStringLiteral("Sensor History"),
                {QStringLiteral("SensorNO"), QStringLiteral("Gas"), QStringLiteral("FullScale")},
                QStringLiteral("SensorHistory"),
                QStringLiteral("Select Dates, SensorNo, gasName, FullScale From SensorHistory Where RelNo = ? "
                               "Order By Dates DESC"),
                [](const QSqlQuery &q, LogRowReader &r, QStringList &cells) {
                    float sensor = 0, fullScale = 0;
                    if (!r.single(QStringLiteral("SensorNo"), 0, sensor) || !r.single(QStringLiteral("FullScale"), 0, fullScale))
                        return false;
                    cells = {StoredNumberText(q.value(1)), storedText(q.value(2)), StoredNumberText(q.value(3))};
                    return true;
                }};
        return true;
    default: return false;
    }
}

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
    if (!storedKind(types, kind))
        return true;
    SelectedLog log;
    if (!OpenSelectedLog(databasePath, selection, log, error))
        return false;
    if (!log.found)
        return fail(error, GetResText(30005));

    out.title(kind.title);
    out.property(5608, log.serialNo);
    out.property(5609, log.stationId);
    out.property(5610, log.userId);
    out.property(5668, SampleDate(log.dates));
    out.emptyLine();
    out.line(QStringList{GetResText(5620), GetResText(5621)} + kind.headings);

    QSqlQuery q(log.db);
    q.setForwardOnly(true);
    if (!DbSelect(q, kind.sql, {log.relNo}, error))
        return false;
    for (int n = 1; q.next(); ++n) {
        LogRowReader reader(q, kind.table, error);
        std::optional<VbDate> date;
        QStringList cells;
        if (!reader.date(QStringLiteral("Dates"), date) || !kind.cells(q, reader, cells))
            return false;
        out.line(QStringList{QString::number(n), date ? SampleDate(*date) : QString()} + cells);
    }
    if (q.lastError().isValid())
        return fail(error, DbErrorText(q.lastError()));
    return true;
}

void ExportSettingChanges(const QmGrid &summary, const QmGrid &table, DataSampleText &out)
{
    constexpr int kColumns = 4;
    out.title(QStringLiteral("Change Setting Events"));
    for (int r = 1; r <= 4; ++r)
        out.line({summary.textMatrix(r, 0), summary.textMatrix(r, 1)});
    out.emptyLine();
    for (int r = 0; r < table.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < kColumns; ++c)
            cells << table.textMatrix(r, c);
        out.line(cells);
    }
}
