/*
 * Hands out one record object per log kind through a shared make-on-demand helper, so a caller
 * pays only for the kinds it touches.
 */
#include "browser/BrowseDatasType.h"

#include "logs/events/clsAlarmEvent.h"
#include "logs/events/clsPowerEvent.h"
#include "logs/events/clsSettingEvent.h"
#include "logs/events/clsTroubleEvent.h"
#include "logs/history/clsHistory.h"
#include "logs/snapshot/clsLeak.h"
#include "logs/snapshot/clsSnapShot.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"

namespace {
// The reference stays valid as long as the owning BrowseDatasType, since the pointer is filled
// once and not replaced.
template <class Record>
Record &made(std::unique_ptr<Record> &record)
{
    if (!record)
        record = std::make_unique<Record>();
    return *record;
}
}  // namespace

BrowseDatasType::BrowseDatasType() = default;
// Defaulted here because unique_ptr can delete only complete types, and the header just
// forward-declares the records.
BrowseDatasType::~BrowseDatasType() = default;

void BrowseDatasType::setModelName(const QString &name)
{
    m_modelName = name;
    // Creates the alarm record if needed, whatever kind is chosen; other records don't receive the
    // name here.
    Alarm().setModelName(name);
}

clsInterval &BrowseDatasType::Interval() { return made(m_interval); }
clsAlarm &BrowseDatasType::Alarm() { return made(m_alarm); }
clsHistory &BrowseDatasType::History() { return made(m_history); }
clsAlarmEvent &BrowseDatasType::AlarmEvent() { return made(m_alarmEvent); }
clsTroubleEvent &BrowseDatasType::Trouble() { return made(m_trouble); }
clsPowerEvent &BrowseDatasType::Power() { return made(m_power); }
clsSnapShot &BrowseDatasType::Snap() { return made(m_snap); }
clsLeak &BrowseDatasType::Leak() { return made(m_leak); }
clsSettingEvent &BrowseDatasType::Setting() { return made(m_setting); }
// Same class as Snap() but a separate object, so filling one leaves the other unchanged.
clsSnapShot &BrowseDatasType::Benzene() { return made(m_benzene); }
