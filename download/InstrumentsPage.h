#pragma once
#include <QList>
#include <QString>

class QLabel;
class QWidget;
class QmGrid;
class clsInstrument;

// The instruments page: one instrument's identity, latest calibration and bump test per channel
// with the days left until each is due, and the alarm points. Rebuilt in one pass by ShowInstrumentInfo.
class InstrumentsPage {
public:
    struct Controls {
        QWidget *fraMenu1 = nullptr;
        QList<QLabel *> lblInst;  // 0..9
        QmGrid *vfgInst = nullptr;
        QmGrid *vfgBump = nullptr;
        QmGrid *vfgInstSensor = nullptr;
    };
    // What decides the page's state besides the instrument.
    struct Context {
        bool showingLogInstrument = false;  // a stored log's instrument ("Sample data")
        int linkStatus = 0;                 // the link's transaction state
        QString modelName;                  // the link's model name
        const clsInstrument *defaultInstrument = nullptr;  // channel titles while not connected
    };

    explicit InstrumentsPage(const Controls &controls) : m_c(controls) {}

    void ShowInstrumentInfo(const clsInstrument &instrument, const Context &context);

private:
    enum class State { NotConnected, Connected, SampleData };
    void fillCalibration(const clsInstrument &inst, State state, const Context &context);
    void fillBump(const clsInstrument &inst, State state, const Context &context);
    void fillAlarmPoints(const clsInstrument &inst, State state, const Context &context);
    void dueCell(QmGrid *grid, int row, int col, const clsInstrument &inst, int channel, bool calibration);

    Controls m_c;
};
