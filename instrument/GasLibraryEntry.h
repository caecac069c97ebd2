#pragma once
#include <QString>

// One selectable gas of a channel as the instrument lists it.
struct GasLibraryEntry {
    QString LI_Name3;  // kept exactly as received
    QString LI_Name;
    float LI_FullScale = 0;
    float LI_Digit = 0;
    int LI_Point = 0;
    QString LI_Unit;
};
