#include "imagebuilder/ImageScenarios.h"

QList<ImageScenario> AllImageScenarios()
{
    QList<ImageScenario> all;
    all << ImageScenario{QStringLiteral("blank"), QStringLiteral("an image that was never written"),
                         [](MemoryImage &) { return QJsonObject(); }};
    all << TrendImageScenarios();
    all << EventImageScenarios();
    all << HistoryImageScenarios();
    return all;
}

const ImageScenario *FindImageScenario(const QString &name)
{
    static const QList<ImageScenario> all = AllImageScenarios();
    for (const ImageScenario &s : all)
        if (s.name == name)
            return &s;
    return nullptr;
}
