/*
 * Splits a browse key at its blanks, except KeyBase, which cuts by length alone.
 */
#include "core/BrowseKey.h"

#include "core/VbText.h"

qint32 KeyNumber(const QString &key, bool *ok)
{
    if (ok)
        *ok = true;
    // An empty key is a good 0, while "12" without a blank gives 0 with ok false.
    if (key.isEmpty())
        return 0;
    const qsizetype blank = key.indexOf(QLatin1Char(' '));
    bool good = false;
    const qint32 n = blank < 0 ? 0 : TrimBlanks(key.left(blank)).toInt(&good);
    if (ok)
        *ok = good;
    return good ? n : 0;
}

QString KeyBase(const QString &key)
{
    return key.size() < 3 ? QString() : key.left(key.size() - 2);
}

QString KeyKind(const QString &key)
{
    QString rest = key;
    qsizetype blank;
    while ((blank = rest.indexOf(QLatin1Char(' '))) >= 0)
        rest = TrimBlanks(rest.mid(blank + 1));
    return rest;
}
