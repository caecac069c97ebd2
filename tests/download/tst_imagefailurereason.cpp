// A log download that fails says why on the log pane, right under "Data Download Failed.", as the
// serial log says it: an image that cannot be written with its whole path and the system's reason
// (nothing is then asked of the instrument, and the image there stays as it was); a block whose
// tries are used up with what its answers did.
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "core/FileErrorText.h"
#include "core/ResourceStrings.h"
#include "download/LogColors.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "support/OrdinaryUser.h"
#include "support/SimulatedProgram.h"

using TestSupport::Line;
using TestSupport::red;

class TestImageFailureReason : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }

    void aWriteProtectedImageIsNamedOnThePane()
    {
        if (!OrdinaryUser::available())
            QSKIP("needs root and a user \"nobody\": root may write any file");
        TestSupport::SimulatedProgram p;
        QVERIFY(p.start(QStringLiteral("Auto Load Mode\tFalse\tFalse\tFalse\r\n")));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        // the information first: the log data is offered for an instrument read
        QTest::mouseClick(p.w->cmdDown[1], Qt::LeftButton);
        QVERIFY(p.w->cmdDown[2]->isEnabled());
        const QString dat = p.file(QStringLiteral("QM7T.DAT"));
        const QByteArray lastGood(4096, char(0x11));
        QFile earlier(dat);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write(lastGood) == lastGood.size());
        earlier.close();
        // the program folder and all in it the user's, the image write-protected
        QVERIFY(OrdinaryUser::giveFolder(p.dir.path()));
        QVERIFY(::chmod(QFile::encodeName(dat).constData(), 0444) == 0);
        const qsizetype asked = p.received().count(QLatin1String("EP,R,"));

        QVERIFY(OrdinaryUser::run(true, [&] {
            QTest::mouseClick(p.w->cmdDown[2], Qt::LeftButton);
            return true;
        }));
        QVERIFY(p.w->cmdDown[2]->isEnabled());

        const QString why = GetResText(30737, {dat, SystemErrorText(EACCES)});
        verifySaidUnderTheFailure(p, why);
        QCOMPARE(p.received().count(QLatin1String("EP,R,")), asked);
        QFile kept(dat);
        QVERIFY(kept.open(QIODevice::ReadOnly) && kept.readAll() == lastGood);
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(dat).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), 0444);
    }

    void aBlockWhoseTriesAreUsedUpIsNamedOnThePane()
    {
        TestSupport::SimulatedProgram p;
        // every answer to block 3 stops after 100 bytes
        QVERIFY(p.start(QStringLiteral("Auto Load Mode\tFalse\tFalse\tFalse\r\n"), {QStringLiteral("--cut-block"), QStringLiteral("3:100:99")}));
        QVERIFY(p.waitForWork([&] { return p.w->cmdDown[0]->isEnabled(); }));
        QTest::mouseClick(p.w->cmdDown[1], Qt::LeftButton);
        QVERIFY(p.w->cmdDown[2]->isEnabled());
        QTest::mouseClick(p.w->cmdDown[2], Qt::LeftButton);
        QVERIFY(p.waitForWork([&] { return p.pane().contains(red(5466)); }));
        verifySaidUnderTheFailure(p, GetResText(31002));
    }

private:
    static void verifySaidUnderTheFailure(TestSupport::SimulatedProgram &p, const QString &why)
    {
        const QList<Line> pane = p.pane();
        const qsizetype failed = pane.indexOf(red(5466));
        QVERIFY2(failed >= 0, qPrintable(p.serialLog()));
        // the next line said, past the failure line's own line break
        const auto next = std::find_if(pane.cbegin() + failed + 1, pane.cend(),
                                       [](const Line &line) { return !line.first.isEmpty(); });
        QVERIFY(next != pane.cend());
        QCOMPARE(*next, Line(why, LogColors::Failure));
        QVERIFY(p.serialLog().contains(why));
    }
};

QTEST_MAIN(TestImageFailureReason)
#include "tst_imagefailurereason.moc"
