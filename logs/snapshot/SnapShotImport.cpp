/*
 * Reads the snapshot records from an image and stores them one by one; a failed walk or store does
 * not stop the records that follow.
 */
#include "logs/snapshot/SnapShotImport.h"

#include "logs/snapshot/clsSnapShots.h"

bool ImportSnapShots(const QString &imagePath, const QString &modelName, clsInstrument *instrument, QString *error)
{
    clsSnapShots snapshots;
    snapshots.setModelName(modelName);
    snapshots.setInstruments(instrument);
    bool ok = snapshots.ReadBinaryLog(imagePath);
    if (!ok && error)
        *error = snapshots.FailLine();
    for (clsSnapShot *record : snapshots) {
        record->setInstrument(instrument);
        QString why;
        if (!record->Update(&why)) {
            // While ok is still true this is the first failure, so later ones never overwrite its
            // reason.
            if (ok && error)
                *error = QStringLiteral("%1: %2").arg(record->Key(), why);
            ok = false;
        }
    }
    return ok;
}
