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
}  // namespace EventArea
