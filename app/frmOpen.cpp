/*
 * Shows a borderless start-up window for about 2.5 seconds, then calls the function registered
 * through setHandOver() and closes itself. The first show starts the timer and the wait cursor;
 * the fifth tick, or the end of a pause that outlasted it, leads to finish(), while a termination
 * request leads to closeRequested(). Both check and set m_done, so whichever acts first shuts out
 * the other. With no function registered, finish() just closes the window.
 */
#include "app/frmOpen.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "core/ResourceStrings.h"
#include "platform/AppFont.h"
#include "platform/Dialogs.h"
#include "platform/TerminationSignals.h"
#include "platform/Twips.h"

namespace {
// Built on first use and empty until setHandOver() fills it; finish() tests for that before
// calling.
std::function<void()> &handOverHook()
{
    static std::function<void()> fn;
    return fn;
}

QFont arial(double points, bool bold)
{
    QFont f;
    f.setFamilies(ProgramFaces(QStringLiteral("Arial")));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QLabel *label(QWidget *parent, const QString &text, const QFont &font, const QColor &color = QColor())
{
    auto *l = new QLabel(text, parent);
    l->setFont(font);
    if (color.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
    }
    // No layout manages these labels, so each takes its text's size here; Form_Load() places the
    // others from the measured widths and heights.
    l->adjustSize();
    return l;
}

// The start-up picture: the product's colours with its model name.
QPixmap startupPicture()
{
    QPixmap pm(130, 149);
    pm.fill(QColor(192, 0, 0));
    QPainter p(&pm);
    p.setPen(Qt::white);
    p.setFont(arial(14, true));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("QM-7T"));
    return pm;
}
}  // namespace

// Replaces the earlier function. RunProgram() passes an empty one after the event loop, because
// its lambda refers to a local variable there.
void frmOpen::setHandOver(std::function<void()> fn)
{
    handOverHook() = std::move(fn);
}

QString frmOpen::PartNumberText()
{
    return QStringLiteral("P.No.") + (GetResText(101) == QLatin1String("JP") ? QStringLiteral("20517")
                                                                               : QStringLiteral("20518"));
}

frmOpen::frmOpen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmOpen"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // RunProgram() creates this window with new and never deletes it, so close() has to free it.
    setAttribute(Qt::WA_DeleteOnClose);
    Form_Load();
    connect(&tmrTimer, &QTimer::timeout, this, &frmOpen::tmrTimer_Timer);
    connect(TerminationSignals::instance(), &TerminationSignals::requested, this, &frmOpen::closeRequested);
}

frmOpen::~frmOpen()
{
    // closeRequested() closes the window with the wait cursor still set; it is taken off here.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmOpen::Form_Load()
{
    setFont(arial(9, false));
    Twips::resize(this, 5370, 3465);

    fraOpen = new QFrame(this);
    fraOpen->setObjectName(QStringLiteral("fraOpen"));
    fraOpen->setFrameShape(QFrame::Box);
    fraOpen->installEventFilter(this);
    Twips::setGeometry(fraOpen, 60, 0, Twips::width(this) - 120, Twips::height(this) - 120);
    const double fraWidth = Twips::width(fraOpen);

    const QColor darkRed(192, 0, 0);
    lblTitle = label(fraOpen, QStringLiteral("QM-7T Data Logger"), arial(16.5, true), darkRed);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    Twips::move(lblTitle, 240, 240);
    lblTM = label(fraOpen, QStringLiteral("TM"), arial(10.5, true), darkRed);
    Twips::move(lblTM, Twips::left(lblTitle) + Twips::width(lblTitle) + 120, 240);

    for (int i = 0; i < 2; ++i) {
        lblBorder[i] = new QLabel(fraOpen);
        lblBorder[i]->setAutoFillBackground(true);
        QPalette p = lblBorder[i]->palette();
        p.setColor(QPalette::Window, i == 0 ? Qt::white : Qt::black);
        lblBorder[i]->setPalette(p);
    }
    // The frame is 5370 - 120 = 5250 wide, so both rules run from 120 to 5130, white directly
    // above black; the right-aligned texts end at 5130 too.
    Twips::setGeometry(lblBorder[0], 120, Twips::top(lblTitle) + Twips::height(lblTitle) + 60, fraWidth - 240, 15);
    Twips::setGeometry(lblBorder[1], 120, Twips::top(lblBorder[0]) + Twips::height(lblBorder[0]), fraWidth - 240,
                       Twips::height(lblBorder[0]));

    lblPCs = label(fraOpen, QStringLiteral("for Windows"), arial(13.5, true));
    lblPCs->setAlignment(Qt::AlignRight);
    Twips::move(lblPCs, fraWidth - 120 - Twips::width(lblPCs), Twips::top(lblBorder[0]));
    lblVersion = label(fraOpen, PartNumberText(), arial(13.5, true));
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignRight);
    Twips::move(lblVersion, fraWidth - 120 - Twips::width(lblVersion),
                Twips::top(lblPCs) + Twips::height(lblPCs) + 120);

    Picture1 = new QLabel(fraOpen);
    Picture1->setPixmap(startupPicture());
    Twips::setGeometry(Picture1, 240, 960, 2055, 2295);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
}

void frmOpen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A later show must not restart the count or push a second override cursor, which one restore
    // would not remove.
    if (m_activated)
        return;
    m_activated = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TickCount = 0;
    tmrTimer.setInterval(500);
    tmrTimer.start();
}

bool frmOpen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fraOpen && event->type() == QEvent::MouseButtonDblClick) {
        fraOpen_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmOpen::tmrTimer_Timer()
{
    // Ticks go on counting during a pause; stopping at 32767 keeps the qint16 from wrapping to a
    // negative value, below the 5 tested next.
    if (TickCount < 32767)
        ++TickCount;
    if (TickCount >= 5 && !m_paused)
        finish();
}

void frmOpen::fraOpen_DblClick()
{
    m_paused = true;
    Dialogs::message(QStringLiteral("Pause!!"), int(Dialogs::OkOnly) + int(Dialogs::Information), QStringLiteral("Pause"), this);
    m_paused = false;
    // If the fifth tick passed behind the box, hand over now rather than at the next tick; after
    // only 3, the timer still has 2 to go.
    if (TickCount >= 5)
        finish();
}

// A log-off or Ctrl+C before the hand-over: nothing has been opened or written yet, so the program
// simply ends. Once handed over, the main window answers such a request.
void frmOpen::closeRequested()
{
    if (m_done)
        return;
    m_done = true;
    tmrTimer.stop();
    close();
    QCoreApplication::exit(0);
}

void frmOpen::finish()
{
    // A close request that ended the pause box ends the program once the box's caller has returned.
    if (m_done || TerminationSignals::pending())
        return;
    // Set before the hook runs, so that a close request handled inside it finds the hand-over
    // already made.
    m_done = true;
    tmrTimer.stop();
    if (handOverHook())
        handOverHook()();
    // Closing comes after the hook has shown the main window: by default Qt quits when the last
    // visible window closes.
    close();
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
