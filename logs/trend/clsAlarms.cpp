#include "logs/trend/clsAlarms.h"

#include "core/ResourceStrings.h"
#include "link/modBinaryDump.h"
#include "logs/trend/modTrendFile.h"

using namespace DumpLayout;

namespace {
constexpr int kSamplesAt = 384;
constexpr int kBeforeAlarm = 360;
constexpr qint16 kNotSet = -2;
constexpr quint16 kBlocks = (AlarmLastBlock - AlarmAreaStart) / AlarmBlockSize + 1;

}  // namespace

void clsAlarms::reportFailure(const QString &line)
{
    setFailLine(FailLine().isEmpty() ? line : FailLine() + QStringLiteral("\r\n") + line);
}

bool clsAlarms::ReadImage(const QByteArray &image)
{
    if (image.size() < ImageSize)
        return ReadImage(PaddedDumpImage(image));
    qint32 first = -1, last = 0;
    qint16 state = kNotSet;
    FindAlarmArea(image, first, last, state);
    if (first < 0 && state == kNotSet) {
        // No block erased: all ten hold trends, read in block order.
        first = AlarmAreaStart;
        last = AlarmLastBlock;
        state = 1;
    }
    if (first < 0 || state == 0)
        return false;
    // A trend header found inside a block: the walk goes by whole blocks from that block's start.
    qint32 block = first - (first - AlarmAreaStart) % AlarmBlockSize;
    bool ok = true;
    for (;;) {
        // a trend whose file cannot be written is left out; the others are read all the same
        ok = readBlock(image, block) && ok;
        if (state == 3) {
            if (block < AlarmLastBlock) {
                block += AlarmBlockSize;
            } else {
                block = AlarmAreaStart;
                state = -1;
            }
        } else if (block >= last || block >= AlarmLastBlock) {
            return ok;
        } else {
            block += AlarmBlockSize;
        }
    }
}

bool clsAlarms::readBlock(const QByteArray &image, qint32 block)
{
    const QByteArray buffer = ReadDumpBytes(image, block, AlarmBlockSize);
    if (quint8(buffer[0]) != 0xEE || quint8(buffer[1]) != 0xEE)
        return true;
    const QString key = QString::number(block) + QStringLiteral(" L");
    clsAlarm *record = Item(key);
    if (!record)
        record = Add(key, 0);
    record->setInstrument(Instruments());
    record->ClearDatas();
    record->setImagePlace(block);
    int st = 0;
    if (!record->SetHeader(buffer, st))
        return true;
    // The samples are those of the block the record number names; a number that names another block
    // is reported, one outside the area gives this block's own.
    const qint32 index = (block - AlarmAreaStart) / AlarmBlockSize;
    const quint16 logNo = DumpWord(buffer, 2);
    const bool named = logNo < kBlocks;
    if (logNo != index)
        reportFailure(GetResText(named ? 30353 : 30355, {record->GasBaseInfo(0).toString(), index, logNo}));
    const QByteArray samples = named && logNo != index
                                   ? ReadDumpBytes(image, AlarmAreaStart + qint32(logNo) * AlarmBlockSize, AlarmBlockSize)
                                   : buffer;
    TrendFile file;
    QString error;
    if (!record->createParsedTrendFile(file, &error)) {
        reportFailure(error);
        return false;
    }
    file.reserveRecords(clsAlarm::Samples);
    st = kSamplesAt;
    for (int apnt = -kBeforeAlarm; apnt < clsAlarm::Samples - kBeforeAlarm; ++apnt)
        record->SetData(samples, st, file, apnt);
    if (!record->closeParsedTrendFile(file, &error)) {
        reportFailure(error);
        return false;
    }
    return true;
}
