#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "imagebuilder/MemoryImage.h"

// A named synthetic image: build() writes the image and returns what a correct program stores from it
// (per kind, e.g. {"interval": [...], "alarm": [...]}).
struct ImageScenario {
    QString name;
    QString description;
    std::function<QJsonObject(MemoryImage &)> build;
};

// Every kind's scenarios; a kind adds its list (declared below) to ImageScenarios.cpp.
QList<ImageScenario> AllImageScenarios();
const ImageScenario *FindImageScenario(const QString &name);
// The named scenarios written into one image (their areas lie apart); their expectations merged.
QJsonObject CombinedScenario(MemoryImage &image, const QStringList &names);

QList<ImageScenario> TrendImageScenarios();
// The trend scenarios whose logs come to one trend file name.
QStringList TrendScenariosOfOneName();
QList<ImageScenario> EventImageScenarios();
QList<ImageScenario> HistoryImageScenarios();
