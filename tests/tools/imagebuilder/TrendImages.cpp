#include "imagebuilder/ImageScenarios.h"

QList<ImageScenario> TrendImageScenarios()
{
    return {};
}
