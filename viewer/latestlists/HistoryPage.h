#pragma once
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QMenu;
class QPoint;
class QRadioButton;
class QmGrid;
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
    // A right click on a data row of a one-row view makes it the current row and offers its delete.
    void vfgHistory_MouseDown(Qt::MouseButton button, const QPoint &pos);
    void vfgBumpHistory_MouseDown(Qt::MouseButton button, const QPoint &pos);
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
    void fill(QmGrid *grid, const std::array<QRadioButton *, 3> &views, const LatestListKind &kind);
    void popUpDelete(QmGrid *grid, const std::array<QRadioButton *, 3> &views, QMenu *menu, const QPoint &pos);
    void deleteRow(bool bump);
    void report(const QString &error);

    frmMain *w;
    bool m_pressedChecked = false;  // the view button being clicked was already the chosen one
    QHash<const QmGrid *, QSet<QString>> m_told;  // each list's unreadable rows the user was told of
};

// Creates the history page and sets the window's hooks for its two lists.
HistoryPage *AttachHistoryPage(frmMain *window);
