#pragma once
#include <QColor>
#include <QWidget>

// The graph's cursor: a vertical line, solid while the picture box has the focus and dotted
// otherwise. It lets the mouse through to the picture below.
class GraphCursorLine : public QWidget {
    Q_OBJECT
public:
    explicit GraphCursorLine(QWidget *parent = nullptr);

    // End points in twips on the parent; the line stands at x.
    void place(double x, double y1, double y2);
    QColor BorderColor() const { return m_color; }
    void setBorderColor(const QColor &color);
    bool dotted() const { return m_dotted; }
    void setDotted(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color{0, 0, 0};
    bool m_dotted = true;
};
