#include "logs/trend/clsIntervals.h"

#include <utility>

#include "link/modBinaryDump.h"
#include "logs/trend/modTrendFile.h"

using namespace DumpLayout;

namespace {
bool isMarker(const QByteArray &b, int pos)
{
    return pos >= 0 && pos + 1 < b.size() && quint8(b[pos]) == 0xEE && quint8(b[pos + 1]) == 0xEE;
}

bool pageEndsAt(const QByteArray &b, int pos)
{
    return pos >= b.size() || quint8(b[pos]) == 0xFF;
}

enum class Section { Header, Trailer, Data };

Section sectionOf(quint8 kind)
{
    if (kind == 0x00 || kind == 0x40)
        return Section::Header;
    // a trailer's first channel block, or its end block when it has none
    if ((kind >= 0x20 && kind <= 0x26) || (kind >= 0x60 && kind <= 0x66))
        return Section::Trailer;
    return Section::Data;
}

// The walk over the ring, page by page: the current page's bytes, where they lie in the image, and
// the log being read.
class IntervalWalk {
public:
    IntervalWalk(clsIntervals &logs, const QByteArray &image, qint32 start, qint32 last, qint16 state)
        : m_logs(logs), m_image(image), m_last(last), m_state(state)
    {
        // A start inside a page reads only the rest of that page.
        m_page = start;
        m_bufferBase = start;
        const qint32 pageEnd = (start / PageSize + 1) * PageSize;
        m_buffer = ReadDumpBytes(image, start, pageEnd - start);
    }

    bool run()
    {
        while (m_running) {
            if (isMarker(m_buffer, m_pos))
                section();
            else
                nextPage();
            if (!m_running)
                break;
            m_page -= m_page % PageSize;
            if (pageEndsAt(m_buffer, m_pos))
                nextPage();
        }
        closeLog();
        return m_ok;
    }

private:
    void nextPage()
    {
        if (!m_running)
            return;
        m_running = NextIntervalPage(m_state, m_image, m_last, m_page, m_pos, PageSize, m_buffer, m_erased);
        m_bufferBase = m_page;
    }

    // Ends the open log: its parsed file is written.
    void closeLog()
    {
        clsInterval *log = std::exchange(m_log, nullptr);
        QString error;
        if (log && !log->closeParsedTrendFile(m_file, &error))
            failed(error);
    }

    void failed(const QString &line)
    {
        m_logs.setFailLine(m_ok ? line : m_logs.FailLine() + QStringLiteral("\r\n") + line);
        m_ok = false;
    }

    void section()
    {
        if (m_pos + 4 >= m_buffer.size()) {
            nextPage();  // a marker too close to the page's end to name its kind
            return;
        }
        switch (sectionOf(quint8(m_buffer[m_pos + 4]))) {
        case Section::Header: header(); break;
        case Section::Trailer:
            if (m_log) {
                m_log->SetTrailer(m_buffer, m_pos);
                closeLog();
            } else {
                nextPage();
            }
            break;
        case Section::Data:
            if (m_log)
                data();
            else
                nextPage();
            break;
        }
    }

    void header()
    {
        closeLog();
        // Keyed by the header's own offset, so that two logs on one page stay two.
        const qint32 place = m_bufferBase + m_pos;
        const QString key = QString::number(place) + QStringLiteral(" L");
        clsInterval *record = m_logs.Item(key);
        if (!record)
            record = m_logs.Add(key, 0);
        record->setInstrument(m_logs.Instruments());
        record->ClearDatas();
        record->setImagePlace(place);
        if (!record->SetHeader(m_buffer, m_pos)) {
            record->ClearDatas();
            return;
        }
        // Made now, so that a log stopped before its first sample has its file too, empty.
        QString error;
        if (record->createParsedTrendFile(m_file, &error))
            m_log = record;
        else
            failed(error);  // that log is left out; the walk goes on with the next
    }

    void data()
    {
        m_pos += 2;
        while (m_running && !isMarker(m_buffer, m_pos)) {
            try {
                m_log->SetData(m_buffer, m_pos, m_file);
            } catch (const DumpRangeError &) {
                m_pos = int(m_buffer.size());  // a record cut by the page's end ends the page
            }
            if (pageEndsAt(m_buffer, m_pos))
                nextPage();
        }
    }

    clsIntervals &m_logs;
    const QByteArray &m_image;
    qint32 m_last;
    qint16 m_state;
    qint32 m_page = 0;
    qint32 m_bufferBase = 0;
    QByteArray m_buffer;
    int m_pos = 0;
    int m_erased = 0;
    bool m_running = true;
    bool m_ok = true;
    clsInterval *m_log = nullptr;
    TrendFile m_file;
};
}  // namespace

bool clsIntervals::ReadImage(const QByteArray &image)
{
    if (image.size() < ImageSize)
        return ReadImage(PaddedDumpImage(image));
    qint32 start = -1, last = 0;
    qint16 state = 0;
    FindIntervalArea(image, start, last, state);
    if (start < 0 || state == 0)
        return false;
    return IntervalWalk(*this, image, start, last, state).run();
}
