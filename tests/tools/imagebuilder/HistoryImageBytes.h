#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

#include "imagebuilder/LogHeaderBytes.h"

// One 7-byte calibration (0x60 + channel) or bump-test (0x70 + channel) entry.
struct HistoryEntrySpec {
    quint8 code = 0x60;
    quint16 before = 0;
    quint16 after = 0;
    quint8 judge = 1;
    quint8 sign = 0;
};

// A 256-byte history block: the common header without upper limits, the second serial number, two
// unread bytes and the entries, ended by 0xFF.
struct HistoryBlockSpec {
    LogHeaderSpec header;
    QString dockSerial = QStringLiteral("DOCK01");
    QList<HistoryEntrySpec> entries;
};
QByteArray EncodeHistoryBlock(const HistoryBlockSpec &spec);

// One reading of a snapshot page: a 16-bit count (or DD DD, FE FE, FF FF) and its status byte.
struct SnapReadingSpec {
    quint16 count = 0xFFFF;
    quint8 status = 0;
};

// A 256-byte snapshot page: the common header without upper limits (its mode byte, lunchBreak, gives
// the kind), two unread bytes and six readings.
struct SnapShotPageSpec {
    LogHeaderSpec header;
    std::array<SnapReadingSpec, 6> readings{};
};
QByteArray EncodeSnapShotPage(const SnapShotPageSpec &spec);

// A header of the gas channels most tests use: CH4 %LEL (0 decimals, 100), O2 vol% (1 decimal, 25.0),
// H2S ppm (1 decimal, 30.0), CO ppm (0 decimals, 500).
LogHeaderSpec FourGasHeader(const VbDate &date, const QByteArray &serial = "SN0001");
