#include "platform/QmPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "core/FileErrorText.h"
#include "core/JapaneseBreaks.h"
#include "core/UnbrokenParts.h"
#include "core/OneLineText.h"
#include "core/ReplacedFile.h"
#include "core/ResourceStrings.h"
#include "core/SaveAside.h"
#include "core/SaveJournal.h"
#include "core/SaveTarget.h"
#include "core/ShownText.h"
#include "core/WholeCharacters.h"
#include "platform/Printers.h"

namespace {
constexpr double kTwipsPerInch = 1440.0;

// Of a text, paper shows what a line of the screen shows (a stored text of megabytes cut as there),
// so that it is measured and broken as fast as a short one.
QString printedText(const QString &text) { return OneLineText(ShownText(text)); }

constexpr int kDotsPerInch = 600;

// Why the PDF writer could not write the file: it keeps no reason of its own.
int unwrittenReason(const QString &path)
{
    const int code = WriteLimitCode(path, QFileInfo(path).size());
    return code ? code : EIO;
}

// The PDF writer does not report a write that failed: a document is whole when it ends with its
// end-of-file mark and reached the disk. 0 then, else the system's reason as far as it can be told
// (a disk without room, a file size limit, or an I/O error).
int pdfFailure(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    char tail[16] = {};
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const off_t take = std::min<off_t>(std::max<off_t>(size, 0), off_t(sizeof tail));
    const ssize_t n = ::pread(fd, tail, size_t(take), size - take);
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (synced)
        return synced;
    if (n > 0 && QByteArray(tail, int(n)).trimmed().endsWith("%%EOF"))
        return 0;
    return unwrittenReason(path);
}

// Failures are told in the interface language; the texts travel as UTF-8.
PrintFailure failure(int text, const QString &argument = QString())
{
    return PrintFailure(GetResText(text, {argument}).toStdString());
}
}  // namespace

QmPrinter::QmPrinter(const QString &deviceName, const QString &pdfFile) : m_deviceName(deviceName)
{
    const QString fixed = Printers::pdfFile();
    const bool asked = deviceName == Printers::AskPdfDeviceName();
    const QString pdf = asked ? pdfFile : fixed;
    if (asked && pdf.isEmpty())
        throw failure(30006);
    if (asked || (!fixed.isEmpty() && deviceName == Printers::PdfDeviceName(fixed))) {
        // Written aside (beside the target where its folder allows) and put in its place only when the
        // document ends; through a link to its target, the link left a link, as every other file the
        // user names is saved.
        m_pdfTarget = SaveTarget(pdf);
        // a file the user may not write is not replaced, on this road as on every other
        if (const QString refused = ReplaceRefusal(m_pdfTarget); !refused.isEmpty())
            throw PrintFailure(refused.toStdString());
        m_replaced = std::make_unique<ReplacedFile>(m_pdfTarget);
        m_journal = std::make_unique<SaveJournal>();
        m_pdfFile = std::make_unique<AsideFile>(m_pdfTarget, *m_journal);
        if (!m_pdfFile->isOpen())
            throw pdfFileFailure(FileErrorText(*m_pdfFile));
        m_pdfFile->close();
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(m_pdfFile->fileName());
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
        if (info.isNull())
            throw failure(30008, deviceName);
        m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    m_printer->setResolution(kDotsPerInch);
    m_printer->setDocName(QStringLiteral("QM-7T Data Logger"));
    m_font = QFont(m_font, m_printer.get());
}

QmPrinter::~QmPrinter()
{
    if (!m_ended)
        KillDoc();
}

int QmPrinter::Orientation() const
{
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

bool QmPrinter::setOrientation(int orientation)
{
    if (orientation != 1 && orientation != 2)
        return false;
    return m_printer->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

double QmPrinter::dotsPerTwip() const { return m_printer->resolution() / kTwipsPerInch; }

double QmPrinter::ScaleWidth() const { return m_printer->width() / dotsPerTwip(); }
double QmPrinter::ScaleHeight() const { return m_printer->height() / dotsPerTwip(); }

double QmPrinter::Width() const
{
    return m_printer->pageLayout().fullRectPixels(m_printer->resolution()).width() / dotsPerTwip();
}

double QmPrinter::Height() const
{
    return m_printer->pageLayout().fullRectPixels(m_printer->resolution()).height() / dotsPerTwip();
}

void QmPrinter::useFont(const QFont &font)
{
    if (!(font == m_font))
        m_font = QFont(font, m_printer.get());
}

void QmPrinter::setFont(const QFont &font) { useFont(font); }

void QmPrinter::setFontName(const QString &name)
{
    QFont font = m_font;
    font.setFamilies(ProgramFaces(name));
    useFont(font);
}

void QmPrinter::setFontSize(double points)
{
    QFont font = m_font;
    font.setPointSizeF(points);
    useFont(font);
}

void QmPrinter::setFontBold(bool bold)
{
    QFont font = m_font;
    font.setBold(bold);
    useFont(font);
}

double QmPrinter::widthIn(const QFont &font, const QString &text) const
{
    if (!(font == m_measuredFont)) {
        m_widths.insert(m_measuredFont, std::exchange(m_measured, m_widths.take(font)));
        m_measuredFont = font;
    }
    const QString line = printedText(text);
    if (const auto at = m_measured.constFind(line); at != m_measured.constEnd())
        return *at;
    const double width = QFontMetricsF(font, m_printer.get()).horizontalAdvance(line) / dotsPerTwip();
    m_measured.insert(line, width);
    return width;
}

double QmPrinter::TextWidth(const QString &text) const { return widthIn(m_font, text); }

const QmPrinter::Fit &QmPrinter::fitted(const QString &text, double room, bool shrink) const
{
    if (m_fit.text == text && m_fit.room == room && m_fit.shrink == shrink && m_fit.base == m_font)
        return m_fit;
    QFont font = m_font;
    const double width = widthIn(font, text);
    m_fit = {text, room, shrink, m_font, font, {printedText(text)}, width};
    if (width <= room || width <= 0)
        return m_fit;
    // Widths follow the size closely but not exactly (hinting, rounding): step down until it fits,
    // or until the text would be too small to read.
    const double smallest = shrink ? std::min(SmallestFittedPoints, font.pointSizeF()) : font.pointSizeF();
    double size = std::max(smallest, font.pointSizeF() * std::max(room, 0.0) / width);
    for (int i = 0; i < 8; ++i) {
        font.setPointSizeF(size);
        if (size <= smallest || widthIn(font, text) <= room)
            break;
        size = std::max(smallest, size * 0.97);
    }
    m_fit.font = font;
    m_fit.lines = brokenLines(font, text, room);
    m_fit.width = 0;
    for (const QString &line : std::as_const(m_fit.lines))
        m_fit.width = std::max(m_fit.width, widthIn(font, line));
    return m_fit;
}

QStringList QmPrinter::brokenLines(const QFont &font, const QString &text, double room) const
{
    QString rest = printedText(text);
    if (room <= 0)
        return {rest};
    rest = rest.trimmed();
    QStringList lines;
    // a date goes on over a second line only between its date and its time, a number never; a part
    // wider than the room alone breaks as any word does
    const QStringList parts = UnbrokenParts(rest);
    for (qsizetype k = 0; k < parts.size() && widthIn(font, parts[k]) <= room; ++k) {
        const QString line = lines.isEmpty() ? parts[k] : lines.last() + u' ' + parts[k];
        if (!lines.isEmpty() && widthIn(font, line) <= room)
            lines.last() = line;
        else
            lines << parts[k];
        if (k + 1 == parts.size())
            return lines;
    }
    lines.clear();
    while (!rest.isEmpty()) {
        if (widthIn(font, rest) <= room || rest.size() == 1) {
            lines << rest;
            break;
        }
        // the longest start that fits, one character at least
        qsizetype lo = 1, hi = rest.size() - 1;
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (widthIn(font, rest.left(mid)) <= room)
                lo = mid;
            else
                hi = mid - 1;
        }
        // a character wider than the room alone is cut where it must
        qsizetype at = WholeLength(rest, lo);
        if (at == 0)
            at = lo;
        bool atWord = false;
        for (qsizetype i = at; i > 0; --i) {
            if (rest[i - 1] == u' ' || rest[i] == u'(') {
                at = i;
                atWord = true;
                break;
            }
        }
        // Japanese words have no blank between them
        if (!atWord) {
            const QList<qsizetype> breaks = JapaneseBreaks(rest.left(at + 1));
            if (!breaks.isEmpty())
                at = breaks.last();
        }
        lines << rest.left(at).trimmed();
        rest = rest.mid(at).trimmed();
    }
    return lines;
}

double QmPrinter::lineHeight(const QFont &font) const
{
    return QFontMetricsF(font, m_printer.get()).height() / dotsPerTwip();
}

double QmPrinter::FittedWidth(const QString &text, double room) const { return fitted(text, room).width; }

double QmPrinter::FittedHeight(const QString &text, double room) const { return heightOf(fitted(text, room)); }

double QmPrinter::heightOf(const Fit &fit) const
{
    return fit.lines.size() > 1 ? double(fit.lines.size()) * lineHeight(fit.font) : lineHeight(m_font);
}

double QmPrinter::FittedPoints(const QString &text, double room) const { return fitted(text, room).font.pointSizeF(); }

double QmPrinter::PrintFitted(const QString &text, double room, bool centred)
{
    return printFit(fitted(text, room), centred);
}

double QmPrinter::WrappedWidth(const QString &text, double room) const { return fitted(text, room, false).width; }

double QmPrinter::WrappedHeight(const QString &text, double room) const
{
    return heightOf(fitted(text, room, false));
}

double QmPrinter::PrintWrapped(const QString &text, double room, bool centred)
{
    return printFit(fitted(text, room, false), centred);
}

double QmPrinter::printFit(const Fit &fitRef, bool centred)
{
    const Fit fit = fitRef;  // printing measures again, which may replace the kept fit
    const QFont own = m_font;
    const double x = CurrentX;
    const double y = CurrentY;
    const double ownHeight = lineHeight(own);
    const double height = lineHeight(fit.font);
    m_font = fit.font;
    // One smaller line stays centred on the line the current font would take; several lines start
    // at its top.
    double top = fit.lines.size() > 1 ? y : y + (ownHeight - height) / 2;
    for (const QString &line : fit.lines) {
        CurrentX = centred ? x + (fit.width - widthIn(m_font, line)) / 2 : x;
        CurrentY = top;
        Print(line, false);
        top += height;
    }
    CurrentY = y;
    m_font = own;
    return heightOf(fit);
}

double QmPrinter::TextHeight(const QString &) const { return lineHeight(m_font); }

QPainter &QmPrinter::painter()
{
    m_painterFont.reset();  // the caller may set a font of its own
    return activePainter();
}

QPainter &QmPrinter::activePainter()
{
    if (m_ended)
        throw failure(30012);
    if (!m_painter.isActive() && !m_painter.begin(m_printer.get()))
        throw failure(30009, m_deviceName);
    return m_painter;
}

void QmPrinter::setPen()
{
    QPen pen(ForeColor);
    pen.setWidthF(DrawWidth * m_printer->resolution() / double(kDotsPerInch));
    activePainter().setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
}

void QmPrinter::Line(double x1, double y1, double x2, double y2)
{
    setPen();
    const double s = dotsPerTwip();
    m_painter.drawLine(QPointF(x1 * s, y1 * s), QPointF(x2 * s, y2 * s));
    CurrentX = x2;
    CurrentY = y2;
}

void QmPrinter::Box(double x1, double y1, double x2, double y2)
{
    setPen();
    const double s = dotsPerTwip();
    m_painter.drawRect(QRectF(QPointF(x1 * s, y1 * s), QPointF(x2 * s, y2 * s)));
    CurrentX = x2;
    CurrentY = y2;
}

void QmPrinter::Print(const QString &text, bool lineEnd)
{
    QPainter &p = activePainter();
    // setting a font, even the same, has the painter look its faces up again at the next text
    if (!m_painterFont || !(*m_painterFont == m_font)) {
        p.setFont(m_font);
        m_painterFont = m_font;
    }
    p.setPen(ForeColor);
    const QFontMetricsF metrics(m_font, m_printer.get());
    const double s = dotsPerTwip();
    const double y = CurrentY * s;
    p.drawText(QPointF(CurrentX * s, y + metrics.ascent()), printedText(text));
    if (lineEnd) {
        CurrentX = 0;
        CurrentY = (y + metrics.height()) / s;
    } else {
        CurrentX += widthIn(m_font, text);
    }
}

void QmPrinter::NewPage()
{
    activePainter();
    if (!m_printer->newPage()) {
        // The PDF writer takes no new page once its file failed: the file's problem is the news.
        if (m_pdfFile)
            throw pdfFileFailure(SystemErrorText(unwrittenReason(m_pdfFile->fileName())));
        throw failure(30010, m_deviceName);
    }
    CurrentX = 0;
    CurrentY = 0;
}

void QmPrinter::EndDoc()
{
    activePainter();  // an empty document is still one page
    m_ended = true;
    const bool ended = m_painter.end() && m_printer->printerState() != QPrinter::Error;
    if (!ended) {
        if (m_pdfFile) {
            const PrintFailure why = pdfFileFailure(SystemErrorText(unwrittenReason(m_pdfFile->fileName())));
            m_pdfFile->remove();
            throw why;
        }
        throw failure(30011, m_deviceName);
    }
    int error = m_pdfFile ? pdfFailure(m_pdfFile->fileName()) : 0;
    // the target may have been write-protected while the document was drawn
    if (!error && m_pdfFile)
        error = UnwritableCode(m_pdfTarget);
    if (error) {
        const PrintFailure why = pdfFileFailure(SystemErrorText(error));
        m_pdfFile->remove();
        throw why;
    }
    if (m_pdfFile) {
        // The report takes the earlier file's place with all that file had, once it is written
        // whole; a failure keeps the earlier file.
        if (const int failed = m_replaced->replaceWith(m_pdfFile->fileName(), true, m_journal.get())) {
            m_pdfFile->remove();
            throw pdfFileFailure(SystemErrorText(failed));
        }
        m_pdfFile->keep();
    }
}

PrintFailure QmPrinter::pdfFileFailure(const QString &reason) const
{
    const QString why = QDir::toNativeSeparators(m_pdfTarget) + QStringLiteral(": ") + reason;
    return PrintFailure(why.toStdString());
}

void QmPrinter::KillDoc()
{
    m_ended = true;
    if (m_painter.isActive()) {
        if (!m_pdfFile)
            m_printer->abort();
        m_painter.end();
    }
    if (m_pdfFile)
        m_pdfFile->remove();
}
