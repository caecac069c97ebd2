#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

// The graph's picture box: it keeps what was drawn on it as an image, which it shows and which the
// hosts copy or save. The image holds the screen's device pixels (twice the box's size at a scale
// factor of 2), so that lines and texts are as sharp as the window's own. A paint request that
// finds the image not matching the box first asks for a drawing (onStale).
class GraphPicture : public QWidget {
    Q_OBJECT
public:
    explicit GraphPicture(QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    // The image to draw on: the box's size in device pixels, at the screen's resolution times its
    // device pixel ratio.
    QImage &canvas() { return m_image; }
    QColor BackColor() const { return m_back; }
    void setBackColor(const QColor &color);
    // Clears the image to the back colour at the box's current size.
    void Cls();

    std::function<void()> onStale;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize deviceSize() const;
    // An image of the size over the memory of m_store, which grows to hold it.
    void placeImage(const QSize &size);

    QImage m_image;
    // The memory the image lies in: a resize reuses it rather than asking for a fresh picture
    // at every size of a drag. Each image over it keeps it alive, also a host's copy.
    QImage m_store;
    QColor m_back;
};
