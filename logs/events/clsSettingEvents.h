#pragma once
#include "logs/events/EventCollection.h"
#include "logs/events/clsSettingEvent.h"

// The setting-change area of one downloaded memory image: one record per block in use, each with its
// change. The records get their instrument from the caller before they are stored.
class clsSettingEvents : public EventCollection<clsSettingEvent> {
public:
    bool ReadBinaryImage(const QByteArray &image) override
    {
        return walkArea(image, EventArea::SettingEvents, &usedBlock,
                        [](clsSettingEvent &record, const QByteArray &block) { return record.SetData(block); });
    }
};
