/*
 * Keeps rows in a vector that grows on writing: reading beyond its end yields one shared cleared
 * row, while ref fills the gap with copies of it.
 */
#include "logs/snapshot/SnapRows.h"

#include <algorithm>
#include <stdexcept>

namespace {
constexpr int ClearedChannels = 5;

void clearRow(SnapRow &r)
{
    r.SeqNo = 0;
    r.Date = VbDate::emptyDate();
    r.Mode.clear();
    r.StationID.clear();
    r.UserID.clear();
    r.LunchBreak = 0;
    for (int g = 0; g < ClearedChannels; ++g) {
        SnapRowChannel &c = r.Channels[g];
        c.Unit.clear();
        // The same -101 that clsLeak::readRow takes for a reading not stored.
        c.Full = c.Desit = c.Value = c.Status = -101;
        c.Point = -101;
    }
}
}  // namespace

void SnapRows::checkRow(int row)
{
    if (row < 0)
        throw std::out_of_range("snapshot row subscript out of range");
}

void SnapRows::checkChannel(int gasNo)
{
    if (gasNo < 0 || gasNo >= ChannelCount)
        throw std::out_of_range("snapshot channel subscript out of range");
}

const SnapRow &SnapRows::cleared()
{
    static const SnapRow row = [] {
        SnapRow r;
        clearRow(r);
        return r;
    }();
    return row;
}

const SnapRow &SnapRows::at(int row) const
{
    checkRow(row);
    return static_cast<size_t>(row) < m_rows.size() ? m_rows[row] : cleared();
}

// On an empty vector ref(2) adds rows 0, 1 and 2; growth can move the rows, so references taken
// earlier may dangle.
SnapRow &SnapRows::ref(int row)
{
    checkRow(row);
    while (m_rows.size() <= static_cast<size_t>(row))
        m_rows.push_back(cleared());
    return m_rows[row];
}

void SnapRows::clear(int last)
{
    // A negative last becomes 0 rows instead of a huge size_t.
    const size_t n = std::min(m_rows.size(), static_cast<size_t>(std::max(last, -1) + 1));
    for (size_t i = 0; i < n; ++i)
        clearRow(m_rows[i]);
}
