#pragma once
#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <utility>

#include "core/VbDate.h"
#include "imagebuilder/LogHeaderBytes.h"
#include "imagebuilder/MemoryImage.h"
#include "logs/events/EventArea.h"

// One event of an alarm or trouble block: 0x70 + channel (0x7F the instrument body), status number.
using GasEventBytes = std::pair<quint8, quint8>;

// An alarm or trouble block: the log header (without upper limits), two unread bytes, the events and,
// unless endMarker is off, the end byte 0xFF; the rest of the block is zero.
QByteArray GasEventBlock(const LogHeaderSpec &header, const QList<GasEventBytes> &events, bool endMarker = true);
// A power block: counter, date, 1 for on.
QByteArray PowerEventBlock(quint16 counter, const VbDate &date, bool on);
// A setting-change block: date, number and the 248-byte setting image.
QByteArray SettingEventBlock(const VbDate &date, quint16 pno, const QByteArray &settingImage);

// Writes a block at the given block index of an area.
void WriteEventBlock(MemoryImage &image, qint32 area, int index, const QByteArray &block);
