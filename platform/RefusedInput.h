#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

// While a command of a window does its work, the clicks and keys given to that window are refused,
// not held: those still waiting when the work ends are dropped, so that none replays a command (a
// second save dialog) afterwards. The dialogs the command opens take input as usual. Without a
// window, every window's input is refused but a question's the work asks: for work that no window
// may meddle with.
class RefusedInput : public QObject {
public:
    explicit RefusedInput(QWidget *window = nullptr);
    ~RefusedInput() override;
    RefusedInput(const RefusedInput &) = delete;
    RefusedInput &operator=(const RefusedInput &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    bool m_everyWindow;
};
