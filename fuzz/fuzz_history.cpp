// Bad bytes in the history areas and the snapshot pages never crash, hang or read out of bounds.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "core/Globals.h"
#include "link/modBinaryDump.h"
#include "logs/history/clsHistorys.h"
#include "logs/snapshot/clsSnapShots.h"

namespace {
constexpr qsizetype kAreaBytes = 0x4000;

// The input fills the first history blocks, the first bump blocks and the first snapshot pages of
// an image kept between runs; only those parts are reset.
const QByteArray &imageOf(const uint8_t *data, size_t size)
{
    static QByteArray image(DumpLayout::ImageSize, char(0xFF));
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype third = input.size() / 3;
    const qsizetype parts[3][3] = {{0x70000, 0, third}, {0x90000, third, third}, {0x30000, 2 * third, input.size() - 2 * third}};
    for (const auto &p : parts) {
        image.replace(p[0], kAreaBytes, QByteArray(kAreaBytes, char(0xFF)));
        image.replace(p[0], p[2], input.mid(p[1], p[2]));
    }
    return image;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > size_t(3 * kAreaBytes))
        return 0;
    static const bool ready = [] {
        gDataFolder = QStringLiteral("/tmp/qm7t_fuzz_history/Data");
        gStartFolder = QStringLiteral("/tmp/qm7t_fuzz_history");
        return true;
    }();
    (void)ready;
    const QByteArray &image = imageOf(data, size);
    clsHistorys histories;
    histories.ReadImage(image);
    for (clsHistory *h : histories)
        (void)h->Dcount();
    clsSnapShots snapshots;
    snapshots.ReadImage(image);
    const QString line = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(qMin<size_t>(size, 40)));
    histories.SetDatas(int(size % 6), line, true);
    histories.SetDatas(int(size % 6), line, false);
    // A line with an improper date adds a line to the serial log; keep the file from growing.
    QFile::remove(gStartFolder + QStringLiteral("/SerialLog.log"));
    return 0;
}
