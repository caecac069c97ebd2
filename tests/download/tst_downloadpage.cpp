// The main window against the simulator: "Complete Download" clicked, Cancel pressed in the
// transfer window during an automatic download, and an instrument that falls silent.
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

#include "browser/BrowseDatasType.h"
#include "browser/DeleteStoredLogs.h"
#include "browser/LogBrowser.h"
#include "core/BrowseKey.h"
#include "core/Database.h"
#include "core/FileErrorText.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/DownloadWorkflow.h"
#include "download/LogColors.h"
#include "download/LogPane.h"
#include "download/TransferAnimation.h"
#include "download/frmUpload.h"
#include "graph/uclTsmGraph.h"
#include "instrument/clsInstrument.h"
#include "imagebuilder/ImageScenarios.h"
#include "link/uclQmif.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "platform/QmShape.h"
#include "logs/snapshot/clsLeak.h"
#include "logs/snapshot/clsSnapShot.h"
#include "logs/trend/modTrendFile.h"
#include "support/AutomaticRuns.h"
#include "support/DatabaseHolder.h"
#include "support/DatabaseQueries.h"
#include "support/FullDisk.h"
#include "support/InterfaceLanguage.h"
#include "support/PostedClick.h"
#include "support/SimulatedProgram.h"
#include "support/SimulatorProcess.h"
#include "support/StoredIntervalTrend.h"
#include "support/StoredLogs.h"
#include "support/ViewStoredLog.h"
#include "support/WorkProgress.h"

namespace {
using Program = TestSupport::SimulatedProgram;
using TestSupport::green;
using TestSupport::kAutomatic;
using TestSupport::Line;
using TestSupport::red;

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// Counts the paints of a widget while a condition holds.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget *widget, std::function<bool()> counting) : m_counting(std::move(counting))
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint && m_counting();
        return false;
    }

private:
    std::function<bool()> m_counting;
};

const QString kManual = QStringLiteral("Auto Load Mode\tFalse\tFalse\tFalse\r\n");

// Another program (the sqlite3 shell) begins to read the database inside a transaction once the
// instrument's memory has been read; letsGo: it ends that transaction by itself a second later.
void readOnceTheMemoryIsRead(Program &p, std::unique_ptr<TestSupport::DatabaseHolder> &reader, bool letsGo)
{
    QObject::connect(&p.link(), &uclQmif::BlocksRead, p.w.get(), [&p, &reader, letsGo](int done, int toRead) {
        if (reader || done < toRead)
            return;
        reader = std::make_unique<TestSupport::DatabaseHolder>(p.file(QStringLiteral("QM7T.mdb")),
                                                               TestSupport::DatabaseHolder::Reader);
        if (letsGo)
            reader->letGoAfter(1000);
    });
}
}  // namespace

class TestDownloadPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }

    void completeDownloadClicked()
    {
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QVERIFY(p.w->cmdDown[1]->isEnabled() && p.w->cmdDown[4]->isEnabled());
        QVERIFY(!p.w->cmdDown[2]->isEnabled() && !p.w->cmdDown[3]->isEnabled());
        QVERIFY(!p.w->cmdOption[0]->isEnabled());  // nothing read from this instrument yet

        // the transfer window's bar: blocks read against blocks to read, while the image is read
        QList<QPair<int, int>> blocks;
        bool barShown = true;
        QObject::connect(&p.link(), &uclQmif::BlocksRead, p.w.get(), [&](int done, int toRead) {
            blocks.append({done, toRead});
            barShown = barShown && p.upload().amnUpload->blocksDone() == done
                       && p.upload().amnUpload->blocksToRead() == toRead;
        });
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);

        QVERIFY(blocks.size() > 10);
        QVERIFY(barShown);
        for (qsizetype i = 1; i < blocks.size(); ++i) {
            QVERIFY(blocks[i].first >= blocks[i - 1].first);    // never back
            QVERIFY(blocks[i].second <= blocks[i - 1].second);  // empty parts taken off
            QVERIFY(blocks[i].first <= blocks[i].second);
        }
        QCOMPARE(blocks.last().first, blocks.last().second);  // every block still to read was read
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        QVERIFY(!p.received().contains(QLatin1String("XC,W,")));
        // each kind said complete once the download's store is committed, after the last kind
        const QList<Line> expectedLines{
            {GetResText(5432), LogColors::Connected}, green(5414), green(5415), green(5465), green(5418), green(5419),
            green(5423), green(5424), green(5447), green(5448), green(5452), green(5453),
            green(5420), green(5425), green(5449), green(5454)};
        QList<Line> seen = p.pane();
        seen.removeAll(Line{QString(), LogColors::Step});
        QCOMPARE(seen, expectedLines);
        const QString log = p.serialLog();
        QVERIFY(log.contains(QLatin1String("--- All download sequence start. Date =")));
        QVERIFY(log.contains(QLatin1String("--- All download sequence Finished. Date =")));
        QVERIFY(log.contains(QLatin1String("---Power Events Download Finished---. Date = ")));
        // released: every command usable, the settings of this instrument may be written back
        for (QPushButton *b : p.w->cmdDown)
            QVERIFY(b->isEnabled());
        QVERIFY(p.w->cmdOption[0]->isEnabled());
        QVERIFY(!p.upload().isVisible());
        QCOMPARE(gBusyState, qint32(BusyIdle));
        QVERIFY(p.w->NewDataFlag);

        // On to the browse page: every stored trend log is a row of its month's kind folder (bar holes
        // have a folder of their own).
        QTest::mouseClick(p.w->cmdInst[2], Qt::LeftButton);
        QVERIFY(p.w->fraMenu[2]->isVisible());
        QTreeWidgetItem *root = p.w->tvwLog->topLevelItem(0);
        QVERIFY(root);
        QCOMPARE(root->text(0), QStringLiteral("QM-7T"));
        auto *browser = p.w->findChild<LogBrowser *>();
        const QJsonObject storable = TestSupport::storableLogs(p.expected);
        for (const auto &[letters, kind] : {std::pair{"IJ", "interval"}, std::pair{"A", "alarm"}}) {
            qsizetype listed = 0;
            for (int m = 0; m < root->childCount(); ++m) {
                root->child(m)->setExpanded(true);  // the month opened, as by the user
                for (int k = 0; k < root->child(m)->childCount(); ++k) {
                    QTreeWidgetItem *folder = root->child(m)->child(k);
                    if (!QLatin1String(letters).contains(folder->data(0, LogBrowser::KeyRole).toString().back()))
                        continue;
                    browser->tvwLog_NodeClick(folder);
                    listed += p.w->lvwLog->topLevelItemCount();
                }
            }
            QCOMPARE(listed, storable.value(QLatin1String(kind)).toArray().size());
        }
        // The last one listed, an alarm trend, opens on the data viewer as table and graph.
        QCOMPARE(browser->BrowseSelection().Types, 2);
        QTest::mouseClick(p.w->cmdDetail, Qt::LeftButton);
        QVERIFY(p.w->fraMenu[3]->isVisible());
        QCOMPARE(p.w->vfgBrowse->rows(), 721);
        QCOMPARE(p.w->tsmGraph->SampleCount(), qint32(720));
    }

    // A full memory's store takes seconds: the windows go on painting, the transfer window names the
    // kind being stored with a bar of the kinds, and a click given meanwhile is refused, not replayed
    // once the store is done.
    void theStoreKeepsTheWindowsAnswering()
    {
        Program p;
        QVERIFY(p.start(kManual, {}, QStringLiteral("download-full")));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        // each stored log takes a while, as on a slow disk, so that the store lasts to be watched
        QSqlQuery slow(Database::connection(p.file(QStringLiteral("QM7T.mdb"))));
        QVERIFY(slow.exec(QStringLiteral("Create Temp Trigger Slow After Insert On main.Log_head"
                                         " Begin Select length(randomblob(10000000)); End")));
        const QList<int> storing{5419, 5424, 5448, 5453, 5626, 5458, 5488, 5468};
        QList<int> kindsSeen;
        bool barRight = true;
        const auto storingKind = [&] {
            for (int k = 0; k < storing.size() && p.upload().isVisible(); ++k)
                if (p.upload().message() == GetResText(storing[k]))
                    return k;
            return -1;
        };
        PaintCounter paintsWhileStoring(p.w->rtbLog->viewport(), [&] { return storingKind() >= 0; });
        bool clicked = false;
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, p.w.get(), [&] {
            const int kind = storingKind();
            if (kind < 0)
                return;
            if (kindsSeen.isEmpty() || kindsSeen.last() != kind)
                kindsSeen << kind;
            barRight = barRight && p.upload().amnUpload->blocksToRead() == storing.size()
                       && p.upload().amnUpload->blocksDone() == kind;
            if (!clicked) {
                clicked = true;
                TestSupport::postClick(p.w->cmdInst[2]);  // the browse page
            }
            p.w->rtbLog->viewport()->update();
        });
        watch.start();
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        watch.stop();

        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        QVERIFY2(kindsSeen.size() >= 2, "the store let no event through");
        QVERIFY(std::is_sorted(kindsSeen.begin(), kindsSeen.end()));
        QVERIFY(barRight);
        QVERIFY(paintsWhileStoring.count > 0);
        QVERIFY(p.w->cmdDown[0]->isEnabled());
        QVERIFY(p.upload().cmdUpload->isEnabled());  // ready for the next transfer
        QCoreApplication::processEvents();
        QVERIFY(!p.w->fraMenu[2]->isVisible());  // the click given during the store did nothing
        QTest::mouseClick(p.w->cmdInst[2], Qt::LeftButton);
        QVERIFY(p.w->fraMenu[2]->isVisible());  // and one given now does
    }

    // A trend file that grew after its log was stored is named to the user when the log is opened,
    // and nothing of it is shown as the log.
    void aDamagedTrendFileIsReportedWhenOpened()
    {
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        const QDir april(p.file(QStringLiteral("Data/24/04")));
        const QStringList files = april.entryList({QStringLiteral("*.Dat")});
        QCOMPARE(files.size(), 3);
        for (const QString &name : files) {
            QFile f(april.filePath(name));
            QVERIFY(f.resize(f.size() + qint64(256) * 1024 * 1024));
        }

        QTest::mouseClick(p.w->cmdInst[2], Qt::LeftButton);
        QTreeWidgetItem *root = p.w->tvwLog->topLevelItem(0);
        QVERIFY(root);
        auto *browser = p.w->findChild<LogBrowser *>();
        for (int m = 0; m < root->childCount(); ++m) {
            root->child(m)->setExpanded(true);
            for (int k = 0; k < root->child(m)->childCount(); ++k) {
                QTreeWidgetItem *folder = root->child(m)->child(k);
                if (folder->data(0, LogBrowser::KeyRole).toString().endsWith(QLatin1Char('A')))
                    browser->tvwLog_NodeClick(folder);
            }
        }
        QCOMPARE(browser->BrowseSelection().Types, 2);
        Dialogs::clearShown();
        QTest::mouseClick(p.w->cmdDetail, Qt::LeftButton);
        const QList<Dialogs::Shown> shown = Dialogs::shown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.contains(QDir::toNativeSeparators(april.path())), qPrintable(shown.first().text));
        QVERIFY(p.w->vfgBrowse->rows() < 721);
    }

    void cancelInTheTransferWindowImportsNothingAndStillPowersOff()
    {
        Program p;
        QVERIFY(p.start(kAutomatic));
        QObject::connect(&p.link(), &uclQmif::DumpMessage, p.w.get(), [&p](const QString &text) {
            if (text.startsWith(QLatin1String("Get FLASH Image ")) && p.upload().cmdUpload->isEnabled())
                QTest::mouseClick(p.upload().cmdUpload, Qt::LeftButton);
        });
        QVERIFY(p.waitForWork([&] { return p.paneHas(red(5411)); }));

        QCOMPARE(p.stored(), TestSupport::nothingStored(p.expected));
        QVERIFY(p.paneHas(red(5462)));  // "Communication Canceled." on screen, not only in the serial log
        const QString sent = p.received();
        QVERIFY(sent.contains(QLatin1String("RO,W,")));
        QVERIFY(!sent.contains(QLatin1String("XC,W,")));
        const QString log = p.serialLog();
        QVERIFY(log.contains(QLatin1String("= User Cancel =")));
        QVERIFY(log.contains(QLatin1String("---Automatic Mode Failed Finished---")));
        QVERIFY(!p.paneHas({GetResText(5410).remove(QStringLiteral("\r\n")), LogColors::AutoEnd}));
        QVERIFY(p.upload().Canceled());
        QVERIFY(!p.upload().isVisible());
        QVERIFY(p.w->chkAutoLoad[0]->isEnabled() && p.w->chkAutoLoad[1]->isEnabled());
        QVERIFY(!p.w->chkAutoLoad[2]->isEnabled());
        QCOMPARE(gBusyState, qint32(BusyIdle));
    }

    // A close asked for while the logs are downloaded and stored waits for the download's end.
    void closeDuringADownloadWaitsForItsEnd()
    {
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        bool asked = false;
        QObject::connect(&p.link(), &uclQmif::DumpMessage, p.w.get(), [&p, &asked](const QString &text) {
            if (!asked && text.startsWith(QLatin1String("Get FLASH Image "))) {
                asked = true;
                p.w->close();
            }
        });
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QVERIFY(asked);
        QVERIFY(p.w->isVisible());  // open, its database held, all through the download
        QVERIFY(QFile::exists(p.file(QStringLiteral("QM7T.LCK"))));
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        QVERIFY(p.waitForWork([&] { return !p.w->isVisible(); }));
        QVERIFY(!QFile::exists(p.file(QStringLiteral("QM7T.LCK"))));
    }

    // Power Off by hand: the instrument is switched off and the window starts afresh.
    void powerOffRestartsTheWindow()
    {
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[1], Qt::LeftButton);
        QVERIFY(!p.w->lblStatus[5]->text().isEmpty());
        QVERIFY(!p.w->cmdDown[3]->isEnabled());  // nothing stored yet: no clear offered
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QFile::remove(p.file(QStringLiteral("QM7T.ini")));

        Dialogs::clearShown();
        Dialogs::queueAnswer(Dialogs::No);
        QTest::mouseClick(p.w->cmdDown[3], Qt::LeftButton);  // declined: nothing happens
        QCOMPARE(Dialogs::shown().value(0).text, GetResText(5343));
        QVERIFY(p.w->cmdDown[3]->isEnabled());
        QVERIFY(!p.received().contains(QLatin1String("XC,W,")));

        Dialogs::queueAnswer(Dialogs::Yes);
        QTest::mouseClick(p.w->cmdDown[4], Qt::LeftButton);
        QVERIFY(p.received().contains(QLatin1String("RO,W,")));
        QVERIFY(p.w->rtbLog->toPlainText().isEmpty());
        QVERIFY(QFile::exists(p.file(QStringLiteral("QM7T.ini"))));
        for (QPushButton *b : p.w->cmdDown)
            QVERIFY(!b->isEnabled());
        QVERIFY(p.w->lblStatus[5]->text().isEmpty());
        QVERIFY(p.w->fraMenu[0]->isVisible());
        QVERIFY(p.w->cmdInst[5]->isEnabled());
        QVERIFY(p.serialLog().contains(QLatin1String("---Auto Power OFF Finished---")));
    }

    // Switched off after a download and on again, the instrument may log what no download read: after
    // the reconnect and Instrument Information, "Clear Logger Data" is not offered; a download that
    // stores every kind offers it again.
    void noClearAfterPowerOffUntilADownload()
    {
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QVERIFY(p.w->cmdDown[3]->isEnabled());
        Dialogs::queueAnswer(Dialogs::Yes);
        QTest::mouseClick(p.w->cmdDown[4], Qt::LeftButton);
        QVERIFY(p.received().contains(QLatin1String("RO,W,")));

        p.sim.speak();  // switched on again
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[1]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[1], Qt::LeftButton);
        QVERIFY(p.w->cmdDown[2]->isEnabled());
        QVERIFY(!p.w->cmdDown[3]->isEnabled());
        QVERIFY(!p.received().contains(QLatin1String("XC,W,")));

        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QVERIFY(p.w->cmdDown[3]->isEnabled());
        Dialogs::queueAnswer(Dialogs::Yes);
        QTest::mouseClick(p.w->cmdDown[3], Qt::LeftButton);
        QVERIFY(p.paneHas(green(5434)));
        QVERIFY(p.received().contains(QLatin1String("XC,W,")));
    }

    // Data Clear by hand after a download: the memory is cleared only once the download's files could
    // be put on the disk.
    void dataClearWaitsForTheDownloadOnDisk()
    {
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));

        // a data folder its file system cannot be asked to sync (a link to itself): no clear
        const QString dataFolder = gDataFolder;
        QFile blocker(p.file(QStringLiteral("a loop")));
        QVERIFY(QFile::link(blocker.fileName(), blocker.fileName()));
        gDataFolder = blocker.fileName();
        Dialogs::queueAnswer(Dialogs::Yes);
        QTest::mouseClick(p.w->cmdDown[3], Qt::LeftButton);
        gDataFolder = dataFolder;
        QVERIFY(p.paneHas(red(5435)));
        QVERIFY(!p.paneHas(green(5434)));
        QVERIFY(!p.received().contains(QLatin1String("XC,W,")));
        // why, with the folder and the system's word, on the pane as in the serial log
        const QString why = QDir::toNativeSeparators(blocker.fileName()) + QStringLiteral(": ") + SystemErrorText(ELOOP);
        QVERIFY(p.paneHas({why, LogColors::Failure}));
        QVERIFY(p.serialLog().contains(why));

        Dialogs::queueAnswer(Dialogs::Yes);
        QTest::mouseClick(p.w->cmdDown[3], Qt::LeftButton);
        QVERIFY(p.paneHas(green(5434)));
        QVERIFY(p.received().contains(QLatin1String("XC,W,")));
    }

    void dataClearWaitsForTheStoreToBeWhole_data()
    {
        QTest::addColumn<bool>("zeroed");
        QTest::newRow("a trend file emptied") << false;
        QTest::newRow("a trend file zeroed within, its size kept") << true;
    }
    // Data Clear by hand is made only while what the download stored is there: a trend file emptied
    // or zeroed in part since keeps the instrument's data and a red line names it; the next download
    // stores the file again from the instrument, keeps the file it replaces beside it under a name
    // that says so, names that copy on the pane and in the serial log, and the clear is made.
    void dataClearWaitsForTheStoreToBeWhole()
    {
        QFETCH(bool, zeroed);
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        QDirIterator it(gDataFolder, {QStringLiteral("iv*.Dat")}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(it.hasNext());
        QFile trend(it.next());
        QVERIFY(trend.open(QIODevice::ReadWrite));
        const QByteArray whole = trend.readAll();
        QVERIFY(whole.size() >= 2 * TrendFileLayout::RecordSize);
        const QByteArray damaged =
            zeroed ? QByteArray(whole).replace(TrendFileLayout::RecordSize, TrendFileLayout::RecordSize,
                                               QByteArray(TrendFileLayout::RecordSize, '\0'))
                   : QByteArray();
        if (zeroed)
            QVERIFY(trend.seek(TrendFileLayout::RecordSize)
                    && trend.write(QByteArray(TrendFileLayout::RecordSize, '\0')) == TrendFileLayout::RecordSize);
        else
            QVERIFY(trend.resize(0));
        trend.close();

        Dialogs::queueAnswer(Dialogs::Yes);
        QTest::mouseClick(p.w->cmdDown[3], Qt::LeftButton);
        const QString path = QDir::toNativeSeparators(trend.fileName());
        const QString why = zeroed ? GetResText(30470, {path})
                                   : QStringLiteral("%1: 0 bytes where its %2 records take %3 bytes")
                                         .arg(path)
                                         .arg(whole.size() / TrendFileLayout::RecordSize)
                                         .arg(whole.size());
        QVERIFY(p.paneHas({GetResText(30351, {why}).remove(QStringLiteral("\r\n")), LogColors::Failure}));
        QVERIFY(p.paneHas(red(5435)));
        QVERIFY(!p.received().contains(QLatin1String("XC,W,")));

        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QVERIFY(trend.open(QIODevice::ReadOnly));
        QVERIFY(trend.readAll() == whole);
        trend.close();
        const QFileInfo stored(trend.fileName());
        const QStringList kept = stored.dir().entryList({stored.fileName() + QStringLiteral(".replaced-*")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("\\.Dat\\.replaced-\\d{14}$")).match(kept.first()).hasMatch(),
                 qPrintable(kept.first()));
        QFile old(stored.dir().filePath(kept.first()));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QVERIFY(old.readAll() == damaged);
        const QString said = GetResText(30372, {why, QDir::toNativeSeparators(old.fileName())});
        QVERIFY(p.paneHas({GetResText(30352, {said}).remove(QStringLiteral("\r\n")), LogColors::Failure}));
        QVERIFY(p.serialLog().contains(said));
        Dialogs::queueAnswer(Dialogs::Yes);
        QTest::mouseClick(p.w->cmdDown[3], Qt::LeftButton);
        QVERIFY(p.paneHas(green(5434)));
        QVERIFY(p.received().contains(QLatin1String("XC,W,")));
    }

    void aReplacedFilesCopyMeetingAFullDiskIsSaid_data() { TestSupport::addLanguageRows(); }
    // A stored trend file found damaged is to be stored again, but its disk has no room left for the
    // copy kept of it: the interval trends' step fails in red, and its line on the pane, as in the
    // serial log, says why the file was being replaced and that the disk is full, the copy named
    // with its whole path, all in the interface language. The file stays as it was.
    void aReplacedFilesCopyMeetingAFullDiskIsSaid()
    {
        QFETCH(bool, japanese);
        FullDisk disk(16 * 1024);
        if (!disk.mounted())
            QSKIP("a disk of its own needs a tmpfs, which only root may mount");
        const TestSupport::InterfaceLanguage language(japanese);
        Program p;
        QVERIFY(p.start(kManual + QStringLiteral("DataLocation\t'%1'\r\n").arg(disk.path()), {},
                        QStringLiteral("download-full")));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        const QString db = disk.filePath(QStringLiteral("QM7T.mdb"));
        const auto [trend, damaged] = TestSupport::damageStoredIntervalTrend(db);
        QVERIFY(!trend.isEmpty());
        disk.fillLeaving(TestSupport::intervalKindRoom(db) + 4096);  // the parse and the store's mark

        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        const QString path = QDir::toNativeSeparators(trend);
        // the file the user knows, never the copy begun beside it and removed at once; a line of its
        // own, not a notice
        const QString said = GetResText(30870, {GetResText(30470, {path}), path + QStringLiteral(": ") + disk.reason()});
        QVERIFY(p.paneHas({said, LogColors::Failure}));
        QVERIFY(p.paneHas(red(5421)));
        QVERIFY(TestSupport::runLogText(p.dir.path(), japanese).value_or(QString()).contains(said));
        QFile file(trend);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == damaged);
        QCOMPARE(TestSupport::keptTrendCopies(trend), QStringList());
    }

    void irdaErrorsThatMatterAreShown()
    {
        Program p;
        QVERIFY(p.start(kManual));
        Dialogs::clearShown();
        emit p.link().IrDAError(10035);
        QVERIFY(Dialogs::shown().isEmpty());
        emit p.link().IrDAError(10060);
        QVERIFY(p.paneHas(red(5371)));
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().title, GetResText(5372));
        QCOMPARE(p.w->shpStatus[0]->fillColor(), p.w->StatusErrorColor[0]);
    }

    void noAdapterAndNoInfraredOpensNothing_data()
    {
        TestSupport::addLanguageRows();
    }
    // Neither the USB adapter nor an infrared port: no port is opened and the log says so, and what
    // to do, in this run's serial log (the last run's is kept apart).
    void noAdapterAndNoInfraredOpensNothing()
    {
        QFETCH(bool, japanese);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        qunsetenv("QM7T_PORT");
        QDir::setCurrent(dir.path());
        QFile last(dir.filePath(QStringLiteral("SerialLog.log")));
        QFile ini(dir.filePath(QStringLiteral("QM7T.ini")));
        QVERIFY(last.open(QIODevice::WriteOnly) && last.write("last run\r\n") > 0);
        QVERIFY(ini.open(QIODevice::WriteOnly) && ini.write("Serial Log File\tON\r\n") > 0);
        last.close();
        ini.close();
        const TestSupport::InterfaceLanguage language(japanese);
        auto w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        const QList<Line> pane = LogPane::Lines(w->rtbLog);
        const qsizetype error = pane.indexOf(red(5371));
        QVERIFY(error >= 0);
        QCOMPARE(pane.value(error + 1), red(30405));  // on the next line: plug the adapter in
        QCOMPARE(w->shpStatus[0]->fillColor(), w->StatusErrorColor[0]);  // the "Serial Port" lamp agrees
        QVERIFY(!w->uclQM5530->PortOpen());
        QFile log(dir.filePath(QStringLiteral("SerialLog.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString serial = QStringDecoder(japanese ? "windows-31j" : "windows-1252").decode(log.readAll());
        QVERIFY(serial.contains(GetResText(5371)));
        QVERIFY(serial.contains(GetResText(30405)));
        QCOMPARE(readText(dir.filePath(QStringLiteral("SerialLog1.log"))), QStringLiteral("last run\r\n"));
        w.reset();
        Database::closeAll();
        QDir::setCurrent(QDir::tempPath());
    }

    // With the model switch the dump list is read too, and both dump files carry the run's time stamp.
    void modelSwitchKeepsStampedDumpFiles()
    {
        gModelSwitch = true;
        Program p;
        QVERIFY(p.start(QStringLiteral("Auto Load Mode\tTrue\tFalse\tFalse\r\n")));
        QVERIFY(p.waitForWork([&] {
            return p.serialLog().contains(QLatin1String("---Automatic Mode Camplate Finished---"));
        }));
        gModelSwitch = false;
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        const QDir folder(p.dir.path());
        QVERIFY(!folder.exists(QStringLiteral("QM7T.DAT")) && !folder.exists(QStringLiteral("DumpEF.dat")));
        const QStringList images = folder.entryList({QStringLiteral("QM7T.DAT*")});
        const QStringList lists = folder.entryList({QStringLiteral("DumpEF.dat*")});
        QCOMPARE(images.size(), 1);
        QCOMPARE(lists.size(), 1);
        const QString stamp = images.first().mid(8);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{14}$")).match(stamp).hasMatch());
        QCOMPARE(lists.first(), QStringLiteral("DumpEF.dat") + stamp);
        for (const Line &line : {Line{GetResText(5401).remove(QStringLiteral("\r\n")), LogColors::AutoStart},
                                 Line{GetResText(5463), LogColors::AutoStart}, Line{GetResText(5464), LogColors::AutoStart},
                                 green(5457), green(5459), green(5487), green(5489),
                                 Line{GetResText(5410).remove(QStringLiteral("\r\n")), LogColors::AutoEnd}})
            QVERIFY2(p.paneHas(line), qPrintable(line.first));
        QVERIFY(!p.received().contains(QLatin1String("XC,W,")));  // removal not chosen
    }

    // The dump list is a service aid: when it cannot be written or read, a red line of its own says
    // so in the user's language, on the pane and in the serial log. Nothing reads the list back, so
    // the run's result is the logs': they are stored and the memory cleared, the run ends complete
    // and "Automatic Termination" ends the program.
    void failedDumpListIsSaidAndTheRunCompletes_data()
    {
        QTest::addColumn<bool>("folderInTheWay");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("list file cannot be made") << true << false;
        QTest::newRow("instrument stops answering") << false << false;
        QTest::newRow("instrument stops answering, Japanese") << false << true;
    }

    void failedDumpListIsSaidAndTheRunCompletes()
    {
        QFETCH(bool, folderInTheWay);
        QFETCH(bool, japanese);
        const TestSupport::InterfaceLanguage language(japanese);
        gModelSwitch = true;
        Program p;
        QVERIFY(!folderInTheWay || QDir(p.dir.path()).mkdir(QStringLiteral("DumpEF.dat")));
        const QString settings = QStringLiteral("Auto Load Mode\tTrue\tTrue\tTrue\r\nTimeout\t1\r\nRetry\t1\r\n");
        QVERIFY(p.start(settings));
        const Line listFailed{GetResText(30360), LogColors::Failure};
        if (!folderInTheWay) {
            QObject::connect(&p.link(), &uclQmif::DumpMessage, p.w.get(), [&p](const QString &text) {
                if (text.startsWith(QLatin1String("Get Dump ")))
                    p.sim.silence();
            });
            QObject::connect(p.w->rtbLog, &QTextEdit::textChanged, p.w.get(), [&p, listFailed] {
                if (p.paneHas(listFailed))
                    p.sim.speak();
            });
        }
        const Line complete{GetResText(5410).remove(QStringLiteral("\r\n")), LogColors::AutoEnd};
        QVERIFY(p.waitForWork([&] { return p.paneHas(complete) || p.paneHas(red(5411)); }));
        QVERIFY(p.waitForWork([&] { return !p.w->isVisible(); }));  // "Automatic Termination"
        gModelSwitch = false;

        QVERIFY(p.paneHas(listFailed));
        QVERIFY(p.paneHas(complete));
        QVERIFY(!p.paneHas(red(5411)));
        QVERIFY(!p.paneHas({GetResText(5464), LogColors::AutoStart}));
        QFile log(p.file(QStringLiteral("SerialLog.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString serial = QStringDecoder(japanese ? "windows-31j" : "windows-1252").decode(log.readAll());
        QVERIFY2(serial.contains(GetResText(30361).section(QLatin1Char('('), 0, 0)), qPrintable(serial));
        QCOMPARE(serial.contains(QLatin1String("Dump List Download Failed")), !japanese);
        QVERIFY(serial.contains(GetResText(5510).section(QLatin1Char('.'), 0, 0)));
        QVERIFY(!serial.contains(GetResText(5511).section(QLatin1Char('.'), 0, 0)));
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        QVERIFY(p.paneHas(green(5434)));
        QVERIFY(p.received().contains(QLatin1String("XC,W,")));
        QVERIFY(p.received().contains(QLatin1String("RO,W,")));
        QVERIFY(QFileInfo(p.file(QStringLiteral("DumpEF.dat"))).isDir() == folderInTheWay);
    }

    // The automatic-mode boxes change their settings only when the user confirms.
    void automaticModeBoxesAskFirst()
    {
        Program p;
        QVERIFY(p.start(kManual));
        std::array<QCheckBox *, 3> &box = p.w->chkAutoLoad;
        QVERIFY(!box[1]->isEnabled() && !box[2]->isEnabled());
        Dialogs::queueAnswer(Dialogs::No);
        box[0]->click();
        QVERIFY(!gAutoLoad && !box[0]->isChecked() && !box[1]->isEnabled());

        Dialogs::queueAnswer(Dialogs::Yes);
        box[0]->click();
        QVERIFY(gAutoLoad && box[0]->isChecked() && box[1]->isEnabled() && box[2]->isEnabled());
        Dialogs::queueAnswer(Dialogs::No);
        box[1]->click();
        QVERIFY(!gAutoRemoveData && !box[1]->isChecked());
        Dialogs::queueAnswer(Dialogs::Yes);
        box[2]->click();
        QVERIFY(gAutoTerminate && box[2]->isChecked());

        Dialogs::queueAnswer(Dialogs::No);  // stays on
        box[0]->click();
        QVERIFY(gAutoLoad && box[0]->isChecked() && gAutoTerminate);
        Dialogs::queueAnswer(Dialogs::Yes);
        box[0]->click();
        QVERIFY(!gAutoLoad && !gAutoRemoveData && !gAutoTerminate);
        QVERIFY(!box[0]->isChecked() && !box[2]->isChecked() && !box[1]->isEnabled() && !box[2]->isEnabled());
    }

    // A lost link: nothing can be commanded or written back until an instrument is read again, and
    // the automatic-mode boxes act no more.
    void lostLinkDisarmsCommandsAndSettings()
    {
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[1], Qt::LeftButton);
        QVERIFY(p.w->cmdOption[0]->isEnabled());
        p.w->CurrentInstrument().setIntervals(600);  // an edit not yet written
        QVERIFY(p.w->CurrentInstrument().Change_Interval());

        emit p.link().LinkLost();
        for (QPushButton *b : p.w->cmdDown)
            QVERIFY(!b->isEnabled());
        QVERIFY(!p.w->cmdOption[0]->isEnabled());
        QVERIFY(!p.w->CurrentInstrument().CommFlags());
        QVERIFY(!p.w->CurrentInstrument().Change_Interval());
        QCOMPARE(p.link().Status(), qint32(uclQmif::StFailed));
        for (QCheckBox *box : p.w->chkAutoLoad)
            QVERIFY(!box->isEnabled());
        p.w->chkAutoLoad[0]->setChecked(true);
        QVERIFY(!gAutoLoad);
    }

    // The debug import takes the dump file as it lies, also one left from an earlier run (here the
    // time-stamped copy of an automatic run put back), without reading the instrument.
    void debugImportTakesTheDumpFileAsItLies()
    {
        gShowDebugControls = true;
        Program p;
        QVERIFY(p.start(kManual));
        gShowDebugControls = false;
        QCOMPARE(p.w->cmdInportDat->text(), QStringLiteral("LOCAL BIN.DAT IMPORT"));
        QVERIFY(p.w->cmdInportDat->isVisible());
        QVERIFY(QFile::copy(p.file(QStringLiteral("image.dat")), p.file(QStringLiteral("QM7T.DAT"))));
        QTest::mouseClick(p.w->cmdInportDat, Qt::LeftButton);
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        QVERIFY(p.paneHas(green(5420)));
        QVERIFY(!p.received().contains(QLatin1String("EP,R,")));
    }

    // The adapter unplugged and plugged in again: the loss is shown, the same device is opened again
    // as soon as it is back, and the instrument connects as after a line change.
    void replugReopensTheSamePort()
    {
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        const auto lostLines = [&p] {
            int n = 0;
            for (const Line &l : p.pane())
                n += l.first.startsWith(QLatin1String("Serial Port Error. Date = ")) && l.second == LogColors::Failure;
            return n;
        };

        p.unplug();
        QVERIFY(p.waitForWork([&] { return lostLines() == 1; }));
        QCOMPARE(p.w->shpStatus[0]->fillColor(), p.w->StatusErrorColor[0]);
        QCOMPARE(p.w->shpStatus[1]->fillColor(), p.w->StatusOffColor[0]);
        QVERIFY(!p.link().PortOpen());
        for (QPushButton *b : p.w->cmdDown)
            QVERIFY(!b->isEnabled());
        // unplugged for a while: the attempts to reopen (every 500 ms) say nothing
        const QTimer *reopen = nullptr;
        for (const QTimer *timer : p.link().findChildren<QTimer *>())
            if (timer->interval() == 500)
                reopen = timer;
        QVERIFY(reopen);
        QSignalSpy attempts(reopen, &QTimer::timeout);
        QVERIFY(QTest::qWaitFor([&] { return attempts.count() >= 3; }, 600000));
        QCOMPARE(lostLines(), 1);

        const qsizetype connectedBefore = p.pane().count(Line(GetResText(5432), LogColors::Connected));
        QVERIFY(p.plugIn());
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QVERIFY(p.link().Connected());
        QCOMPARE(p.pane().count(Line(GetResText(5432), LogColors::Connected)), connectedBefore + 1);
        QCOMPARE(p.w->shpStatus[0]->fillColor(), p.w->StatusOnColor[0]);
        QCOMPARE(p.w->shpStatus[1]->fillColor(), p.w->StatusOnColor[0]);
        const QString log = p.serialLog();
        const qsizetype lost = log.indexOf(QLatin1String("Serial Port Error. Date = "));
        const qsizetype back = log.indexOf(QLatin1String("Serial Port Standby. Date = "), lost);
        QVERIFY2(lost > 0 && back > lost, qPrintable(log));
        QVERIFY(log.indexOf(QLatin1String("---StartUp Connect Sequence Finished---"), back) > back);

        // and it works as before
        QTest::mouseClick(p.w->cmdDown[1], Qt::LeftButton);
        QVERIFY(!p.w->lblStatus[5]->text().isEmpty());
        QVERIFY(p.w->cmdOption[0]->isEnabled());
    }

    // Every kind is stored under one commit: when that commit fails, nothing is kept, no kind was said
    // complete, each says it failed (in the serial log too, the histories included), the download is
    // reported failed in the program's own words and the instrument keeps its memory.
    void aFailedCommitLosesNothingOnTheInstrument()
    {
        Program p;
        QVERIFY(p.start(kAutomatic));
        // a row that breaks a deferred rule with each stored log: only the final commit can see it
        QSqlQuery q(Database::connection(p.file(QStringLiteral("QM7T.mdb"))));
        QVERIFY(q.exec(QStringLiteral("PRAGMA foreign_keys = ON")));
        QVERIFY(q.exec(QStringLiteral("Create Temp Table Orphans (Id Integer Primary Key,"
                                      " Parent Integer References Orphans(Id) Deferrable Initially Deferred)")));
        QVERIFY(q.exec(QStringLiteral("Create Temp Trigger Orphaned After Insert On main.Log_head"
                                      " Begin Insert Into Orphans(Parent) Values (-1); End")));
        QVERIFY(p.waitForWork([&] {
            return p.serialLog().contains(QLatin1String("---Automatic Mode Failed Finished---"));
        }));

        for (int complete : {5420, 5425, 5449, 5454})
            QVERIFY(!p.paneHas(green(complete)));
        for (int failed : {5421, 5426, 5450, 5455})
            QVERIFY(p.paneHas(red(failed)));
        QVERIFY(p.paneHas(red(5466)));
        const QString notStored = GetResText(30370, {QString()});
        const QList<Line> pane = p.pane();
        const auto said = std::find_if(pane.cbegin(), pane.cend(), [&](const Line &line) {
            return line.first.startsWith(notStored) && line.second == LogColors::Failure;
        });
        QVERIFY(said != pane.cend());
        QVERIFY2(said->first.contains(QLatin1String("FOREIGN KEY constraint failed")), qPrintable(said->first));
        QVERIFY(!p.serialLog().contains(QLatin1String("---Interval Trend Download Finished---")));
        const QString log = p.serialLog();
        for (int failed : {5527, 5533, 5575, 5581, 30727}) {
            const QString line = GetResText(failed).section(QStringLiteral("---. "), 0, 0);
            QVERIFY2(log.count(line) == 1, qPrintable(line + u'\n' + log));
        }
        QCOMPARE(p.stored(), TestSupport::nothingStored(p.expected));
        QVERIFY(!p.received().contains(QLatin1String("XC,W,")));
        QCOMPARE(gBusyState, qint32(BusyIdle));
    }

    void storingFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("failedKinds");  // none: every kind is stored and the memory cleared
        QTest::addColumn<QList<int>>("failedLines");
        using Kinds = QStringList;
        using Lines = QList<int>;
        const QString download = QStringLiteral("download");
        QTest::newRow("the events' month folder cannot be made") << "folder 24/05" << download << Kinds() << Lines();
        QTest::newRow("the alarm trends' month folder cannot be made")
            << "folder 24/04" << download << Kinds{"alarm"} << Lines{5426};
        QTest::newRow("the interval trends' month folder cannot be made")
            << "folder 24/03" << download << Kinds{"interval"} << Lines{5421};
        QTest::newRow("a file named Data where the month folders go")
            << "folder" << download << Kinds{"interval", "alarm"} << Lines{5421, 5426};
        QTest::newRow("a file named Data, no trend to store") << "folder" << "events" << Kinds() << Lines();
        QTest::newRow("a file no row names lies where a trend's file goes") << "leftover" << download << Kinds() << Lines();
        QTest::newRow("snapshot rows refused") << "snapshot" << download << Kinds{"snapshot"} << Lines{5470};
        QTest::newRow("alarm trend rows refused") << "alarm rows" << download << Kinds{"alarm"} << Lines{5426};
    }
    // A fault meets only the kinds that need what it touches: such a kind fails its step in red with
    // what went wrong, whole, the others are stored right, the automatic run goes on to its end without
    // a message box, and the memory is cleared only when every kind was stored. A file that lies at a
    // trend's name (of a database moved aside) is left as it is: the trend takes the next name.
    void storingFaults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, scenario);
        QFETCH(QStringList, failedKinds);
        QFETCH(QList<int>, failedLines);
        Dialogs::clearShown();
        Program p;
        QVERIFY(p.dir.isValid());
        const QString data = p.file(QStringLiteral("Data"));
        // the file that stands where a folder goes
        QString blockerPath;
        QString leftoverPath;
        const QByteArray leftoverBytes(4096, '\x11');
        if (fault.startsWith(QLatin1String("folder"))) {
            const QString month = fault.mid(7);
            blockerPath = month.isEmpty() ? data : data + QLatin1Char('/') + month;
            QVERIFY(QDir().mkpath(QFileInfo(blockerPath).path()));
            QFile blocker(blockerPath);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else if (fault == QLatin1String("leftover")) {
            // at the name of the image's first interval trend
            MemoryImage image;
            const QJsonObject log =
                FindImageScenario(QStringLiteral("download"))->build(image).value(QStringLiteral("interval"))[0].toObject();
            const QString folder = log.value(QStringLiteral("FolderID")).toString();
            const QString month = data + QLatin1Char('/') + folder.right(2) + QLatin1Char('/') + folder.left(2);
            QVERIFY(QDir().mkpath(month));
            leftoverPath = month + QLatin1Char('/') + log.value(QStringLiteral("Names")).toString() + QStringLiteral(".Dat");
            QFile leftover(leftoverPath);
            QVERIFY(leftover.open(QIODevice::WriteOnly));
            QVERIFY(leftover.write(leftoverBytes) == leftoverBytes.size());
        }
        QVERIFY(p.start(kAutomatic, {}, scenario));
        QSqlQuery q(Database::connection(p.file(QStringLiteral("QM7T.mdb"))));
        if (fault == QLatin1String("snapshot"))
            QVERIFY(q.exec(QStringLiteral("Create Temp Trigger RefuseSnapShots Before Insert On main.SnapShot"
                                          " Begin Select Raise(Abort, 'snapshot refused'); End")));
        else if (fault == QLatin1String("alarm rows"))
            QVERIFY(q.exec(QStringLiteral("Create Temp Trigger RefuseAlarmTrends Before Insert On main.Log_head"
                                          " When new.Types = 2 Begin Select Raise(Abort, 'alarm trend refused'); End")));
        QVERIFY(p.waitForWork([&] { return p.serialLog().contains(QLatin1String("---Automatic Mode")); }));

        QJsonObject storable = TestSupport::storableLogs(p.expected);
        if (!leftoverPath.isEmpty()) {
            QJsonArray intervals = storable.value(QStringLiteral("interval")).toArray();
            QJsonObject first = intervals.at(0).toObject();
            first.insert(QStringLiteral("Names"), first.value(QStringLiteral("Names")).toString() + QStringLiteral("(2)"));
            intervals.replace(0, first);
            storable.insert(QStringLiteral("interval"), intervals);
        }
        const QJsonObject stored = p.stored();
        for (auto it = storable.begin(); it != storable.end(); ++it) {
            if (failedKinds.contains(it.key()))
                QVERIFY2(stored.value(it.key()) != it.value(), qPrintable(it.key()));
            else
                QVERIFY2(stored.value(it.key()) == it.value(), qPrintable(it.key()));
        }
        QCOMPARE(Dialogs::shown().size(), 0);
        QVERIFY(p.serialLog().contains(QLatin1String("---Automatic Mode Camplate Finished---")) == failedKinds.isEmpty());
        const bool cleared = p.received().contains(QLatin1String("XC,W,"));
        QCOMPARE(cleared, failedKinds.isEmpty());
        if (failedKinds.isEmpty()) {
            QVERIFY(!p.serialLog().contains(QLatin1String("Failed")));
        } else {
            for (int line : failedLines)
                QVERIFY(p.paneHas(red(line)));
            QVERIFY(p.serialLog().contains(QLatin1String("---Automatic Mode Failed Finished---")));
        }
        // a folder that cannot be made is named with why, whole on the screen and in the serial log, and
        // no record says less of it
        QStringList reasons;
        for (const Line &line : p.pane())
            if (line.second == LogColors::Failure)
                reasons << line.first;
        QVERIFY2(!reasons.join(u'\n').contains(QLatin1String(": No file name specified")), qPrintable(reasons.join(u'\n')));
        if (!blockerPath.isEmpty() && !failedKinds.isEmpty()) {
            const QString why = GetResText(30706, {QDir::toNativeSeparators(blockerPath), GetResText(30415)});
            QVERIFY2(reasons.contains(why), qPrintable(reasons.join(u'\n')));
            QVERIFY(TestSupport::runLogText(p.dir.path()).value_or(QString()).contains(why));
        }
        // a log moved with its failure into "ErrorLogs" is named by the first line of the new one
        const QFileInfoList archived = QDir(p.file(QStringLiteral("ErrorLogs"))).entryInfoList(QDir::Files, QDir::Name);
        QCOMPARE(!archived.isEmpty(), fault.startsWith(QLatin1String("folder")) && !failedKinds.isEmpty());
        if (!archived.isEmpty()) {
            const QString first = p.serialLog().section(QStringLiteral("\r\n"), 0, 0);
            QVERIFY2(first.mid(9) == GetResText(30752, {QStringLiteral("ErrorLogs/") + archived.last().fileName()}), qPrintable(first));
        }
        // the logs that were not stored leave no parsed file behind
        if (!blockerPath.isEmpty())
            QVERIFY(QFile::remove(blockerPath));
        if (!leftoverPath.isEmpty()) {
            QFile leftover(leftoverPath);
            QVERIFY(leftover.open(QIODevice::ReadOnly));
            QCOMPARE(leftover.readAll(), leftoverBytes);
            QVERIFY(leftover.remove());
        }
        QCOMPARE(TestSupport::strayTrendFiles(p.file(QStringLiteral("QM7T.mdb"))), QStringList());
    }

    void aRefusedRecordIsNamedOnTheScreen_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("failedLine");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a snapshot page") << QStringLiteral("download-snapshots-refused-page") << 5470
                                         << QStringLiteral("Snap Shot page 5 is refused: its readings are not stored");
        QTest::newRow("a history block") << QStringLiteral("download-histories-refused-block") << 5466
                                         << QStringLiteral("History block at 459008 is refused: its entries are not stored");
    }
    // The step of a refused record fails in red with a line that names it, nothing of the record is
    // stored, and the memory is kept; by hand, so again at the next download.
    void aRefusedRecordIsNamedOnTheScreen()
    {
        QFETCH(QString, scenario);
        QFETCH(int, failedLine);
        QFETCH(QString, refusal);
        {
            Program p;
            QVERIFY(p.start(kAutomatic, {}, scenario));
            QVERIFY(p.waitForWork([&] { return p.serialLog().contains(QLatin1String("---Automatic Mode")); }));
            QVERIFY(p.paneHas(red(failedLine)));
            const Line named{refusal, LogColors::Failure};
            QCOMPARE(p.pane().count(named), 1);
            QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
            QVERIFY(!p.received().contains(QLatin1String("XC,W,")));
        }
        Program p;
        QVERIFY(p.start(kManual, {}, scenario));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        const Line named{refusal, LogColors::Failure};
        for (int download = 1; download <= 2; ++download) {
            QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
            QCOMPARE(p.pane().count(named), download);
            QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
            QVERIFY(!p.w->cmdDown[3]->isEnabled());  // no clear offered
        }
    }

    // Serial numbers that differ in letter case are two instruments for events as for the other
    // kinds; IDs lose their blanks only, not a tab or a no-break space.
    void oneInstrumentOneIdentity()
    {
        Program p;
        QVERIFY(p.start(kAutomatic, {}, QStringLiteral("events-identities")));
        QVERIFY(p.waitForWork([&] { return p.serialLog().contains(QLatin1String("---Automatic Mode")); }));
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        QSqlQuery q(Database::connection(p.file(QStringLiteral("QM7T.mdb"))));
        QVERIFY(q.exec(QStringLiteral("Select Types, SerialNo, UserID, StationID From Log_head Where Types In (5, 6)"
                                      " Order By Types, SeqNo")));
        QJsonArray heads;
        while (q.next())
            heads << QJsonObject{{QStringLiteral("Types"), q.value(0).toInt()},
                                 {QStringLiteral("SerialNo"), q.value(1).toString()},
                                 {QStringLiteral("UserID"), q.value(2).toString()},
                                 {QStringLiteral("StationID"), q.value(3).toString()}};
        QCOMPARE(heads, p.expected.value(QStringLiteral("heads")).toArray());
        QVERIFY(p.received().contains(QLatin1String("XC,W,")));
    }

    void logsOfOneName_data()
    {
        QTest::addColumn<QString>("scenario");
        for (const QString &name : TrendScenariosOfOneName())
            QTest::newRow(qPrintable(name)) << name;
        QTest::newRow("logs with no data section") << QStringLiteral("interval-empty-logs");
    }
    // Logs that come to one trend file name (or that hold no data), downloaded in automatic mode: each
    // is stored with its own readings in a file of its own, every kind is reported complete, and only
    // then is the memory cleared.
    void logsOfOneName()
    {
        QFETCH(QString, scenario);
        Program p;
        QVERIFY(p.start(kAutomatic, {}, scenario));
        QVERIFY(p.waitForWork([&] { return p.serialLog().contains(QLatin1String("---Automatic Mode")); }));

        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        QCOMPARE(TestSupport::strayTrendFiles(p.file(QStringLiteral("QM7T.mdb"))), QStringList());
        QVERIFY(p.paneHas(green(5420)));
        if (p.expected.contains(QStringLiteral("alarm")))
            QVERIFY(p.paneHas(green(5425)));
        QVERIFY2(!p.serialLog().contains(QLatin1String("Failed")), qPrintable(p.serialLog()));
        QVERIFY(p.received().contains(QLatin1String("XC,W,")));
    }

    void logsOfOneNameDownloadedAgain_data() { logsOfOneName_data(); }
    // The same memory downloaded three times by hand, the instrument never cleared: the first download
    // stores each log once, with its own readings; the second and third add no row and no file.
    void logsOfOneNameDownloadedAgain()
    {
        QFETCH(QString, scenario);
        Program p;
        QVERIFY(p.start(kManual, {}, scenario));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        const QString db = p.file(QStringLiteral("QM7T.mdb"));
        const QJsonObject storable = TestSupport::storableLogs(p.expected);
        QStringList firstFiles;
        for (int download = 1; download <= 3; ++download) {
            QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
            QCOMPARE(p.pane().count(green(5420)), download);
            QCOMPARE(p.stored(), storable);
            QCOMPARE(TestSupport::strayTrendFiles(db), QStringList());
            QStringList files;
            QDirIterator it(p.file(QStringLiteral("Data")), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
            files.sort();
            if (download == 1)
                firstFiles = files;
            QCOMPARE(files, firstFiles);
        }
        QVERIFY2(!p.serialLog().contains(QLatin1String("Failed")), qPrintable(p.serialLog()));
    }

    void everyStoredSnapshotCanBeOpened_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("two periods, the second open") << "snapshots-power-periods";
        QTest::newRow("gaps between periods") << "snapshots-power-gaps";
    }
    // An instrument that was on when it was docked: every snapshot and leak check it took is in
    // exactly one row of the browse page, one row for each power-on period and one for each record
    // taken where no period holds it, each row opening on all of its records, however many. Deleting
    // a row deletes its records and nothing else.
    void everyStoredSnapshotCanBeOpened()
    {
        QFETCH(QString, scenario);
        Program p;
        QVERIFY(p.start(kManual, {}, scenario));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));

        // the dates of each kind's records, by the start of the row that must hold them
        QMap<int, QMap<QString, QStringList>> periods;
        for (const QJsonValue &v : p.expected.value(QStringLiteral("snapshot")).toArray()) {
            const QJsonObject snap = v.toObject();
            periods[snap.value(QStringLiteral("Types")).toInt()][snap.value(QStringLiteral("key")).toString()]
                << snap.value(QStringLiteral("Dates")).toString();
        }

        LogBrowser &browser = *p.w->findChild<LogBrowser *>();
        QMap<QString, qint32> normalRows;  // the log each normal-operation row opens, by its start
        for (int types : {11, 13}) {
            QCOMPARE(TestSupport::viewStoredLog(*p.w, browser, types), QString());
            QMap<qint32, QString> rows;  // the row's log and its start as shown
            for (int r = 0; r < p.w->lvwLog->topLevelItemCount(); ++r) {
                const QTreeWidgetItem *row = p.w->lvwLog->topLevelItem(r);
                rows.insert(KeyNumber(LogBrowser::RowKey(row)), row->text(2));
            }
            QCOMPARE(rows.size(), periods.value(types).size());
            QMap<QString, QStringList> opened;
            for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
                QCOMPARE(TestSupport::viewStoredLog(*p.w, browser, types, row.key()), QString());
                QStringList dates;
                BrowseDatasType &chosen = browser.BrowseSelection();
                VbDate on;
                if (types == 11) {
                    clsSnapShot &snap = chosen.Snap();
                    on = snap.PowerOn();
                    for (int i = 0; i < snap.SnapCount(); ++i)
                        dates << snap.GasDate(i).toIso();
                    normalRows.insert(on.toIso(), row.key());
                } else {
                    clsLeak &leak = chosen.Leak();
                    on = leak.PowerOn();
                    for (int i = 0; i < leak.LeakCount(); ++i)
                        dates << leak.GasDate(i).toIso();
                }
                QCOMPARE(row.value(), FormatGeneralDate(on));
                QVERIFY(p.w->vfgBrowse->rows() > dates.size());
                QVERIFY2(!opened.contains(on.toIso()), qPrintable(on.toIso()));
                opened.insert(on.toIso(), dates);
            }
            QCOMPARE(opened, periods.value(types));
        }

        // the normal-operation row of the most records: its records go, every other record stays
        const QMap<QString, QStringList> &normal = periods.value(11);
        QString deleted = normal.firstKey();
        for (auto it = normal.cbegin(); it != normal.cend(); ++it)
            if (it.value().size() > normal.value(deleted).size())
                deleted = it.key();
        QStringList left;
        for (const QJsonValue &v : p.expected.value(QStringLiteral("snapshot")).toArray()) {
            const QJsonObject snap = v.toObject();
            const int types = snap.value(QStringLiteral("Types")).toInt();
            if (types != 11 || snap.value(QStringLiteral("key")).toString() != deleted)
                left << QStringLiteral("%1 %2").arg(types).arg(snap.value(QStringLiteral("Dates")).toString());
        }
        QSqlDatabase db = Database::connection(p.file(QStringLiteral("QM7T.mdb")));
        QStringList filesLeft;
        QString error;
        QVERIFY2(DeleteStoredLog(db, p.link().ModelName().toString(), 11, normalRows.value(deleted), filesLeft, &error),
                 qPrintable(error));
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("Select h.Types || ' ' || s.Dates From Log_head h Join SnapShot s On s.RelNo = h.SeqNo"
                                      " Union All Select h.Types || ' ' || k.Dates From Log_head h"
                                      " Join Leak k On k.RelNo = h.SeqNo")));
        QStringList stored;
        while (q.next())
            stored << q.value(0).toString();
        stored.sort();
        left.sort();
        QCOMPARE(stored, left);
    }

    // By hand as in the automatic mode, clearing the instrument is offered only after a download
    // that stored every kind: a failed store takes the offer back, also after the information read.
    void clearIsOfferedOnlyAfterEveryKindIsStored()
    {
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QSqlQuery q(Database::connection(p.file(QStringLiteral("QM7T.mdb"))));
        const QString refuse = QStringLiteral("Create Temp Trigger RefuseSnapShots Before Insert On main.SnapShot"
                                              " Begin Select Raise(Abort, 'snapshot refused'); End");
        QVERIFY(q.exec(refuse));
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QVERIFY(p.paneHas(red(5470)));
        QVERIFY(p.w->cmdDown[0]->isEnabled() && p.w->cmdDown[1]->isEnabled());
        QVERIFY(!p.w->cmdDown[3]->isEnabled());
        QTest::mouseClick(p.w->cmdDown[1], Qt::LeftButton);
        QVERIFY(p.w->cmdDown[2]->isEnabled());
        QVERIFY(!p.w->cmdDown[3]->isEnabled());

        QVERIFY(q.exec(QStringLiteral("Drop Trigger temp.RefuseSnapShots")));
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QVERIFY(p.w->cmdDown[3]->isEnabled());

        // the logs are stored anew and the snapshots refused again
        QVERIFY(q.exec(QStringLiteral("Delete From Log_head")));
        QVERIFY(q.exec(refuse));
        QTest::mouseClick(p.w->cmdDown[2], Qt::LeftButton);
        QCOMPARE(p.pane().count(red(5470)), 2);
        QVERIFY(!p.w->cmdDown[3]->isEnabled());
        QVERIFY(!p.received().contains(QLatin1String("XC,W,")));
    }

    // "Instrument Information", then "Download Logger Data" storing every kind: the clear is offered
    // (as after "Complete Download"), and it clears, which takes the offer back.
    void informationThenLogDataOffersTheClear()
    {
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[1], Qt::LeftButton);
        QVERIFY(p.w->cmdDown[2]->isEnabled() && !p.w->cmdDown[3]->isEnabled());
        QTest::mouseClick(p.w->cmdDown[2], Qt::LeftButton);
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        for (QPushButton *b : p.w->cmdDown)
            QVERIFY(b->isEnabled());
        Dialogs::queueAnswer(Dialogs::Yes);
        QTest::mouseClick(p.w->cmdDown[3], Qt::LeftButton);
        QVERIFY(p.paneHas(green(5434)));
        QCOMPARE(p.received().count(QLatin1String("XC,W,")), 1);
        QVERIFY(!p.w->cmdDown[3]->isEnabled());  // what the instrument logs from now on is unread
    }

    void linkSettingsThatCannotWorkAreReadAsTheNearestThatDo_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("retry");
        QTest::addColumn<int>("timeoutTicks");
        QTest::newRow("Retry 0") << "Retry\t0" << 1 << 30;
        QTest::newRow("Retry below 0") << "Retry\t-3" << 1 << 30;
        QTest::newRow("Timeout 0") << "Timeout\t0" << 3 << 10;
        QTest::newRow("Timeout below 0") << "Timeout\t-2" << 3 << 10;
        QTest::newRow("Timeout past the link's reach") << "Timeout\t5000" << 3 << 32760;
    }
    // A Retry or Timeout in the settings file with which the link could not work (no connect poll, or
    // no wait for any answer) is read as the nearest that works: the instrument connects and a
    // download stores every log.
    void linkSettingsThatCannotWorkAreReadAsTheNearestThatDo()
    {
        QFETCH(QString, line);
        QFETCH(int, retry);
        QFETCH(int, timeoutTicks);
        Program p;
        QVERIFY(p.start(kManual + line + QStringLiteral("\r\n")));
        QCOMPARE(int(p.link().Retry()), retry);
        QCOMPARE(int(p.link().TimeoutTicks()), timeoutTicks);
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
    }

    // A database found damaged at start: the download commands say why instead of starting, and the
    // instrument is not touched.
    void aDamagedDatabaseRefusesDownloads()
    {
        Program p;
        QFile damaged(p.file(QStringLiteral("QM7T.mdb")));
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(QByteArray("SQLite format 3").leftJustified(4096, '\x11')) > 0);
        damaged.close();
        Dialogs::clearShown();
        QVERIFY(p.start(kManual));
        QVERIFY(Dialogs::shown().first().text.contains(GetResText(30221)));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        const QString before = p.received();
        for (int command : {0, 2}) {
            p.w->findChild<DownloadWorkflow *>()->cmdDown_Click(command);
            QCOMPARE(p.pane().count(red(30222)), command == 0 ? 1 : 2);
        }
        // the file and the reason, whole on the pane's line
        const QString refusal = GetResText(30218) + u' ' + QDir::toNativeSeparators(damaged.fileName()) + QStringLiteral(": ");
        const QList<Line> pane = p.pane();
        QVERIFY2(std::any_of(pane.cbegin(), pane.cend(), [&](const Line &line) {
            return line.second == LogColors::Failure && line.first.startsWith(refusal) && line.first.size() > refusal.size();
        }), qPrintable(refusal + u'|' + (pane.isEmpty() ? QString() : pane.last().first)));
        QCOMPARE(p.received(), before);
        QVERIFY(!p.w->cmdDown[3]->isEnabled());
    }

    void latestResultsNotStoredAreSaidRed_data()
    {
        TestSupport::addLanguageRows();
    }
    // The instrument's information is read, but another program holds the database so that its
    // latest calibration and bump-test results cannot be stored: said in red on the pane, never
    // "Complete" in green.
    void latestResultsNotStoredAreSaidRed()
    {
        QFETCH(bool, japanese);
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[1]->isEnabled(); }));
        const TestSupport::InterfaceLanguage language(japanese);
        {
            const TestSupport::DatabaseHolder other(p.file(QStringLiteral("QM7T.mdb")));
            QVERIFY(other.held());
            QTest::mouseClick(p.w->cmdDown[1], Qt::LeftButton);
        }
        const Line notStored{GetResText(30403, {GetResText(30021)}).remove(QStringLiteral("\r\n")), LogColors::Failure};
        QVERIFY(!p.paneHas(green(5415)));
        QVERIFY(p.paneHas(notStored));
        QCOMPARE(TestSupport::dbScalar(QStringLiteral("SELECT COUNT(*) FROM cLatestHist")).toInt(), 0);
        // the information itself was read: the settings may be written back
        QVERIFY(p.w->cmdOption[0]->isEnabled());
    }

    void aDatabaseHeldAtTheClearCheckIsSaidInUse_data() { TestSupport::addLanguageRows(); }
    // Another program holds the database when Clear Logger Data checks what was stored: said in use,
    // never damaged (that would invite restoring an older copy), and nothing is cleared; once the
    // other program lets go, the clear is made.
    void aDatabaseHeldAtTheClearCheckIsSaidInUse()
    {
        QFETCH(bool, japanese);
        const TestSupport::InterfaceLanguage language(japanese);
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
        {
            const TestSupport::DatabaseHolder other(p.file(QStringLiteral("QM7T.mdb")));
            QVERIFY(other.held());
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(p.w->cmdDown[3], Qt::LeftButton);
        }
        QVERIFY(p.paneHas(red(30362)));
        const QString damaged = GetResText(30350).section(QLatin1Char('('), 0, 0);
        for (const Line &line : p.pane())
            QVERIFY2(!line.first.contains(damaged), qPrintable(line.first));
        QVERIFY(p.paneHas(red(5435)));
        QVERIFY(!p.received().contains(QLatin1String("XC,W,")));
        QFile log(p.file(QStringLiteral("SerialLog.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString serial = QStringDecoder(japanese ? "windows-31j" : "windows-1252").decode(log.readAll());
        QVERIFY(serial.contains(GetResText(30362).remove(QStringLiteral("\r\n"))));

        Dialogs::queueAnswer(Dialogs::Yes);
        QTest::mouseClick(p.w->cmdDown[3], Qt::LeftButton);
        QVERIFY(p.paneHas(green(5434)));
        QVERIFY(p.received().contains(QLatin1String("XC,W,")));
    }

    // Another program holds the database through a download: the store ends at the first wait with
    // the word that the database is in use, and nothing is cleared.
    void aLockedDatabaseEndsTheStoreAtOnce()
    {
        Program p;
        QVERIFY(p.start(kManual));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        {
            const TestSupport::DatabaseHolder other(p.file(QStringLiteral("QM7T.mdb")));
            QVERIFY(other.held());
            QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        }
        QVERIFY(p.paneHas(red(30223)));
        QVERIFY(!p.paneHas(green(5420)));  // no kind tried, one after another
        QCOMPARE(p.stored(), TestSupport::nothingStored(p.expected));
        QVERIFY(!p.w->cmdDown[3]->isEnabled());
        QVERIFY(!p.received().contains(QLatin1String("XC,W,")));
    }

    void aReaderDuringTheStoreIsMetAtItsBeginning_data()
    {
        QTest::addColumn<bool>("letsGo");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("held through the store") << false << false;
        QTest::newRow("held through the store, Japanese") << false << true;
        QTest::newRow("lets go within the wait") << true << false;
    }
    // Another program (the sqlite3 shell) begins to read the database once the memory has been read,
    // inside a transaction. Held through the store: the store meets it at its beginning, after one
    // wait, and says that the database is in use; no kind is said stored, nothing is stored, no trend
    // file is left and the instrument is not cleared. Let go within the wait: it costs only the wait,
    // and everything is stored and cleared.
    void aReaderDuringTheStoreIsMetAtItsBeginning()
    {
        QFETCH(bool, letsGo);
        QFETCH(bool, japanese);
        const TestSupport::InterfaceLanguage language(japanese);
        Program p;
        std::unique_ptr<TestSupport::DatabaseHolder> reader;
        QVERIFY(p.start(kAutomatic));
        readOnceTheMemoryIsRead(p, reader, letsGo);
        const Line complete{GetResText(5410).remove(QStringLiteral("\r\n")), LogColors::AutoEnd};
        QVERIFY(p.waitForWork([&] { return p.paneHas(complete) || p.paneHas(red(5411)); }));
        QVERIFY(reader && reader->held());

        QFile log(p.file(QStringLiteral("SerialLog.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString serial = QStringDecoder(japanese ? "windows-31j" : "windows-1252").decode(log.readAll());
        const int kindsComplete[] = {5420, 5425, 5449, 5454};
        if (letsGo) {
            QCOMPARE(p.stored(), TestSupport::storableLogs(p.expected));
            for (int id : kindsComplete)
                QVERIFY(p.paneHas(green(id)));
            QVERIFY(!p.paneHas(red(30223)));
            QVERIFY(p.paneHas(green(5434)));
            QVERIFY(p.received().contains(QLatin1String("XC,W,")));
            QVERIFY(p.paneHas(complete));
            return;
        }
        for (int id : kindsComplete)
            QVERIFY(!p.paneHas(green(id)));
        QVERIFY(!serial.contains(GetResText(5525).section(QLatin1Char('.'), 0, 0)));  // "---Interval Trend Download Finished---"
        QVERIFY(p.paneHas(red(30223)));
        QVERIFY(serial.contains(GetResText(30223)));
        for (const Line &line : p.pane())
            QVERIFY2(!line.first.contains(QLatin1String("SQL")) && !line.first.contains(QLatin1String("locked")),
                     qPrintable(line.first));
        QCOMPARE(p.stored(), TestSupport::nothingStored(p.expected));
        QDirIterator files(p.file(QStringLiteral("Data")), QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
        QVERIFY(!p.received().contains(QLatin1String("XC,W,")));
        QVERIFY(p.paneHas(red(5411)));
    }

    // The instrument went on writing a stored interval trend; the next download meets a reader held
    // through its store: the stored log is left as it was, untouched, and no word says it was brought
    // up to date or undone, only that the database is in use.
    void aGrownLogMeetsAReaderBeforeItIsTouched()
    {
        Program p;
        QVERIFY(p.start(kManual, {}, QStringLiteral("download-logging")));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        const QString db = p.file(QStringLiteral("QM7T.mdb"));
        const TestSupport::StoredIntervalTrend first = TestSupport::storedIntervalTrend(db);
        QVERIFY(first.seqNo > 0);

        MemoryImage image;
        p.expected = FindImageScenario(QStringLiteral("download-logged-on"))->build(image);
        QVERIFY(image.save(p.file(QStringLiteral("image.dat"))));
        p.unplug();
        QVERIFY(p.waitForWork([&] { return !p.w->cmdDown[0]->isEnabled(); }));  // the link found it gone
        QVERIFY(p.plugIn());
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        const qsizetype before = p.pane().size();
        std::unique_ptr<TestSupport::DatabaseHolder> reader;
        readOnceTheMemoryIsRead(p, reader, false);
        QTest::mouseClick(p.w->cmdDown[0], Qt::LeftButton);
        QVERIFY(reader && reader->held());

        QVERIFY(p.paneHas(red(30223)));
        const QString notice = GetResText(30352, {QString()}).remove(QStringLiteral("\r\n"));
        for (const Line &line : p.pane().mid(before))
            QVERIFY2(!line.first.startsWith(notice), qPrintable(line.first));
        const TestSupport::StoredIntervalTrend now = TestSupport::storedIntervalTrend(db);
        QCOMPARE(now.seqNo, first.seqNo);
        QCOMPARE(now.head, first.head);
        QCOMPARE(now.events, first.events);
        QVERIFY(now.bytes == first.bytes);
        QCOMPARE(TestSupport::strayTrendFiles(db), QStringList());
    }

    void silentInstrumentFailsWithoutClearingIt()
    {
        Program p;
        QVERIFY(p.start(kAutomatic));
        QObject::connect(&p.link(), &uclQmif::DumpMessage, p.w.get(), [&p](const QString &text) {
            if (text.startsWith(QLatin1String("Get FLASH Image ")))
                p.sim.silence();
        });
        QVERIFY(p.waitForWork([&] { return p.paneHas(red(5411)); }));

        QVERIFY(p.paneHas(red(5466)));  // "Data Download Failed."
        QVERIFY(!p.paneHas(green(5434)));
        QVERIFY(!p.received().contains(QLatin1String("XC,W,")));
        QCOMPARE(p.stored(), TestSupport::nothingStored(p.expected));
        QVERIFY(p.serialLog().contains(QLatin1String("---Automatic Mode Failed Finished---")));
        // the window is usable again, and the program does not end
        QVERIFY(p.w->isVisible());
        QVERIFY(p.w->cmdInst[5]->isEnabled());
        QVERIFY(p.w->chkAutoLoad[0]->isEnabled());
        QVERIFY(!p.upload().isVisible());
        QCOMPARE(gBusyState, qint32(BusyIdle));
    }
};

QTEST_MAIN(TestDownloadPage)
#include "tst_downloadpage.moc"
