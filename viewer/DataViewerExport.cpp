// The Export command: the text of the log or the graph's picture into a file the user names.
#include <QFileInfo>
#include <QRadioButton>
#include <QSaveFile>

#include "browser/BrowseDatasType.h"
#include "core/Cp1252.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "download/frmUpload.h"
#include "graph/GraphPicture.h"
#include "graph/uclTsmGraph.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "viewer/DataViewer.h"
#include "viewer/WaitCursor.h"

namespace {
constexpr int TabFilter = 1;
constexpr int ExportBusyState = 8;
const QString kLineEnd = QStringLiteral("\r\n");

// The last file with the given extension, or "Sample.<extension>" in the program folder.
QString proposedName(const QString &last, const QString &extension)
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

// The user's choice of file; empty when cancelled or when an existing file is not to be replaced.
QString chooseFile(QWidget *parent, const QString &proposed, int filterText, int *filterIndex)
{
    const QString path =
        Dialogs::saveFileName(parent, QString(), proposed, Dialogs::filterList(GetResText(filterText)), filterIndex);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return path;
    const int answer = Dialogs::message(GetResText(5307), int(Dialogs::YesNo) + int(Dialogs::Question),
                                        GetResText(5308), parent);
    return answer == Dialogs::Yes ? path : QString();
}

// Written whole or not at all: an old file of that name stays until the new one is complete.
bool writeFile(const QString &path, const std::function<bool(QSaveFile &)> &write, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && write(file) && file.commit())
        return true;
    if (error && error->isEmpty())
        *error = QFileInfo(path).fileName() + QStringLiteral(": ") + file.errorString();
    file.cancelWriting();
    return false;
}

// Exported text is in the system's single-byte code page.
bool writeText(QSaveFile &file, const QString &text)
{
    const QByteArray bytes = EncodeCp1252(text);
    return file.write(bytes) == bytes.size();
}

frmUpload &progressWindow(QWidget *owner)
{
    frmUpload *window = owner->findChild<frmUpload *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new frmUpload(owner);
    return *window;
}
}  // namespace

bool DataViewer::exportToFile(QString *error)
{
    if (!TextView()) {
        const QString path = chooseFile(w, proposedName(w->LastExportFile, QStringLiteral("bmp")), 5712, nullptr);
        if (path.isEmpty())
            return false;
        const QImage picture = w->tsmGraph->Picture()->image();
        if (!writeFile(path, [&picture](QSaveFile &f) { return picture.save(&f, "BMP"); }, error))
            return false;
        w->LastExportFile = path;
        return true;
    }

    if (!ExportLogText)
        return true;
    const qint32 types = BrowseSelection().Types;
    const bool trends = types == clsInterval::IntervalTypes || types == clsAlarm::AlarmTypes;
    ExportFilterIndex = 0;
    const QString path =
        chooseFile(w, proposedName(w->LastExportFile, QStringLiteral("csv")), trends ? 5704 : 5701, &ExportFilterIndex);
    if (path.isEmpty())
        return false;
    WaitCursor wait;
    gBusyState = ExportBusyState;
    frmUpload &progress = progressWindow(w);
    progress.showModeless();
    const QString separator = ExportFilterIndex == TabFilter ? QStringLiteral("\t") : ListSeparator();
    // Every kind but the interval trend gives its text whole, which ends the file with one more line end.
    const bool lineBreak = types != clsInterval::IntervalTypes && types != clsInterval::BarHoleTypes;
    const bool written = writeFile(
        path,
        [&](QSaveFile &f) {
            const SampleLineSink lines = [&f](const QString &line) { return writeText(f, line + kLineEnd); };
            QString text;
            if (!ExportLogText(separator, lines, &text, error))
                return false;
            return writeText(f, lineBreak ? text + kLineEnd : text);
        },
        error);
    progress.Unload();
    gBusyState = 0;
    if (written)
        w->LastExportFile = path;
    return written;
}
