/*
 * Finds out which texts a widget paints and where, without making an image. drawnTexts() renders
 * the widget onto a RecordingDevice, whose engine ignores shapes and pixmaps and keeps each text
 * item with its box. Painter transforms are followed, so the boxes are in the device's
 * coordinates.
 */
#include "support/DrawnTexts.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>
#include <QWidget>

namespace {
// A paint engine that draws nothing and keeps each text item with the painter's state at the time.
class TextRecorder : public QPaintEngine {
public:
    // With all features claimed, QPainter leaves transforms to the engine instead of working them
    // out itself, so updateState() is told of them.
    TextRecorder() : QPaintEngine(AllFeatures) {}
    QList<TestSupport::DrawnText> texts;

    // QPainter would refuse to paint if this returned false.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void updateState(const QPaintEngineState &state) override
    {
        // Only the transform is followed. The clip is not, so a text painted outside it is
        // recorded as well.
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        // The position given is on the baseline, so the box starts above it: with y 20, ascent 12
        // and descent 3 it runs from 8 to 23. A rotated text gets the upright rectangle around it.
        const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        texts.append({item.text(), m_transform.mapRect(box)});
    }

private:
    QTransform m_transform;
};

// A device of the widget's size and resolution, so that fonts take the sizes they take on screen.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(const QWidget *widget) : m_widget(widget) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<TestSupport::DrawnText> texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_widget->width();
        case PdmHeight: return m_widget->height();
        case PdmWidthMM: return m_widget->widthMM();
        case PdmHeightMM: return m_widget->heightMM();
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: return m_widget->logicalDpiX();
        case PdmDpiY: return m_widget->logicalDpiY();
        case PdmPhysicalDpiX: return m_widget->physicalDpiX();
        case PdmPhysicalDpiY: return m_widget->physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        // Qt passes this ratio as an integer times a fixed scale; the bare scale means 1, in line
        // with the case above, so a high-density screen does not enlarge the boxes.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget *m_widget;
    // Mutable because paintEngine() is const but has to hand out a pointer through which the
    // painter changes the engine.
    mutable TextRecorder m_engine;
};
}  // namespace

namespace TestSupport {

QList<DrawnText> drawnTexts(QWidget *widget)
{
    RecordingDevice device(widget);
    // Empty flags leave out the child widgets, which render() draws by default, so just the
    // widget's own texts are recorded.
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return device.texts();
}

}  // namespace TestSupport
