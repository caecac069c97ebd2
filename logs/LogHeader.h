#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class LogRecord;
struct LogChannel;

// The common header of a log in the memory image: EE EE, log number, user, station and serial texts,
// interval, 28-byte channel blocks, end code (with optional range limits), date, two mode bytes and,
// in trend logs, an upper limit per channel. One parser for every kind; a kind's differences are options.
struct LogHeaderOptions {
    QString namePrefix;             // of Names: "iv", "al"
    bool checkInterval = false;     // only 10, 20, 30, 60, 180, 300 and 600 seconds are accepted
    bool readUpperLimits = true;    // unless the two bytes after the mode bytes are FF FF
    bool upperLimitsStopAtMarker = false;  // ... or EE EE
    bool forceTemperature = false;  // channel 5 becomes the fixed temperature channel
    int failureSkip = 0;            // added to the position when the header is rejected or cannot be read
};

// Reads the header whose first marker byte is at st into the record (just created or cleared). On
// success st is the first byte after the header and Names and FolderID are derived. On rejection st is
// the header start plus failureSkip; on a read outside vData, where reading stopped plus failureSkip.
bool ParseLogHeader(LogRecord &record, const QByteArray &vData, int &st, const LogHeaderOptions &options);

// One 28-byte channel block at pos (its code byte) into a channel; sets Enable.
void ReadChannelBlock(LogChannel &channel, const QByteArray &vData, int pos);

// Word codings of the header and the trend records: P is the channel's decimal places.
float ThresholdWord(quint16 w, int P);  // DD DD -121, FE FE -118, FF FF -101, else decoded / 10^P
float ScaledCount(quint16 w, int P);    // DD DD -121, else decoded / 10^P
void ForceTemperatureChannel(LogChannel &channel);
