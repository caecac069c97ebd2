#pragma once
#include <QColor>
#include <QWidget>

// The shape control: a filled circle (or rectangle) with a border, used for status lamps.
class QmShape : public QWidget {
    Q_OBJECT
public:
    enum Kind { Rectangle = 0, Circle = 3 };
    explicit QmShape(QWidget *parent = nullptr, Kind kind = Circle);

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &c);
    QColor borderColor() const { return m_border; }
    void setBorderColor(const QColor &c);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QColor m_fill = Qt::gray;
    QColor m_border = Qt::darkGray;
};
