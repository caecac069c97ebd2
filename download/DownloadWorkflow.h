#pragma once
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "logs/trend/StoredTrendLog.h"

class InstrumentsPage;
class clsInstrument;
class frmMain;
class frmUpload;
class uclQmif;
struct ImportTexts;

// The download workflow of the main window: the download page's commands, the instrument
// information read, the memory-image download, the import of the eight log kinds, the automatic
// mode, the memory dump list, the handling of the link's events and the opening of the link.
// Every step writes its coloured line to the log pane and its line to the serial log.
class DownloadWorkflow : public QObject {
    Q_OBJECT
public:
    explicit DownloadWorkflow(frmMain &window);
    ~DownloadWorkflow() override;

    // Download page.
    void cmdDown_Click(int Index);
    void LockDownloadButtons();
    void UnlockDownloadButtons();
    void ReleaseDownloadButtons();
    void EndCancelledDownload();
    void RestartAfterPowerOff();

    // Steps shared by the commands and the automatic mode.
    bool ReadInstrumentInfo();
    void RefreshInstrumentPanels();
    bool DownloadLogData();
    // False when the list was not read completely (cancelled or failed); why: the reason it
    // failed, said in red on the pane as well (empty after a Cancel).
    bool DownloadDumpList(QString *why = nullptr);
    // "DumpEF.dat" in the program folder.
    static QString DumpListPath();
    // The dump list on the user's command (the option page's "FRAM DUMP"), as a run of its own.
    bool DumpListCommand(QString *why);
    // A command or an automatic run goes on.
    bool CommandRunning() const { return m_running > 0; }
    // The user's work with the link on another page (a question, then the command it confirms): an
    // instrument that connects meanwhile has its automatic run held back until the work is through,
    // never started under its box nor inside its command. The work's commands go to the instrument
    // connected as it begins, or to none.
    void HoldRunsWhile(const std::function<void()> &work);
    bool ImportIntervalTrends();
    bool ImportAlarmTrends();
    bool ImportAlarmEvents();
    bool ImportTroubleEvents();
    bool ImportHistories();
    bool ImportPowerEvents();
    bool ImportSettingEvents();
    bool ImportSnapShots();
    void cmdInportDat_Click();

    // Automatic mode.
    void RunAutoDownload();
    void chkAutoLoad_Click(int Index);

    // Communication logs.
    void AppendLogLine(const QString &text, QRgb color);
    void ArchiveSerialLog();

    // The link.
    bool OpenInstrumentPort();
    void OnConnect();
    void OnConnectRetry(int count);
    void OnRelayedMessage(const QString &text);
    void OnDumpMessage(const QString &text);
    void OnLinkLost();
    void OnSerialPortLost();
    void OnSerialPortBack();
    void OnIrDAError(int code);

    // Pages kept in step with the instrument.
    void ShowInstrumentIdentity();
    void ShowInstrumentInfo(clsInstrument &instrument);
    void FillSerialList();

    frmUpload &progress() { return *m_upload; }
    // Whether every kind of the last log-data download was parsed and stored without an error.
    bool AllKindsImported() const { return m_allKindsImported; }

protected:
    // Holds back a close of the main window while a command or the automatic mode runs.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Marks a command or automatic run in progress; the last one to end carries out a close that
    // was asked for meanwhile.
    class Running {
    public:
        explicit Running(DownloadWorkflow &w);
        ~Running();
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;

    private:
        DownloadWorkflow &m_w;
    };

    template <class Collection>
    bool importKind(const ImportTexts &texts);
    // Keeps the trend logs of the collection that its store found or put whole.
    template <class Collection>
    void keepStoredTrends(const Collection &collection);
    // Keeps what the records of a kind that notes its stores have to say beside success.
    template <class Collection>
    void keepStoreNotes(const Collection &collection);
    void logKindFailed(const ImportTexts &texts, const QStringList &failures, const QDateTime &start);
    bool runImports();
    void completeDownload();
    // Says why, on the pane and in the serial log, and is true when the database cannot take a download.
    bool storeRefused();
    // The user pressed Cancel in the transfer window, or a close request came: the download ends.
    bool stopped() const;
    // What a connection brings: the automatic run, or the commands offered; a connection made while a
    // command or a run goes on has its turn once that has ended.
    void followConnection();
    // A connection that waited for a command, a run or an answer has its turn.
    void resumeConnection();
    void portError();
    // A step that sends nothing: no instrument is there, or another than the one the command or run
    // was started for, which answered the connect poll: that is said instead of "No Response".
    void notThere(int paneText, const QString &serialLine = QString());
    void clearLoggerData();
    // Sends the clear, which takes back the offer to clear until a download stores all again.
    bool sendClear();
    void clearFailed(bool sent);
    void offerClear();
    // Puts what the downloads wrote on the disk before the instrument's memory is cleared; when that
    // fails the reason goes to the serial log and the memory must not be cleared.
    bool downloadsOnDisk();
    // Whether what the downloads stored is there before the instrument's memory is cleared: the
    // database passes its quick check and every trend log of the last download is stored whole.
    // When not, a red line and the serial log say why, and the memory must not be cleared.
    bool storedWhole();
    // A line that asks for the user's attention without failing the step.
    void reportNotice(const QString &text);
    // Says of each trend log the import brought up to date whether it is, now that the download's
    // commit was made (stored) or undone.
    void reportGrownTrends(bool stored);
    // Says of each kind whose logs all went into the download's store that it is complete, now that
    // the store was committed, or that it failed, and why, when the store was undone.
    void reportStoredKinds(bool stored, const QString &undone = QString());
    void powerOff();
    void clockCheck();
    void logCancelled();
    void restoreAutoBoxes();
    void pauseTicks(int ticks);
    void setWaitCursor(bool wait);
    bool renameWithStamp(const QString &path, const QString &stamp);
    uclQmif &link();
    clsInstrument &current();

    frmMain &m_w;
    frmUpload *m_upload;
    std::unique_ptr<InstrumentsPage> m_instrumentsPage;
    bool m_allKindsImported = false;
    // The trend logs the last import found or put stored, for the check before a clear.
    QList<StoredTrendLog> m_storedTrends;
    // The trend logs of the running import that the instrument logged on since they were stored: their
    // file, and the records stored before and now.
    struct GrownTrend {
        QString path;
        qint64 from = 0;
        qint64 to = 0;
    };
    QList<GrownTrend> m_grownTrends;
    // The kinds of the running import that wait for the commit to be said: those whose logs were all
    // stored, and those not begun once SQLite had undone the store.
    struct StoredKind {
        const ImportTexts *texts = nullptr;
        bool pane = false;  // its lines go to the log pane
        QDateTime start;
    };
    QList<StoredKind> m_kindsStored;
    // What the walks and stores of the running import have to say beside success: of what they stored,
    // so said only once the store is committed.
    QStringList m_notices;
    bool m_waitCursor = false;
    int m_running = 0;
    int m_runsHeld = 0;
    bool m_closePending = false;
    bool m_connectWaiting = false;
};

// Creates the workflow on the main window and connects its controls, the link and the hooks.
void AttachDownloadWorkflow(frmMain *window);
