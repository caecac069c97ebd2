#include "viewer/ExportFile.h"

#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include "core/AnsiCodePage.h"
#include "core/FileErrorText.h"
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
    const QString path = Dialogs::saveFileName(parent, QString(), proposed, Dialogs::filterList(GetResText(filterText)),
                                               filterIndex, Dialogs::CallerAsksOverwrite);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return path;
    const int answer = Dialogs::message(GetResText(5307), int(Dialogs::YesNo) + int(Dialogs::Question),
                                        GetResText(5308), parent);
    return answer == Dialogs::Yes ? path : QString();
}

bool Write(const QString &path, const std::function<bool(QSaveFile &)> &write, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && write(file) && CommitSaveFile(file))
        return true;
    if (error && error->isEmpty())
        *error = FileFailureText(file);
    file.cancelWriting();
    return false;
}

bool WriteText(QSaveFile &file, const QString &text)
{
    const QByteArray bytes = EncodeAnsi(text);
    return file.write(bytes) == bytes.size();
}

bool WriteText(const QString &path, const QString &text, QString *error)
{
    return Write(path, [&text](QSaveFile &f) { return WriteText(f, text); }, error);
}

bool WriteGraphPicture(const QString &path, const uclTsmGraph &graph, QString *error)
{
    const QImage picture = graph.Picture()->image();
    return Write(path, [&picture](QSaveFile &f) { return picture.save(&f, "BMP"); }, error);
}

}  // namespace ExportFile
