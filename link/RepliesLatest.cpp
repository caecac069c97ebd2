// Latest calibration and bump test replies: a time stamp and two readings per channel.
#include <QDate>

#include "core/LocaleNumbers.h"
#include "instrument/clsInstrument.h"
#include "link/InstrumentReplies.h"

namespace {
using I = clsInstrument;

// Two-digit parts as whole numbers; false when any part is no number.
bool parts(const QString &f, int from, int out[3])
{
    for (int i = 0; i < 3; ++i) {
        const QString p = f.mid(from + 2 * i, 2);
        if (!ReplyFields::isNumber(p))
            return false;
        out[i] = ReplyFields::toDec(p);
    }
    return true;
}

float reading(const QString &f)
{
    if (f.contains(QLatin1Char('-')) || !IsNumericDot(f))
        return clsInstrument::NoValue;
    return ParseSingle(f);
}

void addLatest(InstrumentReplies &r, const char *code, void (I::*setDate)(int, const VbDate &),
               void (I::*setFirst)(int, const float &),
               void (I::*setSecond)(int, const float &))
{
    r.add(code, [=](ReplyCall &c) {
        clsInstrument &inst = c.inst();
        for (int k = 0; k < clsInstrument::Channels; ++k) {
            const QString stamp = c.Fields[3 * k];
            int d[3], t[3];
            // A date part that is no number leaves the date unset (-101): neither an earlier date nor
            // one with only this reply's time added to it stays in the record.
            VbDate v = VbDate::fromDays(clsInstrument::NoValue);
            if (parts(stamp, 0, d)) {
                // Parts out of range roll over into the next month or year, as the instrument counts.
                const QDate date = QDate(2000 + d[0], 1, 1).addMonths(d[1] - 1).addDays(d[2] - 1);
                v = VbDate::fromDateTime(QDateTime(date, QTime(0, 0), Qt::UTC));
                if (parts(stamp, 6, t))
                    v = v.addSeconds(qint64(t[0]) * 3600 + t[1] * 60 + t[2]);
            }
            (inst.*setDate)(k, v);
            (inst.*setFirst)(k, reading(c.Fields[3 * k + 1]));
            (inst.*setSecond)(k, reading(c.Fields[3 * k + 2]));
        }
        return true;
    });
}
}  // namespace

void AddLatestReplies(InstrumentReplies &r)
{
    addLatest(r, "SO,R", &I::setCalibDate, &I::setCalibBefore, &I::setCalibAfter);
    addLatest(r, "BO,R", &I::setBumpDates, &I::setBumpResult, &I::setBumpConcentration);
    // The answer to the flag-clearing command is never taken.
    r.add("MX,R", [](ReplyCall &) { return false; });
}
