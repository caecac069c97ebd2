// The readings of an alarm trend's six channels at its alarm moment: record 361 of the log's trend
// value file (the samples -360 to +359 around the alarm).
#include <QSqlQuery>

#include "browser/LogHeadQuery.h"
#include "browser/LogPreview.h"
#include "browser/PreviewSupport.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "logs/LogStore.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/modTrendFile.h"

namespace {
constexpr int kAlarmMomentSample = 360;  // record 361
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
    if (!SelectLogHead(query, QStringLiteral("SeqNo"), model, condition, QString(), error))
        return false;
    if (!query.next()) {
        if (QueryEndedWell(query, error) && error)
            *error = GetResText(30005);
        return false;
    }
    query.finish();
    // the file is read as the data viewer reads it, and refused for its reasons, a missing one among
    // them
    clsAlarm log;
    log.setSeqNo(seqNo);
    log.setModelName(model);
    log.setDatabasePath(gDatabasePath);
    if (!log.ReadStored(error))
        return false;
    if (log.DataCount() > kAlarmMomentSample)
        for (int c = 0; c < TrendFileLayout::Channels; ++c)
            AlarmMomentValues[size_t(c)] = log.Value(c, kAlarmMomentSample);
    return true;
}
