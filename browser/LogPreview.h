#pragma once
#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

class BrowseDatasType;
class LogBrowser;
class QmGrid;
class frmMain;

// The detail pane of the log browse page (the grid vfgLog beside the tree and the list): for the row
// or node of a browse key it names the log in the browse selection, enables the Detail and
// Instrument buttons for a log and disables them for a folder, and fills the pane with the folder
// sheet, an event list, the bump-test preview, the alarm-trend sheet or a log summary.
class LogPreview : public QObject {
    Q_OBJECT
public:
    LogPreview(frmMain *window, BrowseDatasType &selection, QObject *parent = nullptr);
    explicit LogPreview(LogBrowser *browser);

    // Shows the row of key (its model name from the row's tag). False with the reason when the
    // database or a query fails: the pane is then left empty, never half filled. A log shown from
    // its stored summary whose data cannot be read (a trend file gone or damaged) gives the reason
    // in fault.
    bool ShowLogPreview(const QString &key, const QString &model, QString *error = nullptr, QString *fault = nullptr);

    // Reads the six channel readings at the alarm moment of the model's alarm-trend log seqNo from its
    // trend value file into AlarmMomentValues, all shown in the normal range. False with the reason
    // when the log or its file is missing or unreadable; every value is then -101 (no data).
    bool EvaluateAlarmMoment(qint32 seqNo, const QString &model, QString *error = nullptr);
    std::array<float, 6> AlarmMomentValues{};
    std::array<qint16, 6> AlarmMomentLowRange{};

    // The log summaries of interval and bar-hole trends, calibration histories and the snapshot kinds:
    // each fills the pane for key from its Log_head row (head, its texts cut as shown; nullptr when
    // the model has none) and the open database; false with the reason on failure. An unset hook
    // leaves the emptied pane.
    using SummaryPreview =
        std::function<bool(const QString &key, const QSqlRecord *head, QSqlDatabase db, QString *error)>;
    SummaryPreview PreviewTrendLog;
    SummaryPreview PreviewCalHistory;
    SummaryPreview PreviewSnapShot;
    SummaryPreview PreviewLeakCheck;
    SummaryPreview PreviewBenzene;

private:
    QmGrid *grid() const;
    void enableLogButtons(bool enabled);
    void showFolderSheet();
    bool dispatch(const QString &letter, const QString &key, const QString &model, QString *error);
    // The previews of the kinds this pane shows itself, each in a file of its own; head as above.
    bool previewEventList(QSqlDatabase db, QChar letter, const QSqlRecord *head, QString *error);
    bool previewBumpTest(QSqlDatabase db, const QSqlRecord *head, QString *error);
    bool previewAlarmTrend(qint32 seqNo, const QString &model, const QSqlRecord *head, QString *error);

    frmMain *w;
    BrowseDatasType &m_selection;
    QString m_fault;  // why the data of the log shown cannot be read
};

// Creates the browser's detail pane and sets its ShowLogPreview hook; a failure is shown to the user.
LogPreview *AttachLogPreview(LogBrowser *browser);
