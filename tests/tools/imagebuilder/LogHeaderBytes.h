#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

#include "core/VbDate.h"

// A 28-byte channel block of the common log header.
struct ChannelBlockSpec {
    quint8 code = 0x02;  // 0x02 + channel; 0x42 + channel for a bar hole; 0x22 + channel leaves sampling
    QString name;
    quint16 full = 1000;
    quint16 desit = 1;
    quint8 format = 0x10;  // bits 0-3 decimal places, bits 4-7 unit index (1: "%LEL")
    quint16 warning = 100, alarm = 200, stel = 0xFFFF, twa = 0xFFFF, ratio = 0xDDDD, third = 0xDDDD;
    quint16 upperLimit = 0;  // written after the mode bytes when the header carries upper limits
};

// A gas channel's block: code 0x02 + channel, the name, format and full scale.
ChannelBlockSpec GasChannelBlock(int channel, const char *name, quint8 format, quint16 full);

// The common log header (EE EE ...), as the instrument writes it.
struct LogHeaderSpec {
    quint16 logNo = 1;
    quint8 kind = 0x00;  // 0x00 or 0x40
    QString userId;
    QString stationId;
    QByteArray serial = "123456";  // raw bytes, padded with zeros to 20
    quint16 interval = 10;
    QList<ChannelBlockSpec> channels;
    quint8 endCode = 0x09;  // 0x08 / 0x28 / 0x48: the range limits follow
    std::array<quint16, 6> rangeLimits{};
    VbDate date = VbDate::fromParts(2024, 3, 7, 9, 5, 30);
    QByteArray dateBytes;  // when given, the six date bytes in place of date's (a clock that was lost)
    quint8 lunchBreak = 0;
    quint8 ah1 = 0;
    bool upperLimits = true;  // one word per channel 0 to 4 that has a block
};

QByteArray EncodeLogHeader(const LogHeaderSpec &spec);
