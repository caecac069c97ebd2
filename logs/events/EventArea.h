#pragma once
#include <QtGlobal>

// The event areas of the memory image: 256 blocks of 256 bytes, one log block or event each.
namespace EventArea {
constexpr qint32 BlockSize = 256;
constexpr qint32 Size = 0x10000;
constexpr qint32 Power = 0x00000;
constexpr qint32 AlarmEvents = 0x50000;
constexpr qint32 TroubleEvents = 0x60000;
constexpr qint32 SettingEvents = 0x80000;

// The resource text that names an area's events to the user.
constexpr int KindText(qint32 area)
{
    switch (area) {
    case AlarmEvents: return 5627;
    case TroubleEvents: return 5628;
    case Power: return 5629;
    default: return 5688;
    }
}
}  // namespace EventArea
