#pragma once
#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The access password window, asked before stored data is deleted. It sets gPasswordAccepted only
// when the right password is confirmed with "Continue" and never clears it; the user can also change
// the password here (in memory; the settings file takes it at exit). Each showing is a new window.
class frmPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmPassword(QWidget *parent = nullptr);

    void cmdPass_Click(int Index);

    QLabel *lblPass;
    QLineEdit *txtPass;
    std::array<QPushButton *, 2> cmdPass{};  // 0 "Continue", 1 the change sequence

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Steps of the change sequence; button 1 is captioned with the step.
    enum class ChangeStep { Rest, Current, New, Confirm };

    void Form_Load();
    void Form_Resize();
    void cmdContinue();
    void cmdChange();
    void setStep(ChangeStep step, int prompt);

    ChangeStep m_step = ChangeStep::Rest;
    QString m_newPassword;  // the new password as first typed
};

// The callers' side: clears gPasswordAccepted, shows the window modally and gives the result.
bool AskAccessPassword(QWidget *parent);
