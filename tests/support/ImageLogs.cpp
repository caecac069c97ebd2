/*
 * Runs a memory image through each log collection used here and gathers the reasons of what
 * failed. storeKind does the same read and store for each collection type, and snapshots go
 * through their own import; a failure reported by one kind doesn't stop the next.
 */
#include "support/ImageLogs.h"

#include "logs/events/clsAlarmEvents.h"
#include "logs/events/clsPowerEvents.h"
#include "logs/events/clsSettingEvents.h"
#include "logs/events/clsTroubleEvents.h"
#include "logs/history/clsHistorys.h"
#include "logs/snapshot/SnapShotImport.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsIntervals.h"

namespace TestSupport {
namespace {
template <class Collection>
QStringList storeKind(const QString &path, clsInstrument *instrument)
{
    Collection logs;
    logs.setModelName(QStringLiteral("QM-7T"));
    // Unlike in storeImageLogs the result goes unchecked, so a read that fails adds no reason of
    // its own.
    logs.ReadBinaryLog(path);
    return StoreLogs(logs, instrument);
}
}  // namespace

QString storeEveryKind(const QString &path, clsInstrument *instrument)
{
    QStringList failures = storeKind<clsIntervals>(path, instrument);
    failures << storeKind<clsAlarms>(path, instrument) << storeKind<clsAlarmEvents>(path, instrument)
             << storeKind<clsTroubleEvents>(path, instrument) << storeKind<clsPowerEvents>(path, instrument)
             << storeKind<clsSettingEvents>(path, instrument) << storeKind<clsHistorys>(path, instrument);
    QString error;
    if (!ImportSnapShots(path, QStringLiteral("QM-7T"), instrument, &error))
        failures << error;
    return failures.join(u'\n');
}
}  // namespace TestSupport
