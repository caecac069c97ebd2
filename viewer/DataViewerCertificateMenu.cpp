// The right click on the calibration-history table that offers a record's certificate.
#include <QCursor>
#include <QMenu>

#include "browser/BrowseDatasType.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "mainwindow/frmMain.h"
#include "platform/QmGrid.h"
#include "viewer/DataViewer.h"

namespace {
constexpr qint32 CalibrationHistory = 3;
const QString kNoReading = QStringLiteral("-----");
}  // namespace

void DataViewer::vfgBrowse_MouseDown(Qt::MouseButton button, const QPoint &point)
{
    if (button != Qt::RightButton || !IssueCertificate)
        return;
    if (GetResText(101) == QLatin1String("JP") && !gShowDebugControls)
        return;
    if (BrowseSelection().Types != CalibrationHistory)
        return;
    const QmGrid *table = w->vfgBrowse;
    const QModelIndex cell = table->indexAt(point);
    const int row = cell.row();
    if (row <= 0 || cell.column() <= 0)
        return;
    // Each record takes three rows: names, readings before, readings after.
    int before = row;
    switch (row % 3) {
    case 1: before = row + 1; break;
    case 0: before = row - 1; break;
    default: break;
    }
    // A gas calibrated without a result has nothing to certify.
    for (int c = 3; c <= 8; ++c)
        if (table->textMatrix(before, c) != kNoReading && table->textMatrix(before + 1, c) == kNoReading)
            return;
    gCertificateRow = before;
    mnuCertificate->popup(QCursor::pos());
}
