/*
 * Finds a cell's background from its code: the ranges are tested first, then single codes, and
 * whatever is left gets 0. The result depends on nothing but the two arguments.
 */
#include "viewer/EventCodeColor.h"

qint32 EventCodeColor(qint32 code, qint32 present)
{
    constexpr qint32 failure = VbRgb(128, 128, 128);
    constexpr qint32 recovery = VbRgb(160, 160, 0);
    // The gaps between the ranges matter: -141 to -149 and -158 reach the switch and end as 0.
    if ((code <= -130 && code >= -140) || (code <= -150 && code >= -157) || (code <= -159 && code >= -163))
        return failure;
    if ((code <= -193 && code >= -201) || code == -210 || code == -298)
        return recovery;
    switch (code) {
    case 0:
    case -101: return present != 0 ? VbRgb(192, 192, 192) : 0;
    case -102: return VbRgb(64, 192, 128);
    case -103: return VbRgb(255, 128, 0);
    case -104: return VbRgb(255, 0, 0);
    case -105: return VbRgb(255, 192, 192);
    case -106:
    case -112: return VbRgb(192, 128, 192);
    case -107:
    case -108:
    case -109: return VbRgb(255, 64, 64);
    case -110: return VbRgb(255, 0, 128);
    case -111:
    case -113:
    case -114: return VbRgb(200, 200, 200);
    case -164:
    case -165: return present;
    default: return 0;
    }
}
