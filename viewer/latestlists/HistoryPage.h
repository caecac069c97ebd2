#pragma once
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class frmMain;
struct LatestListKind;

// The history page: the latest calibration and bump-test lists, their view switches, print buttons
// and the pop-up command that deletes an instrument's row behind the access password.
class HistoryPage : public QObject {
    Q_OBJECT
public:
    explicit HistoryPage(frmMain *window);

    void ShowLatestCalibrationList();
    void ShowLatestBumpList();

    void optHistory_Click(int Index);
    void optBumpHistory_Click(int Index);
    void cmdLastCal_Click();
    void cmdLastBump_Click();
    void vfgHistory_MouseDown(Qt::MouseButton button);
    void vfgBumpHistory_MouseDown(Qt::MouseButton button);
    void mnuHistDel_Click();
    void mnuBumpHistDel_Click();

    QMenu *mnuHistDels = nullptr;
    QAction *mnuHistDel = nullptr;
    QMenu *mnuBumpHistDels = nullptr;
    QAction *mnuBumpHistDel = nullptr;

    // Set by the print window: prints the list of that report kind (4 calibrations, 12 bump tests)
    // from the page's grid. Unset, the print buttons do nothing.
    std::function<void(int dataType)> PrintList;

private:
    void connectControls();
    bool loading() const;
    void deleteRow(bool bump);
    void report(const QString &error);

    frmMain *w;
};

// Creates the history page and sets the window's hooks for its two lists.
HistoryPage *AttachHistoryPage(frmMain *window);
