/*
 * Lays out the read commands at fixed positions in a 488-entry table on the first call, then
 * returns a reference to that same table on later calls.
 */
#include "link/ReadCommandTable.h"

namespace {
QByteArray hex2(int n)
{
    return QByteArray::number(n, 16).toUpper().rightJustified(2, '0');
}

std::vector<QByteArray> build()
{
    // Entries start empty, so an index that no step below fills, such as 340 or 486, stays a free
    // slot.
    std::vector<QByteArray> t(488);
    const std::pair<int, const char *> single[] = {
        {3, "IN,R,"},   {4, "HN,R,"},   {5, "XS,R,**"}, {6, "XZ,R,**"}, {7, "HC,R,"},   {8, "A1,R,"},
        {9, "A2,R,"},   {10, "AS,R,"},  {11, "AW,R,"},  {12, "SA,R,"},  {13, "AP,R,"},  {14, "A3,R,"},
        {17, "SC,R,"},  {18, "XP,R,"},  {21, "XW,R,"},  {24, "VP,R,"},  {25, "VS,R,"},  {26, "HA,R,"},
        {29, "OI,R,"},  {30, "LP,R,"},  {31, "GJ,R,"},  {39, "BK,R,"},  {43, "B9,R,0"}, {44, "B9,R,1"},
        {48, "B8,R,0"}, {49, "B8,R,1"}, {50, "BS,R,"},  {56, "B7,R,0"}, {57, "B7,R,1"}, {60, "S4,R,0"},
        {61, "S4,R,1"}, {67, "AM,R,"},  {75, "UW,R,"},  {80, "O4,R,"},  {83, "VN,R,"},
    };
    for (const auto &[index, command] : single)
        t[size_t(index)] = command;
    for (int n = 0; n < 128; ++n) {
        // The two runs adjoin without overlapping: XS fills 84 to 211 and XZ fills 212 to 339.
        t[size_t(84 + n)] = "XS,R," + hex2(n);
        t[size_t(212 + n)] = "XZ,R," + hex2(n);
    }
    for (int g = 0; g < 5; ++g)
        for (int k = 1; k <= 29; ++k)
            t[size_t(340 + 29 * g + k)] = "LI,R," + hex2(g) + "," + hex2(k);
    // Library entry 1 of channel 1 gives its slot to the alarm silence read.
    t[370] = "XA,R,";
    return t;
}
}  // namespace

const std::vector<QByteArray> &ReadCommandTable()
{
    static const std::vector<QByteArray> table = build();
    return table;
}
