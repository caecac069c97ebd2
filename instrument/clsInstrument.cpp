/*
 * Keeps the settings of one instrument in memory, together with flags telling which of them were
 * set. The setters store a value and raise its flag, either one flag for a whole setting or one
 * per list entry. Gas selection copies a library entry into a channel, and the reverse lookup
 * finds the entry again by comparing the copied fields. ClearDatas, which the constructor also
 * runs, writes the defaults straight into the members and deals with the flags at the end.
 */
#include "instrument/clsInstrument.h"

#include <stdexcept>

#include "core/GasInfoRecord.h"
#include "core/IdText.h"

namespace {
const QString kIdDashes(16, QLatin1Char('-'));
const QString kSerialDashes(20, QLatin1Char('-'));
}  // namespace

clsInstrument::clsInstrument()
{
    ClearDatas();
}

// Returns the index so that it can be used inside a subscript. The gas table methods throw through
// it on a bad index, whereas the indexed setters here ignore one.
int clsInstrument::checked(int i, int count)
{
    if (i < 0 || i >= count)
        throw std::out_of_range("Subscript out of range");
    return i;
}

// BlankIdText runs on reading as well as on writing, because ClearDatas puts the dashes into the
// member directly, past the setter.
QString clsInstrument::SerialNo() const { return BlankIdText(m_SerialNo, IdSerial); }
// The flag is raised even when the same number is set again.
void clsInstrument::setSerialNo(const QString &v)
{
    m_SerialNo = BlankIdText(v, IdSerial);
    m_flags[F_SerialNo] = true;
}
QString clsInstrument::StationID() const { return BlankIdText(m_StationID, IdStation); }
void clsInstrument::setStationID(const QString &v)
{
    m_StationID = BlankIdText(v, IdStation);
    m_flags[F_StationID] = true;
}
QString clsInstrument::UserID() const { return BlankIdText(m_UserID, IdUser); }
void clsInstrument::setUserID(const QString &v)
{
    m_UserID = BlankIdText(v, IdUser);
    m_flags[F_UserID] = true;
}

// An unchanged value raises no flag, unlike in the other setters here.
void clsInstrument::setIntervals(const int &v)
{
    if (v == m_Intervals)
        return;
    m_Intervals = v;
    m_flags[F_Interval] = true;
}

// One flag stands for the groups of all channels, so it does not tell which channel was set.
void clsInstrument::setCalGroup(int i, int v)
{
    if (!inChannels(i))
        return;
    m_CalGroup[i] = v;
    m_flags[F_CalGroup] = true;
}

void clsInstrument::setZeroFollower(int i, int v)
{
    if (i != 0 && i != 1)
        return;
    m_ZeroFollower[i] = v;
    m_flags[F_ZeroFollower] = true;
}

void clsInstrument::setZeroSuppress(int i, int v)
{
    if (i != 0 && i != 1)
        return;
    m_ZeroSuppress[i] = v;
    m_flags[F_ZeroSuppress] = true;
}

// The text is stored as given, without the BlankIdText step of setStationID, and the flag belongs
// to this entry alone.
void clsInstrument::setStationList(int i, const QString &v)
{
    if (!inList(i))
        return;
    m_StationList[i] = v;
    m_ChangeStationList[i] = true;
}

void clsInstrument::setUserList(int i, const QString &v)
{
    if (!inList(i))
        return;
    m_UserList[i] = v;
    m_ChangeUserList[i] = true;
}

void clsInstrument::setChange_StationList(int i, bool f)
{
    if (inList(i))
        m_ChangeStationList[i] = f;
}

void clsInstrument::setChange_UserList(int i, bool f)
{
    if (inList(i))
        m_ChangeUserList[i] = f;
}

// The first entry with the same name, full scale and unit wins: if 3 and 7 both match, the result
// is 3. An enabled channel without a match gives 1, and a disabled one gives 0 whatever was found.
int clsInstrument::GetTableNo(int GasIndex) const
{
    const int g = checked(GasIndex, Channels);
    int result = 1;
    const GasChannel &c = m_ch[g];
    for (int i = 0; i < LibraryEntries; ++i) {
        const GasLibraryEntry &e = m_lib[g][i];
        // The exact float comparison works for a gas chosen through setGetTableNo, which copies
        // the entry's full scale unchanged.
        if (e.LI_Name == c.gasName && c.GasFullScale == e.LI_FullScale && e.LI_Unit == c.GasUnit) {
            result = i;
            break;
        }
    }
    return c.GasEnabled ? result : 0;
}

void clsInstrument::setGetTableNo(int GasIndex, int TableIndex)
{
    // Both indexes are checked before the channel is touched, so a bad one throws and leaves it as
    // it was.
    const GasLibraryEntry &e = m_lib[checked(GasIndex, Channels)][checked(TableIndex, LibraryEntries)];
    GasChannel &c = m_ch[GasIndex];
    c.gasName = e.LI_Name;
    c.GasFullScale = e.LI_FullScale;
    c.GasDesit = e.LI_Digit;
    c.GasPoint = e.LI_Point;
    c.GasUnit = e.LI_Unit;
    // Entry 0 and a name of ten asterisks switch the channel off, though the entry's fields have
    // been copied all the same.
    c.GasEnabled = TableIndex != 0 && c.gasName != QStringLiteral("**********");
}

// Fields not named here, such as AlarmH, the limits and the log statistics, keep their values.
// NoValue rather than 0 marks a missing reading, since 0 would take part in the settings checks as
// a real level.
void clsInstrument::clearChannel(GasChannel &c)
{
    c.TableNo = 0;
    c.gasName.clear();
    c.AutoCalib = NoValue;
    c.SpanData = NoValue;
    c.GasDesit = 0;
    c.GasEnabled = false;
    c.GasPoint = 0;
    c.Alarm = c.Stel = c.Twa = c.Warning = NoValue;
    c.CalibAfter = c.CalibBefore = NoValue;
    c.CalibDate = VbDate::fromDays(NoValue);
    c.Ratio = NoValue;
    c.OverScale = 0;
    c.MainteDate = c.SensorDate = QStringLiteral("000101");
    c.GasFullScale_l = c.GasDigit_l = NoValue;
    c.GasPoint_l = -101;
    c.GasUnit_l = QStringLiteral("-101");
    c.Factor_l = NoValue;
}

void clsInstrument::ClearDatas()
{
    m_Key.clear();
    m_MessageString.clear();
    m_CommFlags = false;
    m_UserID = m_StationID = kIdDashes;
    m_SerialNo = kSerialDashes;
// Each row of the settings list expands to one assignment, made only where its reset column is
// true; the other rows keep their value through a clear. Writing the member directly raises no
// change flag.
#define QM7T_X(T, name, flag, reset, init) \
    if (reset)                             \
        m_##name = init;
    QM7T_FLAGGED_SETTINGS(QM7T_X)
#undef QM7T_X
#define QM7T_X(T, name, reset, init) \
    if (reset)                       \
        m_##name = init;
    QM7T_PLAIN_MEMBERS(QM7T_X)
#undef QM7T_X
    m_Intervals = 0;
    for (int i = 0; i < Channels; ++i)
        m_CalGroup[i] = 0;
    for (int i = 0; i < ListEntries; ++i)
        m_StationList[i] = m_UserList[i] = kIdDashes;
    m_StationID = m_StationList[0];
    m_UserID = m_UserList[0];
    m_ZeroFollower = {1, 0};
    m_ZeroSuppress = {1, 0};
    for (int i = 0; i < Channels; ++i) {
        clearChannel(m_ch[i]);
        // A record of 33 asterisks is parsed after clearChannel, so whatever it fills in replaces
        // the defaults just set. Swapping the two calls would let clearChannel overwrite it.
        ParseGasInfoRecord(QString(33, QLatin1Char('*')), *this, i);
    }
    // Stays last, so that a flag raised while the defaults go in does not outlast the clear.
    ClearChangeFlags();
}

void clsInstrument::SetChangeFlags(bool pFlag, bool pIDflag)
{
    m_flags[F_UserID] = m_flags[F_StationID] = pIDflag;
    // The list entries follow pIDflag and the channel flags below follow pFlag, so the two groups
    // can be marked separately.
    for (int i = 0; i < ListEntries; ++i)
        m_ChangeStationList[i] = m_ChangeUserList[i] = pIDflag;
    for (int f = 0; f < SettingFlagCount; ++f)
        m_flags[f] = pFlag;
    for (int i = 0; i < Channels; ++i) {
        GasChannel &c = m_ch[i];  // Change_AlarmH keeps its value
        c.Change_GasPoint = c.Change_GasEnable = c.Change_Warn = c.Change_Alarm = pFlag;
        c.Change_AlarmLoLimit = c.Change_AlarmHiLimit = c.Change_StelLoLimit = c.Change_StelHiLimit = pFlag;
        c.Change_TWALoLimit = c.Change_TWAHiLimit = c.Change_CalLoLimit = c.Change_CalHiLimit = pFlag;
        c.Change_Stel = c.Change_Twa = c.Change_AutoCal = c.Change_Zero = c.Change_OverScale = pFlag;
        c.Change_SpanData = c.Change_Ratio = c.Change_MainteDate = c.Change_SensorDate = pFlag;
    }
}
