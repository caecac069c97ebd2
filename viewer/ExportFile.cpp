/*
 * Proposes and asks for an export's file name, then writes text or a picture through
 * WriteFileWhole. For text, the caller's write function is given a sink that slices, encodes and
 * writes each piece. The first pass uses the ANSI code page. If a slice does not fit it, write is
 * called a second time from the start for a UTF-8 pass, so it must not depend on being run once.
 */
#include "viewer/ExportFile.h"

#include <QImage>
#include <QIODevice>

#include <algorithm>

#include "core/AnsiCodePage.h"
#include "core/Globals.h"
#include "core/SaveFileCommit.h"
#include "core/ResourceStrings.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "platform/Dialogs.h"

namespace {
// A text of megabytes (a stored name, a line of them) is encoded and written in slices of this many
// characters: no copy of it as long as the whole is made, nor paged in afresh, on its way out.
constexpr qsizetype kSliceLength = 1 << 16;

// The length of the slice from at: a character of two halves stays whole in one slice.
qsizetype sliceLength(const QString &text, qsizetype at)
{
    // With a high surrogate at index 65535 and more text behind it, the first slice is 65535 long
    // and the pair opens the next one. Only a full slice is shortened, so the length never drops
    // to 0 and the sink's loop always moves on.
    qsizetype n = std::min(kSliceLength, text.size() - at);
    if (at + n < text.size() && text.at(at + n - 1).isHighSurrogate())
        --n;
    return n;
}
}  // namespace

namespace ExportFile {

QString ProposedName(const QString &last, const QString &extension)
{
    if (last.isEmpty()) {
        QString folder = gStartFolder;
        if (!folder.endsWith(u'/'))
            folder += u'/';
        return folder + QStringLiteral("Sample.") + extension;
    }
    // Takes for granted that both extensions have three letters, since it compares and replaces
    // the last three characters: "a.csv" becomes "a.bmp" for a picture, while "a.CSV" stays as it
    // is for csv.
    if (last.right(3).compare(extension, Qt::CaseInsensitive) == 0)
        return last;
    return last.left(last.size() - 3) + extension;
}

QString Choose(QWidget *parent, const QString &proposed, int filterText, int *filterIndex)
{
    return Dialogs::saveFileName(parent, QString(), proposed, Dialogs::filterList(GetResText(filterText)), filterIndex);
}

bool WriteTextFile(const QString &path, const std::function<bool(const TextSink &)> &write, QString *error)
{
    // Tells a character the code page lacks from every other failure. Only the sink sets it, and
    // only in the ANSI pass.
    bool lacking = false;
    const auto pass = [&](bool utf8) {
        return WriteFileWhole(
            path,
            [&](QIODevice &file) {
                if (utf8 && file.write(kUtf8Bom) != kUtf8Bom.size())
                    return false;
                const TextSink sink = [&](const QString &text) {
                    for (qsizetype at = 0; at < text.size();) {
                        const QString slice = text.mid(at, sliceLength(text, at));
                        at += slice.size();
                        QByteArray bytes;
                        if (utf8) {
                            bytes = slice.toUtf8();
                        } else if (std::optional<QByteArray> ansi = EncodeAnsiWhole(slice)) {
                            bytes = *ansi;
                        } else {
                            lacking = true;
                            return false;
                        }
                        if (file.write(bytes) != bytes.size())
                            return false;
                    }
                    return true;
                };
                return write(sink);
            },
            error);
    };
    if (pass(false))
        return true;
    // A failed write, or a caller that stopped, as exportToFile does on Cancel, ends here without
    // a second pass.
    if (!lacking)
        return false;
    // Drops whatever message the abandoned pass left, so that a successful second pass does not
    // return with one.
    if (error)
        error->clear();
    return pass(true);
}

bool WriteText(const QString &path, const QString &text, QString *error)
{
    return WriteTextFile(path, [&text](const TextSink &sink) { return sink(text); }, error);
}

bool WriteGraphPicture(const QString &path, const uclTsmGraph &graph, QString *error)
{
    const QImage picture = graph.Picture()->image();
    // The format is named outright, so the extension the user typed has no say in it.
    return WriteFileWhole(path, [&picture](QIODevice &f) { return picture.save(&f, "BMP"); }, error);
}

}  // namespace ExportFile
