#pragma once
#include <QString>

#include <array>
#include <vector>

#include "core/VbDate.h"

// One channel of a snapshot or leak-check row.
struct SnapRowChannel {
    float Full = 0;
    float Desit = 0;
    qint16 Point = 0;
    QString Unit;
    float Value = 0;
    float Status = 0;
};

// One snapshot or leak check as the views read it back.
struct SnapRow {
    qint32 SeqNo = 0;
    VbDate Date;
    QString Mode;
    QString StationID;
    QString UserID;
    qint32 LunchBreak = 0;
    std::array<SnapRowChannel, 6> Channels;
};

// The 257 rows (0 to 256) of a snapshot or leak-check record. A record parsed from the image
// uses row 0 only, so rows are allocated as they are written.
class SnapRows {
public:
    static constexpr int Capacity = 257;
    static constexpr int ChannelCount = 6;

    // Both throw std::out_of_range for a row outside 0..256 or a channel outside 0..5.
    const SnapRow &at(int row) const;
    SnapRow &ref(int row);
    static void checkChannel(int gasNo);

    // Rows 0 to last (never past 256) get their cleared values.
    void clear(int last);

private:
    static void checkRow(int row);
    static const SnapRow &cleared();
    std::vector<SnapRow> m_rows;
};
