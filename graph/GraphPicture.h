#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

// The graph's picture box: it keeps what was drawn on it as an image, which it shows and which the
// hosts copy or save. A paint request that finds the image not matching the box's size first
// asks for a drawing (onStale).
class GraphPicture : public QWidget {
    Q_OBJECT
public:
    explicit GraphPicture(QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    // The image to draw on, at the box's size and the screen's resolution.
    QImage &canvas() { return m_image; }
    QColor BackColor() const { return m_back; }
    void setBackColor(const QColor &color);
    // Clears the image to the back colour at the box's current size.
    void Cls();

    std::function<void()> onStale;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QColor m_back;
};
