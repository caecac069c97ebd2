// Feeds arbitrary bytes to the event parsers: as every event area of a memory image (alarm, trouble,
// power and setting-change blocks), as lines of the events' text form, and as setting images to the
// setting-change decoder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "core/Globals.h"
#include "logs/events/SettingChangeDecoder.h"
#include "logs/events/clsAlarmEvents.h"
#include "logs/events/clsPowerEvents.h"
#include "logs/events/clsSettingEvents.h"
#include "logs/events/clsTroubleEvents.h"

namespace {
// The header parser files each log under a year and month folder of the data folder.
void useScratchFolders()
{
    static QTemporaryDir dir;
    gStartFolder = dir.path();
    gDataFolder = dir.filePath(QStringLiteral("Data"));
    QDir().mkpath(gDataFolder);
}

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// Every line of the input, stored and only checked, through each collection's line reader.
template <class Collection>
void readLines(const QByteArray &input)
{
    Collection c;
    for (const QByteArray &line : input.split('\n')) {
        c.SetDatas(QString::fromLatin1(line), true);
        c.SetDatas(QString::fromLatin1(line), false);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (useScratchFolders(), true);
    (void)ready;
    // Sixteen blocks of each area are enough to meet every block form; more only slows the runs.
    constexpr size_t kMaxInput = 16 * EventArea::BlockSize;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(qMin(size, kMaxInput)));

    QByteArray image(0x100000, '\xFF');
    for (qint32 area : {EventArea::Power, EventArea::AlarmEvents, EventArea::TroubleEvents, EventArea::SettingEvents})
        image.replace(area, input.size(), input);
    clsAlarmEvents alarms;
    alarms.ReadBinaryImage(image);
    clsTroubleEvents troubles;
    troubles.ReadBinaryImage(image);
    clsPowerEvents power;
    power.ReadBinaryImage(image);
    clsSettingEvents settings;
    settings.ReadBinaryImage(image);

    readLines<clsAlarmEvents>(input);
    readLines<clsTroubleEvents>(input);
    readLines<clsPowerEvents>(input);
    // A power line with a bad date adds a line to the serial log; keep the file from growing.
    QFile::remove(QDir(gStartFolder).filePath(QStringLiteral("SerialLog.log")));

    QStringList lines;
    qint16 cnt = 0;
    getChangeData(hexOf(input.left(248)), hexOf(input.mid(248, 248)), lines, cnt);
    getChangeData(QString::fromLatin1(input), QString::fromLatin1(input.mid(1)), lines, cnt);
    return 0;
}
