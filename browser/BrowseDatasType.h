#pragma once
#include <QString>
#include <QtGlobal>

#include <memory>

class clsAlarm;
class clsAlarmEvent;
class clsHistory;
class clsInterval;
class clsLeak;
class clsPowerEvent;
class clsSettingEvent;
class clsSnapShot;
class clsTroubleEvent;

// The log chosen in the browser, as the data viewer, the printout, the export and the Instrument
// button need it. The browser only names the log (ModelName, Types, SeqNo); the viewer loads the
// record of its kind. Each record is made empty on its first use and kept.
class BrowseDatasType {
public:
    BrowseDatasType();
    ~BrowseDatasType();
    BrowseDatasType(const BrowseDatasType &) = delete;
    BrowseDatasType &operator=(const BrowseDatasType &) = delete;

    qint32 Types = 0;  // 0 while nothing is chosen
    qint32 SeqNo = 0;

    QString ModelName() const { return m_modelName; }
    // Also the model of the alarm-trend record, whose reload and lookup test it.
    void setModelName(const QString &name);

    clsInterval &Interval();  // kinds 1 and 9
    clsAlarm &Alarm();        // kind 2
    clsHistory &History();    // kinds 3 and 10
    clsAlarmEvent &AlarmEvent();
    clsTroubleEvent &Trouble();
    clsPowerEvent &Power();
    clsSnapShot &Snap();      // kind 11
    clsLeak &Leak();          // kind 13
    clsSettingEvent &Setting();
    clsSnapShot &Benzene();   // kind 16

private:
    QString m_modelName;
    std::unique_ptr<clsInterval> m_interval;
    std::unique_ptr<clsAlarm> m_alarm;
    std::unique_ptr<clsHistory> m_history;
    std::unique_ptr<clsAlarmEvent> m_alarmEvent;
    std::unique_ptr<clsTroubleEvent> m_trouble;
    std::unique_ptr<clsPowerEvent> m_power;
    std::unique_ptr<clsSnapShot> m_snap;
    std::unique_ptr<clsLeak> m_leak;
    std::unique_ptr<clsSettingEvent> m_setting;
    std::unique_ptr<clsSnapShot> m_benzene;
};
