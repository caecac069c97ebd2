#pragma once
#include <QtGlobal>

class clsInterval;

// The usable readings (0 or more, or "OVER") of the busiest enabled gas channel 0 to 4; the page
// offers the graph of an interval trend only from 5 on. The temperature channel never counts.
qint32 CountValidSamples(const clsInterval &record);
