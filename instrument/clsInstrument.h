/*
 * Holds one instrument's record in memory and builds most of its members and accessors from macro
 * lists: a list is expanded once to declare storage and again for getters and setters, so a row
 * added to it gains both. The generated setters with a flag store first and then raise that flag
 * without comparing old and new, so a raised flag means "was set", not "differs". Code that only
 * loads or shows values has to write the members directly, as LoadDatabase does, or lower the
 * flags afterwards. Two kinds of index check run side by side: some accessors throw on a bad slot,
 * others read as empty and drop the store.
 */
#pragma once
#include <QString>
#include <array>

#include "core/VbDate.h"
#include "instrument/GasChannel.h"
#include "instrument/GasLibraryEntry.h"

// Instrument-level change flags that SetChangeFlags sets to its first argument.
#define QM7T_SETTING_FLAGS(X)                                                                          \
    X(IRDummySerial) X(DummySerial) X(SerialNo) X(CalGroup) X(SpecNo) X(HcTableNo) X(AlarmMode)        \
    X(LCDInverse) X(LongLife) X(LELType) X(AM) X(Stealth) X(BLE) X(BLEsuspendON) X(IrDAany) X(ABdata)  \
    X(RA) X(IRRange) X(LangType) X(Interval) X(DispID) X(DispCalLimit) X(CalCheck) X(CalLimit)         \
    X(CalCheckALL) X(LunchBreak) X(AlarmSilence) X(Confirmation) X(ConfirmationTime) X(LogOverWrite)   \
    X(LcdBackLight) X(autoBackLight) X(AlarmOnOff) X(StelTwaOnOff) X(BumpFunction) X(DispBumpLimit)    \
    X(BumpLimit) X(BumpCheck) X(BumpCheckALL) X(BumpTime) X(BumpThreshold) X(BumpFailAfter)            \
    X(BumpFailCalTime) X(BumpInitialGo) X(CalInitialGo) X(MainteDays) X(MainteDisp) X(MainteAct)       \
    X(MainteCheck) X(LcdContrast) X(AlarmO2) X(SpecType) X(dlogOnOff) X(SettingAtDispOnOff) X(PeakBar) \
    X(LeakCOdisp) X(Lc_PpmAuto) X(IsCustom) X(Battery) X(Inverse) X(RemainTimeDisp) X(KeySound)        \
    X(ManDown) X(Panic) X(ManDown1) X(ManDown2) X(ManDown3) X(DateDispType) X(BuzzerSilence)          \
    X(AutoZero) X(DemandZero) X(UseUserPassword) X(UserPassword2) X(UseMaintePassword)                 \
    X(MaintePassword) X(PasswordProtect) X(PasswordStr) X(SpanAllowance) X(BumpFailBehavior)           \
    X(ZeroFollower) X(ZeroSuppress)

// Flags that SetChangeFlags leaves alone or sets to its second (ID) argument.
#define QM7T_OTHER_FLAGS(X) X(FlowLevel) X(pressOffset) X(UserID) X(StationID)

// Settings whose setter raises a flag: type, member, flag, reset by ClearDatas, value after ClearDatas.
#define QM7T_FLAGGED_SETTINGS(X)                                                 \
    X(int, HcTableNo, HcTableNo, false, 0)                                       \
    X(int, AlarmMode, AlarmMode, true, 0)                                        \
    X(int, LCDInverse, LCDInverse, true, 0)                                      \
    X(int, LongLife, LongLife, true, 0)                                          \
    X(int, LELType, LELType, true, 0)                                            \
    X(int, AM, AM, true, 0)                                                      \
    X(int, Stealth, Stealth, true, 0)                                            \
    X(int, StealthMoter, Stealth, true, 0)                                       \
    X(int, BLE, BLE, true, 0)                                                    \
    X(int, BLEsuspendON, BLEsuspendON, true, -1)                                 \
    X(int, BuzzerSilence, BuzzerSilence, true, -1)                               \
    X(int, IrDAany, IrDAany, true, 0)                                            \
    X(int, ABdata, ABdata, true, 0)                                              \
    X(int, RA, RA, true, 0)                                                      \
    X(int, DispID, DispID, false, 0)                                             \
    X(int, DispCalLimit, DispCalLimit, true, 0)                                  \
    X(int, CalLimit, CalLimit, true, 1)                                          \
    X(int, CalCheck, CalCheck, true, 0)                                          \
    X(int, CalCheckALL, CalCheckALL, true, 1)                                    \
    X(int, BumpFunction, BumpFunction, false, 0)                                 \
    X(int, DispBumpLimit, DispBumpLimit, false, 0)                               \
    X(int, BumpLimit, BumpLimit, false, 0)                                       \
    X(int, BumpCheck, BumpCheck, false, 0)                                       \
    X(int, BumpCheckALL, BumpCheckALL, true, 1)                                  \
    X(int, BumpTime, BumpTime, true, 2)                                          \
    X(int, BumpThreshold, BumpThreshold, true, 1)                                \
    X(int, BumpFailAfter, BumpFailAfter, true, 1)                                \
    X(int, BumpFailCalTime, BumpFailCalTime, true, 0)                            \
    X(int, LunchBreak, LunchBreak, false, 0)                                     \
    X(int, AlarmSilence, AlarmSilence, false, 0)                                 \
    X(int, Confirmation, Confirmation, false, 0)                                 \
    X(int, ConfirmationTime, ConfirmationTime, false, 0)                         \
    X(int, LogOverWrite, LogOverWrite, true, 0)                                  \
    X(int, LcdBackLight, LcdBackLight, true, 1)                                  \
    X(int, autoBackLight, autoBackLight, true, 1)                                \
    X(int, AlarmOnOff, AlarmOnOff, true, 1)                                      \
    X(int, StelTwaOnOff, StelTwaOnOff, true, 1)                                  \
    X(int, MainteDays, MainteDays, true, 365)                                    \
    X(int, MainteDisp, MainteDisp, true, 0)                                      \
    X(int, MainteAct, MainteAct, true, 0)                                        \
    X(int, MainteCheck, MainteCheck, true, 1)                                    \
    X(int, LcdContrast, LcdContrast, false, 0)                                   \
    X(int, AlarmO2, AlarmO2, true, 1)                                            \
    X(int, AutoZero, AutoZero, true, 0)                                          \
    X(int, DemandZero, DemandZero, true, 0)                                      \
    X(int, UseUserPassword, UseUserPassword, true, 0)                            \
    X(QString, UserPassword2, UserPassword2, true, QStringLiteral("6093"))       \
    X(int, UseMaintePassword, UseMaintePassword, true, 1)                        \
    X(QString, MaintePassword, MaintePassword, true, QStringLiteral("8517"))     \
    X(int, PasswordProtect, PasswordProtect, true, 0)                            \
    X(QString, PasswordStr, PasswordStr, true, QStringLiteral("6093"))           \
    X(int, SpanAllowance, SpanAllowance, true, 0)                                \
    X(int, BumpFailBehavior, BumpFailBehavior, true, 0)                          \
    X(int, IRRange, IRRange, true, 0)                                            \
    X(int, LangType, LangType, true, 0)                                          \
    X(qint32, FlowLevel, FlowLevel, false, 0)                                    \
    X(int, pressOffset, pressOffset, false, 0)                                   \
    X(int, dlogOnOff, dlogOnOff, true, 0)                                        \
    X(int, SettingAtDispOnOff, SettingAtDispOnOff, true, 0)                      \
    X(int, PeakBar, PeakBar, true, 0)                                            \
    X(int, Lc_PpmAuto, Lc_PpmAuto, true, 0)                                      \
    X(int, Inverse, Inverse, true, 0)                                            \
    X(int, RemainTimeDisp, RemainTimeDisp, true, 0)                              \
    X(int, KeySound, KeySound, true, 0)                                          \
    X(int, ManDown, ManDown, true, 0)                                            \
    X(int, Panic, Panic, true, 0)                                                \
    X(int, ManDown1, ManDown1, true, 0)                                          \
    X(int, ManDown2, ManDown2, true, 0)                                          \
    X(int, ManDown3, ManDown3, true, 0)                                          \
    X(int, DateDispType, DateDispType, true, 0)                                  \
    X(int, LeakCOdisp, LeakCOdisp, true, 0)                                      \
    X(int, BumpInitialGo, BumpInitialGo, true, -1)                               \
    X(int, CalInitialGo, CalInitialGo, true, -1)                                 \
    X(int, Battery, Battery, false, 0)                                           \
    X(QString, SpecType, SpecType, true, QStringLiteral("0"))                    \
    X(QString, SpecNo, SpecNo, false, QString())                                 \
    X(QString, DummySerial, DummySerial, true, QString(20, QLatin1Char('-')))    \
    X(QString, IRDummySerial, IRDummySerial, true, QString(20, QLatin1Char('-')))

// Members stored without a flag: type, member, reset by ClearDatas, value after ClearDatas.
#define QM7T_PLAIN_MEMBERS(X)                          \
    X(QString, Key, true, QString())                   \
    X(QString, MessageString, true, QString())         \
    X(QString, FailLine, false, QString())             \
    X(bool, CommFlags, true, false)                    \
    X(int, ImportFlag, false, 0)                       \
    X(qint32, RomNumber, true, 0)                      \
    X(QString, SUM, false, QString())                  \
    X(QString, SUBRomNumber, true, QString())          \
    X(QString, SUBSUM, false, QString())               \
    X(QString, IRRomNumber, true, QString())           \
    X(QString, IRSUM, false, QString())                \
    X(QString, VN, true, QString())                    \
    X(VbDate, SysDate, true, VbDate())                 \
    X(VbDate, SysDateOffset, true, VbDate())           \
    X(QString, Status, true, QString())                \
    X(QString, AlarmNo, true, QString())               \
    X(float, Volt, true, 0.0f)                         \
    X(float, AdrealValue, false, 0.0f)                 \
    X(int, SHmode, false, 0)                           \
    X(int, FlowValue, false, 0)

// Channel members checked against slots 0..5 (anything else is a subscript error); each raises its flag.
#define QM7T_CHANNEL_CHECKED(X)                                                                        \
    X(Warning, Warn) X(Alarm, Alarm) X(AlarmH, AlarmH) X(Stel, Stel) X(Twa, Twa)                       \
    X(AlarmLoLimit, AlarmLoLimit) X(AlarmHiLimit, AlarmHiLimit) X(StelLoLimit, StelLoLimit)            \
    X(StelHiLimit, StelHiLimit) X(TWALoLimit, TWALoLimit) X(TWAHiLimit, TWAHiLimit)                    \
    X(CalLoLimit, CalLoLimit) X(CalHiLimit, CalHiLimit)

// Channel members reached for slots 0..4 only (others read empty, stores ignored) whose setter raises a flag.
#define QM7T_CHANNEL_FLAGGED(X)                                                                        \
    X(int, GasPoint, GasPoint) X(bool, GasEnabled, GasEnable) X(float, AutoCalib, AutoCal)             \
    X(float, SpanData, SpanData) X(QString, MainteDate, MainteDate) X(QString, SensorDate, SensorDate) \
    X(int, OverScale, OverScale) X(float, Ratio, Ratio)

// Channel flags without a value member of their own (slots 0..4).
#define QM7T_CHANNEL_BARE_FLAGS(X) X(Zero)

// Channel members reached for slots 0..4 only, stored without a flag.
#define QM7T_CHANNEL_PLAIN(X)                                                                          \
    X(int, TableNo) X(QString, gasName) X(float, GasDesit) X(QString, GasUnit) X(float, GasFullScale)  \
    X(VbDate, CalibDate) X(float, CalibBefore) X(float, CalibAfter) X(VbDate, BumpDates)               \
    X(float, BumpResult) X(float, BumpConcentration) X(QString, DockBumpSno) X(QString, DockCalSno)    \
    X(float, GasFullScale_l) X(float, GasDigit_l) X(int, GasPoint_l) X(QString, GasUnit_l)             \
    X(float, Factor_l) X(bool, WarnIsLo) X(bool, AlarmIsLo) X(bool, StelIsLo) X(bool, TwaIsLo)         \
    X(bool, AutoCalIsLo) X(bool, BeforeIsLo) X(bool, AfterIsLo) X(bool, BumpResultIsLo)                \
    X(bool, BumpConcentrationIsLo) X(float, LogMax) X(float, LogMin) X(float, LogAvr)                  \
    X(VbDate, LogMaxDate) X(VbDate, LogMinDate)

// This list only makes accessors. The storage is GasLibraryEntry, so each name here has to be a
// member of that struct with a matching type, or the expansion does not compile.
#define QM7T_LIBRARY_FIELDS(X) \
    X(QString, LI_Name3) X(QString, LI_Name) X(float, LI_FullScale) X(float, LI_Digit) X(int, LI_Point) X(QString, LI_Unit)

// The record of one instrument: identity, firmware numbers, live status, every instrument-level
// setting, five gas channels, the station and user lists and the gas library, with one change flag
// per editable value. A getter has the member's name (`AlarmMode()`), its setter adds "set"
// (`setAlarmMode(v)`); flags likewise (`Change_AlarmMode()`, `setChange_AlarmMode(b)`). Value setters
// raise their flag; flag setters only store. Indexed members take the slot first.
// Accessors whose range is checked throw std::out_of_range ("Subscript out of range").
class clsInstrument {
public:
    // Sizes m_ch and the other per-slot arrays. The spare slot shows which check an accessor uses:
    // Warning(5) reads slot 5, GasPoint(5) answers 0 because inChannels refuses it, and Warning(6)
    // throws.
    static constexpr int ChannelSlots = 6;  // 0..4 are the gas channels, 5 is reachable by few members
    // Loops over the gases stop here, so they leave out slot 5. Database columns count from one:
    // slot 0 is Gas1 and slot 4 is Gas5.
    static constexpr int Channels = 5;
    // Also the position of an extra item in the option page's ID boxes: entries 0..127 fill the
    // box, so an ID that none of them holds lands at index 128. Changing this number moves that
    // item along with it.
    static constexpr int ListEntries = 128;  // station/user lists; one further slot is out of reach
    // Entries per channel. Index 30 is the last one, and 31 throws in the library accessors
    // instead of reading as empty.
    static constexpr int LibraryEntries = 31;
    // Valid indexes are 0..16; 17 throws in both the getter and the setter.
    static constexpr int AnalogValues = 17;
    // LoadDatabase hands this to the reader together with the Max, Min and Avr columns and, turned
    // into a VbDate, with their two dates. A real statistic of 0 therefore stays distinct from one
    // that is not there.
    static constexpr float NoValue = -101.0f;

    clsInstrument();

    // Goes by the reset column of the lists, so a cleared record is not an empty one: rows marked
    // false, such as HcTableNo, BumpFunction or SpecNo, keep what they held. Nor do the others all
    // go to zero: MainteDays returns to 365 and BLEsuspendON to -1, which the option page reads as
    // "hide this box".
    void ClearDatas();
    // The two arguments are separate so that the settings and the IDs can be marked independently:
    // (true, false) marks the settings as changed while the ID flags go down.
    void SetChangeFlags(bool pFlag, bool pIDflag);
    // Suits the moment after the record was filled through its setters, since those raised flags
    // for values that nobody edited. A flag that SetChangeFlags leaves alone also survives this
    // call.
    void ClearChangeFlags() { SetChangeFlags(false, false); }

    // Stores the latest calibration (and, with the bump function, the latest bump test) as this
    // instrument's one row of cLatestHist / cLatestBumpHist at gDatabasePath, each table in one
    // transaction: a failure keeps the previous row. Does nothing when the file is missing.
    bool HistoryUpdate(QString *error = nullptr);
    // Fills identity, interval and per-channel definition and statistics from a stored log's
    // header row, for showing: its texts as far as a line shows them (core/ShownColumns.h); nothing
    // changes when the row (of that model) is not there.
    bool LoadDatabase(qint32 SeqNo, const QString &ModelName, QString *error = nullptr);

    // Identity members: setters store the trimmed text or the dash placeholder and raise their flag.
    QString SerialNo() const;
    void setSerialNo(const QString &v);
    QString StationID() const;
    void setStationID(const QString &v);
    QString UserID() const;
    void setUserID(const QString &v);

    // Only raises Change_Interval when the value differs.
    int Intervals() const { return m_Intervals; }
    // The option page calls this for each interval the user picks, so choosing the value that is
    // already stored must not mark the interval as changed.
    void setIntervals(const int &v);

// The flag has a column of its own because settings may share one: setStealthMoter raises
// F_Stealth, so Change_Stealth stands for both Stealth and StealthMoter and lowering it covers
// both. The flag goes up even when v equals the stored value. The reset and init columns are not
// used in this expansion.
#define QM7T_X(T, name, flag, reset, init)          \
    T name() const { return m_##name; }             \
    void set##name(const T &v)                      \
    {                                               \
        m_##name = v;                               \
        m_flags[F_##flag] = true;                   \
    }
    // For the row AlarmMode this gives AlarmMode(), which returns m_AlarmMode, and
    // setAlarmMode(v), which stores v and sets m_flags[F_AlarmMode]. The F_ names and the members
    // are declared further down; that compiles because the bodies of member functions see the
    // complete class.
    QM7T_FLAGGED_SETTINGS(QM7T_X)
#undef QM7T_X

#define QM7T_X(T, name, reset, init)    \
    T name() const { return m_##name; } \
    void set##name(const T &v) { m_##name = v; }
    QM7T_PLAIN_MEMBERS(QM7T_X)
#undef QM7T_X

    // Instrument-level change flags.
    enum FlagId : int {
// Numbers the flags from 0 in list order. A name inserted in the middle shifts those behind it, so
// the numbers serve as indexes into m_flags and must not be stored or sent anywhere.
#define QM7T_X(name) F_##name,
        // The enumerator after the expansion equals the number of settings flags. Indexes below it
        // are settings, those from it up to FlagCount - 1 are the four others, so the two groups
        // can be told apart by comparing with it.
        QM7T_SETTING_FLAGS(QM7T_X) SettingFlagCount,
        // Takes the value of SettingFlagCount again so that no index is wasted: with N settings
        // flags, F_FlowLevel is N, F_StationID is N + 3 and FlagCount is N + 4. Without the
        // assignment F_FlowLevel would be N + 1 and element N of m_flags would belong to no flag.
        F_FlowLevel = SettingFlagCount,
        // These names are written out here and once more in QM7T_OTHER_FLAGS, which makes their
        // accessors. A new flag of this group has to go into both places: in the list alone it
        // does not compile, in the enum alone it has no accessor.
        F_pressOffset,
        F_UserID,
        F_StationID,
        // Has to stay last, because it sizes m_flags; a flag placed behind it would index past the
        // end of the array.
        FlagCount
#undef QM7T_X
    };
// Made from the flag lists and not from the value lists, for two reasons. Values with hand-written
// storage, such as CalGroup and Interval, need flag accessors too, and a flag shared by two
// settings would otherwise get its accessors twice.
#define QM7T_X(name)                                              \
    bool Change_##name() const { return m_flags[F_##name]; }      \
    void setChange_##name(bool f) { m_flags[F_##name] = f; }
    // Both lists use the same macro because settings flags and the other four sit in one array;
    // their order here has no effect on the indexes, which the enum alone fixes.
    QM7T_SETTING_FLAGS(QM7T_X)
    QM7T_OTHER_FLAGS(QM7T_X)
#undef QM7T_X

    // Channel members, slots 0..5, checked.
#define QM7T_X(name, flag)                                                             \
    float name(int i) const { return m_ch[checked(i, ChannelSlots)].name; }           \
    void set##name(int i, const float &v)                                              \
    {                                                                                  \
        GasChannel &c = m_ch[checked(i, ChannelSlots)];                                \
        c.name = v;                                                                    \
        c.Change_##flag = true;                                                        \
    }                                                                                  \
    bool Change_##flag(int i) const { return m_ch[checked(i, ChannelSlots)].Change_##flag; } \
    void setChange_##flag(int i, bool f) { m_ch[checked(i, ChannelSlots)].Change_##flag = f; }
    QM7T_CHANNEL_CHECKED(QM7T_X)
#undef QM7T_X

    // Channel members, slots 0..4, out-of-range ignored.
#define QM7T_X(T, name, flag)                                                           \
    T name(int i) const { return inChannels(i) ? m_ch[i].name : T{}; }                  \
    void set##name(int i, const T &v)                                                   \
    {                                                                                   \
        if (inChannels(i)) {                                                            \
            m_ch[i].name = v;                                                           \
            m_ch[i].Change_##flag = true;                                               \
        }                                                                               \
    }                                                                                   \
    bool Change_##flag(int i) const { return inChannels(i) && m_ch[i].Change_##flag; }  \
    void setChange_##flag(int i, bool f)                                                \
    {                                                                                   \
        if (inChannels(i))                                                              \
            m_ch[i].Change_##flag = f;                                                  \
    }
    QM7T_CHANNEL_FLAGGED(QM7T_X)
#undef QM7T_X

#define QM7T_X(flag)                                                                    \
    bool Change_##flag(int i) const { return inChannels(i) && m_ch[i].Change_##flag; }  \
    void setChange_##flag(int i, bool f)                                                \
    {                                                                                   \
        if (inChannels(i))                                                              \
            m_ch[i].Change_##flag = f;                                                  \
    }
    QM7T_CHANNEL_BARE_FLAGS(QM7T_X)
#undef QM7T_X

#define QM7T_X(T, name)                                                  \
    T name(int i) const { return inChannels(i) ? m_ch[i].name : T{}; }  \
    void set##name(int i, const T &v)                                    \
    {                                                                    \
        if (inChannels(i))                                               \
            m_ch[i].name = v;                                            \
    }
    QM7T_CHANNEL_PLAIN(QM7T_X)
#undef QM7T_X

    // Gas library: channel 0..4, entry 0..30, checked.
#define QM7T_X(T, name)                                                                             \
    T name(int Gas, int Index) const { return m_lib[checked(Gas, Channels)][checked(Index, LibraryEntries)].name; } \
    void set##name(int Gas, int Index, const T &v)                                                  \
    {                                                                                               \
        m_lib[checked(Gas, Channels)][checked(Index, LibraryEntries)].name = v;                     \
    }
    QM7T_LIBRARY_FIELDS(QM7T_X)
#undef QM7T_X

    // Library entry of a channel's gas: 0 when unused, the first match, or 1 when nothing matches.
    int GetTableNo(int GasIndex) const;
    // Gives the channel the definition of a library entry; raises no flag.
    void setGetTableNo(int GasIndex, int TableIndex);

    // Calibration groups (slots 0..4) and the zero pairs (0..1), each group with one flag.
    int CalGroup(int i) const { return inChannels(i) ? m_CalGroup[i] : 0; }
    // One flag serves the whole group, so Change_CalGroup tells that a slot was set but not which
    // one; a reader of the flag has to treat the five slots together. The array has a sixth
    // element, yet the getter answers 0 for slot 5 because it tests inChannels.
    void setCalGroup(int i, int v);
    int ZeroFollower(int i) const { return (i == 0 || i == 1) ? m_ZeroFollower[i] : 0; }
    // The getter tests for 0 and 1 by hand because inChannels would let 2..4 through to an array
    // of two elements. A refused index reads 0, the same as a stored 0.
    void setZeroFollower(int i, int v);
    int ZeroSuppress(int i) const { return (i == 0 || i == 1) ? m_ZeroSuppress[i] : 0; }
    void setZeroSuppress(int i, int v);

    // Live readings and analog values, checked.
    float LimitValue(int i) const { return m_LimitValue[checked(i, ChannelSlots)]; }
    // Unlike the alarm points, a live reading raises no change flag, since it is not a setting to
    // be written back.
    void setLimitValue(int i, float v) { m_LimitValue[checked(i, ChannelSlots)] = v; }
    bool LimitValueIsLo(int i) const { return m_LimitValueIsLo[checked(i, ChannelSlots)]; }
    // The number and its mark lie in parallel arrays, and neither setter touches the other. Store
    // both for a slot, or the mark of an earlier reading stays beside the new number.
    void setLimitValueIsLo(int i, bool v) { m_LimitValueIsLo[checked(i, ChannelSlots)] = v; }
    int AnalogValue(int i) const { return m_AnalogValue[checked(i, AnalogValues)]; }
    void setAnalogValue(int i, int v) { m_AnalogValue[checked(i, AnalogValues)] = v; }

    // Station and user lists, entries 0..127; others read empty, stores ignored.
    QString StationList(int i) const { return inList(i) ? m_StationList[i] : QString(); }
    void setStationList(int i, const QString &v);
    QString UserList(int i) const { return inList(i) ? m_UserList[i] : QString(); }
    void setUserList(int i, const QString &v);
    bool Change_StationList(int i) const { return inList(i) && m_ChangeStationList[i]; }
    // Each entry has a flag of its own, apart from m_flags, so one edited name can be told from
    // the other 127. An index outside the list reads as unchanged.
    void setChange_StationList(int i, bool f);
    bool Change_UserList(int i) const { return inList(i) && m_ChangeUserList[i]; }
    void setChange_UserList(int i, bool f);

private:
    // Stands inside the subscript, so a bad index throws before the array is touched and the
    // setters leave the record as it was. The bound is the caller's: checked(5, ChannelSlots)
    // passes while checked(5, Channels) throws.
    static int checked(int i, int count);  // throws std::out_of_range outside 0..count-1
    // The quiet counterpart of checked: -1 and 5 both fail, after which getters return T{} and
    // setters drop the value. A caller sees no difference between a refused read and a stored 0 or
    // empty text, so it must keep its index in range itself.
    static bool inChannels(int i) { return i >= 0 && i < Channels; }
    // Stops one short of the arrays, which have ListEntries + 1 elements: 127 passes and 128 does
    // not, although the element exists.
    static bool inList(int i) { return i >= 0 && i < ListEntries; }
    void clearChannel(GasChannel &c);

    // The three identity texts stay out of the lists because a generated setter would store the
    // text untouched, without the trimming and the placeholder. LoadDatabase assigns them
    // directly, so after it a column without a value leaves a null QString here instead of dashes.
    QString m_SerialNo;
    QString m_StationID;
    QString m_UserID;
    // Kept apart from the lists because their setter raises the flag without comparing, while this
    // value needs the comparison.
    int m_Intervals = 0;

// The init column is dropped here, so the declaration alone gives zero or an empty text:
// MainteDays starts as 0, not as the 365 that the list names for ClearDatas. The braces matter,
// since a plain int member would otherwise start with an undefined value.
#define QM7T_X(T, name, flag, reset, init) T m_##name{};
    QM7T_FLAGGED_SETTINGS(QM7T_X)
#undef QM7T_X
#define QM7T_X(T, name, reset, init) T m_##name{};
    QM7T_PLAIN_MEMBERS(QM7T_X)
#undef QM7T_X

    std::array<bool, FlagCount> m_flags{};
    // A channel's values and its Change_ flags sit together in GasChannel, so assigning a whole
    // channel carries the source's flags along with its values.
    std::array<GasChannel, ChannelSlots> m_ch{};
    // Channel first, then entry: 5 x 31 = 155 entries that are part of the record itself. The
    // class declares no copy operations of its own, so copying a record copies these and the other
    // arrays too; pass it by reference.
    std::array<std::array<GasLibraryEntry, LibraryEntries>, Channels> m_lib{};
    std::array<int, ChannelSlots> m_CalGroup{};
    std::array<int, 2> m_ZeroFollower{};
    std::array<int, 2> m_ZeroSuppress{};
    std::array<float, ChannelSlots> m_LimitValue{};
    std::array<bool, ChannelSlots> m_LimitValueIsLo{};
    std::array<int, AnalogValues> m_AnalogValue{};
    // One element longer than the accessors reach: index 128 exists, but inList refuses it in the
    // getter.
    std::array<QString, ListEntries + 1> m_StationList{};
    std::array<QString, ListEntries + 1> m_UserList{};
    // Runs parallel to m_StationList: the same index means the same entry in both, so the two have
    // to keep the same length.
    std::array<bool, ListEntries + 1> m_ChangeStationList{};
    std::array<bool, ListEntries + 1> m_ChangeUserList{};
};
