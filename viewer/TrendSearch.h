#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <QtGlobal>

#include "core/VbDate.h"

class DataViewer;
class QWidget;
class frmIntermittence;

// The alarm trend of the same model and serial number, other than the log seqNo, whose start lies
// within the search range around the event (gTrendSearchBefore to gTrendSearchAfter seconds) and
// nearest to it, less than 600 seconds away; between two as near the earlier. found is -1 when there
// is none. False with the reason when the database cannot be read.
bool FindAlarmTrend(const QString &databasePath, qint32 seqNo, const QString &serialNo, const VbDate &eventTime,
                    const QString &modelName, qint32 &found, QString *error = nullptr);

// An alarm event of the interval trend on the data viewer page, pointed at in the graph (with the
// Event box ticked) or in the table, opens the trend-search window on the alarm trend recorded
// around it. While the pointer rests on such an event it shows the alarm picture.
class TrendSearch : public QObject {
    Q_OBJECT
public:
    explicit TrendSearch(DataViewer *viewer);

    void tsmGraph_MouseDown(float X, float Y);
    void tsmGraph_MouseMove(float X, float Y);
    void vfgBrowse_MouseDown(Qt::MouseButton button, const QPoint &pos);
    void vfgBrowse_MouseMove(const QPoint &pos);

    // The window, made on its first use; one serves the whole run.
    frmIntermittence &window();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The graph's event mark at the pointer; empty when none is close enough.
    QString graphMarkAt(float X, float Y, VbDate *time) const;
    // The table's event cell at the pointer that leads to a search.
    bool searchableCell(const QPoint &pos, int *row) const;
    void open(const VbDate &eventTime);

    DataViewer *m_viewer;
    frmIntermittence *m_window = nullptr;
};

TrendSearch *AttachTrendSearch(DataViewer *viewer);
