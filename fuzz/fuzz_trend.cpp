// Bad bytes in the interval ring, the alarm-trend blocks, a trend value file and the alarm trend's
// text lines never crash, hang or read out of bounds.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Globals.h"
#include "link/modBinaryDump.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsIntervals.h"
#include "logs/trend/modTrendFile.h"

using namespace DumpLayout;

namespace {
constexpr qsizetype kMaxInput = 0x8000;
constexpr qint32 kIntervalBytes = IntervalAreaEnd + 1 - IntervalAreaStart;
constexpr qint32 kAlarmBytes = 10 * AlarmBlockSize;

// Writes bytes into an area from an offset on, going round to the area's start at its end.
void writeRound(QByteArray &image, qint32 area, qint32 areaSize, qint32 offset, const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        image[area + (offset + i) % areaSize] = bytes[i];
}

// Byte 0 places the first half of the rest in the ring (by page), byte 1 the second half in the
// alarm area (by block); both areas are erased first.
const QByteArray &imageOf(const QByteArray &input)
{
    static QByteArray image(ImageSize, char(0xFF));
    image.replace(IntervalAreaStart, kIntervalBytes, QByteArray(kIntervalBytes, char(0xFF)));
    image.replace(AlarmAreaStart, kAlarmBytes, QByteArray(kAlarmBytes, char(0xFF)));
    const QByteArray rest = input.mid(2);
    const qsizetype half = rest.size() / 2;
    writeRound(image, IntervalAreaStart, kIntervalBytes, (quint8(input[0]) * 288 / 256) * PageSize, rest.left(half));
    writeRound(image, AlarmAreaStart, kAlarmBytes, (quint8(input[1]) % 10) * AlarmBlockSize, rest.mid(half));
    return image;
}

QString scratchFolder()
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return base + QStringLiteral("/qm7t_fuzz_trend");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > size_t(kMaxInput))
        return 0;
    static const bool ready = [] {
        gStartFolder = scratchFolder();
        gDataFolder = gStartFolder + QStringLiteral("/Data");
        QDir().mkpath(gDataFolder);
        return true;
    }();
    (void)ready;
    // The walks file a trend per log name found: keep the scratch folder small.
    static int runs = 0;
    if (++runs % 256 == 0) {
        QDir(gDataFolder).removeRecursively();
        QDir().mkpath(gDataFolder);
    }
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray &image = imageOf(input);

    clsIntervals intervals;
    intervals.ReadImage(image);
    clsAlarms alarms;
    alarms.ReadImage(image);

    // The same bytes as a trend value file.
    const QString trendPath = gStartFolder + QStringLiteral("/fuzz.Dat");
    QFile f(trendPath);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(input) == input.size()) {
        f.close();
        std::vector<TrendRecord> records;
        ReadTrendFile(trendPath, TrendRecordCount(input.size()), records);
        float v = 0;
        GetTrendValue(trendPath, quint8(input[0]), quint8(input[1]) % 8, v);
    }

    // And as the text lines of an alarm trend.
    const QString line = QString::fromLatin1(input.left(80));
    clsAlarm a;
    a.SetData96(line, false);
    a.SetDataBC(line, false);
    a.SetDataBB(line, false);
    a.SetDataXX(line, false);
    return 0;
}
