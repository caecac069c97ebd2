#include "graph/GraphPicture.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/ShareOut.h"
#include "platform/Twips.h"

namespace {
// The painter hands a copy of more rows than this to its thread pool, whose wake-ups cost more
// than the copy itself on a busy machine.
constexpr int kBandRows = 64;
// The store grows in steps, so that a drag that widens the window reuses it.
constexpr int kStoreStep = 256;
// A row of a whole number of steps would put the pixels of a column on few cache sets, and the
// data lines are written down the columns: the rows are longer by a cache line.
constexpr int kRowPad = 16;

int dotsPerMeter(double twipsPerPixel, double ratio)
{
    return static_cast<int>(std::lround(1440.0 / twipsPerPixel * ratio / 0.0254));
}

int storeSide(int needed, int had) { return std::max(had, (needed + kStoreStep - 1) / kStoreStep * kStoreStep); }

void releaseStore(void *store) { delete static_cast<QImage *>(store); }

// The data lines are written down the columns, each pixel a row from the last: on small pages
// nearly every one of them would miss the processor's cache of addresses. The store lies on
// large pages where the system gives them on request.
constexpr size_t kLargePage = size_t(2) << 20;

void freeStore(void *memory) { std::free(memory); }

QImage newStore(int width, int height)
{
    const size_t bytes = static_cast<size_t>(width) * 4 * static_cast<size_t>(height);
    const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    auto *memory = static_cast<uchar *>(std::aligned_alloc(kLargePage, rounded));
    if (!memory)
        return QImage(width, height, QImage::Format_RGB32);
#ifdef MADV_HUGEPAGE
    madvise(memory, rounded, MADV_HUGEPAGE);
#endif
    return QImage(memory, width, height, width * 4, QImage::Format_RGB32, freeStore, memory);
}
}  // namespace

GraphPicture::GraphPicture(QWidget *parent) : QWidget(parent), m_back(palette().color(QPalette::Window))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void GraphPicture::setBackColor(const QColor &color)
{
    m_back = color;
    update();
}

QSize GraphPicture::deviceSize() const
{
    const double ratio = devicePixelRatioF();
    return QSize(std::max(1, static_cast<int>(std::ceil(width() * ratio))),
                 std::max(1, static_cast<int>(std::ceil(height() * ratio))));
}

void GraphPicture::placeImage(const QSize &size)
{
    // a store that a host's copy still shows is left to it
    const bool shared = !m_image.isNull() && !m_image.isDetached();
    m_image = QImage();
    if (shared || !m_store.isDetached() || m_store.width() < size.width() || m_store.height() < size.height()) {
        const bool reuse = !shared && m_store.isDetached();
        m_store = newStore(storeSide(size.width(), reuse ? m_store.width() - kRowPad : 0) + kRowPad,
                           storeSide(size.height(), reuse ? m_store.height() : 0));
    }
    uchar *const bits = m_store.bits();  // before the image's share of the store, which bits() would copy
    m_image = QImage(bits, size.width(), size.height(), m_store.bytesPerLine(), m_store.format(), releaseStore,
                     new QImage(m_store));
}

void GraphPicture::Cls()
{
    // a picture of the same size is drawn over in its own memory
    const QSize size = deviceSize();
    if (m_image.size() != size || !m_image.isDetached())
        placeImage(size);
    // fonts on the image measure and draw as on the screen, at its device pixels
    const double ratio = devicePixelRatioF();
    m_image.setDotsPerMeterX(dotsPerMeter(Twips::perPixelX(), ratio));
    m_image.setDotsPerMeterY(dotsPerMeter(Twips::perPixelY(), ratio));
    // a large picture's memory is filled faster by several threads than by one
    uchar *const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    const int chunks = std::min(ShareOutChunks(), m_image.height());
    const int rows = (m_image.height() + chunks - 1) / chunks;
    ShareOut(chunks, [&](int c) {
        const int top = c * rows;
        const int height = std::min(rows, m_image.height() - top);
        if (height > 0)
            QImage(bits + top * stride, m_image.width(), height, stride, m_image.format()).fill(m_back);
    });
    update();
}

void GraphPicture::paintEvent(QPaintEvent *event)
{
    if (m_image.size() != deviceSize() && onStale)
        onStale();
    QPainter p(this);
    const double ratio = devicePixelRatioF();
    const QRect shown(QPoint(0, 0), (QSizeF(m_image.size()) / ratio).toSize());
    for (const QRect &r : event->region()) {
        // only what the image leaves uncovered takes the back colour
        for (const QRect &u : QRegion(r) - QRegion(shown))
            p.fillRect(u, m_back);
        const QRect covered = r & shown;
        const int rows = std::max(1, static_cast<int>(kBandRows / ratio));
        for (int y = covered.top(); y <= covered.bottom(); y += rows) {
            const QRect band(covered.left(), y, covered.width(), std::min(rows, covered.bottom() + 1 - y));
            if (ratio == 1.0) {
                p.drawImage(band.topLeft(), m_image, band);
            } else {
                const QRectF source(band.x() * ratio, band.y() * ratio, band.width() * ratio, band.height() * ratio);
                p.drawImage(QRectF(band), m_image, source);
            }
        }
    }
}
