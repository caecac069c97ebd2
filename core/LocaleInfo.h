#pragma once
#include <QString>

// Items of the user's locale by the platform's item numbers.
enum LocaleItem { LocaleLongDate = 31, LocaleCalendarType = 4105 };

// The item's text; ok is false for an item this program does not know.
QString GetUserLocaleInfo(int item, bool *ok = nullptr);
