#pragma once
#include <QString>
#include <QWidget>

#include "platform/Twips.h"

// A control of a window, named and placed as its design gives it (twips).
template <typename T>
T *MakeControl(QWidget *parent, const QString &name, double left, double top, double width, double height)
{
    T *c = new T(parent);
    c->setObjectName(name);
    Twips::setGeometry(c, left, top, width, height);
    return c;
}
