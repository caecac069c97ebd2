#pragma once
#include <QtGlobal>

#include <functional>

class clsInterval;

// The values of an interval trend that its graphs draw, in order: the first and the last value,
// and every value where a reading of any of the six channels changes, together with the value just
// before the change; a run of equal readings is thus drawn by its ends. point(i) is called with
// each value's index.
void ForEachChangePoint(const clsInterval &record, const std::function<void(qint32)> &point);
