/*
 * Gathers the scenarios of all kinds into one list and adds combined ones that put several kinds
 * into a single image. A combined scenario holds only the names of its parts; when it is built,
 * CombinedScenario finds each through FindImageScenario, runs it on the same image and merges what
 * it expects. FindImageScenario keeps the list in a static built by AllImageScenarios, so the
 * lookups must wait until build time: one made while the list is being put together would re-enter
 * that static's initialization.
 */
#include "imagebuilder/ImageScenarios.h"

#include <utility>

QList<ImageScenario> AllImageScenarios()
{
    QList<ImageScenario> all;
    // Leaves the image at its 0xFF fill and expects nothing to be stored.
    all << ImageScenario{QStringLiteral("blank"), QStringLiteral("an image that was never written"),
                         [](MemoryImage &) { return QJsonObject(); }};
    all << TrendImageScenarios();
    all << EventImageScenarios();
    all << HistoryImageScenarios();
    // The order matters: the loops below replace parts by index, 0 for the interval trend, 1
    // alarm, 2 events, 3 histories and 4 snapshots.
    const QStringList download{QStringLiteral("interval-linear"), QStringLiteral("alarm-linear"), QStringLiteral("events"),
                               QStringLiteral("histories"), QStringLiteral("snapshots")};
    // The list is captured by value because the lambda outlives this function.
    all << ImageScenario{QStringLiteral("download"), QStringLiteral("every kind a download imports, in one image"),
                         [download](MemoryImage &image) { return CombinedScenario(image, download); }};
    // The download with one fault, in place of the scenario of its kind.
    for (const auto &[fault, replaced] :
         {std::pair{"events-refused-block", 2}, std::pair{"alarm-other-block", 1}, std::pair{"histories-refused-block", 3},
          std::pair{"snapshots-refused-page", 4}, std::pair{"interval-refused-header", 0},
          std::pair{"events-no-channel", 2}, std::pair{"snapshots-cut-page", 4}}) {
        QStringList parts = download;
        // For example, {"histories-refused-block", 3} replaces "histories" and leaves the other
        // four parts as they are, giving the scenario "download-histories-refused-block".
        parts.replace(replaced, QString::fromLatin1(fault));
        all << ImageScenario{QStringLiteral("download-%1").arg(QLatin1String(fault)),
                             QStringLiteral("every kind a download imports, with %1").arg(QLatin1String(fault)),
                             [parts](MemoryImage &image) { return CombinedScenario(image, parts); }};
    }
    all << ImageScenario{QStringLiteral("download-other-readings"),
                         QStringLiteral("the logs of download, the trends with other readings"), [](MemoryImage &image) {
                             return CombinedScenario(image, {QStringLiteral("interval-linear-other-readings"),
                                                             QStringLiteral("alarm-linear-other-readings"),
                                                             QStringLiteral("events"), QStringLiteral("histories"),
                                                             QStringLiteral("snapshots")});
                         }};
    // A first download while the interval trend is still being written, and one after it was written on.
    for (const char *trend : {"logging", "logged-on", "logging-uneven", "logged-on-uneven",
                              "logged-on-uneven-other-readings"}) {
        QStringList parts = download;
        // "logging" puts "interval-logging" at index 0, while the scenario itself is named
        // "download-logging".
        parts.replace(0, QStringLiteral("interval-") + QLatin1String(trend));
        all << ImageScenario{QStringLiteral("download-%1").arg(QLatin1String(trend)),
                             QStringLiteral("every kind a download imports, the interval trend of interval-%1")
                                 .arg(QLatin1String(trend)),
                             [parts](MemoryImage &image) { return CombinedScenario(image, parts); }};
    }
    all << ImageScenario{QStringLiteral("download-logged-on-events-full"),
                         QStringLiteral("download-logged-on with the event area full"), [](MemoryImage &image) {
                             return CombinedScenario(image, {QStringLiteral("interval-logged-on"),
                                                             QStringLiteral("alarm-linear"), QStringLiteral("events-full"),
                                                             QStringLiteral("histories"), QStringLiteral("snapshots")});
                         }};
    all << ImageScenario{QStringLiteral("download-full"),
                         QStringLiteral("every kind a download imports, the trend areas full"), [](MemoryImage &image) {
                             return CombinedScenario(image, {QStringLiteral("interval-full"), QStringLiteral("alarm-full"),
                                                             QStringLiteral("events"), QStringLiteral("histories"),
                                                             QStringLiteral("snapshots")});
                         }};
    all << ImageScenario{QStringLiteral("memory-full"),
                         QStringLiteral("every area of the memory in use, as in an instrument after long use"),
                         [](MemoryImage &image) {
                             return CombinedScenario(image, {QStringLiteral("interval-many"), QStringLiteral("alarm-nine"),
                                                             QStringLiteral("events-full"), QStringLiteral("histories-full"),
                                                             QStringLiteral("snapshots-full")});
                         }};
    return all;
}

// Each name must be that of a listed scenario, since the lookup's result is used without a test.
// The parts are written in the order given, so where two touched the same bytes the later would
// win.
QJsonObject CombinedScenario(MemoryImage &image, const QStringList &names)
{
    QJsonObject expected;
    for (const QString &name : names) {
        const QJsonObject part = FindImageScenario(name)->build(image);
        // insert replaces the value of a key that is already there; it does not join arrays. Two
        // parts of one kind would leave only the later one's rows, so take at most one scenario
        // per key.
        for (auto it = part.begin(); it != part.end(); ++it)
            expected.insert(it.key(), it.value());
    }
    return expected;
}

const ImageScenario *FindImageScenario(const QString &name)
{
    // Built on the first call and not changed afterwards, so the returned pointer stays valid
    // while the program runs. The comparison is exact and case-sensitive, the first match wins,
    // and an unknown name gives nullptr.
    static const QList<ImageScenario> all = AllImageScenarios();
    for (const ImageScenario &s : all)
        if (s.name == name)
            return &s;
    return nullptr;
}
