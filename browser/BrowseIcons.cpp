#include "browser/BrowseIcons.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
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
    // the trend pictures of a table ("IntervalG", "AlarmG"), apart from those of a graph
    if (image == QLatin1String("IntervalG") || image == QLatin1String("AlarmG"))
        return QStyle::SP_FileDialogListView;
    return QStyle::SP_FileIcon;
}
// Kept by the application, so that no picture outlives it.
class IconCache : public QObject {
public:
    using QObject::QObject;
    QHash<QString, QIcon> icons;
    // the pair asked for last: a tree's thousands of folders ask for one pair in a row
    QString lastImage, lastSelected;
    QIcon last;
};

IconCache &madeIcons()
{
    static QPointer<IconCache> cache;
    if (!cache)
        cache = new IconCache(QCoreApplication::instance());
    return *cache;
}
}  // namespace

QIcon BrowseIcon(const QString &image, const QString &selectedImage)
{
    // Made once for each pair: a list of thousands of logs shares one icon.
    IconCache &cache = madeIcons();
    if (!cache.last.isNull() && image == cache.lastImage && selectedImage == cache.lastSelected)
        return cache.last;
    QHash<QString, QIcon> &made = cache.icons;
    const QString key = image + QLatin1Char('\n') + selectedImage;
    if (const auto it = made.constFind(key); it != made.constEnd()) {
        cache.lastImage = image;
        cache.lastSelected = selectedImage;
        cache.last = it.value();
        return it.value();
    }
    QStyle *style = QApplication::style();
    QIcon icon = style->standardIcon(pixmapOf(image));
    if (!selectedImage.isEmpty() && selectedImage != image) {
        const QIcon selected = style->standardIcon(pixmapOf(selectedImage));
        for (const QSize &size : selected.availableSizes())
            icon.addPixmap(selected.pixmap(size), QIcon::Selected);
    }
    made.insert(key, icon);
    return icon;
}
