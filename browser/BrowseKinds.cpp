#include "browser/BrowseKinds.h"

const std::array<BrowseKind, 13> &BrowseKinds()
{
    static const std::array<BrowseKind, 13> kinds{{
        {1, u'I', u'G', 5624},   // Interval Trend
        {9, u'J', u'a', 5677},   // BarHole
        {10, u'N', u'b', 5678},  // BumpTest
        {11, u'O', u'c', 5679},  // Normal Op Snap Log
        {16, u'f', u'e', 5689},  // Benzene Select
        {13, u'Y', u'd', 5720},  // Leak Check Snap Log
        {2, u'A', u'K', 5625},   // Alarm Trend
        {3, u'D', u'H', 5673},   // Calibration History
        {5, u'E', u'V', 5627},   // Alarm Events
        {6, u'B', u'W', 5628},   // Trouble Events
        {7, u'R', u'P', 5629},   // Power Events
        {14, u'Z', u'z', 5688},  // Change Settings
        {8, u'X', u'Q', 5630},   // Sensor Change History
    }};
    return kinds;
}

namespace {
template <class Letter>
const BrowseKind *kindBy(const QString &letter, Letter of)
{
    if (letter.size() != 1)
        return nullptr;
    for (const BrowseKind &kind : BrowseKinds())
        if (of(kind) == letter.at(0))
            return &kind;
    return nullptr;
}
}  // namespace

const BrowseKind *KindOfFolderLetter(const QString &letter)
{
    return kindBy(letter, [](const BrowseKind &k) { return k.folderLetter; });
}

const BrowseKind *KindOfItemLetter(const QString &letter)
{
    return kindBy(letter, [](const BrowseKind &k) { return k.itemLetter; });
}

bool IsGroupLetter(const QString &letter)
{
    if (letter.size() != 1)
        return false;
    const QChar c = letter.at(0);
    return c == kModelRootLetter || c == kSerialLetter || c == kStationLetter || c == kUserLetter || c == kMonthLetter;
}
