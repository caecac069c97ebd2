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

// The rows of a snapshot or leak-check record, as many as its power-on period holds. A record parsed
// from the image uses row 0 only, so rows are allocated as they are written; a row never written
// reads as cleared.
class SnapRows {
public:
    static constexpr int ChannelCount = 6;

    // Both throw std::out_of_range for a row below 0; checkChannel for a channel outside 0..5.
    const SnapRow &at(int row) const;
    SnapRow &ref(int row);
    static void checkChannel(int gasNo);

    // Rows 0 to last get their cleared values.
    void clear(int last);

private:
    static void checkRow(int row);
    static const SnapRow &cleared();
    std::vector<SnapRow> m_rows;
};
