#pragma once
#include <QByteArray>
#include <QString>

#include "logs/LogCollection.h"
#include "logs/trend/clsInterval.h"

// The interval trend logs of one memory image: one record per log header found in the interval ring
// (0x3E000 to 0x4FFFF), oldest first, keyed by the header's image offset and " L". The walk writes
// every reading into the log's parsed trend file.
class clsIntervals : public LogCollection<clsInterval> {
public:
    // Walks the ring of the image; false when the ring holds nothing to read, the image
    // cannot be read, or a log's file cannot be written (that log is named in FailLine and left
    // out, the walk goes on).
    bool ReadImage(const QByteArray &image) override;
};
