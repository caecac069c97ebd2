#pragma once
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

class BrowseDatasType;
class DataViewer;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class uclTsmGraph;

// The graph of a data view and the controls around it that its loading sets: the data viewer page
// and the trend-search window each hand theirs.
struct TrendGraphView {
    uclTsmGraph &graph;
    const std::array<QCheckBox *, 8> &chkBrowse;  // 0 to 5 channels, 6 Event, 7 Cursor
    QComboBox *cmbBrowse;
    QGroupBox *fraIr;
    const std::array<QRadioButton *, 2> &optIr;
    const std::array<QLabel *, 6> &lblIrCh;
    QRadioButton *graphOption;
    qint16 &irRangeCode;
    bool &irRangeUpdating;  // raised while the loading selects the IR option
    std::function<void()> zoomChosen;  // the zoom list's handler, run when the loading selects "1"
    // The IR channel shown in one range at a time (irRangeCode), the range chosen afresh from the
    // readings after the alarm, and every channel in the printout's units; otherwise the IR channel
    // in the range of irRangeCode and every other channel in its own unit and full scale.
    bool irRanges = false;
};

// Fills the graph from the selection's interval or alarm trend: one series per channel, the titles,
// the samples (an interval trend by its change points), the event marks, the zoom list, the channel
// boxes and the IR option. keep holds the channel boxes and the IR range. False with the reason
// when the record or the graph refused a value.
bool LoadTrendGraph(const TrendGraphView &view, BrowseDatasType &selection, bool keep, QString *error);

// A click on a graph box: 0 to 5 shows or hides that series with its marks (these only while the
// Event box is ticked), 6 the marks of every series and the common ones, 7 the cursor.
void ApplyGraphBox(uclTsmGraph &graph, const std::array<QCheckBox *, 8> &chkBrowse, int index);
// The zoom list's text as the graph's zoom factor; a text that is no number changes nothing. False
// with the reason when the graph refused the factor.
bool ApplyGraphZoom(uclTsmGraph &graph, const QString &factor, QString *error);

// Sets the data viewer's LoadTrendGraph to fill its page's graph, and the window's SetGraphColor to
// recolour a channel there: its series and its box, the graph drawn again at once.
void AttachTrendGraph(DataViewer *viewer);
