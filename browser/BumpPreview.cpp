// The bump-test preview: the two newest tests of a bump-test history, one block of six rows per test
// (channels 1 to 5 and an empty row), and the total when more are stored. The channel titles and
// ranges come from the newest test.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <array>

#include "browser/HistorySheet.h"
#include "browser/LogPreview.h"
#include "browser/PreviewSupport.h"
#include "browser/StoredRow.h"
#include "core/Database.h"
#include "core/GasFormat.h"
#include "core/ValueCodes.h"
#include "download/FillGridRow.h"
#include "platform/QmGrid.h"

namespace {
constexpr int kChannels = kHistoryChannels;
const QString kTable = QStringLiteral("Bump");
const QString kNoTitle = QStringLiteral("----(---)");
const QString kNoValue = QStringLiteral("-----");

// A channel as the newest test gives it: its title and ranges.
struct BumpChannel {
    QString title;
    GasRange range;
};

std::array<BumpChannel, kChannels> channelsOf(StoredRow &newest)
{
    std::array<BumpChannel, kChannels> channels;
    for (int n = 1; n <= kChannels; ++n) {
        BumpChannel &c = channels[size_t(n - 1)];
        // a gas without a name (or none stored) has no readings: "---(---)"; one with a name keeps
        // the ranges its readings are shown with
        const QString name = newest.textOr(GasColumn(n, "Name"));
        if (!name.isEmpty())
            c.range = GasRangeOf(newest, n);
        c.title = GasTitleText(name, newest.textOr(GasColumn(n, "Unit")), c.range.fullScale, c.range.decimals);
    }
    return channels;
}

QString judgeText(float before, int judge)
{
    if (before == -101.0f)
        return kNoValue;
    return judge == 2 ? QStringLiteral("PASS") : judge == 1 ? QStringLiteral("FAIL") : kNoValue;
}

// The row of channel n (1 to 5) of one test.
QStringList testRow(StoredRow &test, int n, const BumpChannel &c)
{
    const QString date = FieldDateText(test, QStringLiteral("Dates"));
    if (c.title == kNoTitle)
        return {n == 1 ? date : QString(), kNoTitle, kNoValue, kNoValue};
    const float before = float(test.numberOrMissing(GasColumn(n, "Before"), ValueCode::NoValue));
    const float after = float(test.numberOrMissing(GasColumn(n, "After"), ValueCode::NoValue));
    const int loFlag = test.int16OrMissing(GasColumn(n, "LoFlag"), 0);
    const QString unit = test.text(GasColumn(n, "Unit"));
    // bit 1: Before in the low range; bit 2: After
    return {date, c.title, c.range.reading(before, loFlag & 1, unit), c.range.reading(after, loFlag & 2, unit),
            judgeText(before, test.int16OrMissing(GasColumn(n, "Judge"), 0))};
}
}  // namespace

bool LogPreview::previewBumpTest(QSqlDatabase db, const QSqlRecord *head, QString *error)
{
    QmGrid *g = grid();
    g->setCols(5);
    g->setRows(2);
    g->setMergeCells(QmGrid::MergeRestrictRows);
    FillGridRow(g, 0, 0, false, {"DateTime", "Gas", "Test Result", "Concentration", "Judge"});

    const qint32 relNo = HeadSeqNo(head);
    // refused as the data viewer refuses it: every test, not only those shown
    if (!LogRowsShowable(db, kTable, relNo, 10, error))
        return false;
    QSqlQuery query(db);
    qint64 count = 0;
    QList<QStringList> rows;
    if (!SelectNewestRows(db, query, kTable, relNo, kHistoryShownRecords, count, error,
                          DbNewestFirstSql(QStringLiteral("Dates"), QStringLiteral("rowid"))))
        return false;
    std::array<BumpChannel, kChannels> channels;
    for (int test = 0; test < kHistoryShownRecords && query.next(); ++test) {
        StoredRow record(query.record(), kTable, true);
        if (test == 0)
            channels = channelsOf(record);
        for (int n = 1; n <= kChannels; ++n)
            rows << testRow(record, n, channels[size_t(n - 1)]);
        if (!RowReadWell(record, error))
            return false;
    }
    if (!QueryEndedWell(query, error))
        return false;
    WriteHistorySheet(g, rows, count);
    return true;
}
