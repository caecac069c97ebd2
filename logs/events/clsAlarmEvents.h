#pragma once
#include "logs/events/GasEventCollection.h"
#include "logs/events/clsAlarmEvent.h"

// The alarm-event blocks of one downloaded memory image, one record per block.
class clsAlarmEvents : public GasEventCollection<clsAlarmEvent> {
public:
    clsAlarmEvents() : GasEventCollection(EventArea::AlarmEvents, QStringLiteral("Alarm Events"), GasEventRecord::kSlots,
                           {QLatin1Char('C'), QLatin1Char('4'), 25, &clsAlarmEvent::SetDataBD,
                            &clsAlarmEvent::SetDataB0, &clsAlarmEvent::SetDataBB, &clsAlarmEvent::SetDataBC}) {}
};
