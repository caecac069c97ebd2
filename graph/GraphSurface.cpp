/*
 * Draws text, lines, strokes and marks given mostly in twips through a QPainter, and writes pixels
 * straight into the image where that gives the same picture. Screen text is collected as glyphs
 * and drawn by flushText, which the other drawing methods call first so that things stay stacked
 * in call order. Strokes turns its lines into vertical pixel runs, drops the covered ones and
 * writes the rest in bands, leaving to the painter what does not qualify. Shaped text, learned
 * triangles and work buffers live in the GraphSurfaceMemory passed in, so they can serve later
 * surfaces.
 */
#include "graph/GraphSurface.h"

#include <QGlyphRun>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/ShareOut.h"

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr double kPointsPerInch = 72.0;
// A pen of one device pixel is a hairline at a printer's resolution, a pale trace barely seen on paper.
constexpr double kThinnestPrintedLine = 0.5;  // points
}

GraphSurfaceMemory::ShapedLines &GraphSurfaceMemory::shapedLines(const QFont &font, const QPaintDevice &device,
                                                                   bool printer)
{
    constexpr qsizetype kFonts = 16;
    constexpr qsizetype kLines = 4096;
    // The resolution belongs to the key because widths are in device pixels, and the printer mark
    // because a printer's entries carry no glyphs.
    const QString key = QStringLiteral("%1/%2/%3/%4")
                            .arg(font.key())
                            .arg(device.logicalDpiX())
                            .arg(device.logicalDpiY())
                            .arg(printer ? 'p' : 's');
    // A seventeenth font empties the lists of all fonts, so a list obtained earlier must not be
    // used after this call; setFont fetches its own again.
    if (m_shaped.size() >= kFonts && !m_shaped.contains(key))
        m_shaped.clear();
    ShapedLines &lines = m_shaped[key];
    // The limit is tested only when a font is selected, so a list may outgrow it meanwhile but is
    // not emptied during a drawing call.
    if (lines.size() >= kLines)
        lines.clear();
    return lines;
}

GraphSurface::GraphSurface(QPainter &painter, const QColor &backColor, GraphSurfaceMemory &memory, float pixelRatio)
    : m_p(painter), m_back(backColor), m_penScale(pixelRatio), m_metrics(painter.font(), painter.device()),
      m_memory(memory)
{
    QPaintDevice *d = painter.device();
    // Has to be known before shapedLines is asked, as it is part of the key.
    m_printer = dynamic_cast<QPagedPaintDevice *>(d) != nullptr;
    m_shaped = &m_memory.shapedLines(painter.font(), *d, m_printer);
    // Pixels per twip: at 96 dpi this is 1/15, so 15 twips make one pixel.
    m_sx = d->logicalDpiX() / kTwipsPerInch;
    m_sy = d->logicalDpiY() / kTwipsPerInch;
    if (m_printer)
        m_back = QColor(255, 255, 255);
}

// Text still pending would be lost otherwise. The painter must therefore stay active until the
// surface is gone.
GraphSurface::~GraphSurface() { flushText(); }

double GraphSurface::ScaleWidth() const { return m_p.device()->width() / m_sx; }
double GraphSurface::ScaleHeight() const { return m_p.device()->height() / m_sy; }

// The widest line counts. At 96 dpi a line of 100 pixels gives 1500 twips.
double TextWidthTwips(const QFontMetricsF &metrics, const QPaintDevice &device, const QString &text)
{
    double w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = std::max(w, metrics.horizontalAdvance(line));
    return w * kTwipsPerInch / device.logicalDpiX();
}

double TextHeightTwips(const QFontMetricsF &metrics, const QPaintDevice &device, const QString &text)
{
    // Line breaks plus one, so an empty text still has the height of one line.
    return (text.count(QLatin1Char('\n')) + 1) * metrics.height() * kTwipsPerInch / device.logicalDpiY();
}

// Looks a single line up in the current font's list and shapes it on first use. The reference
// points into that list, so use it before the next lookup, whose insertion may move entries.
const GraphSurfaceMemory::ShapedLine &GraphSurface::shaped(const QString &line) const
{
    auto found = m_shaped->constFind(line);
    if (found != m_shaped->constEnd())
        return *found;
    GraphSurfaceMemory::ShapedLine shape{m_metrics.horizontalAdvance(line), {}};
    // a printer's text stays text; the screen's is drawn from its glyphs
    if (!m_printer) {
        QTextLayout layout(line, m_p.font(), m_p.device());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        shape.glyphs = layout.glyphRuns();
    }
    return *m_shaped->insert(line, shape);
}

double GraphSurface::TextWidth(const QString &text) const
{
    // The cache is keyed by single lines, so a text with breaks is measured without it.
    if (text.contains(QLatin1Char('\n')))
        return TextWidthTwips(m_metrics, *m_p.device(), text);
    return shaped(text).advance * kTwipsPerInch / m_p.device()->logicalDpiX();
}

double GraphSurface::TextHeight(const QString &text) const
{
    return TextHeightTwips(m_metrics, *m_p.device(), text);
}

QFont GraphSurface::font() const { return m_p.font(); }

void GraphSurface::setFont(const QFont &font)
{
    flushText();
    m_p.setFont(font);
    // The metrics and the shaped list both belong to the painter's font and have to change along
    // with it, or widths and glyphs would come from the old one.
    m_metrics = QFontMetricsF(font, m_p.device());
    m_shaped = &m_memory.shapedLines(font, *m_p.device(), m_printer);
}

void GraphSurface::setPen(const QColor &color)
{
    QPen pen(color);
    // On a printer the pen is at least half a point wide: at 600 dpi that is 0.5 * 600 / 72, about
    // 4.2 pixels.
    pen.setWidthF(m_printer ? std::max<double>(penWidth(), kThinnestPrintedLine * m_sx * kTwipsPerInch / kPointsPerInch)
                            : penWidth());
    pen.setStyle(DashDotDot ? Qt::DashDotDotLine : Qt::SolidLine);
    m_p.setPen(pen);
}

void GraphSurface::Line(double x1, double y1, double x2, double y2, const QColor &color)
{
    flushText();
    setPen(color);
    m_p.drawLine(QPointF(devX(x1), devY(y1)), QPointF(devX(x2), devY(y2)));
}

void GraphSurface::Box(double x1, double y1, double x2, double y2, const QColor &color)
{
    flushText();
    setPen(color);
    m_p.setBrush(Qt::NoBrush);
    m_p.drawRect(QRectF(QPointF(devX(x1), devY(y1)), QPointF(devX(x2), devY(y2))));
}

void GraphSurface::Print(const QString &text)
{
    if (m_printer)
        setPen(ForeColor);
    else if (ForeColor != m_pendingColor)
        flushText();
    m_pendingColor = ForeColor;
    const QStringList lines = text.contains(QLatin1Char('\n')) ? text.split(QLatin1Char('\n')) : QStringList{text};
    // Kept in device pixels through the loop and turned back into twips only at the end. Each line
    // of the text starts at the same CurrentX.
    double y = devY(CurrentY);
    for (const QString &line : lines) {
        if (m_printer) {
            m_p.drawText(QPointF(devX(CurrentX), y + m_metrics.ascent()), line);
        } else {
            // the glyphs stand on the line's baseline, an ascent below its top
            const QPointF origin(devX(CurrentX), y);
            for (const QGlyphRun &run : shaped(line).glyphs)
                pendGlyphs(run, origin);
        }
        y += m_metrics.height();
    }
    // The next text starts at the left edge, under the last line printed.
    CurrentX = 0;
    CurrentY = y / m_sy;
}

// Gathers glyphs by font, so that many short texts end in one drawGlyphRun call per font. Indexes
// and positions must stay parallel, and each position already includes its text's origin.
void GraphSurface::pendGlyphs(const QGlyphRun &run, const QPointF &origin)
{
    const QRawFont font = run.rawFont();
    auto pending = std::find_if(m_pending.begin(), m_pending.end(), [&](const PendingGlyphs &p) { return p.font == font; });
    if (pending == m_pending.end())
        pending = m_pending.insert(m_pending.end(), {font, {}, {}});
    pending->indexes.append(run.glyphIndexes());
    for (const QPointF &at : run.positions())
        pending->positions.append(at + origin);
}

void GraphSurface::flushText()
{
    // Returns without touching the pen when nothing waits.
    if (m_pending.empty())
        return;
    // Uses the colour the text was printed in, since ForeColor may have changed by now. This
    // replaces the painter's pen, which is why callers flush before they set their own.
    setPen(m_pendingColor);
    for (const PendingGlyphs &pending : m_pending) {
        QGlyphRun run;
        run.setRawFont(pending.font);
        run.setGlyphIndexes(pending.indexes);
        run.setPositions(pending.positions);
        m_p.drawGlyphRun(QPointF(), run);
    }
    m_pending.clear();
}

// Pen width in whole pixels for direct writing, or 0 when the painter has to draw: 0.5 gives 1, 3
// gives 3, while 2.5 and 6 give 0.
int GraphSurface::runWidth() const
{
    // a pen of one window pixel on an image at a scale factor is several device pixels wide
    constexpr float kWidest = 4;
    const float w = penWidth();
    if (w <= 1)
        return 1;
    return w <= kWidest && w == std::floor(w) ? static_cast<int>(w) : 0;
}

// Returns the painter's image when writing pixels directly matches what the painter would do, else
// null. Direct writes bypass clipping, transforms, smoothing and blending, so none of these may be
// in force and the colour must be opaque. The accepted formats hold an opaque colour as the same
// 32-bit value.
QImage *GraphSurface::plainImage(const QColor &color) const
{
    if (m_printer || m_p.device()->devType() != QInternal::Image || runWidth() == 0 || DashDotDot
        || color.alpha() != 255 || m_p.hasClipping() || !m_p.deviceTransform().isIdentity()
        || m_p.testRenderHint(QPainter::Antialiasing) || m_p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    auto *image = static_cast<QImage *>(m_p.device());
    const QImage::Format f = image->format();
    // a shared image would be copied by the write, away from the painter's
    if (!image->isDetached()
        || (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied))
        return nullptr;
    return image;
}

void GraphSurface::Strokes(const std::vector<Stroke> &strokes)
{
    flushText();
    // A long record is mostly lines within one pixel column. The painter's rasterizer costs several
    // times more a pixel than writing the column's run of pixels, which is what it would draw.
    std::vector<DeviceStroke> &device = m_memory.deviceStrokes;
    // Only ever grown, so the inner buffers keep their capacity. It may hold more entries than
    // there are strokes; count is the bound to use.
    if (device.size() < strokes.size())
        device.resize(strokes.size());
    const size_t count = strokes.size();
    QImage *written = nullptr;
    std::vector<char> plain(count);
    // Strokes differ only in colour here, so those that qualify all yield the same image.
    for (size_t i = 0; i < count; ++i) {
        QImage *image = plainImage(strokes[i].color);
        plain[i] = image != nullptr;
        if (image)
            written = image;
    }
    const int width = written ? runWidth() : 0;
    const QSize size = written ? written->size() : QSize();
    // Each call fills only its own device[i], so the calls don't depend on one another.
    ShareOut(static_cast<int>(count), [&](int i) {
        toDevice(strokes[size_t(i)], plain[size_t(i)] ? width : 0, size, device[size_t(i)]);
    });
    // The picture's columns in bands, each written by one thread: a band is whole cache lines wide.
    const int bandWidth = written ? (size.width() / ShareOutChunks() + 16) / 16 * 16 : 1;
    const int bands = written ? (size.width() + bandWidth - 1) / bandWidth : 0;
    uchar *const bits = written ? written->bits() : nullptr;
    const qsizetype stride = written ? written->bytesPerLine() : 0;
    // Refers to the vector itself, so it stays valid when leaveCovered resizes it before the first
    // write.
    const std::vector<std::vector<PixelRun>> &pieces = m_memory.bandRuns;
    const auto write = [&](int band, size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            writeRuns(bits, stride, pieces[size_t(band) * count + k], strokes[k].color.rgb());
    };
    // Once covered pixels are left out, no two strokes' runs share a pixel and they can be written in
    // any order; a stroke's lines that the painter draws come between its runs and the next stroke's.
    // Where only the last stroke has such lines, each band is written as soon as it is known.
    const auto painted = [&](size_t i) { return !device[i].lines.empty() || !device[i].points.empty(); };
    bool atOnce = true;
    // Lines or points of the last stroke don't count, as they come after all the runs anyway.
    for (size_t i = 0; i + 1 < count; ++i)
        atOnce = atOnce && !painted(i);
    if (written) {
        const std::function<void(int)> writeAll = [&](int b) { write(b, 0, count); };
        leaveCovered(count, size, bandWidth, bands, atOnce ? writeAll : std::function<void(int)>());
    }
    // If stroke 0 of two has painter lines, its runs are written, its lines drawn, and then the
    // runs of stroke 1 follow. If only stroke 1 has them, all runs are already in place and begin
    // = 2 skips the writing.
    size_t begin = atOnce ? count : 0;  // the first stroke whose runs are still to be written
    for (size_t i = 0; i < count; ++i) {
        const DeviceStroke &d = device[i];
        // The last stroke passes even with nothing for the painter, because the runs still waiting
        // are written below.
        if (!painted(i) && i + 1 < count)
            continue;
        if (begin <= i)
            ShareOut(bands, [&](int b) { write(b, begin, i + 1); });
        begin = i + 1;
        setPen(strokes[i].color);
        if (!d.lines.empty())
            m_p.drawLines(d.lines.data(), static_cast<int>(d.lines.size()));
        if (!d.points.empty())
            m_p.drawPoints(d.points.data(), static_cast<int>(d.points.size()));
    }
}

void GraphSurface::toDevice(const Stroke &stroke, int width, const QSize &size, DeviceStroke &d) const
{
    d.lines.clear();
    d.points.clear();
    d.runs.clear();
    d.lines.reserve(stroke.lines.size());
    d.runs.reserve(stroke.lines.size() * 2 * static_cast<size_t>(width));
    for (const QLineF &l : stroke.lines) {
        const QLineF line(devX(l.x1()), devY(l.y1()), devX(l.x2()), devY(l.y2()));
        // A line that is at least as steep as it is wide, or stays in one pixel column, becomes
        // vertical runs. Flatter ones go to the painter, as do all lines when width is 0.
        if (width > 0 && (std::fabs(line.dy()) >= std::fabs(line.dx()) || std::floor(line.x1()) == std::floor(line.x2())))
            steepLine(line, width, size, d.runs);
        else
            d.lines.push_back(line);
    }
    d.points.reserve(stroke.points.size());
    for (const QPointF &p : stroke.points)
        d.points.emplace_back(devX(p.x()), devY(p.y()));
}

void GraphSurface::steepLine(QLineF d, int width, const QSize &size, std::vector<PixelRun> &runs)
{
    if (d.x1() > d.x2())
        d = QLineF(d.p2(), d.p1());
    // The columns are cut to just outside the image, so a line reaching far beyond it costs no
    // more steps than the image is wide.
    const double first = std::max(-1.0, std::floor(d.x1()));
    const double last = std::min(static_cast<double>(size.width()), std::floor(d.x2()));
    // One column, or a line wholly beside the image, which addRun then sorts out by its column.
    // Past this point the ends lie in different columns, so the slope's divisor is not 0.
    if (first >= last) {
        addRun(std::floor(d.x1()), d.y1(), d.y2(), width, size, runs);
        return;
    }
    // in each column the rows from where the line enters it to where it leaves
    const double slope = d.dy() / d.dx();
    const auto yAt = [&](double x) { return d.y1() + (x - d.x1()) * slope; };
    // From (10.5, 0) to (12.5, 8) the slope is 4: column 10 gets y 0 to 2, column 11 gets 2 to 6
    // and column 12 gets 6 to 8. Neighbours share a row, so the trace has no gaps.
    for (double c = first; c <= last; ++c)
        addRun(c, c == first ? yAt(std::max(c, d.x1())) : yAt(c), c == last ? d.y2() : yAt(c + 1), width, size,
               runs);
}

void GraphSurface::addRun(double column, double y1, double y2, int width, const QSize &size,
                          std::vector<PixelRun> &runs)
{
    const double low = std::floor(std::min(y1, y2));
    const double high = std::floor(std::max(y1, y2));
    // also what is not a number is left out
    if (!(column >= -width && column < size.width() + width && high >= 0 && low < size.height()))
        return;
    // Cut to the image while still a double, so that the conversion to int cannot overflow.
    const int top = low > 0 ? static_cast<int>(low) : 0;
    const int bottom = high < size.height() - 1 ? static_cast<int>(high) : size.height() - 1;
    // The pen is centred on the column: for column 10, width 3 covers 9 to 11 and width 2 covers 9
    // and 10. Columns outside the image are left out, which writeRuns relies on.
    const int first = static_cast<int>(column) - width / 2;
    for (int x = std::max(first, 0); x < std::min(first + width, size.width()); ++x)
        runs.push_back({x, top, bottom});
}

// Reduces the runs to the pixels that stay visible. Within each band it goes from the last stroke
// to the first, marks rows as covered and keeps only what was still open, so each pixel is written
// once by the topmost stroke. The pieces of stroke i in band b land in entry b * strokes + i.
void GraphSurface::leaveCovered(size_t strokes, const QSize &size, int bandWidth, int bands,
                                const std::function<void(int)> &then)
{
    // the rows covered so far in each column, one bit a row
    const int words = (size.height() + 63) / 64;
    std::vector<quint64> &covered = m_memory.coveredRows;
    covered.resize(std::max(covered.size(), static_cast<size_t>(size.width()) * static_cast<size_t>(words)));
    std::vector<std::vector<PixelRun>> &pieces = m_memory.bandRuns;
    if (pieces.size() < static_cast<size_t>(bands) * strokes)
        pieces.resize(static_cast<size_t>(bands) * strokes);
    ShareOut(bands, [&](int b) {
        const int x0 = b * bandWidth;
        const int x1 = std::min(x0 + bandWidth, size.width());
        // The bits of a column lie together, so a band clears and changes only words of its own
        // columns.
        std::fill(covered.begin() + qsizetype(x0) * words, covered.begin() + qsizetype(x1) * words, 0);
        for (size_t i = strokes; i-- > 0;) {
            std::vector<PixelRun> &open = pieces[size_t(b) * strokes + i];
            // Emptied even where the stroke has no run in this band, since pieces of an earlier
            // drawing may still be there.
            open.clear();
            for (const PixelRun &run : m_memory.deviceStrokes[i].runs) {
                if (run.x < x0 || run.x >= x1)
                    continue;
                quint64 *column = covered.data() + static_cast<size_t>(run.x) * static_cast<size_t>(words);
                int start = -1;  // first row of an open piece
                for (int w = run.top / 64; w <= run.bottom / 64; ++w) {
                    const int low = std::max(run.top - w * 64, 0);
                    const int high = std::min(run.bottom - w * 64, 63);
                    // Bits low to high of this word. For rows 10 to 20 the first part keeps bits 0
                    // to 20 and the second removes 0 to 9; neither shift reaches 64, which would
                    // be undefined.
                    const quint64 range = (~quint64(0) >> (63 - high)) & (~quint64(0) << low);
                    // With rows 13 to 15 already covered, a run of 10 to 20 leaves 10 to 12 and 16
                    // to 20 open.
                    const quint64 bits = range & ~column[w];
                    column[w] |= range;
                    // the pieces are the runs of set bits
                    for (int bit = low; bit <= high;) {
                        const bool set = (bits >> bit) & 1;
                        // Shifted so that the lowest set bit marks where the present stretch of
                        // equal bits ends. When none is set, the stretch reaches the end of the
                        // word.
                        const quint64 rest = (set ? ~bits : bits) >> bit;
                        const int length = rest ? std::countr_zero(rest) : 64 - bit;
                        if (set && start < 0)
                            start = w * 64 + bit;
                        if (!set && start >= 0) {
                            open.push_back({run.x, start, w * 64 + bit - 1});
                            start = -1;
                        }
                        bit += length;
                    }
                }
                // A piece may cross from one word into the next, so it is closed only at a covered
                // row or here, at the run's end.
                if (start >= 0)
                    open.push_back({run.x, start, run.bottom});
            }
        }
        // Runs as soon as this band is complete, without waiting for the others.
        if (then)
            then(b);
    });
}

// Has no bounds checks: runs must already be cut to the image, and a pixel must be 32 bits wide.
void GraphSurface::writeRuns(uchar *bits, qsizetype stride, const std::vector<PixelRun> &runs, QRgb rgb)
{
    for (const PixelRun &run : runs) {
        uchar *row = bits + run.top * stride;
        for (int y = run.top; y <= run.bottom; ++y, row += stride)
            reinterpret_cast<QRgb *>(row)[run.x] = rgb;
    }
}

void GraphSurface::Triangle(const QPointF (&corners)[3], const QColor &fill)
{
    flushText();
    // Stays set afterwards, so text printed next takes the fill colour unless it is changed.
    ForeColor = fill;
    // A row of marks repeats one triangle at whole-pixel steps: on a plain picture its pixels are
    // found once, by the painter, and written at each place.
    QImage *image = plainImage(fill);
    const QPoint tip = corners[0].toPoint();
    // The stored pixels fit only a tip at a whole pixel; a fractional one would round differently,
    // so the painter draws it.
    if (!image || corners[0] != QPointF(tip)) {
        setPen(fill);
        m_p.setBrush(fill);
        m_p.drawPolygon(corners, 3);
        m_p.setBrush(Qt::NoBrush);
        return;
    }
    // Measured from the tip, so equal marks at different places find the same learned shape.
    const QPointF shape[3] = {QPointF(0, 0), corners[1] - tip, corners[2] - tip};
    const QRgb rgb = fill.rgb();
    uchar *const bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    const int width = image->width();
    const int height = image->height();
    for (const QPoint &d : trianglePixels(shape)) {
        const QPoint at = tip + d;
        if (at.x() >= 0 && at.y() >= 0 && at.x() < width && at.y() < height)
            reinterpret_cast<QRgb *>(bits + at.y() * stride)[at.x()] = rgb;
    }
}

// Returns the pixels of a triangle relative to its tip, drawing it once on a small mask when shape
// and pen width are new. The reference lasts only until the next call, which may drop or move
// entries.
const std::vector<QPoint> &GraphSurface::trianglePixels(const QPointF (&shape)[3])
{
    std::vector<GraphSurfaceMemory::LearnedTriangle> &learned = m_memory.triangles;
    for (const GraphSurfaceMemory::LearnedTriangle &t : learned)
        if (std::equal(shape, shape + 3, t.shape) && t.penWidth == penWidth())
            return t.pixels;
    GraphSurfaceMemory::LearnedTriangle t;
    std::copy(shape, shape + 3, t.shape);
    t.penWidth = penWidth();
    // The margin leaves room for the outline, half of which lies outside the shape; plainImage
    // admits pens up to 4 wide.
    const QRect box = QPolygonF({shape[0], shape[1], shape[2]}).boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2);
    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    QPen pen(Qt::black);
    pen.setWidthF(t.penWidth);
    p.setPen(pen);
    p.setBrush(pen.color());
    // The box may start at negative coordinates, so the shape is moved to the mask's origin;
    // adding the box's corner below moves the pixels back.
    p.translate(-box.topLeft());
    p.drawPolygon(shape, 3);
    p.end();
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (qAlpha(mask.pixel(x, y)) != 0)
                t.pixels.push_back(box.topLeft() + QPoint(x, y));
    // the corners' rounding gives a row of marks a few shapes
    if (learned.size() >= 16)
        learned.erase(learned.begin());
    learned.push_back(std::move(t));
    return learned.back().pixels;
}
