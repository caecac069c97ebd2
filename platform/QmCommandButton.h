#pragma once
#include <QPushButton>

// A command button whose caption wraps onto further lines when it is wider than the button, as
// captions of the menu column and the download commands must at the window's smallest size.
class QmCommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit QmCommandButton(QWidget *parent = nullptr) : QPushButton(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};
