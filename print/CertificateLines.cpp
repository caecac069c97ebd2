#include "print/CertificateLines.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>

#include "core/WholeCharacters.h"

namespace CertificateLines {
namespace {
constexpr double kTwipsPerInch = 1440;
constexpr int kMeasureDpi = 600;  // as the printer draws
const QString kLineEnd = QStringLiteral("\r\n");

// Widths as a printer at the smallest size gives them, whatever the screen.
class Measure {
public:
    explicit Measure(const QFont &face) : m_font(face)
    {
        m_font.setPointSizeF(SmallestPoints);
        m_font.setBold(false);
        const int dotsPerMeter = int(kMeasureDpi / 0.0254 + 0.5);
        m_device.setDotsPerMeterX(dotsPerMeter);
        m_device.setDotsPerMeterY(dotsPerMeter);
        // at the device's resolution, so that its faces are looked up once, not at each measure
        m_font = QFont(m_font, &m_device);
    }
    double twips(const QString &text) const
    {
        return QFontMetricsF(m_font, &m_device).horizontalAdvance(text) * kTwipsPerInch / m_device.logicalDpiX();
    }

private:
    QFont m_font;
    QImage m_device{1, 1, QImage::Format_RGB32};
};

// The characters of s that one line takes, before any line break.
qsizetype lineLength(const QString &s, const Measure &measure)
{
    qsizetype n = std::min<qsizetype>(LineChars, s.size());
    while (n > 1 && measure.twips(s.left(n)) > LineRoom)
        --n;
    const qsizetype whole = WholeLength(s, n);
    return whole > 0 ? whole : n;
}
}  // namespace

Split Lines(const QString &text, int maxLines, const QFont &face)
{
    const Measure measure(face);
    Split out;
    if (!text.contains(kLineEnd) && lineLength(text, measure) == text.size()) {
        out.lines = QStringList{text};
        out.broken = {false};
        out.single = true;
        out.used = text.size();
        return out;
    }
    qsizetype at = 0;
    bool more = true;
    while (more && out.lines.size() < maxLines) {
        const QString rest = text.mid(at);
        const qsizetype p = rest.indexOf(kLineEnd);
        const QString segment = p >= 0 ? rest.left(p) : rest;
        const qsizetype n = lineLength(segment, measure);
        const bool broken = p >= 0 && n == p;
        out.lines << segment.left(n);
        out.broken << broken;
        out.used = at + n;
        at += broken ? p + kLineEnd.size() : n;
        more = broken || at < text.size();
    }
    return out;
}
}  // namespace CertificateLines
