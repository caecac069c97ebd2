// A save succeeds wherever the system lets the saving user write the file, and keeps what the file
// had; one it does not let is refused before any question, saying why; a crash at any step of a save
// is put right at the next start. The cases are the matrix a shared workstation has: who saves (root,
// the file's owner, another user) x the file's mode x a folder the user may write or not x what stands
// at the name x an access list and an attribute or not, on every road that saves a file the user
// names. What is expected comes from the file system: may that user write the file?
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/SaveJournal.h"
#include "platform/Dialogs.h"
#include "support/KillAtCall.h"
#include "support/OrdinaryUser.h"
#include "support/SaveRoads.h"
#include "support/TestSupport.h"

namespace {
constexpr char kAccessList[] = "system.posix_acl_access";
constexpr char kAttribute[] = "user.note";
constexpr uid_t kStranger = 4343;  // another user, owner of a file the saving user does not own
constexpr gid_t kStrangers = 4242;  // a group no saving user is a member of
constexpr uid_t kListed = 4344;     // a further user the access list names

enum class Who { Root, Owner, Another };
enum class At { File, SecondLink, SymLink, Fifo, Nothing };

constexpr std::pair<Who, const char *> kWho[] = {
    {Who::Root, "root"}, {Who::Owner, "the file's owner"}, {Who::Another, "another user"}};
constexpr std::pair<int, const char *> kModes[] = {{6, "read-write"}, {2, "write-only"}, {4, "read-only"}};
constexpr std::pair<At, const char *> kAt[] = {{At::File, "a file"},
                                               {At::SecondLink, "a second hard link"},
                                               {At::SymLink, "a symbolic link"},
                                               {At::Fifo, "a FIFO"},
                                               {At::Nothing, "nothing"}};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? f.readAll() : QByteArray("(unreadable)");
}

QByteArray attribute(const QString &path, const char *name)
{
    QByteArray value(4096, '\0');
    const ssize_t size = ::lgetxattr(QFile::encodeName(path).constData(), name, value.data(), size_t(value.size()));
    return size < 0 ? QByteArray() : value.left(size);
}

// An access list of the kernel's form: the owner and the others with the rights given, the stranger
// named (kListed) with read and write, the group with none, the mask read and write.
QByteArray accessList(int rights)
{
    constexpr quint32 none = 0xFFFFFFFF;
    const quint32 entries[][3] = {
        {0x01, quint32(rights), none}, {0x02, 6, kListed}, {0x04, 0, none}, {0x10, 6, none}, {0x20, quint32(rights), none}};
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(2, bytes.data());
    for (const auto &e : entries) {
        char entry[8];
        qToLittleEndian<quint16>(quint16(e[0]), entry);
        qToLittleEndian<quint16>(quint16(e[1]), entry + 2);
        qToLittleEndian<quint32>(e[2], entry + 4);
        bytes.append(entry, 8);
    }
    return bytes;
}

bool makeFolder(const QString &path, uid_t owner, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return QDir().mkpath(path) && ::chown(name.constData(), owner, owner ? kStrangers : 0) == 0
           && ::chmod(name.constData(), mode) == 0;
}

// The files in the folder but those named.
QStringList filesBeside(const QString &folder, const QStringList &named)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : named)
        files.removeAll(name);
    return files;
}

// One case of the matrix, made on the disk: the file of the owner's group, or of a group the saving
// user is no member of, with the rights given to its owner and to others; the folder saved to ("reports"), the program's folder
// and the user's temporary folder (each the saving user's), and a folder beside holding a second name.
class Case {
public:
    Case(Who who, int rights, bool writableFolder, At at, bool extras, const QString &file)
        : m_at(at), m_file(file)
    {
        uid_t nobody = 0;
        gid_t nobodyGroup = 0;
        if (::geteuid() != 0 || !OrdinaryUser::find(&nobody, &nobodyGroup)) {
            m_skipped = QStringLiteral("needs root and a user \"nobody\" to save as root, as the owner and as another user");
            return;
        }
        m_ordinary = who != Who::Root;
        const uid_t saver = m_ordinary ? nobody : 0;
        const uid_t owner = who == Who::Another ? kStranger : nobody;
        ::chmod(QFile::encodeName(m_base.path()).constData(), 0755);
        folder = m_base.filePath(QStringLiteral("reports"));
        program = m_base.filePath(QStringLiteral("program"));
        temporary = m_base.filePath(QStringLiteral("tmp"));
        m_elsewhere = m_base.filePath(QStringLiteral("elsewhere"));
        m_ready = makeFolder(folder, writableFolder ? saver : 0, writableFolder ? 0755 : 0555)
                  && makeFolder(program, saver, 0700) && makeFolder(temporary, saver, 0700)
                  && makeFolder(m_elsewhere, 0, 0755);
        name = folder + u'/' + file;
        real = at == At::SymLink ? folder + QStringLiteral("/real-") + file : name;
        const QByteArray realName = QFile::encodeName(real);
        if (at == At::Fifo)
            m_ready = m_ready && ::mkfifo(realName.constData(), 0666) == 0;
        if (at == At::Nothing || at == At::Fifo || !m_ready)
            return;
        QFile f(real);
        m_ready = f.open(QIODevice::WriteOnly) && f.write("earlier") == 7 && (f.close(), true)
                  && ::chown(realName.constData(), owner, who == Who::Owner ? nobodyGroup : kStrangers) == 0
                  && ::chmod(realName.constData(), mode_t(rights << 6 | rights)) == 0;
        if (m_ready && extras) {
            const QByteArray list = accessList(rights);
            if (::setxattr(realName.constData(), kAccessList, list.constData(), size_t(list.size()), 0) != 0
                || ::setxattr(realName.constData(), kAttribute, "kept", 4, 0) != 0)
                m_skipped = QStringLiteral("the test's file system keeps no access lists or attributes");
        }
        if (at == At::SymLink)
            m_ready = m_ready && QFile::link(real, name);
        if (at == At::SecondLink)
            m_ready = m_ready && ::link(realName.constData(), QFile::encodeName(secondName()).constData()) == 0;
        m_ready = m_ready && ::lstat(realName.constData(), &m_before) == 0;
        m_list = attribute(real, kAccessList);
        m_attribute = attribute(real, kAttribute);
    }

    const QString &skipped() const { return m_skipped; }
    bool ready() const { return m_ready; }
    bool ordinary() const { return m_ordinary; }
    QString secondName() const { return m_elsewhere + QStringLiteral("/second"); }

    // What the file system says, as the saving user: is there a regular file the user may write, or
    // nothing, in a folder the user may make a file in?
    bool mayWrite() const
    {
        struct stat st {};
        const QByteArray file = QFile::encodeName(real);
        if (::stat(file.constData(), &st) != 0)
            return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
        return S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) == 0;
    }

    // What the file has lost of what it had, in words; empty when it keeps all and holds new bytes.
    QString lost() const
    {
        QStringList lost;
        struct stat now {};
        if (::lstat(QFile::encodeName(real).constData(), &now) != 0 || !S_ISREG(now.st_mode))
            return QStringLiteral("no file");
        const QByteArray bytes = readAll(real);
        if (bytes == "earlier" || bytes.isEmpty())
            lost << QStringLiteral("its new bytes");
        if (m_at == At::Nothing)
            return lost.join(u',');
        if (now.st_uid != m_before.st_uid || now.st_gid != m_before.st_gid)
            lost << QStringLiteral("its owner or group");
        if (now.st_mode != m_before.st_mode)
            lost << QStringLiteral("its mode %1 (now %2)").arg(m_before.st_mode, 0, 8).arg(now.st_mode, 0, 8);
        if (attribute(real, kAccessList) != m_list || attribute(real, kAttribute) != m_attribute)
            lost << QStringLiteral("its access list or attribute");
        struct stat other {};
        if (m_at == At::SecondLink
            && (::stat(QFile::encodeName(secondName()).constData(), &other) != 0 || other.st_ino != now.st_ino
                || readAll(secondName()) != bytes))
            lost << QStringLiteral("its second name");
        if (m_at == At::SymLink && QFileInfo(name).symLinkTarget() != real)
            lost << QStringLiteral("its link");
        return lost.join(QStringLiteral(", "));
    }

    // What stands at the name as it was made: bytes, owner, mode, kind.
    bool untouched() const
    {
        struct stat now {};
        const bool there = ::lstat(QFile::encodeName(real).constData(), &now) == 0;
        if (m_at == At::Nothing)
            return !there;
        if (m_at == At::Fifo)
            return there && S_ISFIFO(now.st_mode);
        return there && now.st_mode == m_before.st_mode && now.st_uid == m_before.st_uid
               && now.st_ino == m_before.st_ino && readAll(real) == "earlier";
    }

    // The files the save made and left: none of them belongs in any of the folders.
    QStringList leftBehind() const
    {
        QStringList left = filesBeside(folder, {m_file, QFileInfo(real).fileName()});
        for (const QString &f : QDir(program).entryList(QDir::Files | QDir::Hidden))
            left << QStringLiteral("program/") + f;
        for (const QString &f : QDir(temporary).entryList(QDir::Files | QDir::Hidden))
            left << QStringLiteral("tmp/") + f;
        return left;
    }

    QString folder, program, temporary, name, real;

private:
    QTemporaryDir m_base;
    At m_at;
    QString m_file;
    QString m_elsewhere;
    QString m_skipped;
    bool m_ready = false;
    bool m_ordinary = false;
    struct stat m_before {};
    QByteArray m_list;
    QByteArray m_attribute;
};

// The program's folder and the user's temporary folder of a case, for as long as the object lives.
class CaseFolders {
public:
    explicit CaseFolders(const Case &c) : m_temporary(qgetenv("TMPDIR"))
    {
        gStartFolder = c.program;
        qputenv("TMPDIR", QFile::encodeName(c.temporary));
    }
    ~CaseFolders()
    {
        gStartFolder.clear();
        if (m_temporary.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_temporary);
    }
    CaseFolders(const CaseFolders &) = delete;
    CaseFolders &operator=(const CaseFolders &) = delete;

private:
    QByteArray m_temporary;
};

// The roads a user names the file of: all but the settings file.
template <typename Row>
void forEachRoad(const Row &row)
{
    for (const auto &road : TestSupport::kSaveRoads)
        if (road[0] != QLatin1String("settings"))
            row(road[0], road[1]);
}
}  // namespace

class tst_saveanywhere : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ResetGlobals();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void savesWhatTheSystemAllows_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("who");
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("writableFolder");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("extras");
        forEachRoad([](const char *road, const char *file) {
            for (const auto &[who, whoName] : kWho)
                for (const bool writable : {true, false})
                    for (const auto &[at, atName] : kAt) {
                        const bool aFile = at != At::Fifo && at != At::Nothing;
                        for (const auto &[rights, modeName] : kModes)
                            for (const bool extras : {false, true}) {
                                if (!aFile && (rights != 6 || extras))
                                    continue;  // no file whose mode or list would count
                                QTest::addRow("%s, %s, %s, %s folder, %s%s", road, whoName, aFile ? modeName : "-",
                                              writable ? "writable" : "write-protected", atName,
                                              extras ? ", access list and attribute" : "")
                                    << QString::fromLatin1(road) << QString::fromLatin1(file) << int(who) << rights
                                    << writable << int(at) << extras;
                            }
                    }
        });
    }
    void savesWhatTheSystemAllows()
    {
        QFETCH(QString, road);
        QFETCH(QString, file);
        QFETCH(int, who);
        QFETCH(int, rights);
        QFETCH(bool, writableFolder);
        QFETCH(int, at);
        QFETCH(bool, extras);
        const Case c(Who(who), rights, writableFolder, At(at), extras, file);
        if (!c.skipped().isEmpty())
            QSKIP(qPrintable(c.skipped()));
        QVERIFY(c.ready());
        const CaseFolders folders(c);
        bool may = false;
        QString error;
        const bool written = OrdinaryUser::run(c.ordinary(), [&] {
            may = c.mayWrite();
            return TestSupport::saveRoad(road)(c.name, &error);
        });
        QVERIFY2(written == may, qPrintable(QStringLiteral("written %1, the system allows %2: %3")
                                                .arg(written).arg(may).arg(error)));
        if (may) {
            QCOMPARE(c.lost(), QString());
        } else {
            QVERIFY(c.untouched());
            const QString why = At(at) == At::Fifo ? GetResText(31010) : SystemErrorText(EACCES);
            QVERIFY2(error.contains(FileFailureText(c.real, why)), qPrintable(error));
        }
        QCOMPARE(c.leftBehind(), QStringList());
    }

    // The save dialog of every road: "File Found. Over Write OK?" is asked of a file the user may
    // write; a file the user may not write, a FIFO, or a name in a folder the user may make no file in
    // is said at once, in the save's words, and the dialog comes again (here the user then cancels).
    void theQuestionIsAskedOnlyOfASaveThatCanBeMade_data()
    {
        QTest::addColumn<int>("who");
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("writableFolder");
        QTest::addColumn<int>("at");
        QTest::newRow("the owner's read-write file") << int(Who::Owner) << 6 << true << int(At::File);
        QTest::newRow("another user's write-only file, write-protected folder")
            << int(Who::Another) << 2 << false << int(At::File);
        QTest::newRow("another user's read-only file") << int(Who::Another) << 4 << true << int(At::File);
        QTest::newRow("a link to a read-only file") << int(Who::Another) << 4 << true << int(At::SymLink);
        QTest::newRow("a FIFO") << int(Who::Owner) << 6 << true << int(At::Fifo);
        QTest::newRow("nothing, write-protected folder") << int(Who::Owner) << 6 << false << int(At::Nothing);
        QTest::newRow("nothing, writable folder") << int(Who::Owner) << 6 << true << int(At::Nothing);
    }
    void theQuestionIsAskedOnlyOfASaveThatCanBeMade()
    {
        QFETCH(int, who);
        QFETCH(int, rights);
        QFETCH(bool, writableFolder);
        QFETCH(int, at);
        const Case c(Who(who), rights, writableFolder, At(at), false, QStringLiteral("Sample.csv"));
        if (!c.skipped().isEmpty())
            QSKIP(qPrintable(c.skipped()));
        QVERIFY(c.ready());
        // The user picks the name in the save dialog, answers Yes to the question, OK to a message,
        // and cancels a dialog shown again.
        const bool scripted = Dialogs::scripted();
        Dialogs::setScripted(false);
        QObject answering;
        QStringList seen;
        std::function<void()> answer = [&] {
            QTimer::singleShot(0, &answering, [&] {
                QWidget *window = QApplication::activeModalWidget();
                if (auto *files = qobject_cast<QFileDialog *>(window)) {
                    seen << QStringLiteral("save dialog");
                    if (seen.count(QStringLiteral("save dialog")) > 1) {
                        files->reject();
                    } else {
                        files->selectFile(c.name);
                        static_cast<QDialog *>(files)->accept();
                    }
                } else if (auto *box = qobject_cast<QMessageBox *>(window)) {
                    seen << box->text();
                    box->button(box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)->click();
                }
                answer();
            });
        };
        answer();
        QString chosen;
        bool may = false;
        OrdinaryUser::run(c.ordinary(), [&] {
            may = c.mayWrite();
            chosen = Dialogs::saveFileName(nullptr, QString(), c.folder, QString());
            return true;
        });
        Dialogs::setScripted(scripted);
        const QString question = GetResText(5307);
        QStringList expected{QStringLiteral("save dialog")};
        if (!may)
            expected << FileFailureText(c.real, At(at) == At::Fifo ? GetResText(31010) : SystemErrorText(EACCES))
                     << QStringLiteral("save dialog");
        else if (At(at) != At::Nothing)
            expected << question;
        QCOMPARE(seen, expected);
        QCOMPARE(chosen, may ? c.real : QString());
        QVERIFY(c.untouched());
    }

    // Killed at each step that changes the disk, a save leaves the file with all its old bytes or
    // all its new ones once the program starts again, which says in one line what it did and to
    // which file and removes all the save left. In place: another user's file in a folder the saving
    // user may not write, and a file with a second name saved by root; renamed over: a plain file.
    void aCrashAtEachStepIsPutRightAtTheNextStart_data()
    {
        QTest::addColumn<int>("who");
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("writableFolder");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("extras");
        QTest::newRow("in place, another user's file, write-protected folder")
            << int(Who::Another) << 6 << false << int(At::File) << true;
        QTest::newRow("in place, another user's write-only file, write-protected folder")
            << int(Who::Another) << 2 << false << int(At::File) << false;
        QTest::newRow("in place, a second hard link, root") << int(Who::Root) << 6 << true << int(At::SecondLink) << false;
        QTest::newRow("renamed over, the owner's file") << int(Who::Owner) << 6 << true << int(At::File) << false;
    }
    void aCrashAtEachStepIsPutRightAtTheNextStart()
    {
        QFETCH(int, who);
        QFETCH(int, rights);
        QFETCH(bool, writableFolder);
        QFETCH(int, at);
        QFETCH(bool, extras);
        const TestSupport::SaveRoad save = TestSupport::saveRoad(QStringLiteral("export"), true);
        QByteArray fresh;
        {
            QTemporaryDir scratch;
            QString error;
            const QString path = scratch.filePath(QStringLiteral("Sample.csv"));
            QVERIFY2(save(path, &error), qPrintable(error));
            fresh = readAll(path);
        }
        QSet<int> said;
        for (int step = 1;; ++step) {
            const Case c(Who(who), rights, writableFolder, At(at), extras, QStringLiteral("Sample.csv"));
            if (!c.skipped().isEmpty())
                QSKIP(qPrintable(c.skipped()));
            QVERIFY(c.ready());
            const CaseFolders folders(c);
            const bool killed = TestSupport::killAtStep(step, {c.folder, c.program, c.temporary}, [&] {
                QString error;
                OrdinaryUser::run(c.ordinary(), [&] { return save(c.name, &error); });
            });
            QStringList lines;
            OrdinaryUser::run(c.ordinary(), [&] {
                lines = FinishCutOffSaves(c.program);
                return true;
            });
            const QString at = QStringLiteral("step %1: ").arg(step);
            if (!killed) {
                QVERIFY2(step > 3, "the save was never killed");
                QCOMPARE(lines, QStringList());
                QCOMPARE(c.lost(), QString());
                break;
            }
            const QByteArray now = readAll(c.real);
            QVERIFY2(now == "earlier" || now == fresh, qPrintable(at + QStringLiteral("the file holds %1 bytes, part new").arg(now.size())));
            QVERIFY2(lines.size() <= 1, qPrintable(at + lines.join(u'\n')));
            if (!lines.isEmpty()) {
                const int text = now == fresh ? 31141 : 31142;
                said << text;
                QCOMPARE(lines[0], GetResText(text, {QDir::toNativeSeparators(c.real)}));
            }
            if (now == fresh)
                QCOMPARE(c.lost(), QString());
            else
                QVERIFY2(c.untouched(), qPrintable(at));
            QVERIFY2(c.leftBehind().isEmpty(), qPrintable(at + c.leftBehind().join(u' ')));
        }
        // the save was cut off both before the file was touched and while it was
        QVERIFY(said.contains(31142));
        if (At(at) == At::SecondLink || !writableFolder)
            QVERIFY(said.contains(31141));
    }

    // The program started after a crash in an in-place save says so before anything else, in its
    // first message, and the file holds its new bytes.
    void theNextStartSaysWhatItDid()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to save over a file of another user's in place");
        QTemporaryDir program;
        const QString path = program.filePath(QStringLiteral("Sample.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("earlier") == 7);
        f.close();
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + QStringLiteral(".2")).constData())
                == 0);
        gStartFolder = program.path();
        const TestSupport::SaveRoad save = TestSupport::saveRoad(QStringLiteral("export"), true);
        // killed as the file is cut to its new length, once the new bytes are written into it
        QVERIFY(TestSupport::killAtCall(SYS_ftruncate, path, [&] {
            QString error;
            save(path, &error);
        }));
        gStartFolder.clear();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QM7T_SCRIPTED_DIALOGS"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(program.path());
        p.start(TestSupport::toolPath(QStringLiteral("qm7t")));
        QString said;
        while (!said.contains(QLatin1String(" -> ")) && p.waitForReadyRead(60000))
            said += QString::fromUtf8(p.readAll());
        p.terminate();
        p.waitForFinished(-1);
        const QString line = GetResText(31141, {QDir::toNativeSeparators(path)});
        QVERIFY2(said.contains(QStringLiteral("dialog message [") + GetResText(5001) + QStringLiteral("] ") + line),
                 qPrintable(said));
        QVERIFY(readAll(path).startsWith("No.,Date"));
        QCOMPARE(readAll(path + QStringLiteral(".2")), readAll(path));
        QCOMPARE(QDir(program.path()).entryList({QStringLiteral("*.earlier.*"), QStringLiteral("QM7T.saving.*"),
                                                 QStringLiteral("Sample.csv.??????")},
                                                QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

QTEST_MAIN(tst_saveanywhere)
#include "tst_saveanywhere.moc"
