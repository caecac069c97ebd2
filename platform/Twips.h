#pragma once
#include <QRectF>

class QWidget;

// Layout code keeps the design's numbers in twips (1/1440 inch); this is the one place where
// they meet pixels, through the screen's logical DPI.
namespace Twips {
double perPixelX();
double perPixelY();

int toPixelsX(double twips);
int toPixelsY(double twips);
double fromPixelsX(int pixels);
double fromPixelsY(int pixels);

// A widget's geometry in twips, relative to its parent (Left, Top, Width, Height).
double left(const QWidget *w);
double top(const QWidget *w);
double width(const QWidget *w);
double height(const QWidget *w);
QRectF geometry(const QWidget *w);

void setGeometry(QWidget *w, double left, double top, double width, double height);
void move(QWidget *w, double left, double top);
void resize(QWidget *w, double width, double height);
}  // namespace Twips
