#pragma once
#include <QString>
#include <QStringList>

class BrowseDatasType;
class QmGrid;

// What a data table is built from and into: the data table, the summary sheet beside it (which the
// interval-trend and sensor-history tables also write), the browse selection with its reloaded
// record, and the page's "Event Only" box.
struct DataTableContext {
    QmGrid &table;
    QmGrid &summary;
    BrowseDatasType &selection;
    bool eventOnly = false;
    QString databasePath;
    // What the table shows without (rows whose table the database lacks): said once it is shown.
    QStringList *notes = nullptr;
};
