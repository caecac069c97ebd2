#pragma once
#include <QTimer>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;

// The start-up window: product title and part number for five ticks of 500 ms, then the hand-over
// to the main window (set by main()), then it closes. A double click on the frame pauses the
// hand-over until its message box is closed. A termination signal before the hand-over ends the
// program.
class frmOpen : public QWidget {
    Q_OBJECT
public:
    explicit frmOpen(QWidget *parent = nullptr);
    ~frmOpen() override;

    // Runs once the ticks have passed, while this window is still shown.
    static void setHandOver(std::function<void()> fn);

    // "P.No." and the part number of the text tables' language.
    static QString PartNumberText();

    qint16 TickCount = 0;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void tmrTimer_Timer();
    void fraOpen_DblClick();
    void closeRequested();
    void finish();

    QFrame *fraOpen = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblTM = nullptr;
    QLabel *lblBorder[2] = {nullptr, nullptr};
    QLabel *lblPCs = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *Picture1 = nullptr;
    QTimer tmrTimer;
    bool m_activated = false;
    bool m_paused = false;
    bool m_done = false;
};
