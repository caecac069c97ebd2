// The readings of an alarm trend's six channels at its alarm moment: record 361 of the log's trend
// value file (the samples -360 to +359 around the alarm).
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <cerrno>
#include <cmath>

#include "browser/LogHeadQuery.h"
#include "browser/LogPreview.h"
#include "browser/PreviewSupport.h"
#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "logs/LogStore.h"
#include "logs/trend/modTrendFile.h"

namespace {
constexpr qint32 kAlarmMomentRecord = 361;
}

bool LogPreview::EvaluateAlarmMoment(qint32 seqNo, const QString &model, QString *error)
{
    AlarmMomentValues.fill(float(ValueCode::NoValue));
    // Always the normal range: the trend file keeps no range of its own.
    AlarmMomentLowRange.fill(0);

    QSqlDatabase db;
    if (!OpenLogDatabase(gDatabasePath, db, error))
        return false;
    QSqlQuery query(db);
    LogCondition condition;
    condition.add(QStringLiteral("SeqNo"), seqNo);
    if (!SelectLogHead(query, QStringLiteral("FolderID, Names"), model, condition, QString(), error))
        return false;
    if (!query.next()) {
        if (QueryEndedWell(query, error) && error)
            *error = GetResText(30005);
        return false;
    }
    const QString path = TrendFilePath(query.value(0).toString(), query.value(1).toString());
    const QFileInfo file(path);
    if (!file.isFile()) {
        if (error)
            *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + SystemErrorText(ENOENT);
        return false;
    }
    // A part record at the end counts when more than half of it is there; its missing bytes read as
    // never written.
    const double records = std::nearbyint(double(file.size()) / TrendFileLayout::RecordSize);
    if (records < kAlarmMomentRecord)
        return true;
    for (int c = 1; c <= TrendFileLayout::Channels; ++c) {
        float value = 0;
        if (!GetTrendValue(path, kAlarmMomentRecord, c, value, error)) {
            AlarmMomentValues.fill(float(ValueCode::NoValue));
            return false;
        }
        AlarmMomentValues[size_t(c - 1)] = value;
    }
    return true;
}
