#pragma once
#include <QByteArray>
#include <QString>

#include "logs/LogCollection.h"
#include "logs/trend/clsAlarm.h"

// The alarm trend logs of one memory image: one record per block of the alarm area (ten blocks of
// 0x3000 bytes from 0x10000) that begins with EE EE, oldest first, keyed by the block's image offset
// and " L". The walk writes each trend's 720 samples into its parsed trend file.
class clsAlarms : public LogCollection<clsAlarm> {
public:
    // Walks the alarm area of the image; false when it holds nothing to read, the image cannot
    // be read or a trend's file cannot be written (that trend is named in FailLine, the walk goes
    // on). A block whose record
    // number does not name the block itself is read all the same and named in FailLine.
    bool ReadImage(const QByteArray &image) override;

private:
    bool readBlock(const QByteArray &image, qint32 block);
    void reportFailure(const QString &line);
};
