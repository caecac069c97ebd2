/*
 * Lays the dialog out in twips, fills its list with the printer names and turns the way it closes
 * into a list position. The constructor places the controls before it runs Form_Load, which widens
 * list and window from those sizes. Both buttons end in done.
 */
#include "print/frmSetPrinter.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "core/Globals.h"
#include "platform/AppFont.h"
#include "platform/Printers.h"
#include "platform/TextFit.h"
#include "platform/Twips.h"

frmSetPrinter::frmSetPrinter(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lblTitle(new QLabel(QStringLiteral("Printer"), this)),
      cmbList(new QComboBox(this)),
      cmdOk(new QPushButton(QStringLiteral("OK"), this)),
      cmdCan(new QPushButton(QStringLiteral("Cancel"), this))
{
    TextFit::keepFitted(this);
    setObjectName(QStringLiteral("frmSetPrinter"));
    setWindowTitle(QStringLiteral("Printer List"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    cmbList->setObjectName(QStringLiteral("cmbList"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCan->setObjectName(QStringLiteral("cmdCan"));
    Twips::setGeometry(lblTitle, 0, 120, 972, 252);
    Twips::setGeometry(cmbList, 1080, 120, 3012, 315);
    Twips::setGeometry(cmdOk, 360, 480, 1452, 372);
    Twips::setGeometry(cmdCan, 1920, 480, 1452, 372);
    setFixedSize(Twips::toPixelsX(4200), Twips::toPixelsY(870));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCan, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void frmSetPrinter::Form_Load()
{
    m_selNo = -1;
    // Set before the width is worked out below, as the list's size hint depends on the font.
    setFont(ToQFont(gAppFont));
    cmbList->clear();
    const QStringList names = Printers::DeviceNames();
    // Filling an empty list selects its first entry; the index set next replaces that, with -1 if
    // the current printer is not listed.
    cmbList->addItems(names);
    // With repeated names the last one is the current printer.
    cmbList->setCurrentIndex(int(names.lastIndexOf(Printers::CurrentDeviceName())));
    // A long name ("PDF: " and a file's path) widens the list and the window, as far as the screen allows.
    int wider = cmbList->sizeHint().width() - cmbList->width();
    if (const QScreen *screen = this->screen())
        wider = std::min(wider, screen->availableGeometry().width() - width());
    // Both grow alike, which keeps the right margin: a 200 pixel list wanting 500, in a 280 pixel
    // window on a 480 pixel screen, grows by 200.
    if (wider > 0) {
        cmbList->resize(cmbList->width() + wider, cmbList->height());
        setFixedSize(width() + wider, height());
    }
}

void frmSetPrinter::done(int result)
{
    // Stored before the base call, whose signals may lead a listener to read SelNo.
    m_selNo = result == QDialog::Accepted ? qint16(cmbList->currentIndex()) : qint16(-1);
    QDialog::done(result);
}
