// Bad bytes in the history areas and the snapshot pages never crash, hang or read out of bounds.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "core/Globals.h"
#include "link/modBinaryDump.h"
#include "logs/history/clsHistorys.h"
#include "logs/snapshot/clsSnapShots.h"

namespace {
// The input fills the first history blocks, the first bump blocks and the first snapshot pages.
QByteArray imageOf(const uint8_t *data, size_t size)
{
    QByteArray image(DumpLayout::ImageSize, char(0xFF));
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype third = input.size() / 3;
    image.replace(0x70000, third, input.left(third));
    image.replace(0x90000, third, input.mid(third, third));
    image.replace(0x30000, input.size() - 2 * third, input.mid(2 * third));
    return image;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 3 * 0x4000)
        return 0;
    static const bool ready = [] {
        gDataFolder = QStringLiteral("/tmp/qm7t_fuzz_history/Data");
        gStartFolder = QStringLiteral("/tmp/qm7t_fuzz_history");
        return true;
    }();
    (void)ready;
    const QByteArray image = imageOf(data, size);
    clsHistorys histories;
    histories.ReadImage(image);
    for (clsHistory *h : histories)
        (void)h->Dcount();
    clsSnapShots snapshots;
    snapshots.ReadImage(image);
    histories.SetDatas(int(size % 6), QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(qMin<size_t>(size, 40))),
                       true);
    return 0;
}
