#include "browser/BrowseIcons.h"

#include <QApplication>
#include <QStyle>

namespace {
QStyle::StandardPixmap pixmapOf(const QString &image)
{
    if (image == QLatin1String("CloseFolder"))
        return QStyle::SP_DirClosedIcon;
    if (image == QLatin1String("OpenFolder"))
        return QStyle::SP_DirOpenIcon;
    if (image.startsWith(QLatin1String("QM7T")))
        return QStyle::SP_ComputerIcon;
    if (image.endsWith(QLatin1String("Event")))
        return QStyle::SP_FileDialogDetailedView;
    return QStyle::SP_FileIcon;
}
}  // namespace

QIcon BrowseIcon(const QString &image, const QString &selectedImage)
{
    QStyle *style = QApplication::style();
    QIcon icon = style->standardIcon(pixmapOf(image));
    if (!selectedImage.isEmpty() && selectedImage != image) {
        const QIcon selected = style->standardIcon(pixmapOf(selectedImage));
        for (const QSize &size : selected.availableSizes())
            icon.addPixmap(selected.pixmap(size), QIcon::Selected);
    }
    return icon;
}
