/*
 * Turns exported bytes into text and delimited text into rows of cells. ReadCsv() goes through the
 * text once, with one flag for being inside quotes and one for an open cell. The two decoders
 * choose a code page and share decodeWith(), which converts the whole input or returns nothing.
 */
#include "support/CsvRead.h"

#include <iconv.h>

#include <vector>

QList<QStringList> ReadCsv(const QString &text, const QString &separator)
{
    QList<QStringList> records;
    QStringList record;
    QString cell;
    bool quoted = false;
    // Tells an empty cell from no cell: with a comma as separator, "a,," gives three cells, the
    // last two empty, while a blank line gives none.
    bool cellStarted = false;
    const auto endRecord = [&] {
        if (cellStarted || !record.isEmpty())
            record << cell;
        records << record;
        record.clear();
        cell.clear();
        cellStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes only a quote is special: a doubled one adds a single quote, another
            // one ends the quoting but not the cell, so "a"b reads as ab.
            if (c != u'"')
                cell += c;
            else if (i + 1 < text.size() && text.at(i + 1) == u'"')
                cell += text.at(++i);
            else
                quoted = false;
        } else if (QStringView(text).mid(i).startsWith(separator)) {
            record << cell;
            cell.clear();
            cellStarted = true;  // a cell follows, if only an empty one
            // The loop's own step covers one character of the separator; a separator of two
            // characters skips one more here.
            i += separator.size() - 1;
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // Steps onto the line feed so that the pair ends one record. A carriage return without
            // a line feed stays in the cell.
            ++i;
            endRecord();
        } else if (c == u'\n') {
            endRecord();
        } else if (c == u'"' && cell.isEmpty()) {
            quoted = cellStarted = true;
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    // Keeps a last record that has no line break; text ending in a break gets no extra record.
    if (cellStarted || !record.isEmpty())
        endRecord();
    return records;
}

namespace {
std::optional<QString> decodeWith(const char *codePage, const QByteArray &bytes)
{
    iconv_t cd = iconv_open("UTF-8", codePage);
    if (cd == iconv_t(-1))
        return std::nullopt;
    // UTF-8 takes at most four bytes a character and a character uses at least one input byte, so
    // the output always fits: 3 bytes in, room for 16.
    std::vector<char> out(size_t(bytes.size()) * 4 + 4);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *dst = out.data();
    size_t outLeft = out.size();
    const size_t done = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    // iconv stops at an invalid or cut-off sequence; the part converted until then is dropped.
    if (done == size_t(-1) || inLeft != 0)
        return std::nullopt;
    return QString::fromUtf8(out.data(), qsizetype(out.size() - outLeft));
}
}  // namespace

std::optional<QString> DecodeCp932(const QByteArray &bytes)
{
    return decodeWith("CP932", bytes);
}

std::optional<QString> DecodeExport(const QByteArray &bytes, bool japanese)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    // The mark is cut off so that it does not end up in the first cell. The rest still goes
    // through iconv, which refuses malformed UTF-8.
    if (bytes.startsWith(bom))
        return decodeWith("UTF-8", bytes.mid(bom.size()));
    return decodeWith(japanese ? "CP932" : "CP1252", bytes);
}
