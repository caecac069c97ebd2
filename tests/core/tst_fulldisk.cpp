// Every file the user keeps, written over an older one on a disk without room, or with less room than
// the file takes: the older file keeps its bytes, nothing half-written is left beside it, and the
// failure names the system's reason in the interface language.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QtTest>

#include <functional>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/SettingsFile.h"
#include "core/VbDate.h"
#include "graph/uclTsmGraph.h"
#include "instrument/IdListFile.h"
#include "link/uclQmif.h"
#include "platform/Printers.h"
#include "platform/QmPrinter.h"
#include "support/FullDisk.h"
#include "viewer/ExportFile.h"

namespace {
using Writer = std::function<bool(const QString &path, QString *error)>;

// Room left on the disk that fills part-way: less than any large file below.
constexpr qint64 kRoomLeft = 12 * 1024;

// The writers, each given a small file (smaller than a write buffer: the case that emptied files)
// or a large one (several times kRoomLeft, written in pieces where the writer takes pieces).
Writer writer(const QString &name, bool large)
{
    const int lines = large ? 3000 : 1;
    if (name == QLatin1String("export"))
        return [lines](const QString &path, QString *error) {
            return ExportFile::WriteTextFile(
                path,
                [lines](const ExportFile::TextSink &sink) {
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
            graph.resize(large ? QSize(240, 160) : QSize(80, 60));
            graph.show();
            graph.Refresh();
            return ExportFile::WriteGraphPicture(path, graph, error);
        };
    if (name == QLatin1String("ID list"))
        return [lines](const QString &path, QString *error) {
            QStringList ids;
            for (int n = 1; n <= lines + 1; ++n)
                ids << QStringLiteral("STATION %1").arg(n);
            return IdListFile::Write(path, ids, error);
        };
    if (name == QLatin1String("settings"))
        return [large](const QString &path, QString *error) {
            gStartFolder = QFileInfo(path).absolutePath();
            const QString suffix = gFactoryRecordSuffix;
            if (large)
                gFactoryRecordSuffix = QString(4 * kRoomLeft, u'S');
            const bool written = WriteSettingsFile(error);
            gFactoryRecordSuffix = suffix;
            return written;
        };
    return [large](const QString &path, QString *error) {
        try {
            QmPrinter printer(Printers::AskPdfDeviceName(), path);
            for (int page = 1; page <= (large ? 40 : 1); ++page) {
                if (page > 1)
                    printer.NewPage();
                for (int line = 0; line < (large ? 40 : 1); ++line)
                    printer.Print(QStringLiteral("Calibration certificate, page %1 line %2").arg(page).arg(line));
            }
            printer.EndDoc();
            return true;
        } catch (const PrintFailure &failure) {
            *error = QString::fromLocal8Bit(failure.what());
            return false;
        }
    };
}

// The older file keeps its bytes, nothing is left beside it, and the failure names the file and the
// system's reason in the interface language; never a made-up one.
void checkOldFileStays(const FullDisk &disk, const QString &file, const QByteArray &old, const QString &error)
{
    QFile f(disk.filePath(file));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{file});
    QCOMPARE(error, file + QStringLiteral(": ") + disk.reason());
}

bool writeOldFile(const QString &path, const QByteArray &old)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(old) == old.size();
}
}  // namespace

class TestFullDisk : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetResLanguage(ResLanguage::English); }

    void oldFileStays_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("language");
        // a disk full before the write, or one with some room that a large file fills while it is
        // written (a PDF of many pages among them): the same file kept and the same reason
        QTest::addColumn<bool>("partWay");
        const struct {
            const char *kind, *file;
        } writers[] = {{"export", "Sample.csv"}, {"bitmap", "Sample.bmp"}, {"ID list", "IDList.csv"},
                       {"settings", "QM7T.ini"}, {"PDF", "report.pdf"}};
        for (const auto &w : writers)
            for (const ResLanguage language : {ResLanguage::English, ResLanguage::Japanese})
                for (const bool partWay : {false, true})
                    QTest::addRow("%s, %s, %s", w.kind, language == ResLanguage::English ? "English" : "Japanese",
                                  partWay ? "fills part-way" : "full before")
                        << w.kind << w.file << int(language) << partWay;
    }
    void oldFileStays()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(int, language);
        QFETCH(bool, partWay);
        FullDisk disk;
        QVERIFY(disk.isValid());
        const QString path = disk.filePath(file);
        const QByteArray old = "the older file's bytes\r\n";
        QVERIFY(writeOldFile(path, old));
        SetResLanguage(ResLanguage(language));
        if (partWay)
            disk.fillLeaving(kRoomLeft);
        else
            disk.fill();
        QString error;
        const bool written = writer(kind, partWay)(path, &error);
        disk.free();
        QVERIFY(!written);
        checkOldFileStays(disk, file, old, error);
    }

    // The memory image is read aside: a disk without room for it keeps the last good one whole.
    void memoryImageStays()
    {
        FullDisk disk;
        const QString dat = disk.filePath(QStringLiteral("QM7T.DAT"));
        const QByteArray lastGood(int(uclQmif::ImageSize / 4), char(0x11));
        {
            QFile f(dat);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(lastGood) == lastGood.size());
        }
        disk.fill();
        uclQmif link;
        const bool complete = link.GetBinDump(dat, 0, 2559);
        const bool byArea = link.GetFastBinDump(dat);
        disk.free();
        QVERIFY(!complete && !byArea);
        QFile f(dat);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == lastGood);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("QM7T.DAT")});
    }

    // The same writers on a disk with room replace the file.
    void roomEnough_data() { oldFileStays_data(); }
    void roomEnough()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        FullDisk disk;
        const QString path = disk.filePath(file);
        QFile::remove(path);
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        for (const bool large : {false, true}) {
            QString error;
            QVERIFY2(writer(kind, large)(path, &error), qPrintable(error));
            QVERIFY(QFileInfo(path).size() > (large ? 4 * kRoomLeft : 0));
        }
    }
};

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
