#pragma once
#include <QString>

#include "logs/LogCollection.h"
#include "logs/history/HistoryWalkState.h"
#include "logs/history/clsHistory.h"

// The history records that one walk over the calibration (0x70000) and bump-test (0x90000) areas
// of the memory image makes, one per history block, keyed by the block's offset and " L".
class clsHistorys : public LogCollection<clsHistory> {
public:
    static constexpr qint32 CalibrationArea = 0x70000;
    static constexpr qint32 BumpArea = 0x90000;
    static constexpr qint32 AreaSize = 0x10000;

    // Walks both areas of the image. A block whose header is refused gives no entries, and a block
    // whose entry runs past its end ends there; the walk goes on, the result is then false and
    // FailLine names each such block. A missing or unreadable image is a failure (nothing is created).
    bool ReadImage(const QByteArray &image) override;

    // One line of the older fixed-column text form (date, readings before and after, gas name) into
    // the record keyed "01 L"; false when the line is too short to be read.
    bool SetDatas(int GasNo, const QString &vData, bool TestFlag);

private:
    bool walkBlock(const QByteArray &block, qint32 offset, clsHistory *&current, clsHistory *&previous,
                   QString &refusal);

    HistoryWalkState m_walk;
};
