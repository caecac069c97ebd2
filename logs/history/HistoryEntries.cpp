/*
 * Keeps a table of history entries by index and channel, with a separate list of dates under the
 * same index. Both grow when written, while reading beyond their end returns defaults and
 * allocates nothing.
 */
#include "logs/history/HistoryEntries.h"

#include <stdexcept>

namespace {
constexpr int ClearedChannels = 5;
constexpr int ClearedEntries = 512;

HistoryEntry clearedEntry()
{
    HistoryEntry e;
    e.RealSeqNo = -1;
    e.Before = -101;
    e.After = -101;
    return e;
}

// Fields not named here, such as FullScale and LunchBreak, keep what they held.
void clearEntry(HistoryEntry &e)
{
    e.RealSeqNo = -1;
    e.Before = -101;
    e.After = -101;
    e.Judge = 0;
    e.LoFlag = 0;
    e.gasName.clear();
}
}  // namespace

HistoryEntries::HistoryEntries() = default;

void HistoryEntries::check(int gasNo, int index)
{
    // The index has no upper limit: past the end, at falls back to unwritten and ref grows the
    // table.
    if (gasNo < 0 || gasNo >= ChannelCount || index < 0)
        throw std::out_of_range("history entry subscript out of range");
}

const HistoryEntry &HistoryEntries::unwritten(int gasNo, int index)
{
    static const HistoryEntry cleared = clearedEntry();
    static const HistoryEntry untouched;
    // Channel 2 at index 10 reads -101 for Before; channel 5, or an index from 512 on, reads 0.
    return gasNo < ClearedChannels && index < ClearedEntries ? cleared : untouched;
}

const HistoryEntry &HistoryEntries::at(int gasNo, int index) const
{
    check(gasNo, index);
    if (static_cast<size_t>(index) < m_slots.size())
        return m_slots[index][gasNo];
    return unwritten(gasNo, index);
}

HistoryEntry &HistoryEntries::ref(int gasNo, int index)
{
    check(gasNo, index);
    // Writing index 3 of an empty table creates rows 0 to 3. Growth can move the rows, so a
    // reference from ref or at must not be kept across a ref call with a higher index.
    while (m_slots.size() <= static_cast<size_t>(index)) {
        const int i = static_cast<int>(m_slots.size());
        std::array<HistoryEntry, ChannelCount> row;
        for (int g = 0; g < ChannelCount; ++g)
            row[g] = unwritten(g, i);
        m_slots.push_back(std::move(row));
    }
    return m_slots[index][gasNo];
}

VbDate HistoryEntries::date(int index) const
{
    if (index < 0)
        throw std::out_of_range("history date subscript out of range");
    return static_cast<size_t>(index) < m_dates.size() ? m_dates[size_t(index)] : VbDate();
}

void HistoryEntries::setDate(int index, const VbDate &date)
{
    if (index < 0)
        throw std::out_of_range("history date subscript out of range");
    if (static_cast<size_t>(index) >= m_dates.size())
        m_dates.resize(size_t(index) + 1);
    m_dates[size_t(index)] = date;
}

void HistoryEntries::clear()
{
    // Rows stay allocated, and those from 512 on keep their values.
    const size_t n = std::min(m_slots.size(), static_cast<size_t>(ClearedEntries));
    for (size_t i = 0; i < n; ++i)
        for (int g = 0; g < ClearedChannels; ++g)
            clearEntry(m_slots[i][g]);
    if (!m_dates.empty())
        m_dates[0] = VbDate();
}
