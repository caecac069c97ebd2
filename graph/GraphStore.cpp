/*
 * Holds the samples' times, the series and their event marks for one graph, and converts between
 * data values and positions in the plot. Clear and AddSample lengthen the series, mark and count
 * lists together, so one index serves all three and N() bounds each. Times are kept as seconds
 * from sample 0, so sample 0 has to be written before the samples and marks measured from it. The
 * lookups by X and the conversions read the visible range and scales held in the same object.
 */
#include "graph/GraphStore.h"

#include <QLatin1String>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/Rounding.h"
#include "core/ShownText.h"

using namespace GraphLimits;

EventList::EventList() : Marks(MaxEvent + 1), Flags(MaxEvent + 1) {}

GraphStore::GraphStore() : SampleTimes(1), CommonFlags(MaxEvent + 1)
{
    Clear();
}

// Two entries give N() = 1: slot 0 for the first series and slot 1 as the spare. The time axis
// keeps its entries, so SampleTimes[0] still exists for TimeOf, while a SampleCount of 0 leaves no
// sample in use.
void GraphStore::Clear()
{
    SeriesList.assign(2, SeriesRecord());
    EventLists.assign(2, EventList());
    EventCounts.assign(2, 0);
    SampleCount = 0;
    m_seriesAdded = 0;
    CursorPos = 0;
    ReadoutOffset = 0;
    std::fill(CommonFlags.begin(), CommonFlags.end(), QString());
}

int GraphStore::AddSample(const QString &names, const QColor &Colors, const QString &unit, const QString &Formats,
                          float FullScale, const QString &Formats_l, float FullScale_l)
{
    int a = 0;
    QString name = names;
    // The first series takes slot 0, which Clear has made. A later one takes the spare slot and
    // appends a new spare: the second call gets a = 1 and N() goes from 1 to 2.
    if (m_seriesAdded++ > 0) {
        a = N();
        SeriesList.emplace_back();
        EventLists.emplace_back();
        EventCounts.push_back(0);
        if (name == QLatin1String("Temperature"))
            name = QStringLiteral("Temp.");
    }
    // Taken only after the list has grown, since emplace_back can move the records.
    SeriesRecord &s = SeriesList[size_t(a)];
    // a stored name or unit of any length is drawn cut: only what a line shows is measured
    s.Name = ShownText(name);
    s.Unit = ShownText(unit);
    s.Color = Colors;
    s.Visible = true;
    s.FullScale = FullScale;
    // An empty format leaves the slot's own in place.
    if (!Formats.isEmpty())
        s.FormatY = Formats;
    if (!Formats_l.isEmpty())
        s.FormatLow = Formats_l;
    s.FullScaleLow = FullScale_l;
    EventLists[size_t(a)].Visible = false;
    return a;
}

SampleTime GraphStore::TimeOf(const VbDate &stamp) const
{
    const qint64 s = SampleTimes[0].Stamp.secondsTo(stamp);
    constexpr qint64 lo = std::numeric_limits<qint32>::min();
    constexpr qint64 hi = std::numeric_limits<qint32>::max();
    // A stamp too far from sample 0 for 32 bits is held at the nearest limit instead of wrapping
    // round.
    return {stamp, static_cast<qint32>(std::clamp(s, lo, hi))};
}

void GraphStore::setEventX(int GasNo, int Number, const VbDate &stamp)
{
    // Too high a number is dropped silently, before the series number is checked; a negative one
    // throws.
    if (Number >= MaxEvent)
        return;
    EventList &list = eventSlot(GasNo);
    if (Number < 0)
        throw std::out_of_range("event mark index out of range");
    // a mark gets its seconds only once sample 0 holds a real date
    const bool dated = RoundHalfEven(SampleTimes[0].Stamp.toDays()) != 0;
    list.Marks[size_t(Number)] = dated ? EventMark{stamp, TimeOf(stamp).Seconds} : EventMark{stamp, 0};
    if (dated && EventCounts[size_t(GasNo)] < Number)
        EventCounts[size_t(GasNo)] = static_cast<qint16>(Number);
}

void GraphStore::setTime(int i, const VbDate &stamp)
{
    if (size_t(i) >= SampleTimes.size())
        SampleTimes.resize(size_t(i) + 1);
    // Sample 0 is the origin, so its seconds are 0 by definition. Rewriting it does not recompute
    // the seconds already stored for other samples.
    SampleTimes[size_t(i)] = i == 0 ? SampleTime{stamp, 0} : TimeOf(stamp);
    // Any written time can change the order, so TimesRise must check again.
    m_sortedCount = -1;
}

const SampleTime &GraphStore::timeAt(qint64 i) const
{
    // Shared by all failed lookups. A reference to a real sample lasts only until setTime grows
    // the axis.
    static const SampleTime none;
    return i >= 0 && size_t(i) < SampleTimes.size() ? SampleTimes[size_t(i)] : none;
}

int GraphStore::samplesInUse() const
{
    return std::clamp<int>(SampleCount, 0, static_cast<int>(SampleTimes.size()));
}

bool GraphStore::TimesRise(int n) const
{
    // The order is checked once for each n and remembered, which spares a pass over the whole axis
    // at every lookup. Equal neighbours count as rising.
    if (m_sortedCount != n) {
        const auto first = SampleTimes.begin();
        m_sorted = std::is_sorted(first, first + n, [](const SampleTime &a, const SampleTime &b) {
            return a.Seconds < b.Seconds;
        });
        m_sortedCount = n;
    }
    return m_sorted;
}

int GraphStore::SampleIndexAtX(float x) const
{
    if (x <= static_cast<float>(SampleTimes[0].Seconds))
        return 0;
    const int n = samplesInUse();
    const auto seconds = [](const SampleTime &t) { return static_cast<float>(t.Seconds); };
    const auto first = SampleTimes.begin();
    if (TimesRise(n)) {
        // With seconds 0, 10, 20, 30, an x of 10 gives index 2 and an x of 30 finds nothing later,
        // so the last index 3 is returned.
        const auto at = std::upper_bound(first, first + n, x, [&](float v, const SampleTime &t) { return v < seconds(t); });
        return at == first + n ? std::max(0, n - 1) : static_cast<int>(at - first);
    }
    // Halving needs sorted times; where they fall somewhere, the first later sample is found by
    // walking from the start.
    for (int i = 0; i < n; ++i) {
        if (seconds(SampleTimes[size_t(i)]) > x)
            return i;
    }
    return std::max(0, n - 1);
}

void GraphStore::SearchEvent(float valueX, qint32 valueY, VbDate &EvtDate, QString &EvtName) const
{
    float keptTime = 99999999.0f;
    float keptHeight = 99999999.0f;
    VbDate date;
    QString label;
    if (MinX <= valueX && valueX <= MaxX) {
        for (int s = 0; s < N(); ++s) {
            const EventList &list = EventLists[size_t(s)];
            const int count = std::min<int>(EventCounts[size_t(s)], MaxEvent + 1);
            for (int j = 0; j < count; ++j) {
                if (list.Flags[size_t(j)].isEmpty())
                    continue;
                const float d = std::fabs(static_cast<float>(list.Marks[size_t(j)].Seconds) - valueX);
                const float v = std::fabs(list.MarkY - static_cast<float>(valueY));
                // the kept distances are rounded, so later marks compare against whole numbers
                if (d < keptTime || (d == keptTime && v < keptHeight)) {
                    keptTime = static_cast<float>(RoundHalfEven(d));
                    keptHeight = static_cast<float>(RoundHalfEven(v));
                    date = list.Marks[size_t(j)].Stamp;
                    label = list.Flags[size_t(j)];
                }
            }
        }
    }
    // The mark must lie within a fortieth of the visible range and 180 twips: over 4000 seconds
    // that is less than 100 seconds away. With no candidate the starting distances fail this test.
    if ((MaxX - MinX) / 40.0f > keptTime && keptHeight < 180.0f) {
        EvtDate = date;
        EvtName = label;
    } else {
        EvtDate = VbDate();
        EvtName.clear();
    }
}

float GraphStore::yPos(float vals, int SampleNum) const
{
    const SeriesRecord &s = slot(SampleNum);
    // Y grows downwards. With PlotTop 100, PlotHeight 1000, MinY 0 and YScale 10, a value of 30
    // lies at 800, and yData turns 800 back into 30.
    return PlotTop + PlotHeight - (vals - s.MinY) * s.YScale;
}

float GraphStore::xData(float vals) const
{
    // A scale of 0 cannot be divided by, so the low end of the range stands in.
    return XScale == 0 ? MinX : (vals - PlotLeft) / XScale + MinX;
}

float GraphStore::yData(float vals, int SampleNum) const
{
    const SeriesRecord &s = slot(SampleNum);
    return s.YScale == 0 ? s.MinY : (PlotTop + PlotHeight - vals) / s.YScale + s.MinY;
}

SeriesRecord &GraphStore::slot(int SampleNum)
{
    // N() itself is accepted, because the spare slot may be addressed too.
    if (SampleNum < 0 || SampleNum > N())
        throw std::out_of_range("series number out of range");
    return SeriesList[size_t(SampleNum)];
}

const SeriesRecord &GraphStore::slot(int SampleNum) const
{
    if (SampleNum < 0 || SampleNum > N())
        throw std::out_of_range("series number out of range");
    return SeriesList[size_t(SampleNum)];
}

EventList &GraphStore::eventSlot(int GasNo)
{
    if (GasNo < 0 || GasNo > N())
        throw std::out_of_range("series number out of range");
    return EventLists[size_t(GasNo)];
}

const EventList &GraphStore::eventSlot(int GasNo) const
{
    if (GasNo < 0 || GasNo > N())
        throw std::out_of_range("series number out of range");
    return EventLists[size_t(GasNo)];
}
