#include "viewer/ExportFile.h"

#include <QImage>
#include <QIODevice>

#include "core/AnsiCodePage.h"
#include "core/Globals.h"
#include "core/SaveFileCommit.h"
#include "core/ResourceStrings.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "platform/Dialogs.h"

namespace ExportFile {

QString ProposedName(const QString &last, const QString &extension)
{
    if (last.isEmpty()) {
        QString folder = gStartFolder;
        if (!folder.endsWith(u'/'))
            folder += u'/';
        return folder + QStringLiteral("Sample.") + extension;
    }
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
    bool lacking = false;
    const auto pass = [&](bool utf8) {
        return WriteFileWhole(
            path,
            [&](QIODevice &file) {
                if (utf8 && file.write(kUtf8Bom) != kUtf8Bom.size())
                    return false;
                const TextSink sink = [&](const QString &text) {
                    QByteArray bytes;
                    if (utf8) {
                        bytes = text.toUtf8();
                    } else if (std::optional<QByteArray> ansi = EncodeAnsiWhole(text)) {
                        bytes = *ansi;
                    } else {
                        lacking = true;
                        return false;
                    }
                    return file.write(bytes) == bytes.size();
                };
                return write(sink);
            },
            error);
    };
    if (pass(false))
        return true;
    if (!lacking)
        return false;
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
    return WriteFileWhole(path, [&picture](QIODevice &f) { return picture.save(&f, "BMP"); }, error);
}

}  // namespace ExportFile
