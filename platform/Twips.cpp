/*
 * Converts between twips and pixels at the primary screen's logical DPI and applies the results to
 * widgets. Both directions go through perPixelX and perPixelY, which ask the screen again at each
 * call, so nothing is cached. Widgets hold whole pixels, so a size read back can differ from the
 * one set: at 96 DPI, 100 twips become 7 pixels and read back as 105.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "core/Rounding.h"

namespace {
double dpiX()
{
    // Without a screen, or with a DPI that is not positive, 96 stands in; that gives 15 twips a
    // pixel and keeps the division in perPixelX valid.
    const QScreen *s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

double dpiY()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

// Qt refuses negative sizes; a computed size below zero shows as nothing.
int size(int px) { return std::max(0, px); }
}  // namespace

namespace Twips {
double perPixelX() { return 1440.0 / dpiX(); }
double perPixelY() { return 1440.0 / dpiY(); }

int toPixelsX(double twips) { return int(RoundHalfEven(twips / perPixelX())); }
int toPixelsY(double twips) { return int(RoundHalfEven(twips / perPixelY())); }
double fromPixelsX(int pixels) { return pixels * perPixelX(); }
double fromPixelsY(int pixels) { return pixels * perPixelY(); }

double left(const QWidget *w) { return fromPixelsX(w->x()); }
double top(const QWidget *w) { return fromPixelsY(w->y()); }
double width(const QWidget *w) { return fromPixelsX(w->width()); }
double height(const QWidget *w) { return fromPixelsY(w->height()); }
QRectF geometry(const QWidget *w) { return {left(w), top(w), width(w), height(w)}; }

void setGeometry(QWidget *w, double l, double t, double wd, double h)
{
    w->setGeometry(toPixelsX(l), toPixelsY(t), size(toPixelsX(wd)), size(toPixelsY(h)));
}

void move(QWidget *w, double l, double t) { w->move(toPixelsX(l), toPixelsY(t)); }

void resize(QWidget *w, double wd, double h) { w->resize(size(toPixelsX(wd)), size(toPixelsY(h))); }
}  // namespace Twips
