#pragma once
#include <QIcon>
#include <QString>

// The pictures behind the image keys of the browse tree and list ("CloseFolder", "OpenFolder",
// "QM7T", "Interval0", "AEvent", ...). A node's selected picture is the icon's Selected mode.
QIcon BrowseIcon(const QString &image, const QString &selectedImage = QString());
