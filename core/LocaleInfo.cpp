/*
 * Answers two locale queries, the long date pattern and a fixed calendar number; other items give
 * an empty text.
 */
#include "core/LocaleInfo.h"

#include "core/GeneralDate.h"

QString GetUserLocaleInfo(int item, bool *ok)
{
    if (ok)
        *ok = true;
    switch (item) {
    case LocaleLongDate:
        return UserLocale().dateFormat(QLocale::LongFormat);
    case LocaleCalendarType:
        return QStringLiteral("1");  // the Gregorian calendar
    default:
        if (ok)
            *ok = false;
        return QString();
    }
}
