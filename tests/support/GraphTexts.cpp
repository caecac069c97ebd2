/*
 * Finds colliding or cut texts from the pixels of the drawn picture. graphTextOverlaps masks out
 * the plot, lets textBoxes gather the ink of each colour into boxes, then checks each box by
 * itself and against the boxes of other owners. Since ink is told apart by colour, the shown
 * series and the scale need colours that differ: two owners of one colour would get the same boxes
 * and be reported as meeting.
 */
#include "support/GraphTexts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRect>

#include <cmath>
#include <vector>

#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "platform/Twips.h"

namespace {
// The boxes of the texts that pixels of one colour make: pixels up to a blank's width apart side by
// side, or a pixel above one another, belong to one text.
std::vector<QRect> textBoxes(const QImage &image, QRgb colour, const QRect &skipped, int blank)
{
    const int w = image.width();
    const int h = image.height();
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    // Only the exact colour counts as ink, so blended pixels at a glyph's edge are left out.
    const auto ink = [&](int x, int y) { return image.pixel(x, y) == colour && !skipped.contains(x, y); };
    std::vector<QRect> boxes;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[size_t(y0) * size_t(w) + size_t(x0)] || !ink(x0, y0))
                continue;
            QRect box(x0, y0, 1, 1);
            // A flood fill from the first unseen ink pixel, with a list of its own instead of
            // recursion; pixels are marked when they are added, so none enters twice.
            std::vector<QPoint> todo{{x0, y0}};
            seen[size_t(y0) * size_t(w) + size_t(x0)] = 1;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                box |= QRect(p, QSize(1, 1));
                // With blank 2, pixels at x 10 and 12 join across one empty column; those at 10
                // and 13 don't join directly.
                for (int y = std::max(0, p.y() - 1); y <= std::min(h - 1, p.y() + 1); ++y)
                    for (int x = std::max(0, p.x() - blank); x <= std::min(w - 1, p.x() + blank); ++x) {
                        char &s = seen[size_t(y) * size_t(w) + size_t(x)];
                        if (!s && ink(x, y)) {
                            s = 1;
                            todo.emplace_back(x, y);
                        }
                    }
            }
            boxes.push_back(box);
        }
    return boxes;
}
}  // namespace

QStringList TestSupport::graphTextOverlaps(const uclTsmGraph &graph)
{
    const QImage image = graph.Picture()->image().convertToFormat(QImage::Format_RGB32);
    const double ratio = image.devicePixelRatio();
    const auto px = [&](double twips) { return int(std::lround(twips / Twips::perPixelX() * ratio)); };
    const auto py = [&](double twips) { return int(std::lround(twips / Twips::perPixelY() * ratio)); };
    // the plot with its frame, value ticks and time ticks
    const int tick = int(std::ceil(5 * ratio));
    // The greatest Y value lies at the top, so MaxY gives the upper corner; the tick margin goes
    // outward on all four sides.
    const QRect plot(QPoint(px(graph.xPos(graph.MinX())) - tick, py(graph.yPos(graph.MaxY(0), 0)) - tick),
                     QPoint(px(graph.xPos(graph.MaxX())) + tick, py(graph.yPos(graph.MinY(0), 0)) + tick));
    const int blank = int(std::ceil(2 * ratio));
    std::vector<std::pair<QString, std::vector<QRect>>> texts;
    for (int s = 0; s < graph.SampleDataCount(); ++s)
        if (graph.SampleVisible(s))
            texts.emplace_back(graph.ValueName(s), textBoxes(image, graph.ValueColor(s).rgb(), plot, blank));
    texts.emplace_back(QStringLiteral("the titles"), textBoxes(image, graph.ScaleColor().rgb(), plot, blank));
    QStringList faults;
    // Ink of one colour taller than a line is two texts run into one another; ink at the picture's
    // edge is a text cut there.
    const int line = int(std::ceil(QFontMetricsF(graph.Font()).height() * ratio)) + 1;
    for (const auto &[owner, boxes] : texts)
        for (const QRect &box : boxes) {
            // The line height is rounded up with one pixel to spare: 14.2 at ratio 1 gives 16, so
            // a box is reported from 17 on.
            if (box.height() > line)
                faults << QStringLiteral("texts of \"%1\" run into one another at %2,%3 (%4 px high)")
                              .arg(owner)
                              .arg(box.x())
                              .arg(box.y())
                              .arg(box.height());
            if (box.left() == 0 || box.top() == 0 || box.right() == image.width() - 1 || box.bottom() == image.height() - 1)
                faults << QStringLiteral("\"%1\" is cut by the picture's edge at %2,%3").arg(owner).arg(box.x()).arg(box.y());
        }
    // Each pair of owners is compared once. Boxes meet when they share a pixel; two that merely
    // lie side by side pass.
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b)
            for (const QRect &p : texts[a].second)
                for (const QRect &q : texts[b].second)
                    if (p.intersects(q))
                        faults << QStringLiteral("\"%1\" and \"%2\" meet at %3,%4")
                                      .arg(texts[a].first, texts[b].first)
                                      .arg((p & q).x())
                                      .arg((p & q).y());
    return faults;
}
