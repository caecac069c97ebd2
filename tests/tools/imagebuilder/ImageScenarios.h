#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>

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

QList<ImageScenario> TrendImageScenarios();
QList<ImageScenario> EventImageScenarios();
QList<ImageScenario> HistoryImageScenarios();
