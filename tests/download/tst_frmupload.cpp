#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/TransferAnimation.h"
#include "download/frmUpload.h"

class tst_frmUpload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetResLanguage(ResLanguage::English); }
    void cleanup() { gBusyState = BusyIdle; }

    void jobPicksTitleAndCancelButton_data()
    {
        QTest::addColumn<int>("busy");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cancellable");
        QTest::newRow("no job") << int(BusyIdle) << "Now Downloading" << false;
        QTest::newRow("log data") << int(BusyLogDownload) << "Now Uploading" << true;
        QTest::newRow("complete") << int(BusyCompleteDownload) << "Now Downloading" << true;
        QTest::newRow("automatic") << int(BusyAutomaticDownload) << "Now Downloading" << true;
        QTest::newRow("export") << int(BusyFileExport) << "Now Writing" << true;
    }
    void jobPicksTitleAndCancelButton()
    {
        QFETCH(int, busy);
        QFETCH(QString, title);
        QFETCH(bool, cancellable);
        gBusyState = busy;
        frmUpload w;
        w.showModeless();
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(w.lblUpload->text(), title);
        QCOMPARE(w.cmdUpload->isVisible(), cancellable);
        if (cancellable)
            QCOMPARE(w.cmdUpload->text(), QStringLiteral("Cancel"));
        QVERIFY(!w.Canceled());  // also without the animation clip beside the program
        w.Unload();
        QVERIFY(!w.isVisible());
    }

    // Without Cancel: the animation's 64 pixels and two text lines. With it the window grows by at
    // least 0.6 lines, and enough that the button gets its full height under the text line.
    void windowMakesRoomForTheCancelButton()
    {
        frmUpload w;
        gBusyState = BusyIdle;
        w.showModeless();
        const int without = w.height();
        const int label = w.lblUpload->sizeHint().height();
        QVERIFY(qAbs(without - (64 + 2.0 * label)) <= 1.0);
        w.Unload();
        gBusyState = BusyLogDownload;
        w.showModeless();
        QVERIFY(w.height() - without >= 0.6 * label - 1.0);
        const QRect button = w.cmdUpload->geometry();
        QVERIFY2(button.height() >= w.cmdUpload->sizeHint().height(),
                 qPrintable(QStringLiteral("Cancel is %1 px high").arg(button.height())));
        QVERIFY(button.top() >= w.lblUpload->geometry().bottom());
        QVERIFY(button.bottom() < w.height());
        QCOMPARE(w.amnUpload->height(), 64);
        QCOMPARE(w.lblUpload->height(), label);
    }

    void cancelActsOnceAndStaysReadableAfterUnload()
    {
        gBusyState = BusyCompleteDownload;
        frmUpload w;
        QSignalSpy cancel(&w, &frmUpload::cancelRequested);
        w.showModeless();
        w.setCaption(QStringLiteral("Download"));
        QTest::mouseClick(w.cmdUpload, Qt::LeftButton);
        QTest::mouseClick(w.cmdUpload, Qt::LeftButton);
        QCOMPARE(cancel.count(), 1);
        QCOMPARE(w.lblUpload->text(), QStringLiteral("Now Cancel Processing"));
        QVERIFY(!w.cmdUpload->isEnabled());
        QVERIFY(w.Canceled());
        w.Unload();
        QVERIFY(w.Canceled());
        w.showModeless();  // loading again clears it and arms the button again
        QVERIFY(!w.Canceled());
        QVERIFY(w.cmdUpload->isEnabled());
    }

    // The band animates while the window is loaded; the memory-image read's bar shows from its first
    // report and is gone at the next loading.
    void bandAnimatesAndShowsTheBlocksRead()
    {
        gBusyState = BusyCompleteDownload;
        frmUpload w;
        w.showModeless();
        QVERIFY(w.amnUpload->isRunning());
        QVERIFY(w.amnUpload->barRect().isEmpty());
        w.setBlocks(132, 582);
        QCOMPARE(w.amnUpload->blocksDone(), 132);
        QCOMPARE(w.amnUpload->blocksToRead(), 582);
        const QRect bar = w.amnUpload->barRect();
        QVERIFY(!bar.isEmpty() && w.amnUpload->rect().contains(bar));
        const QImage shot = w.amnUpload->grab().toImage();
        const QColor filled = w.palette().color(QPalette::Highlight);
        // filled to 132/582 of its width, no further
        const int y = bar.center().y();
        QCOMPARE(shot.pixelColor(bar.left() + 2, y), filled);
        QVERIFY(shot.pixelColor(bar.left() + bar.width() * 132 / 582 - 2, y) == filled);
        QVERIFY(shot.pixelColor(bar.left() + bar.width() * 132 / 582 + 3, y) != filled);
        w.Unload();
        QVERIFY(!w.amnUpload->isRunning());
        w.showModeless();
        QVERIFY(w.amnUpload->barRect().isEmpty());
        w.Unload();
    }

    void shownWindowKeepsItsTextsAndFlag()
    {
        gBusyState = BusyAutomaticDownload;
        frmUpload w;
        w.showModeless();
        w.setMessage(QStringLiteral("Block 12"));
        QTest::mouseClick(w.cmdUpload, Qt::LeftButton);
        w.showModeless();
        QVERIFY(w.Canceled());
        QCOMPARE(w.message(), QStringLiteral("Now Cancel Processing"));
        w.Unload();
        w.setMessage(QStringLiteral("x"));  // a text for an unloaded window loads it, hidden
        QVERIFY(w.isLoaded());
        QVERIFY(!w.isVisible());
        QVERIFY(!w.Canceled());
    }

    // A walk's block messages come faster than the eye reads: one held back shows when its time is
    // up, unless another text came first or the window went.
    void walkMessagesShowTheLastOne()
    {
        gBusyState = BusyAutomaticDownload;
        frmUpload w;
        w.showModeless();
        w.showWalkMessage(QStringLiteral("Get FLASH Image 0001"));
        QCOMPARE(w.message(), QStringLiteral("Get FLASH Image 0001"));
        w.showWalkMessage(QStringLiteral("Get FLASH Image 0002"));
        w.showWalkMessage(QStringLiteral("Get FLASH Image 0003"));
        QTRY_COMPARE_WITH_TIMEOUT(w.message(), QStringLiteral("Get FLASH Image 0003"), 600000);
        w.showWalkMessage(QStringLiteral("Get FLASH Image 0004"));
        w.showWalkMessage(QStringLiteral("Get FLASH Image 0005"));
        w.setMessage(QStringLiteral("Data download now"));
        QTest::qWait(100);
        QCOMPARE(w.message(), QStringLiteral("Data download now"));
        w.Unload();
    }
};

QTEST_MAIN(tst_frmUpload)
#include "tst_frmupload.moc"
