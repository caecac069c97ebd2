/*
 * Holds sample series and event marks in m_g and paints them as a graph, either on the child
 * picture box or through a painter supplied in m_drawObj. The series, sample and mark accessors
 * shown here only read or write m_g, so their changes show at the next drawing. DrawingPass picks
 * the target and DrawOn builds a short-lived GraphSurface on it, computes the layout, then draws
 * axes, data, marks and the cursor readout in that order. Zooming sets the range of the horizontal
 * bar, whose value changes go to ScrollHandling. The surface memory belongs to the control and
 * outlives each GraphSurface, so one drawing can reuse what earlier ones learned.
 */
#include "graph/uclTsmGraph.h"

#include <QLabel>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollBar>

#include <stdexcept>

#include "core/Rounding.h"
#include "graph/GraphCursorLine.h"
#include "graph/GraphDraw.h"
#include "graph/GraphPicture.h"
#include "graph/GraphSurface.h"
#include "platform/Twips.h"

using namespace GraphLimits;

namespace {
// Accepts 0 to MaxSample inclusive, whatever SampleCount is: a slot may be addressed before the
// record reaches it.
void checkSample(int index)
{
    if (index < 0 || index > MaxSample)
        throw std::out_of_range("sample index out of range");
}

// Rejects only negative numbers. Callers compare with N() themselves, because a number past the
// last series is no error: series setters ignore it, and event mark accessors take it as the
// common marks.
void checkSeries(int number)
{
    if (number < 0)
        throw std::out_of_range("series number out of range");
}
}  // namespace

// The children are made before placePicture runs at the end, since it needs both the picture and
// the bar's size hint. The cursor line and message label are children of the picture, so they move
// with it and are clipped to it.
uclTsmGraph::uclTsmGraph(QWidget *parent) : QFrame(parent), m_surfaceMemory(std::make_unique<GraphSurfaceMemory>())
{
    applyFrame();
    picGraph = new GraphPicture(this);
    picGraph->setObjectName(QStringLiteral("picGraph"));
    picGraph->setMouseTracking(true);
    picGraph->installEventFilter(this);
    picGraph->onStale = [this] { DrawingPass(); };
    // a host that focuses the control focuses the picture, which takes the keys
    setFocusProxy(picGraph);
    hslWidth = new QScrollBar(Qt::Horizontal, this);
    hslWidth->setObjectName(QStringLiteral("hslWidth"));
    // only a finished move of the thumb scrolls
    hslWidth->setTracking(false);
    hslWidth->hide();
    connect(hslWidth, &QScrollBar::valueChanged, this, &uclTsmGraph::ScrollHandling);
    linCursor = new GraphCursorLine(picGraph);
    linCursor->setObjectName(QStringLiteral("linCursor"));
    linCursor->hide();
    lblMsg = new QLabel(picGraph);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    // Without this the label would take the mouse moves over it, and the picture beneath would
    // miss them.
    lblMsg->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblMsg->setAutoFillBackground(true);
    // A glyph may ink beyond its advance, which the label's size goes by: a blank edge keeps the
    // last letter of a line whole.
    lblMsg->setMargin(2);
    lblMsg->hide();
    placePicture();
}

// Defaulted here, where GraphSurfaceMemory is a complete type: destroying a unique_ptr needs the
// whole class.
uclTsmGraph::~uclTsmGraph() = default;

// --- series ---

int uclTsmGraph::AddSample(const QString &names, const QColor &Colors, const QString &unit, const QString &Formats,
                           float FullScale, const QString &Formats_l, float FullScale_l)
{
    return m_g.AddSample(names, Colors, unit, Formats, FullScale, Formats_l, FullScale_l);
}

void uclTsmGraph::Clear()
{
    m_g.Clear();
}

// Past the last series the name is empty; a negative index throws.
QString uclTsmGraph::ValueName(qint32 Index) const
{
    checkSeries(Index);
    return Index < m_g.N() ? m_g.SeriesList[size_t(Index)].Name : QString();
}

void uclTsmGraph::setValueName(qint32 Index, const QString &name)
{
    checkSeries(Index);
    if (Index < m_g.N())
        m_g.SeriesList[size_t(Index)].Name = ShownText(name);
}

QColor uclTsmGraph::ValueColor(qint32 Index) const
{
    checkSeries(Index);
    return Index < m_g.N() ? m_g.SeriesList[size_t(Index)].Color : QColor(0, 0, 0);
}

void uclTsmGraph::setValueColor(qint32 Index, const QColor &color)
{
    checkSeries(Index);
    if (Index < m_g.N())
        m_g.SeriesList[size_t(Index)].Color = color;
}

bool uclTsmGraph::SampleVisible(int SampleNum) const { return m_g.slot(SampleNum).Visible; }

void uclTsmGraph::setSampleVisible(int SampleNum, bool visible)
{
    checkSeries(SampleNum);
    if (SampleNum < m_g.N())
        m_g.SeriesList[size_t(SampleNum)].Visible = visible;
}

QString uclTsmGraph::FormatY(int SampleNum) const { return m_g.slot(SampleNum).FormatY; }

void uclTsmGraph::setFormatY(const QString &format, int SampleNum) { m_g.slot(SampleNum).FormatY = format; }

float uclTsmGraph::MinY(int SampleNum) const { return m_g.slot(SampleNum).MinY; }

void uclTsmGraph::setMinY(float value, int SampleNum)
{
    checkSeries(SampleNum);
    if (SampleNum < m_g.N())
        m_g.SeriesList[size_t(SampleNum)].MinY = value;
}

float uclTsmGraph::MaxY(int SampleNum) const { return m_g.slot(SampleNum).MaxY; }

void uclTsmGraph::setMaxY(float value, int SampleNum)
{
    checkSeries(SampleNum);
    if (SampleNum < m_g.N())
        m_g.SeriesList[size_t(SampleNum)].MaxY = value;
}

float uclTsmGraph::PosYStp(int SampleNum) const { return m_g.slot(SampleNum).YStep; }

// Both arguments are ignored: the step that PosYStp reports stays as it is in YStep.
void uclTsmGraph::setPosYStp(float, int) {}

// --- samples ---

VbDate uclTsmGraph::valueX(int Index) const
{
    checkSample(Index);
    return m_g.timeAt(Index).Stamp;
}

void uclTsmGraph::setValueX(int Index, const VbDate &time)
{
    checkSample(Index);
    m_g.setTime(Index, time);
}

void uclTsmGraph::setDataX(int Number, const VbDate &time)
{
    // A number at or past MaxSample is dropped silently, while a negative one throws in setValueX
    // before the count is touched.
    if (Number >= MaxSample)
        return;
    setValueX(Number, time);
    // The count only grows here: setting time 7 and then time 3 leaves it at 7.
    if (m_g.SampleCount < Number)
        m_g.SampleCount = Number;
}

float uclTsmGraph::valueY(int Index, int Number) const
{
    const SeriesRecord &s = m_g.slot(Index);
    checkSample(Number);
    return s.valueAt(Number);
}

void uclTsmGraph::setValueY(int Index, int Number, float value)
{
    checkSeries(Index);
    // Decided before the sample number is checked, so a write to an absent series is ignored even
    // when Number is out of range.
    if (Index >= m_g.N())
        return;
    checkSample(Number);
    SeriesRecord &s = m_g.SeriesList[size_t(Index)];
    // Values grows on demand and the gap reads as zero: writing sample 5 into an empty series
    // makes six values, the first five 0.
    if (size_t(Number) >= s.Values.size())
        s.Values.resize(size_t(Number) + 1, 0.0f);
    s.Values[size_t(Number)] = value;
    if (s.LastIndex < Number)
        s.LastIndex = Number;
}

// --- event marks ---

QString uclTsmGraph::EventFlag(int SampleNum, int Index) const
{
    checkSeries(SampleNum);
    if (Index < 0 || Index > MaxEvent)
        throw std::out_of_range("event mark index out of range");
    // With three series, numbers 0 to 2 pick a series' own flags, and 3 or more pick the common
    // ones.
    return SampleNum >= m_g.N() ? m_g.CommonFlags[size_t(Index)] : m_g.EventLists[size_t(SampleNum)].Flags[size_t(Index)];
}

void uclTsmGraph::setEventFlag(int SampleNum, int Index, const QString &label)
{
    checkSeries(SampleNum);
    // An index from MaxEvent up is ignored, unlike in EventFlag, which reads MaxEvent itself and
    // throws above it.
    if (Index >= MaxEvent)
        return;
    if (Index < 0)
        throw std::out_of_range("event mark index out of range");
    (SampleNum >= m_g.N() ? m_g.CommonFlags[size_t(Index)] : m_g.EventLists[size_t(SampleNum)].Flags[size_t(Index)]) =
        label;
}

bool uclTsmGraph::EventVisible(int SampleNum) const
{
    checkSeries(SampleNum);
    return SampleNum >= m_g.N() ? m_g.CommonVisible : m_g.EventLists[size_t(SampleNum)].Visible;
}

void uclTsmGraph::setEventVisible(int SampleNum, bool visible)
{
    checkSeries(SampleNum);
    (SampleNum >= m_g.N() ? m_g.CommonVisible : m_g.EventLists[size_t(SampleNum)].Visible) = visible;
}

VbDate uclTsmGraph::EventX(int GasNo, int Number) const
{
    if (Number < 0 || Number > MaxEvent)
        throw std::out_of_range("event mark index out of range");
    return m_g.eventSlot(GasNo).Marks[size_t(Number)].Stamp;
}

void uclTsmGraph::setEventX(int GasNo, int Number, const VbDate &time) { m_g.setEventX(GasNo, Number, time); }

qint16 uclTsmGraph::EventCount(int GasNo) const
{
    m_g.eventSlot(GasNo);
    return m_g.EventCounts[size_t(GasNo)];
}

void uclTsmGraph::setEventCount(int GasNo, qint16 n)
{
    m_g.eventSlot(GasNo);
    m_g.EventCounts[size_t(GasNo)] = n;
}

void uclTsmGraph::SearchEvent(float valueX, qint32 valueY, VbDate &EvtDate, QString &EvtName) const
{
    m_g.SearchEvent(valueX, valueY, EvtDate, EvtName);
}

// --- zoom ---

void uclTsmGraph::setZoom(qint16 z)
{
    // With fewer than two samples there is no interval to show, so the zoom in force stays, and z
    // is not even checked.
    const int n = m_g.SampleCount;
    if (n < 2)
        return;
    if (z < 1)
        throw std::out_of_range("zoom factor below 1");
    m_g.Zoom = z;
    hslWidth->setVisible(z > 1);
    // Samples per window: 100 samples at zoom 4 give 25.
    const double window = static_cast<double>(n) / z;
    // A move of the position on the way runs the scroll handling, as a user's move would. The
    // whole record's maximum of -1 would take the minimum down with it and move the position
    // there and back, each time redrawing: the bar, hidden then, ends at 0.
    hslWidth->setMinimum(0);
    // The last position at which a full window still fits: 100 - 25 - 1 = 74. At zoom 1 the result
    // is -1, raised to 0.
    hslWidth->setMaximum(std::max(0, static_cast<int>(RoundHalfEven(n - window - 1))));
    // Index distance from the first to the last sample in the window, 24 for a window of 25. Ten
    // samples at zoom 8 give a window of 1.25 and a distance of 0, which is refused.
    const int large = static_cast<int>(RoundHalfEven(window - 1));
    if (large < 1)
        throw std::out_of_range("zoom window below two samples");
    hslWidth->setPageStep(large);
    hslWidth->setSingleStep(1);
    hslWidth->setValue(0);
    // Written after the bar is back at 0, so the range of the first window stands whatever scroll
    // handling ran on the way. For 100 samples at zoom 4 it ends at the time of sample 24.
    m_g.MinX = 0;
    m_g.MaxX = static_cast<float>(m_g.SecondsAt(large));
}

// --- drawing ---

QColor uclTsmGraph::BackColor() const { return picGraph->BackColor(); }

void uclTsmGraph::setBackColor(const QColor &color) { picGraph->setBackColor(color); }

// The limits are cleared after setZoom, because setZoom writes MinX and MaxX itself.
void uclTsmGraph::ShowWhole()
{
    setZoom(1);
    setMinX(0);
    setMaxX(0);
    setMinY(0);
    setMaxY(0);
    Refresh();
}

// Forces one pass even when automatic redrawing is off; the flag is lowered again so that later
// passes obey m_autoRedraw.
void uclTsmGraph::Refresh()
{
    m_forceRedraw = true;
    DrawingPass();
    m_forceRedraw = false;
}

void uclTsmGraph::Cls() { picGraph->Cls(); }

QFont uclTsmGraph::Font() const { return font(); }

double uclTsmGraph::TextWidth(const QString &text) const
{
    // While a supplied painter is active, text is measured with its font on its device, so that
    // the result fits the drawing it will carry out; otherwise the control's font on the picture
    // counts.
    if (m_drawObj && m_drawObj->isActive())
        return TextWidthTwips(QFontMetricsF(m_drawObj->font(), m_drawObj->device()), *m_drawObj->device(), text);
    return TextWidthTwips(QFontMetricsF(font(), picGraph), *picGraph, text);
}

double uclTsmGraph::TextHeight(const QString &text) const
{
    if (m_drawObj && m_drawObj->isActive())
        return TextHeightTwips(QFontMetricsF(m_drawObj->font(), m_drawObj->device()), *m_drawObj->device(), text);
    return TextHeightTwips(QFontMetricsF(font(), picGraph), *picGraph, text);
}

void uclTsmGraph::placePicture()
{
    const QRect inner = contentsRect();
    // The bar's height plus a gap of 60 twips below it, which is 4 pixels at 96 dpi. DrawOn places
    // the bar with the same figures, so its top meets the picture's bottom edge; change both
    // together.
    const int barRoom = hslWidth->sizeHint().height() + Twips::toPixelsY(60);
    QRect picture = inner;
    if (m_g.Zoom > 1)
        picture.setHeight(std::max(0, inner.height() - barRoom));
    if (picGraph->geometry() != picture)
        picGraph->setGeometry(picture);
}

void uclTsmGraph::DrawingPass()
{
    if (!m_autoRedraw && !m_forceRedraw)
        return;
    // Zero means not yet set: the picture's present size in twips is taken, even if there is no
    // data to draw, and this function then leaves it alone on later passes.
    if (m_g.SetDrawWidth == 0)
        m_g.SetDrawWidth = static_cast<float>(Twips::width(picGraph));
    if (m_g.SetDrawHeight == 0)
        m_g.SetDrawHeight = static_cast<float>(Twips::height(picGraph));
    if (m_g.N() < 1 || m_g.SampleCount < 1)
        return;  // the picture box keeps what it shows
    // The zoom may have changed since the last pass, which gives or takes the room for the bar.
    // The size has to be settled before the canvas is painted.
    placePicture();
    picGraph->Cls();
    if (m_drawObj && m_drawObj->isActive()) {
        // This painter belongs to whoever supplied it, so it is not ended here, and PictureDrawn
        // is emitted only for drawings on the picture.
        DrawOn(*m_drawObj, false);
    } else {
        QPainter p(&picGraph->canvas());
        // A painter on an image does not take the control's font by itself.
        p.setFont(font());
        DrawOn(p, true);
        p.end();
        emit PictureDrawn();
    }
}

void uclTsmGraph::DrawOn(QPainter &painter, bool onPicture)
{
    painter.save();
    // Off the picture, the background comes from the painter and a pen width unit is one device
    // unit. On the picture it is one screen pixel, which may be several pixels of the canvas.
    GraphSurface s(painter, onPicture ? picGraph->BackColor() : painter.background().color(), *m_surfaceMemory,
                   onPicture ? static_cast<float>(picGraph->devicePixelRatioF()) : 1.0f);
    GraphDraw::ComputeLayout(m_g, s, onPicture);
    // isHidden tells whether the bar itself was hidden, so it is placed even while the control is
    // not yet on screen.
    if (!hslWidth->isHidden()) {
        const QRect inner = contentsRect();
        const int h = hslWidth->sizeHint().height();
        // QRect::bottom() is the last row inside, hence the + 1. With 200 rows, a bar 16 high and
        // a gap of 4, the top is 199 + 1 - 16 - 4 = 180, just below a picture 180 high.
        hslWidth->setGeometry(inner.left(), inner.bottom() + 1 - h - Twips::toPixelsY(60), inner.width(), h);
    }
    // Without a positive horizontal scale nothing can be placed in time, so only the layout is
    // done.
    if (m_g.XScale > 0) {
        GraphDraw::DrawAxesAndGrid(m_g, s);
        GraphDraw::DrawDataLines(m_g, s);
        GraphDraw::DrawEventMarks(m_g, s);
        DrawCursorReadout();
    }
    // The surface ends with this function, so its print position is copied out to the control.
    m_currentX = s.CurrentX;
    m_currentY = s.CurrentY;
    painter.restore();
}

// --- the control in its host ---

void uclTsmGraph::applyFrame()
{
    // Border style 0 wins over the appearance, which only chooses between a sunken panel (1) and a
    // plain box (other values).
    if (m_borderStyle == 0)
        setFrameStyle(QFrame::NoFrame);
    else
        setFrameStyle(m_appearance == 1 ? (QFrame::Panel | QFrame::Sunken) : (QFrame::Box | QFrame::Plain));
    setLineWidth(1);
}

// The signal goes out on each call, even when the value is unchanged.
void uclTsmGraph::setAppearance(qint16 value)
{
    m_appearance = value;
    applyFrame();
    emit PropertyChanged(QStringLiteral("Appearance"));
}

void uclTsmGraph::setBorderStyle(qint16 value)
{
    m_borderStyle = value;
    applyFrame();
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

void uclTsmGraph::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Done here as well as in DrawingPass, which returns before placing the picture when redrawing
    // is off or there is no data.
    placePicture();
    // A first showing hands over late the size the control had while hidden: the picture holds a
    // drawing of that size already, or the paint request that follows draws one.
    if (event->oldSize().isValid())
        DrawingPass();
}
