// Every file the user keeps, written over an older one on a disk without room: the older file keeps
// its bytes, nothing half-written is left beside it, and the failure names the system's reason in
// the interface language.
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

// The writers, each given a small file (smaller than a write buffer: the case that emptied files).
Writer writer(const QString &name)
{
    if (name == QLatin1String("export"))
        return [](const QString &path, QString *error) {
            return ExportFile::WriteText(path, QStringLiteral("No.,Date\r\n1,2024/03/07\r\n"), error);
        };
    if (name == QLatin1String("bitmap"))
        return [](const QString &path, QString *error) {
            uclTsmGraph graph;
            graph.AddSample(QStringLiteral("CO"), Qt::red, QStringLiteral("ppm"), QStringLiteral("#0"), 100, QString(), 0);
            for (int n = 0; n < 10; ++n) {
                graph.setValueX(n, VbDate::fromParts(2024, 3, 7, 9, 0, n));
                graph.setValueY(0, n, float(n));
            }
            graph.setSampleCount(10);
            graph.resize(80, 60);
            graph.show();
            graph.Refresh();
            return ExportFile::WriteGraphPicture(path, graph, error);
        };
    if (name == QLatin1String("ID list"))
        return [](const QString &path, QString *error) {
            return IdListFile::Write(path, {QStringLiteral("STATION 1"), QStringLiteral("STATION 2")}, error);
        };
    if (name == QLatin1String("settings"))
        return [](const QString &path, QString *error) {
            gStartFolder = QFileInfo(path).absolutePath();
            return WriteSettingsFile(error);
        };
    return [](const QString &path, QString *error) {
        try {
            QmPrinter printer(Printers::AskPdfDeviceName(), path);
            printer.Print(QStringLiteral("Calibration certificate"));
            printer.EndDoc();
            return true;
        } catch (const PrintFailure &failure) {
            *error = QString::fromLocal8Bit(failure.what());
            return false;
        }
    };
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
        const struct {
            const char *kind, *file;
        } writers[] = {{"export", "Sample.csv"}, {"bitmap", "Sample.bmp"}, {"ID list", "IDList.csv"},
                       {"settings", "QM7T.ini"}, {"PDF", "report.pdf"}};
        for (const auto &w : writers)
            for (const ResLanguage language : {ResLanguage::English, ResLanguage::Japanese})
                QTest::addRow("%s, %s", w.kind, language == ResLanguage::English ? "English" : "Japanese")
                    << w.kind << w.file << int(language);
    }
    void oldFileStays()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(int, language);
        FullDisk disk;
        QVERIFY(disk.isValid());
        const QString path = disk.filePath(file);
        const QByteArray old = "the older file's bytes\r\n";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        }
        SetResLanguage(ResLanguage(language));
        disk.fill();
        QString error;
        const bool written = writer(kind)(path, &error);
        disk.free();
        QVERIFY(!written);

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{file});
        // The reason as the system gives it, or its Japanese wording; never a made-up one.
        const QString reason = disk.reason() == QLatin1String("No space left on device") ? GetResText(30206)
                                                                                            : GetResText(30215);
        QVERIFY2(error.contains(file) && error.endsWith(reason), qPrintable(error));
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
        QString error;
        QVERIFY2(writer(kind)(path, &error), qPrintable(error));
        QVERIFY(QFileInfo(path).size() > 0);
    }
};

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
