#pragma once
#include <QString>

#include <array>
#include <vector>

#include "core/VbDate.h"

// One channel's values of one dated calibration or bump-test entry.
struct HistoryEntry {
    qint32 RealSeqNo = 0;
    float Before = 0;
    float After = 0;
    QString gasName;
    QString fileGasName;  // the same with its numbers in the digits of files (NumberDigits::Plain)
    qint16 Judge = 0;
    qint16 LoFlag = 0;
    qint16 LunchBreak = 0;
    float FullScale = 0;
    float Digit = 0;
    qint16 Points = 0;
    QString unit;
    float Ratio = 0;
    float Change_l = 0;
    float Factor_l = 0;
    float Degit_l = 0;
    qint16 Point_l = 0;
    float FullScale_l = 0;
    QString unit_l;
};

// The entry table of a history: the entry dates and, per channel 0 to 5, the entries. A downloaded
// record holds up to 300 dates; a reloaded one every stored entry. The slots are allocated as they
// are written; slots never written read as a cleared record's slots, dates never written as day 0.
class HistoryEntries {
public:
    static constexpr int ChannelCount = 6;
    static constexpr int DateSlots = 301;  // dates a record parsed from the instrument holds

    HistoryEntries();

    // Both throw std::out_of_range outside channel 0..5 or for a negative entry.
    const HistoryEntry &at(int gasNo, int index) const;
    HistoryEntry &ref(int gasNo, int index);

    // Throw std::out_of_range for a negative index.
    VbDate date(int index) const;
    void setDate(int index, const VbDate &date);

    // Entries of channels 0 to 4 at 0..511 get their cleared values; the first date becomes day 0.
    void clear();

private:
    static void check(int gasNo, int index);
    static const HistoryEntry &unwritten(int gasNo, int index);

    std::vector<std::array<HistoryEntry, ChannelCount>> m_slots;  // by entry index
    std::vector<VbDate> m_dates;
};
