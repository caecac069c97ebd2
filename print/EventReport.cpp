// An event log or the sensor history on paper: the log's identity from its Log_head row, then one
// numbered row per stored event, newest first, read straight from the kind's table.
#include <QSqlQuery>
#include <QStringList>

#include <array>
#include <stdexcept>
#include <vector>

#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "core/ShownColumns.h"
#include "core/ShownText.h"
#include "core/ValueCodes.h"
#include "logs/LogRowReader.h"
#include "logs/LogStore.h"
#include "platform/QmPrinter.h"
#include "print/ReportBodies.h"
#include "print/frmPrint.h"

namespace {
// The date column holds a general date whole at the report's size, also in Japanese
// ("2024/04/02 9時12分00秒").
constexpr std::array<double, 7> kColumns{0.02, 0.07, 0.29, 0.47, 0.67, 0.90, 1.00};
// Events of one second in the order they were stored, the last first, so that the numbers on
// paper are those of the screen and the export.
// An event whose date does not read stands last, as on the screen.
QString newestFirst(bool keyed)
{
    return DbNewestFirstSql(QStringLiteral("Dates"), keyed ? QStringLiteral("SeqNo") : QString());
}

struct EventKind {
    qint32 dataType;
    const char *table;
    QStringList headings;                   // after "No" and "Date/Time"
    std::vector<int> centredColumns;        // data rows; the others left
    std::vector<int> centredColumnsLater;   // on pages after the first
    QString order;                          // the data viewer's order
};

const EventKind *kindOf(qint32 dataType)
{
    static const std::vector<EventKind> kinds{
        {frmPrint::AlarmEvents, "Alarm_Event", {QStringLiteral("Gas"), QStringLiteral("Event")}, {0}, {0, 2},
         newestFirst(true)},
        {frmPrint::TroubleEvents, "Trouble_Event", {QStringLiteral("Gas/Body"), QStringLiteral("Event")}, {0}, {0, 2},
         newestFirst(true)},
        {frmPrint::PowerEvents, "Power_Event", {QStringLiteral("Power")}, {0}, {0}, newestFirst(true)},
        {frmPrint::SensorHistory, "SensorHistory",
         {QStringLiteral("SensorNO"), QStringLiteral("Gas"), QStringLiteral("FullScale")}, {0, 4}, {0, 4},
         newestFirst(false)},
    };
    for (const EventKind &k : kinds)
        if (k.dataType == dataType)
            return &k;
    return nullptr;
}

void fail(const QString &why)
{
    throw std::runtime_error(why.toStdString());
}

// A stored value that does not read stops the print with its reason, as the screen refuses it.
void refused(const QString &why)
{
    fail(GetResText(30004, {why}));
}

// The stored date's text, empty for none.
QString dateText(const QSqlQuery &q, const QString &table)
{
    QString why;
    std::optional<VbDate> date;
    if (!LogRowReader(q, table, &why, LogRowReader::Ruled).date(QStringLiteral("Dates"), date))
        refused(why);
    return date ? FormatGeneralDate(*date) : QString();
}

// The cells after the row number and the date of one stored event.
QStringList eventCells(const EventKind &kind, const QSqlQuery &q)
{
    QString why;
    LogRowReader r(q, QLatin1String(kind.table), &why, LogRowReader::Ruled);
    switch (kind.dataType) {
    case frmPrint::PowerEvents: {
        std::optional<bool> on;
        if (!r.boolean(QStringLiteral("Power_Type"), on))
            refused(why);
        return {PowerTypeText(on)};
    }
    case frmPrint::SensorHistory:
        return {StoredText(q.value(QStringLiteral("SensorNo"))), StoredText(q.value(QStringLiteral("GasName"))),
                StoredValueText(q.value(QStringLiteral("FullScale")), NumberDigits::Shown)};
    default: {
        qint32 code = 0;
        if (!r.int32(QStringLiteral("Alarm_Type"), 0, code))
            refused(why);
        return {q.value(QStringLiteral("GasName")).toString(), EventCodeText(code)};
    }
    }
}

class EventPrint {
public:
    EventPrint(frmPrint &print, QmPrinter &target) : f(print), t(target) {}

    void run()
    {
        for (size_t i = 0; i < kColumns.size(); ++i)
            f.ColumnX[i] = float(kColumns[i] * t.ScaleWidth());
        f.ColumnAlign.fill(3);
        t.ForeColor = QColor(0, 0, 0);
        blankRows(2);
        const EventKind *kind = kindOf(f.DataType);
        if (!kind)
            return;
        QSqlDatabase db;
        QString error;
        if (!OpenLogDatabase(gDatabasePath, db, &error))
            fail(error);
        const qint32 logNo = header(db);
        const std::vector<QStringList> rows = events(db, *kind, logNo);
        if (rows.empty())
            return;
        // every number, date and word clear of its neighbours, in the alignment of the later pages,
        // which centres more
        const QStringList heading = headingTexts(*kind);
        const auto text = [&](int r, int c) { return r == 0 ? heading.value(c) : rows[size_t(r) - 1].value(c); };
        const int columns = int(heading.size());
        const int tableRows = int(rows.size()) + 1;
        align(kind->centredColumnsLater);
        f.ShareColumns(t, columns, tableRows, text);
        // The heading row over the data rows of a page, every heading over its values, and its rule;
        // the data rows then in their alignment, measured again where it changes.
        const std::vector<int> *measured = &kind->centredColumnsLater;
        const auto headings = [&](const std::vector<int> &centred) {
            align(centred);
            if (measured != &centred)
                f.MeasureValues(t, columns, tableRows, text);
            measured = &centred;
            f.PrintHeadingRow(t, heading);
            f.PrintRule(t);
        };
        headings(kind->centredColumns);
        for (size_t j = 0; j < rows.size(); ++j) {
            if (j > 0 && f.BreakPage(t, f.TableRowHeight(t, rows[j])))
                headings(kind->centredColumnsLater);
            f.PrintTableRow(t, rows[j]);
        }
    }

private:
    void blankRows(int n)
    {
        for (int i = 0; i < n; ++i)
            f.PrintTableRow(t, {QString()});
    }

    // The identity block; the log's number for its events.
    qint32 header(QSqlDatabase db)
    {
        QSqlQuery q(db);
        QString error;
        // the IDs as far as the page shows them
        if (!DbSelect(q,
                      QStringLiteral("SELECT SeqNo, %1, %2, %3, Dates FROM Log_head WHERE SeqNo = ? AND Model = ? COLLATE NOCASE")
                          .arg(ShownStartSql(QStringLiteral("SerialNo")), ShownStartSql(QStringLiteral("StationID")),
                               ShownStartSql(QStringLiteral("UserID"))),
                      {f.SeqNo, f.ModelName}, &error))
            fail(error);
        if (!q.next())
            fail(GetResText(30005));
        // The block's labels take the number and date columns, which hold nothing there; the
        // headings "Property" and "Value" are centred over the labels and values.
        const float dateColumn = f.ColumnX[1];
        f.ColumnX[1] = f.ColumnX[2];
        align({});
        const std::vector<QStringList> block{
            {GetResText(5604), QString(), GetResText(5605)},
            {GetResText(5608), QString(), BlankIdText(q.value(1).toString(), IdSerial)},
            {GetResText(5609), QString(), BlankIdText(q.value(2).toString(), IdStation)},
            {GetResText(5610), QString(), BlankIdText(q.value(3).toString(), IdUser)},
            {GetResText(5668), QString(), dateText(q, QStringLiteral("Log_head"))}};
        f.MeasureValues(t, 3, int(block.size()), [&](int r, int c) { return block[size_t(r)].value(c); });
        f.PrintHeadingRow(t, block[0]);
        f.PrintRule(t);
        blankRows(1);
        for (size_t r = 1; r < block.size(); ++r)
            f.PrintTableRow(t, block[r]);
        f.ColumnX[1] = dateColumn;
        blankRows(2);
        return q.value(0).toInt();
    }

    std::vector<QStringList> events(QSqlDatabase db, const EventKind &kind, qint32 logNo)
    {
        QSqlQuery q(db);
        QString error;
        if (!DbSelect(q,
                      QStringLiteral("SELECT %1 FROM %2 WHERE RelNo = ? ORDER BY %3")
                          .arg(ShownColumns(db, QLatin1String(kind.table)), QLatin1String(kind.table), kind.order),
                      {logNo}, &error))
            fail(error);
        std::vector<QStringList> rows;
        while (q.next()) {
            QStringList row{QString::number(rows.size() + 1), dateText(q, QLatin1String(kind.table))};
            row << eventCells(kind, q);
            rows.push_back(std::move(row));
        }
        return rows;
    }

    static QStringList headingTexts(const EventKind &kind)
    {
        QStringList texts{GetResText(5620), GetResText(5621)};
        texts << kind.headings;
        return texts;
    }

    void align(const std::vector<int> &centred)
    {
        f.ColumnAlign.fill(0);
        for (int c : centred)
            f.ColumnAlign[size_t(c)] = 1;
    }

    frmPrint &f;
    QmPrinter &t;
};
}  // namespace

void PrintEventReport(frmPrint &print, QmPrinter &target)
{
    EventPrint(print, target).run();
}
