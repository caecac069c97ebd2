/*
 * Asks for the access password and, in the same window, runs the steps that change it. Button 0
 * compares the typed text with gAccessPassword and closes the window on a match. Button 1 moves
 * m_step from Rest through Current, New and Confirm, and setStep keeps caption and prompt in line
 * with it. The outcome travels through gPasswordAccepted, which AskAccessPassword clears before
 * the window opens and reads after it closes.
 */
#include "browser/frmPassword.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "platform/AppFont.h"
#include "platform/Dialogs.h"
#include "platform/TextFit.h"
#include "platform/Twips.h"
#include "platform/WholeTextValidator.h"

namespace {
// Sizes are in twips; the layout turns them into pixels through Twips.
constexpr double kClientWidth = 4332;
constexpr double kLabelHeight = 252;
constexpr double kBoxHeight = 372;

// Upper and lower case count as equal: "Abc" matches "aBC".
bool SamePassword(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}
}  // namespace

frmPassword::frmPassword(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lblPass(new QLabel(this)),
      txtPass(new QLineEdit(this))
{
    TextFit::keepFitted(this);
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(GetResText(7102));
    lblPass->setObjectName(QStringLiteral("lblPass"));
    txtPass->setObjectName(QStringLiteral("txtPass"));
    txtPass->setEchoMode(QLineEdit::Password);
    // a password the box cuts inside a character keeps the whole ones, as the settings file does
    KeepWholeCharacters(txtPass);
    for (int i = 0; i < 2; ++i) {
        cmdPass[size_t(i)] = new QPushButton(this);
        cmdPass[size_t(i)]->setObjectName(QStringLiteral("cmdPass%1").arg(i));
        // In a dialog the focused button would otherwise become the default, and Enter on button 1
        // would start the change instead of pressing "Continue".
        cmdPass[size_t(i)]->setAutoDefault(false);
        connect(cmdPass[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdPass_Click(i); });
    }
    cmdPass[0]->setDefault(true);
    setTabOrder(txtPass, cmdPass[0]);
    setTabOrder(cmdPass[0], cmdPass[1]);
    Form_Load();
}

void frmPassword::Form_Load()
{
    setFont(ToQFont(gAppFont));
    cmdPass[0]->setText(GetResText(7001));
    setStep(ChangeStep::Rest, 7005);
    txtPass->clear();
    txtPass->setFocus();
    resize(Twips::toPixelsX(kClientWidth), height());
    // A resize of a window not yet shown delivers its event later, so the layout is run here: the
    // centring below needs the final height.
    Form_Resize();
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - frameGeometry().width()) / 2,
             area.y() + (area.height() - frameGeometry().height()) / 2);
    }
}

void frmPassword::Form_Resize()
{
    const double w = Twips::fromPixelsX(width());
    Twips::setGeometry(lblPass, 0, 0, w, kLabelHeight);
    Twips::setGeometry(txtPass, 0, kLabelHeight, w, kBoxHeight);
    const double top = kLabelHeight + kBoxHeight + 60;
    Twips::setGeometry(cmdPass[0], 0, top, w / 2 - 60, kBoxHeight);
    Twips::setGeometry(cmdPass[1], w / 2, top, w / 2, kBoxHeight);
    // The window (title bar included) is 1.4 times the buttons' bottom, but never cuts them off.
    const double bottom = top + kBoxHeight;
    const double frame = Twips::fromPixelsY(frameGeometry().height() - height());
    // The buttons end at 684 + 372 = 1056 twips, so the choice is between 1478.4 less the frame
    // and 1116; the second wins once the frame exceeds 362.4.
    const int wanted = Twips::toPixelsY(qMax(1.4 * bottom - frame, bottom + 60));
    // This resize comes back here through resizeEvent. The wanted height does not depend on the
    // present one, so the second pass finds them equal and stops.
    if (height() != wanted)
        resize(width(), wanted);
}

void frmPassword::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmPassword::keyPressEvent(QKeyEvent *event)
{
    // No button answers Esc: the window closes by Continue or its close box only.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would reject the window on Esc, so the key must not reach it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPassword::cmdPass_Click(int Index)
{
    if (Index == 0)
        cmdContinue();
    else
        cmdChange();
}

void frmPassword::cmdContinue()
{
    const QString typed = txtPass->text();
    // Continue with an empty box is a cancel: no message, and gPasswordAccepted stays as it was.
    if (typed.isEmpty()) {
        reject();
        return;
    }
    if (SamePassword(typed, gAccessPassword)) {
        gPasswordAccepted = true;
        accept();
        return;
    }
    // After a wrong password the window stays open with the text in place for another try.
    Dialogs::message(GetResText(7101), int(Dialogs::OkOnly) + int(Dialogs::Critical), GetResText(7102), this);
}

void frmPassword::cmdChange()
{
    // Read before the switch, since the steps clear the box.
    const QString typed = txtPass->text();
    switch (m_step) {
    case ChangeStep::Rest:
        txtPass->clear();
        setStep(ChangeStep::Current, 7006);
        break;
    case ChangeStep::Current:
        // An empty or wrong entry leaves the step and the text unchanged, with no message.
        if (!typed.isEmpty() && SamePassword(typed, gAccessPassword)) {
            txtPass->clear();
            setStep(ChangeStep::New, 7008);
        }
        break;
    case ChangeStep::New:
        if (!typed.isEmpty()) {
            m_newPassword = typed;
            txtPass->clear();
            setStep(ChangeStep::Confirm, 7009);
        }
        break;
    case ChangeStep::Confirm:
        if (!m_newPassword.isEmpty() && SamePassword(m_newPassword, typed)) {
            Dialogs::message(GetResText(7103), int(Dialogs::OkOnly) + int(Dialogs::Information), GetResText(7104),
                             this);
            // The box keeps the new password, so "Continue" accepts it at once.
            gAccessPassword = typed;
        } else {
            Dialogs::message(GetResText(7105), int(Dialogs::OkOnly) + int(Dialogs::Critical), GetResText(7104), this);
            txtPass->clear();
        }
        // Match or not, the sequence ends here; after a mismatch it starts again from the current
        // password.
        setStep(ChangeStep::Rest, 7005);
        break;
    }
    txtPass->setFocus();
}

void frmPassword::setStep(ChangeStep step, int prompt)
{
    // Indexed by ChangeStep, so the order must follow the enum: Rest, Current, New, Confirm.
    static constexpr int kCaptions[] = {7002, 7007, 7003, 7004};
    m_step = step;
    cmdPass[1]->setText(GetResText(kCaptions[int(step)]));
    lblPass->setText(GetResText(prompt));
}

bool AskAccessPassword(QWidget *parent)
{
    // The window never clears the flag; without this an earlier success would count again.
    gPasswordAccepted = false;
    frmPassword window(parent);
    Dialogs::exec(&window);
    return gPasswordAccepted;
}
