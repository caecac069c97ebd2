// A file saved over keeps everything it had: by every road that saves a file the user keeps, as root
// and as an ordinary user, over a file with an access list, a user attribute, a second name, a group
// the saving user is no member of, the set-id bits, or a mode that lets the user write it, not read
// it; taken from the file the save found at its start, whatever a link then leads to; what the
// system takes away is said; a crash while it takes its new bytes in place leaves its old ones whole
// beside it. A pipe at the name is refused, and the overwrite question is asked again when the name
// leads to another file once it is answered.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "core/ReplacedFile.h"
#include "core/ResourceStrings.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/QmPrinter.h"
#include "support/InterfaceLanguage.h"
#include "support/KillAtCall.h"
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

// The files of the folder beside those named.
QStringList filesBeside(const QString &folder, const QStringList &named)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : named)
        files.removeOne(name);
    return files;
}

// Points the link at target in one step, as another program would.
bool repoint(const QString &link, const QString &target)
{
    const QString fresh = link + QStringLiteral(".new");
    return QFile::link(target, fresh)
           && ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(link).constData()) == 0;
}
// A temporary folder of the ordinary user's ("nobody"), with an empty folder "saves" in it, for a
// test that saves as that user or over that user's file: only root can make it.
class UsersFolder {
public:
    UsersFolder()
    {
        m_found = ::geteuid() == 0 && OrdinaryUser::find(&uid, &gid);
        m_ready = m_found && ::chown(QFile::encodeName(m_dir.path()).constData(), uid, gid) == 0
                  && QDir().mkpath(saves());
    }
    // root, with such a user: the test skips otherwise
    bool found() const { return m_found; }
    bool ready() const { return m_ready; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString saves() const { return filePath(QStringLiteral("saves")); }

    // The matrix's file, made in "saves" with what it carries, its owner, group and mode
    // (SavedOverFile): why the case is skipped, or empty (saved() then says whether it was made).
    QString saveOver(const QString &file, Carries carries, uid_t owner, gid_t group, mode_t mode = 0)
    {
        if (!m_found)
            return QStringLiteral("needs root and a user \"nobody\": the file saved over is the user's or root's");
        m_saved.emplace(saves() + u'/' + file, carries, owner, group, mode);
        return m_ready ? m_saved->skipped() : QStringLiteral("the user's folder could not be made");
    }
    const TestSupport::SavedOverFile &saved() const { return *m_saved; }

    uid_t uid = 0;
    gid_t gid = 0;

private:
    QTemporaryDir m_dir;
    bool m_found = false;
    bool m_ready = false;
    std::optional<TestSupport::SavedOverFile> m_saved;
};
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
        UsersFolder dir;
        const gid_t group = Carries(carries) != Carries::OtherGroup ? dir.gid : ordinary ? 0 : TestSupport::kAnotherGroup;
        if (const QString skipped = dir.saveOver(file, Carries(carries), dir.uid, group); !skipped.isEmpty())
            QSKIP(qPrintable(skipped));
        const TestSupport::SavedOverFile &saved = dir.saved();
        QCOMPARE(saved.unmade(), QString());
        const QString folder = dir.saves();
        const QString path = folder + u'/' + file;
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
        const UsersFolder dir;
        if (!dir.found())
            QSKIP("needs root and a user \"nobody\": the user's file and root's differ in owner");
        QVERIFY(dir.ready());
        const QString mine = dir.filePath(QStringLiteral("mine"));
        const QString roots = dir.filePath(QStringLiteral("root's"));
        const QString link = dir.filePath(QStringLiteral("report"));
        QVERIFY(writeFile(mine, "earlier", dir.uid, dir.gid, 0600));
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
        QCOMPARE(st.st_uid, dir.uid);
        QCOMPARE(st.st_gid, dir.gid);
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
        const UsersFolder dir;
        if (!dir.found())
            QSKIP("needs root and a user \"nobody\" to write a file of root's group-wise");
        QVERIFY(dir.ready());
        const QString path = dir.filePath(QStringLiteral("Sample.csv"));
        QVERIFY(writeFile(path, "earlier", 0, dir.gid, 02775));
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
        QCOMPARE(st.st_gid, dir.gid);
        QCOMPARE(int(st.st_mode & 07777), 0775);
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0].startsWith(QDir::toNativeSeparators(path) + QStringLiteral(": ")), qPrintable(notices[0]));
        QVERIFY2(notices[0].contains(japanese ? QStringLiteral("セットグループ ID")
                                                                              : QStringLiteral("set-group-ID")),
                 qPrintable(notices[0]));
    }

    // Root's file that others may write, not read, with an access list, written by the ordinary user in
    // the user's own folder and in a shared folder (root's, where every user may make files but
    // replace only their own): its new bytes go into it, and it stays root's, as readable as it was.
    void anotherUsersFileTheUserMayNotRead_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("shared");
        for (const auto &road : TestSupport::kSaveRoads)
            for (const bool shared : {false, true})
                QTest::addRow("%s, %s", road[0], shared ? "shared folder" : "the user's folder")
                    << QString::fromLatin1(road[0]) << QString::fromLatin1(road[1]) << shared;
    }
    void anotherUsersFileTheUserMayNotRead()
    {
        QFETCH(QString, road);
        QFETCH(QString, file);
        QFETCH(bool, shared);
        UsersFolder dir;
        if (const QString skipped = dir.saveOver(file, Carries::AccessList, 0, 0, 0622); !skipped.isEmpty())
            QSKIP(qPrintable(skipped));
        const TestSupport::SavedOverFile &saved = dir.saved();
        QCOMPARE(saved.unmade(), QString());
        const QString folder = dir.saves();
        const QString path = folder + u'/' + file;
        const QByteArray folderName = QFile::encodeName(folder);
        QVERIFY(shared ? ::chmod(folderName.constData(), 01777) == 0 : ::chown(folderName.constData(), dir.uid, dir.gid) == 0);
        QString error;
        const bool written = OrdinaryUser::run(true, [&] { return TestSupport::saveRoad(road)(path, &error); });
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(saved.lost(), QString());
        QCOMPARE(filesBeside(folder, {file}), QStringList());
    }

    // A pipe at the chosen name, or at the end of a link there, is refused, said with its name, and
    // left a pipe; so is one that comes there while the file is written.
    void aPipeIsRefused_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("how");
        for (const auto &road : TestSupport::kSaveRoads)
            for (const char *how : {"at the name", "behind a link"})
                QTest::addRow("%s, %s", road[0], how)
                    << QString::fromLatin1(road[0]) << QString::fromLatin1(road[1]) << QString::fromLatin1(how);
        QTest::newRow("export, made while written") << "export" << "Sample.csv" << "while written";
    }
    void aPipeIsRefused()
    {
        QFETCH(QString, road);
        QFETCH(QString, file);
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        const QString path = dir.filePath(file);
        const auto makePipe = [](const QString &at) { return ::mkfifo(QFile::encodeName(at).constData(), 0644) == 0; };
        if (how == QLatin1String("at the name"))
            QVERIFY(makePipe(path));
        if (how == QLatin1String("behind a link"))
            QVERIFY(makePipe(pipe) && QFile::link(pipe, path));
        QString error;
        const bool written =
            how == QLatin1String("while written")
                ? ExportFile::WriteTextFile(
                      path, [&](const ExportFile::TextSink &sink) { return makePipe(path) && sink(QStringLiteral("new")); },
                      &error)
                : TestSupport::saveRoad(road)(path, &error);
        QVERIFY(!written);
        const QString named = how == QLatin1String("behind a link") ? pipe : path;
        QVERIFY2(error.contains(QDir::toNativeSeparators(named) + QStringLiteral(": ") + GetResText(31010)),
                 qPrintable(error));
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(named).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        QCOMPARE(filesBeside(dir.path(), {QStringLiteral("pipe"), file}), QStringList());
    }

    // The overwrite question of every road that saves through the save dialog is about the file the
    // name leads to as it is asked: a link pointed at root's file while the question is on the screen
    // brings the question again, and No then leaves both files as they were. A name that still leads
    // where it did is asked about once, and the file then written is the one confirmed, also when the
    // link is pointed elsewhere after the answer.
    void aLinkRepointedUnderTheQuestion_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("when");
        for (const auto &road : TestSupport::kSaveRoads) {
            if (road[0] == QLatin1String("settings"))
                continue;  // written where the program keeps it, never chosen in a save dialog
            for (const char *when : {"under the question", "after the answer", "never"})
                QTest::addRow("%s, re-pointed %s", road[0], when)
                    << QString::fromLatin1(road[0]) << QString::fromLatin1(when);
        }
    }
    void aLinkRepointedUnderTheQuestion()
    {
        QFETCH(QString, road);
        QFETCH(QString, when);
        const bool underTheQuestion = when == QLatin1String("under the question");
        QTemporaryDir dir;
        const QString mine = dir.filePath(QStringLiteral("mine"));
        const QString roots = dir.filePath(QStringLiteral("root's"));
        const QString link = dir.filePath(QStringLiteral("report"));
        QVERIFY(writeFile(mine, "earlier", ::geteuid(), ::getegid(), 0644));
        QVERIFY(writeFile(roots, "root's own", ::geteuid(), ::getegid(), 04755));
        QVERIFY(QFile::link(mine, link));
        // the user picks the link in the save dialog, answers Yes, and No to a question asked again
        const bool scripted = Dialogs::scripted();
        Dialogs::setScripted(false);
        QObject answering;  // the answers end with it
        int questions = 0;
        std::function<void()> answer = [&] {
            QTimer::singleShot(0, &answering, [&] {
                QWidget *window = QApplication::activeModalWidget();
                if (auto *files = qobject_cast<QFileDialog *>(window)) {
                    files->selectFile(link);
                    static_cast<QDialog *>(files)->accept();  // as its Save button does
                } else if (auto *box = qobject_cast<QMessageBox *>(window)) {
                    if (++questions == 1 && underTheQuestion)
                        QVERIFY(repoint(link, roots));
                    box->button(questions == 1 ? QMessageBox::Yes : QMessageBox::No)->click();
                }
                answer();
            });
        };
        answer();
        const QString chosen = Dialogs::saveFileName(nullptr, QString(), link, QString());
        Dialogs::setScripted(scripted);
        QCOMPARE(questions, underTheQuestion ? 2 : 1);
        QCOMPARE(chosen.isEmpty(), underTheQuestion);
        if (when == QLatin1String("after the answer"))
            QVERIFY(repoint(link, roots));
        QString error;
        if (!chosen.isEmpty())
            QVERIFY2(TestSupport::saveRoad(road)(chosen, &error), qPrintable(error));
        QCOMPARE(readAll(mine) == "earlier", underTheQuestion);
        QCOMPARE(readAll(roots), QByteArray("root's own"));
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(roots).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), 04755);
        QVERIFY(QFileInfo(link).isSymLink());
    }

    // Killed as the old file takes its new bytes in place, once they are written and before the file
    // is cut to their length, a save leaves the old bytes whole in a copy beside the file that only
    // the saving user may read: a file with a second name saved by root, and root's file that the
    // ordinary user may write through its group.
    void aCrashInTheInPlaceWrite_data()
    {
        QTest::addColumn<bool>("ordinary");
        QTest::newRow("second name, root") << false;
        QTest::newRow("root's file, ordinary user") << true;
    }
    void aCrashInTheInPlaceWrite()
    {
        QFETCH(bool, ordinary);
        const UsersFolder dir;
        if (!dir.found())
            QSKIP("needs root and a user \"nobody\": the file is given to another user");
        QVERIFY(dir.ready());
        const QString folder = dir.saves();
        QVERIFY(::chown(QFile::encodeName(folder).constData(), dir.uid, dir.gid) == 0);
        const QString path = folder + QStringLiteral("/Sample.csv");
        QByteArray earlier;
        for (int n = 1; n <= 15309; ++n)
            earlier += QByteArray::number(n) + ",2023/01/01 00:00:00,old\r\n";
        QVERIFY(writeFile(path, earlier, ordinary ? 0 : dir.uid, dir.gid, 0664));
        if (!ordinary)
            QVERIFY(::link(QFile::encodeName(path).constData(),
                           QFile::encodeName(dir.filePath(QStringLiteral("second name"))).constData())
                    == 0);
        const TestSupport::SaveRoad save = TestSupport::saveRoad(QStringLiteral("export"), true);
        const bool killed = TestSupport::killAtCall(SYS_ftruncate, path, [&] {
            QString error;
            OrdinaryUser::run(ordinary, [&] { return save(path, &error); });
        });
        QVERIFY(killed);
        const QStringList copies =
            QDir(folder).entryList({QStringLiteral("Sample.csv.earlier.*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(copies.size(), 1);
        const QString copy = folder + u'/' + copies[0];
        QCOMPARE(readAll(copy), earlier);
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(copy).constData(), &st) == 0);
        QCOMPARE(st.st_uid, ordinary ? dir.uid : uid_t(0));
        QCOMPARE(int(st.st_mode & 077), 0);
    }
};

QTEST_MAIN(tst_savedover)
#include "tst_savedover.moc"
