#pragma once
#include <QColor>
#include <QString>
#include <QtGlobal>

#include <vector>

#include "core/VbDate.h"

// The trend graph's data and the state its drawing shares: one time axis, the series with their
// values and Y ranges, the event marks of each series and the common labels, the visible X range
// and the plot rectangle of the last layout. The time axis and the values grow as they are
// written, so a log of any length is held whole. No widgets: the control and its drawing routines
// work on this.
namespace GraphLimits {
inline constexpr int MaxSample = 16777215;  // highest sample index a host may write
inline constexpr int MaxEvent = 2048;    // highest mark index; the last entry always stays empty
inline constexpr float NoData = -0.01f;  // a missing reading in a series
}  // namespace GraphLimits

struct SampleTime {
    VbDate Stamp;
    qint32 Seconds = 0;  // whole seconds from the stamp of sample 0, taken when written
};

// A text as a scale shows it: whole, in a smaller face, or cut with an ellipsis.
struct FittedText {
    QString text;
    double points = 0;  // 0: the graph's own face
};

struct SeriesRecord {
    QString Name;
    QString Unit;
    QColor Color{0, 0, 0};
    qint32 LastIndex = 0;  // highest index written; only ever raised
    QString FormatY;
    QString FormatLow;
    float FullScaleLow = 0;
    float MinY = 0;
    float MaxY = 0;  // 0: the drawing finds the range
    float FullScale = 0;
    float YStep = 0;
    float YScale = 0;
    float ScaleRight = 0;  // right edge of its scale column at the last layout, when shown
    // Its name and unit as the last layout fitted them to its column (the read-out names it whole).
    FittedText ScaleName;
    FittedText ScaleUnit;
    bool Visible = false;
    std::vector<float> Values;  // up to LastIndex; a value never written reads 0
    float valueAt(qint64 i) const { return i >= 0 && size_t(i) < Values.size() ? Values[size_t(i)] : 0.0f; }
};

struct EventMark {
    VbDate Stamp;
    qint32 Seconds = 0;
};

struct EventList {
    EventList();
    bool Visible = false;
    std::vector<EventMark> Marks;  // MaxEvent + 1
    std::vector<QString> Flags;    // the label of each mark
    float MarkY = 0;               // row of this list's marks at the last drawing
};

class GraphStore {
public:
    GraphStore();

    // N: the highest slot; slots 0 to N - 1 hold series, N is the spare slot.
    int N() const { return static_cast<int>(SeriesList.size()) - 1; }

    // The series are counted as they are added: a first series with an empty name keeps slot 0.
    int AddSample(const QString &names, const QColor &Colors, const QString &unit, const QString &Formats,
                  float FullScale, const QString &Formats_l, float FullScale_l);
    void Clear();
    // The time of a sample or a mark with its seconds from sample 0.
    SampleTime TimeOf(const VbDate &stamp) const;
    void setEventX(int GasNo, int Number, const VbDate &stamp);
    // Stores the time of sample i (its seconds from sample 0), growing the axis.
    void setTime(int i, const VbDate &stamp);
    // Time of sample i; an empty record outside the written axis.
    const SampleTime &timeAt(qint64 i) const;
    // Seconds of sample i, 0 for an index outside the store.
    qint32 SecondsAt(qint64 i) const { return timeAt(i).Seconds; }
    // Samples 0 to this - 1 are drawn: SampleCount within the axis's bounds.
    int samplesInUse() const;
    // Whether the times of samples 0 to n - 1 never fall: then the sample at an X is found by halving.
    bool TimesRise(int n) const;
    // The first sample strictly later than x; 0 left of sample 0, the last sample beyond the end.
    int SampleIndexAtX(float x) const;
    // The labelled series mark nearest to (valueX seconds, valueY twips); empty date 0 and "" when
    // none is near enough.
    void SearchEvent(float valueX, qint32 valueY, VbDate &EvtDate, QString &EvtName) const;

    float xPos(float vals) const { return (vals - MinX) * XScale + PlotLeft; }
    float yPos(float vals, int SampleNum) const;
    float xData(float vals) const;
    float yData(float vals, int SampleNum) const;

    // Throws std::out_of_range outside 0 to N.
    SeriesRecord &slot(int SampleNum);
    const SeriesRecord &slot(int SampleNum) const;
    EventList &eventSlot(int GasNo);
    const EventList &eventSlot(int GasNo) const;

    // Drawing rectangle on a drawing object other than the picture box (twips); a size of 0 is
    // taken from the picture box.
    float SetDrawLeft = 0;
    float SetDrawTop = 0;
    float SetDrawWidth = 1000;
    float SetDrawHeight = 1000;
    float DrawLineWidth = 1;
    float ScaleLineWidth = 1;
    QColor ScaleColor{0, 0, 0};

    std::vector<SampleTime> SampleTimes;  // as far as written
    qint32 SampleCount = 0;
    std::vector<SeriesRecord> SeriesList;
    std::vector<EventList> EventLists;
    std::vector<qint16> EventCounts;
    bool CommonVisible = false;
    std::vector<QString> CommonFlags;  // one label per sample index, MaxEvent + 1
    float CommonMarkY = 0;

    float PlotLeft = 0;
    float PlotTop = 0;
    float PlotWidth = 0;
    float PlotHeight = 0;
    // Where the last layout put the series' names (their row) and the titles (top left corners):
    // a title that would stand on a name or a unit takes a row of its own.
    float NameTop = 0;
    float TitleTopX = 0;
    float TitleTopY = 0;
    float TitleBottomX = 0;
    float TitleBottomY = 0;
    float XStep = 0;
    float XScale = 0;
    float MinX = 0;
    float MaxX = 0;  // 0: the layout shows the whole record
    QString FormatX;
    QString TitleTop;
    QString TitleBottom;
    qint16 Zoom = 1;
    float CursorPos = 0;
    float ReadoutOffset = 0;  // screen pixels, positive down

private:
    int m_seriesAdded = 0;
    // TimesRise(m_sortedCount); -1: not known since the last time was written.
    mutable int m_sortedCount = -1;
    mutable bool m_sorted = false;
};
