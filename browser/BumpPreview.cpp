// The bump-test preview: the two newest tests of a bump-test history, one block of six rows per test
// (channels 1 to 5 and an empty row), and the total when more are stored. The channel titles and
// ranges come from the newest test.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <array>

#include "browser/LogPreview.h"
#include "browser/PreviewSupport.h"
#include "core/Database.h"
#include "core/GasFormat.h"
#include "download/FillGridRow.h"
#include "platform/QmGrid.h"

namespace {
constexpr int kChannels = 5;
constexpr int kBlockRows = 6;
constexpr int kShownTests = 2;
constexpr int kTotalRow = kShownTests * kBlockRows + 1;
const QString kNoTitle = QStringLiteral("----(---)");
const QString kNoValue = QStringLiteral("-----");

struct BumpChannel {
    QString title;
    qint16 decimals = 0;
    qint16 lowDecimals = 0;
    float fullScale = 0;
    float lowFullScale = 0;
    QString lowUnit;
};

QString column(int channel, const char *field)
{
    return QStringLiteral("Gas%1%2").arg(channel).arg(QLatin1String(field));
}

std::array<BumpChannel, kChannels> channelsOf(const QSqlRecord &newest)
{
    std::array<BumpChannel, kChannels> channels;
    for (int n = 1; n <= kChannels; ++n) {
        BumpChannel &c = channels[size_t(n - 1)];
        c.decimals = qint16(FieldNumber(newest, column(n, "Point"), -101));
        c.fullScale = float(FieldNumber(newest, column(n, "Full"), -101));
        c.title = GasTitleText(FieldText(newest, column(n, "Name")), FieldText(newest, column(n, "Unit")),
                               c.fullScale, c.decimals);
        c.lowDecimals = qint16(FieldNumber(newest, column(n, "Point_l"), 0));
        c.lowFullScale = float(FieldNumber(newest, column(n, "Full_l"), 0));
        c.lowUnit = FieldText(newest, column(n, "Unit_l"));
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
QStringList testRow(const QSqlRecord &test, int n, const BumpChannel &c)
{
    const QString date = FieldDateText(test, QStringLiteral("Dates"));
    if (c.title == kNoTitle)
        return {n == 1 ? date : QString(), kNoTitle, kNoValue, kNoValue};
    const float before = float(FieldNumber(test, column(n, "Before"), -101));
    const float after = float(FieldNumber(test, column(n, "After"), -101));
    const int loFlag = int(FieldNumber(test, column(n, "LoFlag"), 0));
    const QString unit = FieldText(test, column(n, "Unit"));
    auto reading = [&](float value, int bit) {
        QString unitOut;
        return FormatGasReading(value, c.decimals, 0, c.fullScale, c.lowDecimals, c.lowFullScale, loFlag & bit, unit,
                                c.lowUnit, unitOut);
    };
    return {date, c.title, reading(before, 1), reading(after, 2),
            judgeText(before, int(FieldNumber(test, column(n, "Judge"), 0)))};
}
}  // namespace

bool LogPreview::previewBumpTest(QSqlDatabase db, qint32 seqNo, const QString &model, QString *error)
{
    QmGrid *g = grid();
    g->setCols(5);
    g->setRows(2);
    g->setMergeCells(QmGrid::MergeRestrictRows);
    FillGridRow(g, 0, 0, false, {"DateTime", "Gas", "Test Result", "Concentration", "Judge"});

    qint32 relNo = 0;
    if (!FindLogHead(db, seqNo, model, relNo, error))
        return false;
    QSqlQuery query(db);
    if (!DbSelect(query,
                  QStringLiteral("SELECT *, COUNT(*) OVER () AS PreviewTotal FROM Bump WHERE RelNo = ? "
                                 "ORDER BY Dates DESC LIMIT %1")
                      .arg(kShownTests),
                  {relNo}, error))
        return false;
    if (query.next()) {
        const qint64 count = query.record().value(QStringLiteral("PreviewTotal")).toLongLong();
        const std::array<BumpChannel, kChannels> channels = channelsOf(query.record());
        g->setRows(count > kShownTests ? kTotalRow + 1 : int(count) * kBlockRows + 1);
        int test = 0;
        do {
            for (int n = 1; n <= kChannels; ++n)
                FillGridRow(g, test * kBlockRows + n, 0, false, testRow(query.record(), n, channels[size_t(n - 1)]));
        } while (++test < kShownTests && query.next());
        if (count > kShownTests)
            FillGridRow(g, kTotalRow, 0, false,
                        {QStringLiteral("..."), QStringLiteral("Total"), QString::number(count), QStringLiteral("Datas")});
    }
    if (!QueryEndedWell(query, error))
        return false;

    AlignAllColumns(g, QmGrid::AlignCenterCenter);
    g->setColAlignment(0, QmGrid::AlignLeftCenter);
    g->setColAlignment(1, QmGrid::AlignLeftCenter);
    AlignCells(g, 0, 0, 0, g->cols() - 1, QmGrid::AlignCenterCenter);
    MarkMergeRows(g, 0, g->rows() - 1, false);
    return true;
}
