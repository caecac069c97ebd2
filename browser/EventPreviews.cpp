// The event-list previews: alarm, trouble and power events, setting changes and the sensor change
// history, newest first; all of a log's records when they are at most ten, else the eight newest and
// a row with the total.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <functional>

#include "browser/LogPreview.h"
#include "browser/PreviewSupport.h"
#include "browser/StoredRow.h"
#include "core/Database.h"
#include "core/ValueCodes.h"
#include "download/FillGridRow.h"
#include "platform/QmGrid.h"

namespace {
constexpr int kShownAll = 10;   // a log of at most this many records shows them all
constexpr int kShownNewest = 8; // ... else these newest and the total in row 10

struct EventListKind {
    QChar letter;
    QStringList headings;
    QString table;  // the program's own table name, never data
    std::function<QStringList(StoredRow &)> cells;
    bool channelColumn;  // alarm and trouble lists: "Ch" hidden, the total split over three cells
    int centredColumn;   // -1: none
    QString newest;      // the list's order, newest first; empty: by the time the rows were stored
};

QStringList gasEventCells(StoredRow &r)
{
    return {FieldDateText(r, QStringLiteral("Dates")), EventChannelText(r.valueOr(QStringLiteral("GasNo"))),
            r.textOr(QStringLiteral("GasName")), EventCodeText(r.int32(QStringLiteral("Alarm_Type"), 0))};
}

QStringList powerCells(StoredRow &r)
{
    return {FieldDateText(r, QStringLiteral("Dates")), PowerTypeText(DbReadYesNo(r.valueOr(QStringLiteral("Power_Type"))))};
}

QStringList settingCells(StoredRow &r)
{
    return {FieldDateText(r, QStringLiteral("ChangeDate")), QStringLiteral("Change")};
}

QStringList sensorCells(StoredRow &r)
{
    // the sensor's number and gas as they were stored, its full scale a number in the locale's form
    return {FieldDateText(r, QStringLiteral("Dates")), StoredText(r.valueOr(QStringLiteral("SensorNo"))),
            StoredText(r.valueOr(QStringLiteral("gasName"))), StoredValueText(r.valueOr(QStringLiteral("FullScale")), NumberDigits::Shown)};
}

const EventListKind *eventListKind(QChar letter)
{
    static const EventListKind kinds[] = {
        {u'V', {"DateTime", "Ch", "Gas", "Event"}, "Alarm_Event", gasEventCells, true, 1, {}},
        {u'W', {"DateTime", "Ch", "Gas/Body", "Event"}, "Trouble_Event", gasEventCells, true, 1, {}},
        {u'P', {"DateTime", "Power"}, "Power_Event", powerCells, false, -1, {}},
        // by the change's own date, as the data viewer lists them: the blocks of a wrapped setting
        // area are stored in the instrument's order, at one download's time
        {u'z', {"DateTime", "Setting"}, "Setting_Event", settingCells, false, -1, "ChangeDate DESC, SeqNo"},
        {u'Q', {"DateTime", "SensorNO", "Gas", "FullScale"}, "SensorHistory", sensorCells, false, 3, {}},
    };
    for (const EventListKind &kind : kinds)
        if (kind.letter == letter)
            return &kind;
    return nullptr;
}

QStringList totalRow(const EventListKind &kind, qint64 count)
{
    const QString datas = FormatFixed(double(count), 0) + QStringLiteral(" Datas");
    if (kind.channelColumn)
        return {QStringLiteral("..."), QStringLiteral("Total"), datas};
    return {QStringLiteral("..."), QStringLiteral("Total ") + datas};
}
}  // namespace

bool LogPreview::previewEventList(QSqlDatabase db, QChar letter, const QSqlRecord *head, QString *error)
{
    const EventListKind *kind = eventListKind(letter);
    if (!kind)
        return true;
    QmGrid *g = grid();
    g->setCols(int(kind->headings.size()));
    g->setRows(2);
    if (kind->channelColumn)
        g->setColHidden(1, true);
    FillGridRow(g, 0, 0, false, kind->headings);

    const qint32 relNo = HeadSeqNo(head);
    QSqlQuery query(db);
    qint64 count = 0;
    if (!SelectNewestRows(db, query, kind->table, relNo, kShownAll, count, error, kind->newest))
        return false;
    if (count > 0) {
        g->setRows(count > kShownAll ? kShownAll + 1 : int(count) + 1);
        const int shown = count > kShownAll ? kShownNewest : int(count);
        for (int row = 1; row <= shown && query.next(); ++row) {
            // (a value that does not read is an empty cell, as in the data viewer)
            StoredRow record(query.record(), kind->table, true);
            const QStringList cells = kind->cells(record);
            if (!RowReadWell(record, error))
                return false;
            FillGridRow(g, row, 0, false, cells);
        }
        if (count > kShownAll)
            FillGridRow(g, kShownAll, 0, false, totalRow(*kind, count));
    }
    if (!QueryEndedWell(query, error))
        return false;

    AlignAllColumns(g, QmGrid::AlignLeftCenter);
    if (kind->centredColumn >= 0)
        g->setColAlignment(kind->centredColumn, QmGrid::AlignCenterCenter);
    AlignCells(g, 0, 0, 0, g->cols() - 1, QmGrid::AlignCenterCenter);
    MarkMergeRows(g, 0, g->rows() - 1, false);
    return true;
}
