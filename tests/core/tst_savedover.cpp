// A file saved over keeps everything it had: by every road that saves a file the user keeps, as root
// and as an ordinary user, over a file with an access list, a user attribute, a second name, a group
// the saving user is no member of, or the set-id bits; taken from the file the save found at its
// start, whatever a link then leads to; and what the system takes away is said.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "core/ReplacedFile.h"
#include "core/ResourceStrings.h"
#include "platform/Printers.h"
#include "platform/QmPrinter.h"
#include "support/InterfaceLanguage.h"
#include "support/OrdinaryUser.h"
#include "support/SaveRoads.h"
#include "support/SavedOverFile.h"
#include "viewer/ExportFile.h"

using TestSupport::Carries;

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes, uid_t owner, gid_t group, mode_t mode)
{
    QFile f(path);
    const QByteArray name = QFile::encodeName(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && (f.close(), true)
           && ::chown(name.constData(), owner, group) == 0 && ::chmod(name.constData(), mode) == 0;
}

// Points the link at target in one step, as another program would.
bool repoint(const QString &link, const QString &target)
{
    const QString fresh = link + QStringLiteral(".new");
    return QFile::link(target, fresh)
           && ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(link).constData()) == 0;
}
}  // namespace

class tst_savedover : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ResetGlobals();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup()
    {
        ReplacedFile::setNotice(nullptr);
    }

    void keepsEverything_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("carries");
        QTest::addColumn<bool>("ordinary");
        for (const auto &road : TestSupport::kSaveRoads)
            for (const auto &[carries, name] : TestSupport::kCarried)
                for (const bool ordinary : {false, true})
                    QTest::addRow("%s, %s%s", road[0], name, ordinary ? ", ordinary user" : "")
                        << QString::fromLatin1(road[0]) << QString::fromLatin1(road[1]) << int(carries) << ordinary;
    }
    // The ordinary user owns the file: another group than its own is root's. Saved as root, the file
    // is that user's, and another group is one of no one's.
    void keepsEverything()
    {
        QFETCH(QString, road);
        QFETCH(QString, file);
        QFETCH(int, carries);
        QFETCH(bool, ordinary);
        uid_t uid = 0;
        gid_t gid = 0;
        if (::geteuid() != 0 || !OrdinaryUser::find(&uid, &gid))
            QSKIP("needs root and a user \"nobody\": the file is given to another user");
        QTemporaryDir dir;
        QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), uid, gid) == 0);
        const QString folder = dir.filePath(QStringLiteral("saves"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u'/' + file;
        const gid_t group = Carries(carries) != Carries::OtherGroup ? gid : ordinary ? 0 : TestSupport::kAnotherGroup;
        const TestSupport::SavedOverFile saved(path, Carries(carries), uid, group);
        if (!saved.skipped().isEmpty())
            QSKIP(qPrintable(saved.skipped()));
        QCOMPARE(saved.unmade(), QString());
        QStringList notices;
        ReplacedFile::setNotice([&notices](const QString &text) { notices << text; });
        QString error;
        const bool written = OrdinaryUser::run(ordinary, [&] { return TestSupport::saveRoad(road)(path, &error); });
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(saved.lost(), QString());
        QCOMPARE(notices, QStringList());
        // nothing left beside it
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{file});
    }

    // A link re-pointed while the file is written, at a file of root's with the set-user-ID bit: the
    // user's file takes the new bytes with its own owner and mode; root's file is not touched.
    void aLinkRepointedMeanwhile_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("ordinary");
        for (const char *road : {"export", "PDF"})
            for (const bool ordinary : {false, true})
                QTest::addRow("%s%s", road, ordinary ? ", ordinary user" : "") << QString::fromLatin1(road) << ordinary;
    }
    void aLinkRepointedMeanwhile()
    {
        QFETCH(QString, road);
        QFETCH(bool, ordinary);
        uid_t uid = 0;
        gid_t gid = 0;
        if (::geteuid() != 0 || !OrdinaryUser::find(&uid, &gid))
            QSKIP("needs root and a user \"nobody\": the user's file and root's differ in owner");
        QTemporaryDir dir;
        QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), uid, gid) == 0);
        const QString mine = dir.filePath(QStringLiteral("mine"));
        const QString roots = dir.filePath(QStringLiteral("root's"));
        const QString link = dir.filePath(QStringLiteral("report"));
        QVERIFY(writeFile(mine, "earlier", uid, gid, 0600));
        QVERIFY(writeFile(roots, "root's own", 0, 0, 04755));
        QVERIFY(QFile::link(mine, link));
        QString error;
        const auto save = [&] {
            if (road == QLatin1String("export"))
                return ExportFile::WriteTextFile(
                    link,
                    [&](const ExportFile::TextSink &sink) { return repoint(link, roots) && sink(QStringLiteral("new")); },
                    &error);
            try {
                QmPrinter printer(Printers::AskPdfDeviceName(), link);
                if (!repoint(link, roots))
                    return false;
                printer.Print(QStringLiteral("new"));
                printer.EndDoc();
                return true;
            } catch (const PrintFailure &failure) {
                error = QString::fromLocal8Bit(failure.what());
                return false;
            }
        };
        QVERIFY2(OrdinaryUser::run(ordinary, save), qPrintable(error));
        QVERIFY(readAll(mine).startsWith(road == QLatin1String("export") ? "new" : "%PDF"));
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(mine).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QCOMPARE(st.st_uid, uid);
        QCOMPARE(st.st_gid, gid);
        QCOMPARE(readAll(roots), QByteArray("root's own"));
        QVERIFY(::lstat(QFile::encodeName(roots).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), 04755);
        QCOMPARE(st.st_uid, uid_t(0));
        QCOMPARE(QFileInfo(link).symLinkTarget(), roots);
    }

    // A file of root's that the user may write through its group: saved in place, it keeps its owner
    // and group, and the set-group-ID bit the system clears as the user writes it is said, in the
    // interface language, naming the file.
    void setIdsTheSystemClearsAreSaid_data() { TestSupport::addLanguageRows(); }
    void setIdsTheSystemClearsAreSaid()
    {
        QFETCH(bool, japanese);
        uid_t uid = 0;
        gid_t gid = 0;
        if (::geteuid() != 0 || !OrdinaryUser::find(&uid, &gid))
            QSKIP("needs root and a user \"nobody\" to write a file of root's group-wise");
        QTemporaryDir dir;
        QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), uid, gid) == 0);
        const QString path = dir.filePath(QStringLiteral("Sample.csv"));
        QVERIFY(writeFile(path, "earlier", 0, gid, 02775));
        const TestSupport::InterfaceLanguage interfaceLanguage(japanese);
        QStringList notices;
        ReplacedFile::setNotice([&notices](const QString &text) { notices << text; });
        QString error;
        const TestSupport::SaveRoad save = TestSupport::saveRoad(QStringLiteral("export"));
        const bool written = OrdinaryUser::run(true, [&] { return save(path, &error); });
        QVERIFY2(written, qPrintable(error));
        QVERIFY(readAll(path).startsWith("No.,Date"));
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(st.st_uid, uid_t(0));
        QCOMPARE(st.st_gid, gid);
        QCOMPARE(int(st.st_mode & 07777), 0775);
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0].startsWith(QDir::toNativeSeparators(path) + QStringLiteral(": ")), qPrintable(notices[0]));
        QVERIFY2(notices[0].contains(japanese ? QStringLiteral("セットグループ ID")
                                                                              : QStringLiteral("set-group-ID")),
                 qPrintable(notices[0]));
    }
};

QTEST_MAIN(tst_savedover)
#include "tst_savedover.moc"
