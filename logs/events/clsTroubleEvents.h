#pragma once
#include "logs/events/GasEventCollection.h"
#include "logs/events/clsTroubleEvent.h"

// The trouble blocks of one downloaded memory image, one record per block; a record takes the
// block's first event only.
class clsTroubleEvents : public GasEventCollection<clsTroubleEvent> {
public:
    clsTroubleEvents() : GasEventCollection(EventArea::TroubleEvents, QStringLiteral("Trouble Events"), 1,
                           {QLatin1Char('D'), QLatin1Char('5'), 24, &clsTroubleEvent::SetDataDD,
                            &clsTroubleEvent::SetDataD0, &clsTroubleEvent::SetDataDB, &clsTroubleEvent::SetDataDC}) {}
};
