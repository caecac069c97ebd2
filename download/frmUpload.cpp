/*
 * Runs the transfer window from loading to unloading. Form_Load sets title, text and Cancel button
 * from gBusyState, and showModeless, setCaption and setMessage call it when the window is not
 * loaded. Texts of a memory walk pass through showWalkMessage, which paints or holds them back by
 * a clock and a single-shot timer. Pressing Cancel only marks the state and emits a signal; the
 * window stays until Unload is called.
 */
#include "download/frmUpload.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "download/TransferAnimation.h"
#include "platform/AppFont.h"
#include "platform/TextFit.h"
#include "platform/Twips.h"

namespace {
constexpr int kWalkMessageMs = 40;  // about what the eye follows
}  // namespace

// CustomizeWindowHint turns off the default title bar buttons, so the window offers no close
// button of its own.
frmUpload::frmUpload(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      amnUpload(new TransferAnimation(this)),
      lblUpload(new QLabel(this)),
      cmdUpload(new QPushButton(this))
{
    TextFit::keepFitted(this);
    setObjectName(QStringLiteral("frmUpload"));
    amnUpload->setObjectName(QStringLiteral("amnUpload"));
    lblUpload->setObjectName(QStringLiteral("lblUpload"));
    lblUpload->setAlignment(Qt::AlignCenter);
    cmdUpload->setObjectName(QStringLiteral("cmdUpload"));
    m_tmrInter.setInterval(500);
    connect(&m_tmrInter, &QTimer::timeout, this, &frmUpload::tmrInter_Timer);
    m_walkMessageLater.setSingleShot(true);
    m_walkMessageLater.setInterval(kWalkMessageMs);
    connect(&m_walkMessageLater, &QTimer::timeout, this, [this] {
        // showWalkMessage ends in setMessage, which would load an unloaded window again.
        if (m_loaded)
            showWalkMessage(m_heldWalkMessage);
    });
    connect(cmdUpload, &QPushButton::clicked, this, &frmUpload::cmdUpload_Click);
}

void frmUpload::Form_Load()
{
    m_loaded = true;
    setFont(ToQFont(gAppFont));
    int title = 6004;  // "Now Downloading"
    bool cancellable = false;
    switch (gBusyState) {
    case BusyLogDownload:
        title = 6001;  // "Now Uploading"
        cancellable = true;
        break;
    case BusyCompleteDownload:
    case BusyAutomaticDownload:
        cancellable = true;
        break;
    case BusyFileExport:
        title = 6058;  // "Now Writing"
        cancellable = true;  // a long export is stopped, its file left as it was
        break;
    default:
        break;
    }
    setWindowTitle(GetResText(title));
    lblUpload->setText(GetResText(title));
    cmdUpload->setText(GetResText(6005));
    cmdUpload->setVisible(cancellable);
    cmdUpload->setEnabled(true);
    m_canceled = false;

    amnUpload->setBlocks(0, 0);
    amnUpload->start();
    m_tmrInter.start();
    // Comes last, since the size depends on the text and on whether the button is shown.
    sizeWindow();
}

void frmUpload::sizeWindow()
{
    const double label = Twips::fromPixelsY(lblUpload->sizeHint().height());
    const double width = Twips::fromPixelsX(288) + 240;
    const double animation = Twips::fromPixelsY(64);
    double height = animation + 2.0 * label;
    // isVisibleTo tells whether the button will show along with the window; isVisible would be
    // false while the window itself is still hidden.
    if (cmdUpload->isVisibleTo(this)) {
        // 0.6 of a text line is too little for a button on most styles: grow until the button
        // gets its own height below the text line (the margins of Form_Resize around it).
        const double button = Twips::fromPixelsY(cmdUpload->sizeHint().height());
        // The 240 are the four gaps of 60 that Form_Resize leaves. At 15 twips a pixel, a label of
        // 240 and a button of 450 give max(1584, 1890) = 1890, from which Form_Resize hands the
        // button exactly its 450.
        height = std::max(animation + 2.6 * label, animation + label + button + 240);
    }
    resize(Twips::toPixelsX(width), Twips::toPixelsY(height));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - this->width()) / 2, area.y() + (area.height() - this->height()) / 2);
    }
}

void frmUpload::Form_Resize()
{
    const double inner = Twips::fromPixelsX(width());
    Twips::setGeometry(amnUpload, 60, 60, inner - 120, Twips::fromPixelsY(64));
    const double labelTop = Twips::top(amnUpload) + Twips::height(amnUpload) + 60;
    Twips::setGeometry(lblUpload, 60, labelTop, inner - 120, Twips::fromPixelsY(lblUpload->sizeHint().height()));
    if (cmdUpload->isVisibleTo(this)) {
        const double labelBottom = labelTop + Twips::height(lblUpload);
        Twips::setGeometry(cmdUpload, 60, labelBottom + 60, inner - 120,
                           Twips::fromPixelsY(height()) - labelBottom - 120);
    }
}

void frmUpload::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmUpload::showModeless()
{
    if (!m_loaded)
        Form_Load();
    show();
    // Showing a window that is already visible brings no resize event, so the layout is done here
    // in any case.
    Form_Resize();
}

void frmUpload::setCaption(const QString &caption)
{
    if (!m_loaded)
        Form_Load();
    setWindowTitle(caption);
}

void frmUpload::setMessage(const QString &text)
{
    if (!m_loaded)
        Form_Load();
    // A walk text still held back is older than this one and must not replace it later.
    m_walkMessageLater.stop();
    lblUpload->setText(text);
}

void frmUpload::showWalkMessage(const QString &text)
{
    // After Cancel the line says so until the window goes, whatever the link still reports.
    if (m_canceled && m_loaded)
        return;
    // An unloaded window skips the wait, so the first text of a new loading is shown at once.
    if (m_walkMessageShown.isValid() && m_walkMessageShown.elapsed() < kWalkMessageMs && m_loaded) {
        m_heldWalkMessage = text;
        // A running timer is not restarted, or a steady stream of texts would keep putting it off.
        // Texts 10, 20 and 30 ms after the last painting leave only the third, shown at about 50
        // ms.
        if (!m_walkMessageLater.isActive())
            m_walkMessageLater.start();
        return;
    }
    setMessage(text);
    refresh();
    m_walkMessageShown.start();
}

void frmUpload::setBlocks(int done, int toRead)
{
    // Does not load the window, and Form_Load sets the counts to 0, so counts given before loading
    // are lost.
    amnUpload->setBlocks(done, toRead);
}

QString frmUpload::message() const
{
    return lblUpload->text();
}

void frmUpload::refresh()
{
    if (isVisible())
        repaint();
}

void frmUpload::Unload()
{
    if (!m_loaded)
        return;
    m_tmrInter.stop();
    m_walkMessageLater.stop();
    amnUpload->stop();
    hide();
    m_loaded = false;
}

void frmUpload::cmdUpload_Click()
{
    // Stops a held walk text from covering the cancel line while the slots of cancelRequested run,
    // as m_canceled is set only after them.
    m_walkMessageLater.stop();
    lblUpload->setText(GetResText(6006));  // "Now Cancel Processing"
    emit cancelRequested();
    m_canceled = true;
    cmdUpload->setEnabled(false);
}

void frmUpload::tmrInter_Timer()
{
    if (isVisible())
        activateWindow();
}
