/*
 * Works out the window's first size in pixels.
 */
#include "mainwindow/MainWindowSize.h"

#include <algorithm>

#include "platform/Twips.h"

QSize MainWindowSize::first()
{
    // Here 11910 (design) by 9840 (minimum) twips.
    return {Twips::toPixelsX(std::max(DesignWidth, MinimumWidth)), Twips::toPixelsY(std::max(DesignHeight, MinimumHeight))};
}
