// The option page's "FRAM DUMP" against the simulator: what a click sends, the list it writes, and
// how a refusal, a No and every failure are said.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>


#include "OptionPageFixture.h"
#include "core/FileErrorText.h"
#include "download/LogColors.h"
#include "download/LogPane.h"
#include "download/frmUpload.h"
#include "platform/Dialogs.h"
#include "support/FullDisk.h"
#include "support/InterfaceLanguage.h"
#include "support/OrdinaryUser.h"
#include "support/PostedClick.h"
#include "support/SavedOverFile.h"
#include "support/WorkProgress.h"

namespace {
// EF memory of the simulator: every byte value, and at 0x80 the letters "A" to "P".
QByteArray efMemory()
{
    QByteArray bytes(0x8000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 256);
    for (int i = 0; i < 16; ++i)
        bytes[0x80 + i] = char(0x41 + i);
    return bytes;
}

// A data line of the list: address, the bytes in hex (a blank more after the eighth), the characters.
QString dataLine(const QByteArray &memory, int address)
{
    QString line = QStringLiteral("%1 ").arg(address, 6, 16, QLatin1Char('0')).toUpper();
    QString ascii;
    for (int i = 0; i < 16; ++i) {
        const auto byte = quint8(memory.at(address + i));
        line += QStringLiteral("%1 ").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        if (i == 7)
            line += u' ';
        ascii += byte >= 32 && byte <= 126 ? QChar(byte) : QChar(u'.');
    }
    return line + QStringLiteral("  ") + ascii;
}

// The blocks asked for with "EF,R," in the simulator's transcript, in order.
QStringList blocksAsked(const OptionPageFixture &f)
{
    QFile record(f.file(QStringLiteral("received.txt")));
    QStringList blocks;
    if (!record.open(QIODevice::ReadOnly))
        return blocks;
    static const QRegularExpression ask(QStringLiteral("\\[STX\\]0001EF,R,([0-9A-F]{4})\\[ETX\\]"));
    for (auto it = ask.globalMatch(QString::fromLatin1(record.readAll())); it.hasNext();)
        blocks << it.next().captured(1);
    return blocks;
}

QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();  // the last line's end
    return lines;
}

const QString kHeading = QStringLiteral("Adrs   +0 +1 +2 +3 +4 +5 +6 +7  +8 +9 +A +B +C +D +E +F   List Of ASCII   ");

// The connect poll as the simulator's transcript shows it.
const QString kConnectPoll = QStringLiteral("[STX]0001RC,R,[ETX]FB[EOT]");

// A list an earlier run left.
const QByteArray kEarlierList = ";\tQM-7T Data Logger Program, an earlier list\r\n";

// The reply to the last block: one line and 20 digits of a second.
const QString kLastBlock = QStringLiteral("00FF,00112233445566778899AABBCCDDEEFF41424344454647484950");

// The EF memory as the list must show it: the simulator's, with the short reply to the last block
// filled up with 0xFF.
QByteArray listedMemory()
{
    QByteArray memory = efMemory();
    memory.replace(0x7F80, 128, QByteArray::fromHex(kLastBlock.mid(5).toLatin1()).leftJustified(128, '\xFF'));
    return memory;
}

// The first line of the list's groups that is not the memory's at its address, or "" when all are.
QString groupsUnlikeMemory(const QStringList &lines)
{
    const QByteArray memory = listedMemory();
    if (lines.size() != 4 + 128 * 19 + 2)
        return QStringLiteral("%1 lines").arg(lines.size());
    for (int g = 0; g < 128; ++g) {
        const int at = 4 + 19 * g;
        QStringList expected{kHeading, QString(74, u'-')};
        for (int l = 0; l < 16; ++l)
            expected << dataLine(memory, 256 * g + 16 * l);
        expected << QString();
        for (int i = 0; i < expected.size(); ++i)
            if (lines[at + i] != expected[i])
                return QStringLiteral("line %1: \"%2\", not \"%3\"").arg(at + i + 1).arg(lines[at + i], expected[i]);
    }
    return QString();
}

// Starts the page on the simulator with the EF memory above and its last block, its frames recorded.
bool startRecorded(OptionPageFixture &f, const QStringList &faults = {})
{
    QFile ef(f.file(QStringLiteral("ef.bin")));
    if (!ef.open(QIODevice::WriteOnly) || ef.write(efMemory()) != 0x8000)
        return false;
    ef.close();
    return f.start({QStringLiteral("EF,00FF\t") + kLastBlock},
                   QStringList{QStringLiteral("--record"), f.file(QStringLiteral("received.txt")), QStringLiteral("--ef"),
                               f.file(QStringLiteral("ef.bin"))}
                       + faults)
           && f.read();
}
}  // namespace

class TestFramDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }

    void init()
    {
        Dialogs::clearAnswers();
        Dialogs::clearShown();
    }

    // Yes: the 256 blocks asked in order, with the page and the menu locked and the transfer window
    // up, and every byte listed under the headings; the short last reply filled up with "F", its
    // group with "FF" lines.
    void confirmedDumpListsTheWholeMemory()
    {
        OptionPageFixture f;
        QVERIFY(startRecorded(f));
        frmMain &w = f.w;
        const QString path = f.file(QStringLiteral("DumpEF.dat"));
        int lockedSends = 0, openSends = 0;
        QStringList windowTitles;
        connect(&f.link(), &uclQmif::StsTransmit, this, [&] {
            ++(w.fraMenu[5]->isEnabled() || w.cmdInst[5]->isEnabled() ? openSends : lockedSends);
            auto *transfer = w.findChild<frmUpload *>();
            windowTitles << (transfer && transfer->isVisible() ? transfer->windowTitle() : QString());
        });
        Dialogs::queueAnswer(int(Dialogs::Yes));
        QTest::mouseClick(w.cmdOptionDisp[8], Qt::LeftButton);

        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().text, GetResText(30900, {QDir::toNativeSeparators(path)}));
        QCOMPARE(Dialogs::shown().first().title, QStringLiteral("FRAM Dump List"));
        QStringList all;
        for (int b = 0; b < 256; ++b)
            all << QStringLiteral("%1").arg(b, 4, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(blocksAsked(f), all);
        QCOMPARE(openSends, 0);
        QVERIFY(lockedSends >= 256);
        QCOMPARE(windowTitles.count(QStringLiteral("FRAM Dump List")), windowTitles.size());
        QVERIFY(w.fraMenu[5]->isEnabled() && w.cmdInst[5]->isEnabled());
        QVERIFY(!w.findChild<frmUpload *>()->isVisible());
        QCOMPARE(f.serialLog().count(QLatin1String("--- Dump List Download Started. ---(")), 1);
        QVERIFY(f.serialLog().contains(QLatin1String("--- Dump List Download Finished. ---(")));
        QCOMPARE(LogPane::Lines(w.rtbLog),
                 (QList<QPair<QString, QRgb>>{{GetResText(5463), LogColors::AutoStart}, {GetResText(5464), LogColors::AutoStart}}));

        const QStringList lines = fileLines(path);
        QCOMPARE(lines.size(), 4 + 128 * 19 + 2);
        QCOMPARE(lines[0], QStringLiteral(";\tQM-7T Data Logger Program"));
        QVERIFY2(lines[1].startsWith(QLatin1String(";\tFlush ROM Dump (EF) List ")) && lines[1].size() > 27, qPrintable(lines[1]));
        QVERIFY(lines[2].startsWith(QLatin1String(";\t")));
        QCOMPARE(lines[3], QString());
        QCOMPARE(kHeading.size(), 74);
        QCOMPARE(groupsUnlikeMemory(lines), QString());
        QCOMPARE(lines[4 + 2 + 8], QStringLiteral("000080 41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50   ABCDEFGHIJKLMNOP"));
        const int lastGroup = 4 + 127 * 19;
        QCOMPARE(lines[lastGroup + 2 + 9], QStringLiteral("007F90 41 42 43 44 45 46 47 48  49 50 FF FF FF FF FF FF   ABCDEFGHIP......"));
        QCOMPARE(lines[lastGroup + 2 + 15], QStringLiteral("007FF0 FF FF FF FF FF FF FF FF  FF FF FF FF FF FF FF FF   ................"));
        QCOMPARE(lines[lines.size() - 2], QString());
        QVERIFY2(QRegularExpression(QStringLiteral("^;\\tTotal Download Time = \\d\\d:\\d\\d:\\d\\d$")).match(lines.last()).hasMatch(),
                 qPrintable(lines.last()));
    }

    // A reply that comes in frames linked by ETB lists every byte under its own address: the lines
    // run on across the frames, also where a frame ends inside a line (three frames carry 42, 42
    // and 44 bytes).
    void replyInFramesListedAsTheMemory_data()
    {
        QTest::addColumn<int>("frames");
        QTest::newRow("2 frames") << 2;
        QTest::newRow("3 frames") << 3;
    }

    void replyInFramesListedAsTheMemory()
    {
        QFETCH(int, frames);
        OptionPageFixture f;
        QVERIFY(startRecorded(f, {QStringLiteral("--ef-frames"), QString::number(frames)}));
        Dialogs::queueAnswer(int(Dialogs::Yes));
        QTest::mouseClick(f.w.cmdOptionDisp[8], Qt::LeftButton);

        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(f.serialLog().count(QLatin1String("EF,R,0001,")), frames);
        QCOMPARE(groupsUnlikeMemory(fileLines(f.file(QStringLiteral("DumpEF.dat")))), QString());
    }

    // Through a link at its name the list is written to the link's target, also to one not there
    // yet, and the link stays a link: nothing is left beside either.
    void listIsWrittenThroughALink_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("link to a file elsewhere") << false;
        QTest::newRow("dangling link") << true;
    }

    void listIsWrittenThroughALink()
    {
        QFETCH(bool, dangling);
        OptionPageFixture f;
        QVERIFY(startRecorded(f));
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("notes.txt"));
        QFile notes(target);
        QVERIFY(dangling || (notes.open(QIODevice::WriteOnly) && notes.write("someone's notes\n") == 16));
        notes.close();
        const QString path = f.file(QStringLiteral("DumpEF.dat"));
        QVERIFY(QFile::link(target, path));
        Dialogs::queueAnswer(int(Dialogs::Yes));
        QTest::mouseClick(f.w.cmdOptionDisp[8], Qt::LeftButton);

        QCOMPARE(Dialogs::shown().size(), 1);
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(QFileInfo(path).symLinkTarget(), target);
        QCOMPARE(groupsUnlikeMemory(fileLines(target)), QString());
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
        QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("DumpEF.dat*")}, QDir::System | QDir::Files),
                 QStringList{QStringLiteral("DumpEF.dat")});
    }

    // A list that replaces an earlier one keeps all that one had (a private list stays private, a
    // second name of it sees the new list), the earlier one another user's.
    void listKeepsAllTheEarlierListHad_data()
    {
        QTest::addColumn<int>("carries");
        for (const auto &[carries, name] : TestSupport::kCarried)
            QTest::newRow(name) << int(carries);
    }
    void listKeepsAllTheEarlierListHad()
    {
        QFETCH(int, carries);
        OptionPageFixture f;
        QVERIFY(startRecorded(f));
        const QString path = f.file(QStringLiteral("DumpEF.dat"));
        const TestSupport::SavedOverFile earlier(path, TestSupport::Carries(carries));
        if (!earlier.skipped().isEmpty())
            QSKIP(qPrintable(earlier.skipped()));
        QCOMPARE(earlier.unmade(), QString());
        Dialogs::queueAnswer(int(Dialogs::Yes));
        QTest::mouseClick(f.w.cmdOptionDisp[8], Qt::LeftButton);

        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(groupsUnlikeMemory(fileLines(path)), QString());
        QCOMPARE(earlier.lost(), QString());
    }

    // An instrument that connects while the question is open, in the automatic mode: nothing but
    // the connect poll reaches it under the box; the list the user confirms is read from it whole,
    // and its automatic run follows the list.
    void connectWhileAskedRunsAfterTheList()
    {
        OptionPageFixture f;
        QVERIFY(startRecorded(f));
        f.sim.stop();  // unplugged
        QVERIFY(TestSupport::waitWhileWorking([&] { return !f.link().Connected(); }, {f.dir.path()}));
        const QString received = f.file(QStringLiteral("received.txt"));
        const qint64 before = QFileInfo(received).size();
        const auto sentSincePlugIn = [&] {
            QFile record(received);
            return record.open(QIODevice::ReadOnly) && record.seek(before) ? QString::fromLatin1(record.readAll()) : QString();
        };
        gAutoLoad = true;
        Dialogs::setScripted(false);
        QString underTheBox;
        bool answered = false;
        QTimer::singleShot(0, this, [&] {
            Dialogs::setScripted(true);  // the boxes after this one are answered by the script
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // plugged in while the user reads the question; the window has heard of it
            answered = f.plugIn() && SimulatedLink::openOn(f.link(), f.sim.portNumber())
                       && TestSupport::waitWhileWorking([&] { return f.w.rtbLog->toPlainText().contains(GetResText(5432)); },
                                                        {f.dir.path()});
            underTheBox = sentSincePlugIn();
            box->button(QMessageBox::Yes)->click();
        });
        QTest::mouseClick(f.w.cmdOptionDisp[8], Qt::LeftButton);
        QCOMPARE(underTheBox.split(u'\n', Qt::SkipEmptyParts), QStringList{kConnectPoll});
        QVERIFY(answered);
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(groupsUnlikeMemory(fileLines(f.file(QStringLiteral("DumpEF.dat")))), QString());
        QVERIFY(!sentSincePlugIn().contains(QLatin1String("EP,R,")));

        // The run follows; unplugged once it asks, it ends at once.
        bool followed = false;
        connect(&f.link(), &uclQmif::StsTransmit, this, [&] {
            if (std::exchange(followed, true))
                return;
            f.sim.silence();
            QTimer::singleShot(0, this, [&] { f.sim.stop(); });
        });
        QVERIFY(TestSupport::waitWhileWorking([&] { return followed && !f.w.CommandRunning(); }, {f.dir.path()}));
        gAutoLoad = false;
        QVERIFY(LogPane::Lines(f.w.rtbLog).contains(qMakePair(GetResText(5411).remove(QStringLiteral("\r\n")), LogColors::Failure)));
    }

    // No sends nothing; nor does a click while live readings run, which the box refuses.
    void declinedOrRefusedSendsNothing_data()
    {
        QTest::addColumn<bool>("liveReadings");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("No") << false << false;
        QTest::newRow("live readings") << true << false;
        QTest::newRow("live readings, Japanese") << true << true;
    }

    void declinedOrRefusedSendsNothing()
    {
        QFETCH(bool, liveReadings);
        QFETCH(bool, japanese);
        OptionPageFixture f;
        QVERIFY(startRecorded(f));
        const TestSupport::InterfaceLanguage language(japanese);
        f.link().setRunDensty(liveReadings);
        if (!liveReadings)
            Dialogs::queueAnswer(int(Dialogs::No));
        QTest::mouseClick(f.w.cmdOptionDisp[8], Qt::LeftButton);
        f.link().setRunDensty(false);

        QCOMPARE(Dialogs::shown().size(), 1);
        const Dialogs::Shown &shown = Dialogs::shown().first();
        if (liveReadings) {
            QCOMPARE(shown.text, GetResText(5367));
            QCOMPARE(shown.title, GetResText(5368));
            QCOMPARE(shown.style, int(Dialogs::OkOnly) + int(Dialogs::Information));
        } else {
            QCOMPARE(shown.style, int(Dialogs::YesNo) + int(Dialogs::Question));
        }
        QCOMPARE(blocksAsked(f), QStringList());
        QVERIFY(!QFile::exists(f.file(QStringLiteral("DumpEF.dat"))));
        QVERIFY(!f.serialLog().contains(QLatin1String("Dump List Download")));
        QVERIFY(LogPane::Lines(f.w.rtbLog).isEmpty());
    }

    // Cancel in the transfer window stops the walk: said in red on the pane, no failure box, and the
    // list keeps what was read, complete in form.
    void cancelKeepsWhatWasRead()
    {
        OptionPageFixture f;
        QVERIFY(startRecorded(f));
        connect(&f.link(), &uclQmif::DumpMessage, this, [&](const QString &text) {
            if (text == QLatin1String("Get Dump 000900-0009FF"))
                TestSupport::postClick(f.w.findChild<frmUpload *>()->cmdUpload);
        });
        Dialogs::queueAnswer(int(Dialogs::Yes));
        QTest::mouseClick(f.w.cmdOptionDisp[8], Qt::LeftButton);

        QCOMPARE(Dialogs::shown().size(), 1);
        const QList<QPair<QString, QRgb>> pane = LogPane::Lines(f.w.rtbLog);
        QVERIFY(pane.contains({GetResText(5462), LogColors::Failure}));
        QVERIFY(!pane.contains({GetResText(5464), LogColors::AutoStart}));
        const qsizetype asked = blocksAsked(f).size();
        QVERIFY2(asked >= 20 && asked < 256, qPrintable(QString::number(asked)));
        const QStringList lines = fileLines(f.file(QStringLiteral("DumpEF.dat")));
        QVERIFY(lines.size() >= 4 + 10 * 19 + 2 && (lines.size() - 6) % 19 == 0);
        QCOMPARE(lines[4 + 9 * 19 + 17], dataLine(efMemory(), 0x9F0));
        QVERIFY(lines.last().startsWith(QLatin1String(";\tTotal Download Time = ")));
        QVERIFY(f.w.fraMenu[5]->isEnabled() && f.w.cmdInst[5]->isEnabled());
    }

    // Every failure is said in a box where the user is, and in red on the log pane: a list file that
    // cannot be made, a link lost in the middle (the list keeps what was read, complete in form),
    // then no instrument at all (that list is kept, nothing is asked), a disk that fills up (no cut
    // list is kept: the earlier one stays), an earlier list the user may not write (it stays as it
    // is, and nothing is asked).
    void failuresAreSaid_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("list file cannot be made") << "folder in the way" << false;
        QTest::newRow("list file cannot be made, Japanese") << "folder in the way" << true;
        QTest::newRow("link lost, then no instrument") << "link lost" << false;
        QTest::newRow("full disk") << "full disk" << false;
        QTest::newRow("earlier list write-protected") << "write-protected" << false;
    }

    void failuresAreSaid()
    {
        QFETCH(QString, failure);
        QFETCH(bool, japanese);
        OptionPageFixture f;
        QVERIFY(startRecorded(f));
        const TestSupport::InterfaceLanguage language(japanese);
        FullDisk disk(64);
        QString path = f.file(QStringLiteral("DumpEF.dat"));
        QString why;
        if (failure == QLatin1String("folder in the way")) {
            QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("DumpEF.dat")));
            why = GetResText(30737, {path, GetResText(30205)});  // "Is a directory"
        } else if (failure == QLatin1String("link lost")) {
            // the instrument unplugged once ten groups are read
            connect(&f.link(), &uclQmif::DumpMessage, this, [&](const QString &text) {
                if (text != QLatin1String("Get Dump 000900-0009FF"))
                    return;
                f.sim.silence();
                QTimer::singleShot(0, this, [&] { f.sim.stop(); });
            });
            why = GetResText(30901);
        } else if (failure == QLatin1String("write-protected")) {
            if (!OrdinaryUser::available())
                QSKIP("needs root and a user \"nobody\": root may write any file");
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write(kEarlierList) == kEarlierList.size());
            earlier.close();
            // the program folder and all in it the user's, the list write-protected
            QVERIFY(OrdinaryUser::giveFolder(f.dir.path()));
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
            why = GetResText(30737, {path, SystemErrorText(EACCES)});
        } else {
            QVERIFY(disk.isValid());
            gStartFolder = disk.path();
            path = disk.filePath(QStringLiteral("DumpEF.dat"));
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write(kEarlierList) == kEarlierList.size());
            earlier.close();
            disk.fillLeaving(20000);
            why = GetResText(30737, {path, disk.reason()});
        }
        const qsizetype asked = blocksAsked(f).size();
        Dialogs::queueAnswer(int(Dialogs::Yes));
        OrdinaryUser::run(failure == QLatin1String("write-protected"), [&] {
            QTest::mouseClick(f.w.cmdOptionDisp[8], Qt::LeftButton);
            return true;
        });
        gStartFolder = f.dir.path();
        disk.free();

        QCOMPARE(Dialogs::shown().size(), 2);
        const Dialogs::Shown &box = Dialogs::shown().last();
        QCOMPARE(box.text, GetResText(30360) + u'\n' + why);
        QCOMPARE(box.title, GetResText(6019));
        QCOMPARE(box.style, int(Dialogs::OkOnly) + int(Dialogs::Critical));
        const QList<QPair<QString, QRgb>> pane = LogPane::Lines(f.w.rtbLog);
        QVERIFY(pane.contains({GetResText(30360), LogColors::Failure}));
        QVERIFY(pane.contains({why, LogColors::Failure}));
        QVERIFY(!pane.contains({GetResText(5464), LogColors::AutoStart}));
        QVERIFY(f.w.fraMenu[5]->isEnabled() && f.w.cmdInst[5]->isEnabled());
        if (failure == QLatin1String("folder in the way"))
            QVERIFY(QFileInfo(path).isDir());
        if (failure == QLatin1String("full disk") || failure == QLatin1String("write-protected")) {
            QCOMPARE(fileLines(path), QStringList{QString::fromLatin1(kEarlierList).trimmed()});
            QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        }
        if (failure == QLatin1String("write-protected")) {
            QCOMPARE(blocksAsked(f).size(), asked);
            struct stat st {};
            QVERIFY(::lstat(QFile::encodeName(path).constData(), &st) == 0);
            QCOMPARE(int(st.st_mode & 07777), 0444);
        }
        if (failure != QLatin1String("link lost"))
            return;

        // What was read before the link went, complete in form.
        const QStringList lines = fileLines(path);
        QCOMPARE(lines.size(), 4 + 10 * 19 + 2);
        QCOMPARE(lines[4 + 9 * 19 + 17], dataLine(efMemory(), 0x9F0));
        QCOMPARE(lines[lines.size() - 2], QString());
        QVERIFY(lines.last().startsWith(QLatin1String(";\tTotal Download Time = ")));

        // With no instrument nothing is asked, and that list stays as it is.
        const qsizetype askedBefore = blocksAsked(f).size();
        Dialogs::clearShown();
        Dialogs::queueAnswer(int(Dialogs::Yes));
        QTest::mouseClick(f.w.cmdOptionDisp[8], Qt::LeftButton);
        QCOMPARE(Dialogs::shown().size(), 2);
        QCOMPARE(Dialogs::shown().last().text, GetResText(30360) + u'\n' + GetResText(5405).trimmed());
        QCOMPARE(blocksAsked(f).size(), askedBefore);
        QCOMPARE(fileLines(path), lines);
    }
};

QTEST_MAIN(TestFramDump)
#include "tst_framdump.moc"
