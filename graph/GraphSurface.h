#pragma once
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QRawFont>
#include <QSize>
#include <QRgb>
#include <QString>

#include <functional>
#include <vector>

class QImage;
class QPaintDevice;
class QPainter;

// Text measures in twips on a device: the widest line, and the height of all lines (an empty
// text is one line high).
double TextWidthTwips(const QFontMetricsF &metrics, const QPaintDevice &device, const QString &text);
double TextHeightTwips(const QFontMetricsF &metrics, const QPaintDevice &device, const QString &text);

// What the graph's drawings learn that the next drawing may use again: lines of text shaped in
// each font on each kind of device, and the pixels of triangles. A repaint then draws the same
// labels and marks without shaping or rasterizing them anew.
class GraphSurfaceMemory {
public:
    // A line of text in a font: its advance in device units and, on the screen, its glyphs.
    struct ShapedLine {
        qreal advance;
        QList<QGlyphRun> glyphs;
    };
    using ShapedLines = QHash<QString, ShapedLine>;
    // The table of a font on a device, emptied when it grows past what a graph prints: the
    // labels of a scrolled record keep changing.
    ShapedLines &shapedLines(const QFont &font, const QPaintDevice &device, bool printer);

    // The pixels the painter draws for a filled triangle outlined in a solid pen of a width, from
    // its tip; the shape's corners from the tip. An unblended fill covers the same pixels in any
    // colour.
    struct LearnedTriangle {
        QPointF shape[3];
        float penWidth;
        std::vector<QPoint> pixels;
    };
    std::vector<LearnedTriangle> triangles;

    // The pixels of a one-pixel line at least as tall as wide or within one column, in device
    // units: in each column a run of rows, written into the image at once.
    struct PixelRun {
        int x;
        int top;
        int bottom;
    };
    // A stroke in device units: lines the painter draws, lines written as runs of pixels.
    struct DeviceStroke {
        std::vector<QLineF> lines;
        std::vector<QPointF> points;
        std::vector<PixelRun> runs;
    };
    // The strokes of the last drawing, kept with their memory: fresh memory for a long record's
    // lines costs more in page faults than drawing them.
    std::vector<DeviceStroke> deviceStrokes;
    // the runs of the strokes that no later stroke covers, by band of columns and stroke
    std::vector<std::vector<PixelRun>> bandRuns;
    // the rows of each column that later strokes cover, one bit a row
    std::vector<quint64> coveredRows;

private:
    QHash<QString, ShapedLines> m_shaped;
};

// The drawing object of the graph: an active painter on the picture box's image, a printer, a PDF
// or a window, worked in twips whatever the device's resolution. Pen widths are device units, as
// a surface's pen width is; on the screen they are its pixels, which an image at a scale factor
// holds several device pixels of.
class GraphSurface {
public:
    // painter: active on its device, with the surface's font set. pixelRatio: device units of a
    // pen width unit, the device pixels of a screen pixel on the picture box's image.
    GraphSurface(QPainter &painter, const QColor &backColor, GraphSurfaceMemory &memory, float pixelRatio = 1);
    ~GraphSurface();
    GraphSurface(const GraphSurface &) = delete;
    GraphSurface &operator=(const GraphSurface &) = delete;

    bool isPrinter() const { return m_printer; }
    QColor BackColor() const { return m_back; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;
    QFont font() const;
    void setFont(const QFont &font);

    double CurrentX = 0;
    double CurrentY = 0;
    QColor ForeColor{0, 0, 0};
    float DrawWidth = 1;
    bool DashDotDot = false;

    void Line(double x1, double y1, double x2, double y2, const QColor &color);
    void Box(double x1, double y1, double x2, double y2, const QColor &color);
    // Prints at (CurrentX, CurrentY), the text's top left corner, in the fore colour. On the
    // screen, texts printed one after another in one colour and font are drawn together, before
    // the next drawing of another kind.
    void Print(const QString &text);
    // Lines and single points in twips in one colour, drawn at once in the current pen.
    struct Stroke {
        QColor color;
        std::vector<QLineF> lines;
        std::vector<QPointF> points;
    };
    // Each stroke drawn over those before it.
    void Strokes(const std::vector<Stroke> &strokes);
    // A filled triangle outlined in the fore colour; corners in device units.
    void Triangle(const QPointF (&corners)[3], const QColor &fill);

    double devX(double twips) const { return twips * m_sx; }
    double devY(double twips) const { return twips * m_sy; }

private:
    // The marks repeat few texts many times, and shaping costs more than drawing.
    const GraphSurfaceMemory::ShapedLine &shaped(const QString &line) const;
    // glyphs printed and not yet drawn, by font
    struct PendingGlyphs {
        QRawFont font;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    void pendGlyphs(const QGlyphRun &run, const QPointF &origin);
    void flushText();
    void setPen(const QColor &color);
    float penWidth() const { return DrawWidth * m_penScale; }
    // The columns a steep line of the pen covers where it is written as runs of pixels: a whole
    // number of pixels, or 0 where only the painter draws the pen.
    int runWidth() const;
    // The image under the painter when lines in the given colour can be written into it directly.
    QImage *plainImage(const QColor &color) const;
    using PixelRun = GraphSurfaceMemory::PixelRun;
    using DeviceStroke = GraphSurfaceMemory::DeviceStroke;
    static void steepLine(QLineF d, int width, const QSize &size, std::vector<PixelRun> &runs);
    // The run of a column, as wide as the pen: in as many columns about it.
    static void addRun(double column, double y1, double y2, int width, const QSize &size,
                       std::vector<PixelRun> &runs);
    // A stroke in device units, its steep lines as runs of pixels of the given width (none at 0).
    void toDevice(const Stroke &stroke, int width, const QSize &size, DeviceStroke &d) const;
    // Leaves out of the first strokes' runs the pixels that a later stroke's runs write over: what
    // is left of them, by band of columns, in the memory's band runs; then, when given, does what
    // follows with each band.
    void leaveCovered(size_t strokes, const QSize &size, int bandWidth, int bands,
                      const std::function<void(int)> &then);
    static void writeRuns(uchar *bits, qsizetype stride, const std::vector<PixelRun> &runs, QRgb rgb);

    QPainter &m_p;
    bool m_printer = false;
    QColor m_back;
    double m_sx = 1;  // device units per twip
    double m_sy = 1;
    float m_penScale = 1;  // device units per pen width unit
    QFontMetricsF m_metrics;
    GraphSurfaceMemory &m_memory;
    GraphSurfaceMemory::ShapedLines *m_shaped;  // in the current font
    std::vector<PendingGlyphs> m_pending;
    QColor m_pendingColor;
    // The pixels the painter draws for a triangle in the surface's pen width, from its tip; its
    // corners from the tip.
    const std::vector<QPoint> &trianglePixels(const QPointF (&shape)[3]);
};
