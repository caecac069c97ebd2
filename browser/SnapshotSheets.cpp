// The summary sheets of the three snapshot kinds: the log's identity from its Log_head row, then the
// channel titles and spot readings of its newest detail row, each kind showing its own channels.
// Whether a reading is shown and its low range come from the Log_head row.
#include <QSqlQuery>
#include <QStringList>

#include <optional>

#include "browser/LogSummaries.h"
#include "browser/PreviewSupport.h"
#include "browser/StoredRow.h"
#include "browser/PreviewSheet.h"
#include "core/Database.h"
#include "core/GasFormat.h"
#include "core/GeneralDate.h"
#include "core/ResourceStrings.h"
#include "download/FillGridRow.h"
#include "logs/snapshot/clsSnapShot.h"
#include "platform/QmGrid.h"

namespace {
constexpr int kRows = 10;
constexpr int kReadingRow = kSummaryTitleRow + 1;
constexpr int kLowRangeStatus = 64;  // the bit of Gas<n>sts marking a low-range reading
const QString kNoValue = QStringLiteral("-----");
const QString kUnnamed = QStringLiteral("----(---)");

QString titleText(StoredRow &detail, int n)
{
    return GasTitleText(detail.text(GasColumn(n, "Name")), detail.text(GasColumn(n, "Unit")),
                        detail.single(GasColumn(n, "Full")), detail.int16(GasColumn(n, "Point")));
}

// Channel n's reading, or "-----" when the log's header does not show the channel (shown: the
// header's switch, when a caller decides it otherwise). The reading is never tested against a lower
// limit.
QString readingText(StoredRow &head, StoredRow &detail, int n, std::optional<bool> shown = std::nullopt)
{
    GasRange range;
    ReadNormalRange(detail, n, range);
    ReadLowRange(head, n, range);
    // a reading not stored is none
    const QString text = range.reading(detail.single(GasColumn(n, "val")),
                                       detail.int16(GasColumn(n, "sts")) & kLowRangeStatus,
                                       detail.text(GasColumn(n, "Unit")));
    return shown.value_or(ChannelSwitchOn(head.record(), n)) ? text : kNoValue;
}

// Rows 8 and 9 of a kind, from its newest detail row; false with the reason, writing nothing, when a
// row fails.
using DetailRows = bool (*)(QmGrid *grid, StoredRow &head, StoredRow &detail, QString *error);

struct SnapshotKind {
    int types;
    int columns;
    const char *table;
    DetailRows detailRows;
};

// Gas channels 1 to 5 and the temperature.
bool normalOperationRows(QmGrid *grid, StoredRow &head, StoredRow &detail, QString *error)
{
    QStringList titles{GetResText(5750)};
    for (int n = 1; n <= 5; ++n)
        titles << titleText(detail, n);
    titles << QStringLiteral("Temperature");
    QStringList readings{GetResText(5680)};
    for (int n = 1; n <= 6; ++n)
        readings << readingText(head, detail, n);
    if (!RowReadWell(head, error) || !RowReadWell(detail, error))
        return false;
    FillGridRow(grid, kSummaryTitleRow, 0, false, titles);
    FillGridRow(grid, kReadingRow, 0, false, readings);
    return true;
}

// Channel 1 under the stored mode, and channel 4 in a third column when the reading marks it.
bool leakCheckRows(QmGrid *grid, StoredRow &head, StoredRow &detail, QString *error)
{
    const QString title = titleText(detail, 1);
    const QString reading = readingText(head, detail, 1);
    const QString mode = detail.text(QStringLiteral("Mode"));
    // the reading's own switch gives channel 4 its column (one not stored, or not a yes or no, gives
    // none); the header's switch, where it holds one, whether its reading is shown there
    const bool channel4 = DbReadYesNo(detail.valueOr(QStringLiteral("Gas4Enable"))).value_or(false);
    const QVariant headSwitch = head.valueOr(GasColumn(4, "Enable"));
    const std::optional<bool> shown4 = headSwitch.isNull() ? std::optional<bool>(channel4) : std::nullopt;
    const QString title4 = channel4 ? titleText(detail, 4) : QString();
    const QString reading4 = channel4 ? readingText(head, detail, 4, shown4) : QString();
    if (!RowReadWell(head, error) || !RowReadWell(detail, error))
        return false;
    FillGridRow(grid, kSummaryTitleRow, 0, false, {GetResText(5750), title});
    FillGridRow(grid, kReadingRow, 0, false, {mode, reading});
    if (channel4) {
        grid->setCols(3);
        grid->setTextMatrix(kSummaryTitleRow, 2, title4);
        grid->setTextMatrix(kReadingRow, 2, reading4);
    }
    return true;
}

// The first named channel, its reading labelled by the snapshot mode; nothing when none is named.
bool benzeneRows(QmGrid *grid, StoredRow &head, StoredRow &detail, QString *error)
{
    int shown = 0;
    QString title;
    for (int n = 1; n <= 6 && !shown && !detail.failed(); ++n) {
        title = titleText(detail, n);
        if (title != kUnnamed)
            shown = n;
    }
    const QString reading = shown ? readingText(head, detail, shown) : QString();
    const QString mode = clsSnapShot::ModeText(head.int16(QStringLiteral("LunchBreak")));
    if (!RowReadWell(head, error) || !RowReadWell(detail, error))
        return false;
    if (shown) {
        FillGridRow(grid, kSummaryTitleRow, 0, false, {GetResText(5750), title});
        FillGridRow(grid, kReadingRow, 0, false, {mode, reading});
    }
    return true;
}

bool previewSnapshot(const SnapshotKind &kind, QmGrid *grid, const QSqlRecord *headRow, QSqlDatabase db,
                     QString *error)
{
    StartSummarySheet(grid, kind.columns, kRows);

    // Without its Log_head row a log has no detail rows to show.
    if (headRow) {
        StoredRow head(*headRow, QStringLiteral("Log_head"), true);
        const qint32 logNo = head.int32(QStringLiteral("SeqNo"));
        if (!WriteIdentityRows(grid, head, FormatGeneralDate(head.date(QStringLiteral("Dates"))), error))
            return false;
        FillGridRow(grid, 6, 0, true, {kNoValue, kNoValue});
        FillGridRow(grid, 7, 0, true, {kNoValue, kNoValue});

        const QString table = QLatin1String(kind.table);
        QSqlQuery detailQuery(db);
        qint64 count = 0;
        // a row without its time or serial number refuses the log, as the data viewer refuses it
        if (!LogRowsShowable(db, table, logNo, kind.types, error) || !SelectNewestRows(db, detailQuery, table, logNo, 1, count, error))
            return false;
        if (detailQuery.next()) {
            StoredRow detail(detailQuery.record(), table, true);
            if (!kind.detailRows(grid, head, detail, error))
                return false;
            MarkMergeRows(grid, 1, kSummaryTitleRow - 1, true);
            MarkMergeRows(grid, kSummaryTitleRow, grid->rows() - 1, false);
        } else if (!QueryEndedWell(detailQuery, error)) {
            return false;
        }
    }
    FinishSummarySheet(grid);
    return true;
}

constexpr SnapshotKind kNormalOperation{11, 7, "SnapShot", normalOperationRows};
constexpr SnapshotKind kLeakCheck{13, 2, "Leak", leakCheckRows};
constexpr SnapshotKind kBenzene{16, 2, "SnapShot", benzeneRows};
}  // namespace

bool PreviewSnapShot(QmGrid *grid, const QString &, const QSqlRecord *head, QSqlDatabase db, QString *error)
{
    return previewSnapshot(kNormalOperation, grid, head, db, error);
}

bool PreviewLeakCheck(QmGrid *grid, const QString &, const QSqlRecord *head, QSqlDatabase db, QString *error)
{
    return previewSnapshot(kLeakCheck, grid, head, db, error);
}

bool PreviewBenzene(QmGrid *grid, const QString &, const QSqlRecord *head, QSqlDatabase db, QString *error)
{
    return previewSnapshot(kBenzene, grid, head, db, error);
}
