// Every file the program writes over an older one (the files the user keeps, the copy kept of a
// stored trend file it replaces), failing for each reason a user meets: a disk without room, or with
// less room than the file takes, a file size limit, a read-only file system, a folder it may not write
// into, a folder that is not there. The older file keeps its bytes, nothing half-written is left
// beside it, and the failure names the file with its whole path and the system's reason in the
// interface language. A database write says the same reasons.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "core/AnsiCodePage.h"
#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "link/uclQmif.h"
#include "logs/trend/StoredTrendLog.h"
#include "support/FullDisk.h"
#include "support/InterfaceLanguage.h"
#include "support/SaveRoads.h"
#include "support/StoredIntervalTrend.h"

namespace {
using Writer = TestSupport::SaveRoad;

// Room left on the disk that fills part-way: less than any large file below.
constexpr qint64 kRoomLeft = 12 * 1024;

// The writers: every road that saves a file the user keeps, and the copy kept of a stored trend file.
Writer writer(const QString &name, bool large)
{
    if (name == QLatin1String("trend copy"))
        return [](const QString &path, QString *error) {
            QString kept;
            return KeepReplacedTrendFile(path, kept, error);
        };
    return TestSupport::saveRoad(name, large);
}

// Why a write fails in a test: the setting made while the writer runs and the reason it gives.
enum class Cause { FullBefore, FullPartWay, SizeLimit, ReadOnly, NoPermission, MissingFolder };

int reasonText(Cause cause)
{
    switch (cause) {
    case Cause::FullBefore:
    case Cause::FullPartWay:
        return 30206;
    case Cause::SizeLimit:
        return 30215;
    case Cause::ReadOnly:
        return 30208;
    case Cause::NoPermission:
        return 30201;
    case Cause::MissingFolder:
        break;
    }
    return 30203;
}

// The folder of the disk not writable for as long as it lives, to this process as another user when
// it runs as root (who may write anywhere).
class NoWriting {
public:
    explicit NoWriting(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        ::chmod(m_folder.constData(), 0555);
        m_switched = ::geteuid() == 0 && ::setresuid(65534, 65534, 0) == 0;
    }
    ~NoWriting()
    {
        if (m_switched)
            ::setresuid(0, 0, 0);
        ::chmod(m_folder.constData(), 0777);
    }
    NoWriting(const NoWriting &) = delete;
    NoWriting &operator=(const NoWriting &) = delete;

private:
    QByteArray m_folder;
    bool m_switched = false;
};

// The failure a writer must give: the file it failed on with its whole path (the file the user
// knows: a trend file, not the copy begun beside it and gone with the failure), then the reason.
QString expectedFailure(const QString &path, Cause cause)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + GetResText(reasonText(cause));
}

bool writeOldFile(const QString &path, const QByteArray &old)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(old) == old.size();
}

// the save roads' files, and a stored trend file
QList<std::pair<const char *, const char *>> writers()
{
    QList<std::pair<const char *, const char *>> all;
    for (const auto &road : TestSupport::kSaveRoads)
        all.append(std::pair(road[0], road[1]));
    all.append(std::pair<const char *, const char *>("trend copy", "iv.Dat"));
    return all;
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
        QTest::addColumn<int>("cause");
        const std::pair<Cause, const char *> causes[] = {
            {Cause::FullBefore, "full before"},         {Cause::FullPartWay, "fills part-way"},
            {Cause::SizeLimit, "file size limit"},      {Cause::ReadOnly, "read-only file system"},
            {Cause::NoPermission, "no permission"},     {Cause::MissingFolder, "missing folder"}};
        for (const auto &[road, fileName] : writers())
            for (const ResLanguage language : {ResLanguage::English, ResLanguage::Japanese})
                for (const auto &[cause, name] : causes)
                    // a file that lies in no folder has no copy to keep
                    if (cause != Cause::MissingFolder || QLatin1String(road) != QLatin1String("trend copy"))
                        QTest::addRow("%s, %s, %s", road, language == ResLanguage::English ? "English" : "Japanese", name)
                            << road << fileName << int(language) << int(cause);
    }
    // The reason of every write that failed, for a file written over (or kept, for a trend file) where
    // there was one before, or meant for a folder that is not there.
    void oldFileStays()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(int, language);
        QFETCH(int, cause);
        const Cause why = Cause(cause);
        FullDisk disk;
        QVERIFY(disk.isValid());
        if (why == Cause::ReadOnly && !disk.mounted())
            QSKIP("a file system of its own needs a tmpfs, which only root may mount");
        const bool missing = why == Cause::MissingFolder;
        const QString path = disk.filePath(missing ? QStringLiteral("missing/") + file : file);
        // large enough to fill part-way what has some room
        const bool large = why == Cause::FullPartWay || why == Cause::SizeLimit;
        const QByteArray old = large ? QByteArray(4 * kRoomLeft, 'o') : QByteArray("the older file's bytes\r\n");
        QVERIFY(missing || writeOldFile(path, old));
        SetResLanguage(ResLanguage(language));
        if (why == Cause::FullBefore)
            disk.fill();
        else if (why == Cause::FullPartWay)
            disk.fillLeaving(kRoomLeft);
        else if (why == Cause::SizeLimit)
            disk.limitFileSize(kRoomLeft);
        else if (why == Cause::ReadOnly)
            QVERIFY(disk.setReadOnly(true));
        QString error;
        bool written = false;
        {
            std::unique_ptr<NoWriting> locked(why == Cause::NoPermission ? new NoWriting(disk.path()) : nullptr);
            written = writer(kind, large)(path, &error);
        }
        disk.setReadOnly(false);
        disk.free();
        QVERIFY(!written);
        QCOMPARE(error, expectedFailure(path, why));
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 missing ? QStringList() : QStringList{file});
        QFile f(path);
        QVERIFY(missing || (f.open(QIODevice::ReadOnly) && f.readAll() == old));
    }

    void aDatabaseWriteSaysItsReason_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("japanese");
        for (const bool japanese : {false, true})
            for (const char *cause : {"a disk that fills", "a file that reaches the size limit",
                                      "a file larger than the size limit"})
                QTest::addRow("%s, %s", cause, japanese ? "Japanese" : "English") << QString::fromLatin1(cause) << japanese;
    }
    // SQLite tells neither a full disk nor a file size limit by the system's reason: a store that
    // meets either says which it was, in the interface language. A file larger than the limit is not
    // written at all (a write past the limit could not be undone) and stays as it was.
    void aDatabaseWriteSaysItsReason()
    {
        QFETCH(QString, cause);
        QFETCH(bool, japanese);
        const bool full = cause.contains(QLatin1String("disk"));
        FullDisk disk(4096);
        if (full && !disk.mounted())
            QSKIP("a disk of its own needs a tmpfs, which only root may mount");
        const QString path = disk.filePath(QStringLiteral("QM7T.mdb"));
        QVERIFY(CreateDatabaseFile(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        const qint64 limit = before.size() + (cause.contains(QLatin1String("larger")) ? -4096 : kRoomLeft);
        if (full)
            disk.fillLeaving(kRoomLeft);
        else
            disk.limitFileSize(limit);
        QString error;
        bool stored = false;
        {
            QSqlDatabase db = Database::connection(path);
            DbTransaction tx(db);
            stored = tx.ok();
            for (int n = 1; stored && n <= 1000; ++n)
                stored = DbExec(db, QStringLiteral("Insert Into Setting_Event (SeqNo, RelNo, SettingData) Values (?, 1, ?)"),
                                {n, QString(4000, u'x')}, &error);
            if (!stored && !tx.ok() && error.isEmpty())
                error = tx.error();
            if (stored && !tx.commit()) {
                stored = false;
                error = tx.error();
            }
        }
        Database::close(path);
        disk.free();
        QVERIFY(!stored);
        // named with its whole path, the data folder being on a disk of its own
        QCOMPARE(error, FileFailureText(path, full ? SystemErrorText(ENOSPC) : GetResText(30871, {limit})));
        QVERIFY(file.seek(0) && file.readAll() == before);
    }

    // The memory image is read aside, from a copy of the last good one: a disk without room for it
    // keeps the last good one whole, and the serial log names the copy and the disk's reason in the
    // interface language.
    void memoryImageStays_data() { TestSupport::addLanguageRows(); }
    void memoryImageStays()
    {
        QFETCH(bool, japanese);
        FullDisk disk;
        QTemporaryDir program;
        gStartFolder = program.path();
        const QString dat = disk.filePath(QStringLiteral("QM7T.DAT"));
        const QByteArray lastGood(int(uclQmif::ImageSize / 4), char(0x11));
        {
            QFile f(dat);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(lastGood) == lastGood.size());
        }
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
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
        QFile log(QDir(program.path()).filePath(QStringLiteral("SerialLog.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString said = GetResText(30737, {dat + QStringLiteral(".part"), disk.reason()});
        QVERIFY2(DecodeAnsi(log.readAll()).contains(said), qPrintable(said));
    }

    // The same writers on a disk with room replace the file (or keep a copy of it).
    void roomEnough_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        for (const auto &[road, fileName] : writers())
            QTest::newRow(road) << road << fileName;
    }
    void roomEnough()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        FullDisk disk;
        const QString path = disk.filePath(file);
        const QByteArray old(4 * kRoomLeft, 'o');
        QVERIFY(writeOldFile(path, old));
        const bool copy = kind == QLatin1String("trend copy");
        for (const bool large : {false, true}) {
            QString error;
            QVERIFY2(writer(kind, large)(path, &error), qPrintable(error));
            // a copy kept each time, under a name of its own
            if (copy)
                QCOMPARE(TestSupport::keptTrendCopies(path).size(), large ? 2 : 1);
            else
                QVERIFY(QFileInfo(path).size() > (large ? 4 * kRoomLeft : 0));
        }
        QFile f(path);
        QVERIFY(!copy || (f.open(QIODevice::ReadOnly) && f.readAll() == old));
    }

    // A file with a second name takes the new bytes into itself once they are whole aside: a disk
    // with room for them aside but not once more in the file leaves the file as it was under both
    // names, and the failure says the disk is full.
    void aFileWithASecondNameMeetingAFullDisk_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("language");
        for (const auto &road : TestSupport::kSaveRoads)
            for (const ResLanguage language : {ResLanguage::English, ResLanguage::Japanese})
                QTest::addRow("%s, %s", road[0], language == ResLanguage::English ? "English" : "Japanese")
                    << road[0] << road[1] << int(language);
    }
    void aFileWithASecondNameMeetingAFullDisk()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(int, language);
        FullDisk disk;
        QVERIFY(disk.isValid());
        if (!disk.mounted())
            QSKIP("the room is counted on a tmpfs of its own, which only root may mount");
        // the size the new file takes, written once where nothing else is
        const QString measure = disk.filePath(QStringLiteral("measure"));
        QVERIFY(QDir().mkpath(measure));
        QString error;
        QVERIFY2(writer(kind, true)(measure + u'/' + file, &error), qPrintable(error));
        const qint64 size = QFileInfo(measure + u'/' + file).size();
        QVERIFY(QDir(measure).removeRecursively());
        const QString path = disk.filePath(file);
        const QString second = disk.filePath(QStringLiteral("second name"));
        const QByteArray old("the older file's bytes\r\n");
        QVERIFY(writeOldFile(path, old));
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()) == 0);
        SetResLanguage(ResLanguage(language));
        disk.fillLeaving(size + size / 2);
        const bool written = writer(kind, true)(path, &error);
        disk.free();
        QVERIFY(!written);
        QCOMPARE(error, expectedFailure(path, Cause::FullPartWay));
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), (QStringList{file, QStringLiteral("second name")}));
        for (const QString &name : {path, second}) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::ReadOnly) && f.readAll() == old);
        }
    }
};

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
