/*
 * Gives for each road a function that builds fixed sample content and passes it to the program's
 * own saving code, with the path and error text of the caller. The content is built anew at each
 * call, so a road can be run repeatedly. The settings road works through global variables and puts
 * back the suffix it changes, but not the start folder.
 */
#include "support/SaveRoads.h"

#include <QFileInfo>
#include <QStringList>

#include "core/Globals.h"
#include "core/SettingsFile.h"
#include "core/VbDate.h"
#include "graph/uclTsmGraph.h"
#include "instrument/IdListFile.h"
#include "platform/Printers.h"
#include "platform/QmPrinter.h"
#include "viewer/ExportFile.h"

namespace TestSupport {
namespace {
constexpr qint64 kRoomLeft = 12 * 1024;
}  // namespace

SaveRoad saveRoad(const QString &name, bool large)
{
    const int lines = large ? 3000 : 1;
    if (name == QLatin1String("export"))
        return [lines](const QString &path, QString *error) {
            return ExportFile::WriteTextFile(
                path,
                [lines](const ExportFile::TextSink &sink) {
                    // A sink that returns false ends the writing at once, and the failure goes
                    // back through the writer. The large export has 3000 lines of 23 to 26
                    // characters, some 77,000 in all.
                    if (!sink(QStringLiteral("No.,Date\r\n")))
                        return false;
                    for (int n = 1; n <= lines; ++n)
                        if (!sink(QString::number(n) + QStringLiteral(",2024/03/07 09:00:00\r\n")))
                            return false;
                    return true;
                },
                error);
        };
    if (name == QLatin1String("bitmap"))
        return [large](const QString &path, QString *error) {
            uclTsmGraph graph;
            graph.AddSample(QStringLiteral("CO"), Qt::red, QStringLiteral("ppm"), QStringLiteral("#0"), 100, QString(), 0);
            for (int n = 0; n < 10; ++n) {
                graph.setValueX(n, VbDate::fromParts(2024, 3, 7, 9, 0, n));
                graph.setValueY(0, n, float(n));
            }
            graph.setSampleCount(10);
            // The large picture has 38,400 pixels, eight times the 4,800 of the small one.
            graph.resize(large ? QSize(240, 160) : QSize(80, 60));
            graph.show();
            graph.Refresh();
            return ExportFile::WriteGraphPicture(path, graph, error);
        };
    if (name == QLatin1String("ID list"))
        return [lines](const QString &path, QString *error) {
            QStringList ids;
            // One more than the line count: two IDs in the small list, 3001 in the large.
            for (int n = 1; n <= lines + 1; ++n)
                ids << QStringLiteral("STATION %1").arg(n);
            return IdListFile::Write(path, ids, error);
        };
    if (name == QLatin1String("settings"))
        return [large](const QString &path, QString *error) {
            // The writer takes no path, so the folder is passed through this global; the file name
            // in path has no say.
            gStartFolder = QFileInfo(path).absolutePath();
            const QString suffix = gFactoryRecordSuffix;
            // Swells the file by 4 * 12,288 = 49,152 characters.
            if (large)
                gFactoryRecordSuffix = QString(4 * kRoomLeft, u'S');
            const bool written = WriteSettingsFile(error);
            // The result is held back until the suffix is restored, so a failed write leaves no
            // swollen suffix for later saves.
            gFactoryRecordSuffix = suffix;
            return written;
        };
    // Any name not matched above ends here.
    return [large](const QString &path, QString *error) {
        try {
            QmPrinter printer(Printers::AskPdfDeviceName(), path);
            for (int page = 1; page <= (large ? 40 : 1); ++page) {
                if (page > 1)
                    printer.NewPage();
                for (int line = 0; line < (large ? 40 : 1); ++line)
                    printer.Print(QStringLiteral("Calibration certificate, page %1 line %2").arg(page).arg(line));
            }
            // Inside the try block, so a PrintFailure on finishing the document is reported like
            // one on a page. error must not be null, as it is written to directly.
            printer.EndDoc();
            return true;
        } catch (const PrintFailure &failure) {
            *error = QString::fromLocal8Bit(failure.what());
            return false;
        }
    };
}

}  // namespace TestSupport
