/*
 * Gathers the values of one gas channel in a plain record without methods of its own. The
 * instrument class holds one per channel, fills the gas definition from a library entry and resets
 * much of the record before new data. The alarm points and limits are what the settings checks
 * compare, and the change flags sit beside the values they belong to.
 */
#pragma once
#include <QString>

#include "core/VbDate.h"

// One gas channel of an instrument: definition, alarm points and the limits the instrument
// accepts for them, calibration data, latest results, the low range and a stored log's statistics.
struct GasChannel {
    // GetTableNo does not use this number; it searches the library by gasName, GasFullScale and
    // GasUnit.
    int TableNo = 0;
    QString gasName;
    float GasDesit = 0;
    int GasPoint = 0;
    QString GasUnit;
    float GasFullScale = 0;
    bool GasEnabled = false;
    // Zero is a real level here. CheckAlarmOrder lets a negative Warning or Alarm pass as not
    // read, so an unread point must not be left at 0.
    float Warning = 0;
    float Alarm = 0;
    float AlarmH = 0;
    float Stel = 0;
    float Twa = 0;
    // Both ends are accepted values. EditLimits hands out this one pair for Warning, Alarm and
    // AlarmH alike.
    float AlarmLoLimit = 0;
    float AlarmHiLimit = 0;
    float StelLoLimit = 0;
    float StelHiLimit = 0;
    float TWALoLimit = 0;
    float TWAHiLimit = 0;
    float CalLoLimit = 0;
    float CalHiLimit = 0;
    VbDate CalibDate;
    float CalibBefore = 0;
    float CalibAfter = 0;
    float AutoCalib = 0;
    float SpanData = 0;
    VbDate BumpDates;
    float BumpResult = 0;
    float BumpConcentration = 0;
    QString DockBumpSno;
    QString DockCalSno;
    QString MainteDate;
    QString SensorDate;
    int OverScale = 0;
    float Ratio = 0;
    float GasFullScale_l = 0;
    float GasDigit_l = 0;
    int GasPoint_l = 0;
    QString GasUnit_l;
    float Factor_l = 0;
    bool WarnIsLo = false;
    bool AlarmIsLo = false;
    bool StelIsLo = false;
    bool TwaIsLo = false;
    bool AutoCalIsLo = false;
    bool BeforeIsLo = false;
    bool AfterIsLo = false;
    bool BumpResultIsLo = false;
    bool BumpConcentrationIsLo = false;
    float LogMax = 0;
    float LogMin = 0;
    float LogAvr = 0;
    VbDate LogMaxDate;
    VbDate LogMinDate;

    // Change flags of the channel, one per editable value.
    bool Change_GasPoint = false;
    // SetChangeFlags names the flags one by one, so a flag added to this group needs its own
    // assignment there.
    bool Change_GasEnable = false;
    bool Change_Warn = false;
    bool Change_Alarm = false;
    bool Change_AlarmH = false;
    bool Change_AlarmLoLimit = false;
    bool Change_AlarmHiLimit = false;
    bool Change_StelLoLimit = false;
    bool Change_StelHiLimit = false;
    bool Change_TWALoLimit = false;
    bool Change_TWAHiLimit = false;
    bool Change_CalLoLimit = false;
    bool Change_CalHiLimit = false;
    bool Change_Stel = false;
    bool Change_Twa = false;
    bool Change_AutoCal = false;
    bool Change_Zero = false;
    bool Change_OverScale = false;
    bool Change_SpanData = false;
    bool Change_Ratio = false;
    bool Change_MainteDate = false;
    bool Change_SensorDate = false;
};
