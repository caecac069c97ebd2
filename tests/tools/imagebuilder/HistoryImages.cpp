#include <QJsonArray>

#include "imagebuilder/HistoryImageBytes.h"
#include "imagebuilder/ImageScenarios.h"

namespace {
QJsonObject histories(MemoryImage &image)
{
    const VbDate calibrated = VbDate::fromParts(2024, 5, 3, 10, 0, 0);
    HistoryBlockSpec calibration;
    calibration.header = FourGasHeader(calibrated);
    calibration.entries = {{0x60, 50, 100, 1, 0}, {0x61, 209, 250, 1, 0}, {0x62, 0, 250, 1, 0}, {0x63, 0, 500, 1, 0}};
    image.write(0x70000, EncodeHistoryBlock(calibration));
    HistoryBlockSpec bump;
    bump.header = FourGasHeader(calibrated.addDays(1));
    bump.entries = {{0x70, 50, 48, 1, 0}, {0x71, 180, 209, 0, 1}};
    image.write(0x90000, EncodeHistoryBlock(bump));
    return QJsonObject{{QStringLiteral("history"),
                        QJsonArray{QJsonObject{{QStringLiteral("Types"), 3},
                                               {QStringLiteral("Names"), QStringLiteral("Calibration Histories")},
                                               {QStringLiteral("Dates"), calibrated.toIso()},
                                               {QStringLiteral("entries"), 1}},
                                   QJsonObject{{QStringLiteral("Types"), 10},
                                               {QStringLiteral("Names"), QStringLiteral("Bump Test")},
                                               {QStringLiteral("Dates"), calibrated.addDays(1).toIso()},
                                               {QStringLiteral("entries"), 1}}}}};
}

QJsonObject snapshots(MemoryImage &image)
{
    const VbDate taken = VbDate::fromParts(2024, 6, 10, 12, 0, 0);
    QJsonArray expected;
    int page = 0;
    for (const auto &[mode, types] : {std::pair{1, 11}, std::pair{2, 13}, std::pair{3, 13}, std::pair{4, 16}}) {
        SnapShotPageSpec spec;
        spec.header = FourGasHeader(taken.addSeconds(60 * page));
        spec.header.lunchBreak = quint8(mode);
        for (int k = 0; k < 6; ++k)
            spec.readings[size_t(k)] = SnapReadingSpec{quint16(10 * (k + 1)), 0};
        image.write(0x30000 + 0x100 * page++, EncodeSnapShotPage(spec));
        QJsonObject row{{QStringLiteral("Types"), types},
                        {QStringLiteral("LunchBreak"), mode},
                        {QStringLiteral("Dates"), spec.header.date.toIso()}};
        if (types == 13)
            row.insert(QStringLiteral("Mode"), mode == 2 ? QStringLiteral("PEAK") : QStringLiteral("BASE"));
        expected << row;
    }
    return QJsonObject{{QStringLiteral("snapshot"), expected}};
}
}  // namespace

QList<ImageScenario> HistoryImageScenarios()
{
    return {ImageScenario{QStringLiteral("histories"),
                          QStringLiteral("a calibration history and a bump-test history of one instrument"), histories},
            ImageScenario{QStringLiteral("histories-refused-block"),
                          QStringLiteral("the histories, and a second calibration block whose header is refused (a "
                                         "serial number beginning with \"{\")"),
                          [](MemoryImage &image) {
                              const QJsonObject expected = histories(image);
                              HistoryBlockSpec refused;
                              refused.header = FourGasHeader(VbDate::fromParts(2024, 5, 5, 10, 0, 0), "{SN");
                              refused.entries = {{0x60, 50, 100, 1, 0}};
                              image.write(0x70100, EncodeHistoryBlock(refused));
                              return expected;
                          }},
            ImageScenario{QStringLiteral("snapshots"),
                          QStringLiteral("normal-operation, leak-check (peak, base) and benzene-select snapshot pages"),
                          snapshots},
            ImageScenario{QStringLiteral("snapshots-refused-page"),
                          QStringLiteral("the snapshot pages, and a fifth page whose header is refused (an interval of "
                                         "15 seconds)"),
                          [](MemoryImage &image) {
                              const QJsonObject expected = snapshots(image);
                              SnapShotPageSpec refused;
                              refused.header = FourGasHeader(VbDate::fromParts(2024, 6, 10, 13, 0, 0));
                              refused.header.interval = 15;
                              refused.header.lunchBreak = 1;
                              image.write(0x30400, EncodeSnapShotPage(refused));
                              return expected;
                          }}};
}
