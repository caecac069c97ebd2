// The alarm-trend sheet: the log's identity, a title per channel, every channel's reading at the
// alarm moment and its five alarm points, from the log's Log_head row.
#include <QSqlRecord>
#include <QStringList>

#include <array>

#include "browser/LogPreview.h"
#include "browser/PreviewSupport.h"
#include "browser/PreviewSheet.h"
#include "browser/StoredRow.h"
#include "core/Database.h"
#include "core/GasFormat.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "download/FillGridRow.h"
#include "platform/QmGrid.h"

namespace {
constexpr int kChannels = 6;  // gas channels 1 to 5 and the temperature channel
constexpr int kTitleRow = kSummaryTitleRow;
constexpr int kLastRow = 14;
const QString kNoValue = QStringLiteral("-----");

// What the value cells of one channel are formatted with.
struct AlarmChannel {
    bool shown = false;
    GasRange range;
    float upperLimit = 0;
    qint16 loFlag = 0;
    QString unit;

    QString reading(float value, int lowFlag) const
    {
        return shown ? range.reading(value, lowFlag, unit, upperLimit) : kNoValue;
    }
};

AlarmChannel channelOf(StoredRow &head, int n)
{
    AlarmChannel c;
    c.shown = ChannelSwitchOn(head.record(), n);
    c.range = GasRangeOf(head, n);
    c.upperLimit = float(head.numberOrMissing(GasColumn(n, "UpperLimit"), ValueCode::NoValue));
    c.loFlag = head.int16OrMissing(GasColumn(n, "LoFlag"), 0);
    c.unit = head.text(GasColumn(n, "Unit"));
    return c;
}

// An alarm point row: its label, the point's column and the bit of Gas<n>LoFlag saying it is stored
// in the low range.
struct AlarmPointRow {
    QString label;
    const char *field;
    int loBit;
};
}  // namespace

bool LogPreview::previewAlarmTrend(qint32 seqNo, const QString &model, const QSqlRecord *headRow, QString *error)
{
    QmGrid *g = grid();
    StartSummarySheet(g, kChannels + 1, kLastRow + 1);

    if (!headRow)
        return true;
    // a file the data viewer refuses (missing, damaged, of another count) is refused here with its words
    QString momentFailure;
    const bool momentRead = EvaluateAlarmMoment(seqNo, model, &momentFailure);
    StoredRow head(*headRow, QStringLiteral("Log_head"), true);

    std::array<AlarmChannel, kChannels> channels;
    for (int n = 1; n <= kChannels; ++n)
        channels[size_t(n - 1)] = channelOf(head, n);

    auto identity = [&](int row, int label, const QString &text) {
        FillGridRow(g, row, 0, true, {GetResText(label), text});
    };
    identity(1, 5606, head.text(QStringLiteral("Names"), QStringLiteral("Name None")));
    identity(2, 5616, FieldDateText(head, QStringLiteral("Dates")));
    identity(3, 5608, BlankIdText(head.text(QStringLiteral("SerialNo"), QString()), IdSerial));
    identity(4, 5609, BlankIdText(head.text(QStringLiteral("StationID"), QString()), IdStation));
    identity(5, 5610, BlankIdText(head.text(QStringLiteral("UserID"), QString()), IdUser));
    identity(6, 5611, FormatFixed(head.int32(QStringLiteral("Dcount")), 0));
    identity(7, 5612, IntervalText(head.int32(QStringLiteral("Interval"))));

    QStringList titles{GetResText(5750)};
    for (int n = 1; n < kChannels; ++n) {
        QString name = head.text(GasColumn(n, "Name"));
        if (HidesThirdChannel(n, name)) {
            channels[2].shown = false;
            name.clear();
        }
        const AlarmChannel &c = channels[size_t(n - 1)];
        titles << GasTitleText(name, c.unit, c.range.fullScale, c.range.decimals);
    }
    titles << QStringLiteral("Temperature");
    FillGridRow(g, kTitleRow, 0, false, titles);

    QStringList moment{GetResText(5605)};
    for (int n = 0; n < kChannels; ++n)
        moment << channels[size_t(n)].reading(AlarmMomentValues[size_t(n)], AlarmMomentLowRange[size_t(n)]);
    FillGridRow(g, kTitleRow + 1, 0, false, moment);

    const bool aH1 = head.int16(QStringLiteral("AH1"), 0) != 0;
    const AlarmPointRow points[] = {{GetResText(5642), "Warning", 1},
                                    {GetResText(5643), "Alarm", 2},
                                    {GetResText(5658), "Third", 2},
                                    {GetResText(5644), "STEL", 4},
                                    {GetResText(5645, {aH1 ? GetResText(20016) : QString()}), "TWA", 8}};
    int row = kTitleRow + 2;
    for (const AlarmPointRow &point : points) {
        QStringList cells{point.label};
        for (int n = 1; n <= kChannels; ++n) {
            const AlarmChannel &c = channels[size_t(n - 1)];
            // a third alarm point may be Null (instruments without one): no value
            const QString column = GasColumn(n, point.field);
            const bool none = qstrcmp(point.field, "Third") == 0 && head.isNull(column);
            const float pointValue = none ? float(ValueCode::NoValue)
                                          : float(head.numberOrMissing(column, ValueCode::NoValue));
            cells << c.reading(pointValue, c.loFlag & point.loBit);
        }
        FillGridRow(g, row++, 0, false, cells);
    }

    // a stored value that is no number ends the preview (the pane is emptied), as it ends View Data
    if (!RowReadWell(head, error))
        return false;
    if (!momentRead) {
        if (error)
            *error = momentFailure;
        return false;
    }
    FinishSummarySheet(g);
    MarkMergeRows(g, 1, kTitleRow - 1, true);
    MarkMergeRows(g, kTitleRow, kLastRow, false);
    return true;
}
