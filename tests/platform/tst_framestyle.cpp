/*
 * Renders a titled group box offscreen under the application's style and measures pixels to find
 * where its border runs. The data rows vary the caption's size and weight, since the border's
 * expected place follows from the caption's height. The row found for the border is then reused to
 * check the label below it and the gap beside the caption.
 */
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QStyleOptionGroupBox>
#include <QtTest>

#include "platform/MakeControl.h"
#include "platform/QmFrameStyle.h"

namespace {
// Makes the protected initStyleOption public, so the test can ask the style for the caption's
// place with the frame's own option.
struct Frame : QGroupBox {
    using QGroupBox::QGroupBox;
    using QGroupBox::initStyleOption;
};
}  // namespace

class TestFrameStyle : public QObject {
    Q_OBJECT
private slots:
    void borderRunsThroughTheCaption_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("caption") << 9 << false;
        QTest::newRow("larger caption") << 12 << false;
        QTest::newRow("bold caption of a page") << 9 << true;
    }

    // The status frame of the download page: its lamp labels sit just under the caption.
    void borderRunsThroughTheCaption()
    {
        QFETCH(int, pointSize);
        QFETCH(bool, bold);
        QVERIFY(qobject_cast<QmFrameStyle *>(QApplication::style()));

        QWidget window;
        window.resize(460, 80);
        auto *frame = MakeControl<Frame>(&window, QStringLiteral("fraDown"), 120, 240, 6000, 612);
        QFont font = frame->font();
        font.setPointSize(pointSize);
        frame->setFont(font);
        // Bold goes in as a property because Qt passes a parent's font on to its children, which
        // would turn the lamp bold too.
        frame->setProperty(QmFrameStyle::BoldCaption, bold);
        frame->setTitle(QStringLiteral("Status"));
        auto *lamp = MakeControl<QLabel>(frame, QStringLiteral("lblStatus"), 380, 240, 1092, 252);
        lamp->setText(QStringLiteral("Serial Port"));
        window.ensurePolished();
        QVERIFY(!lamp->font().bold());  // a bold caption leaves the frame's contents alone

        const QImage shot = window.grab().toImage();
        const QColor background = shot.pixelColor(1, 1);
        const QPoint origin = frame->pos();
        // Right of the lamps, down from the frame's top: the first row that is not background is the border.
        const int x = origin.x() + frame->width() - 20;
        // Stays -1 if no row differs from the background, which the check against half the
        // caption's height then reports.
        int border = -1;
        for (int y = origin.y(); y < origin.y() + frame->height() && border < 0; ++y)
            if (shot.pixelColor(x, y) != background)
                border = y - origin.y();
        const int captionHeight = QFontMetrics(QmFrameStyle::captionFont(frame)).height();
        // A caption 15 high gives 15 / 2 = 7, so a border at 6, 7 or 8 passes.
        QVERIFY2(qAbs(border - captionHeight / 2) <= 1,
                 qPrintable(QStringLiteral("border at %1, caption %2 high").arg(border).arg(captionHeight)));
        // Keeps one row free: with the border at 7 the label may start at 9.
        QVERIFY2(border + 2 <= lamp->y(), qPrintable(QStringLiteral("border at %1 crosses the label at %2")
                                                         .arg(border)
                                                         .arg(lamp->y())));

        // The caption lies over the line on the background: the line stops short of it.
        QStyleOptionGroupBox option;
        frame->initStyleOption(&option);
        const QRect caption =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        QCOMPARE(caption.top(), 0);
        QCOMPARE(caption.height(), captionHeight);
        const int row = origin.y() + border;
        // The caption's rectangle is in frame coordinates, hence the added origin. With its left
        // at 10, pixel 9 must be background and pixel 5 already line.
        QCOMPARE(shot.pixelColor(origin.x() + caption.left() - 1, row), background);
        QVERIFY(shot.pixelColor(origin.x() + caption.left() - 5, row) != background);
    }
};

QTEST_MAIN(TestFrameStyle)
#include "tst_framestyle.moc"
