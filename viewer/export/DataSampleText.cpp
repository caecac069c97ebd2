/*
 * Turns rows of cells into delimited lines, either gathered in memory until takeText() or passed
 * straight to a sink. Titles, properties and headings all go through line(), so one refusal by the
 * sink silences everything after it.
 */
#include "viewer/export/DataSampleText.h"

#include <algorithm>
#include <utility>

#include "core/CsvCell.h"
#include "core/ResourceStrings.h"
#include "core/VbDate.h"

namespace {
const QString kLineEnd = QStringLiteral("\r\n");
// How much of a line the sink takes at once; a character of two code units stays whole.
constexpr qsizetype kSliceLength = qsizetype(1) << 20;

qsizetype sliceLength(QStringView text, qsizetype at)
{
    const qsizetype length = std::min(kSliceLength, text.size() - at);
    // A slice that would end on the first half of a surrogate pair gives up one unit, and the pair
    // goes whole into the next. The last slice is never shortened, so the loop moves on.
    return at + length < text.size() && text[at + length - 1].isHighSurrogate() ? length - 1 : length;
}
}  // namespace

DataSampleText::DataSampleText(const QString &separator, bool unitCells, SampleLineSink sink)
    : m_separator(separator), m_unitCells(unitCells), m_sink(std::move(sink))
{
}

void DataSampleText::line(const QStringList &cells)
{
    if (!m_sink) {
        m_text += CsvLine(cells, m_separator);
        m_text += kLineEnd;
        return;
    }
    if (!m_written)
        return;
    const QString text = CsvLine(cells, m_separator) + kLineEnd;
    for (qsizetype at = 0, length = 0; at < text.size() && m_written; at += length) {
        length = sliceLength(text, at);
        m_written = m_sink(QStringView(text).mid(at, length));
    }
}

void DataSampleText::title(const QString &kind)
{
    line(QStringList{QStringLiteral("QM-7T Data Sample (") + kind + u')'});
}

void DataSampleText::property(int label, const QString &value)
{
    line({GetResText(label), value});
}

void DataSampleText::propertyHeading()
{
    line({GetResText(5604), GetResText(5605)});
}

QString DataSampleText::takeText()
{
    // Leaves the object's text empty, so a second call returns only lines added since.
    return std::exchange(m_text, QString());
}

QString StoredSampleDate(const VbDate &date)
{
    return date.isEmptyDate() ? QString() : SampleDate(date);
}

QString SampleDate(const VbDate &date)
{
    const QDateTime dt = date.toDateTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    // A fixed pattern, so the user's locale does not change the cell.
    return QString::asprintf("%04d/%02d/%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}
