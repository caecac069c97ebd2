#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class TransferAnimation;

// The transfer window: a looping animation (with a bar of the blocks read during a memory-image
// read), one line of text and, for the jobs that can be stopped, a Cancel button. One instance
// lives as long as the main window; loading picks title, text and Cancel button from gBusyState,
// unloading hides it but keeps Canceled readable until the next load.
class frmUpload : public QWidget {
    Q_OBJECT
public:
    explicit frmUpload(QWidget *parent = nullptr);

    bool Canceled() const { return m_canceled; }
    void setCanceled(bool canceled) { m_canceled = canceled; }
    bool isLoaded() const { return m_loaded; }

    // Loads when not loaded, then shows without modality.
    void showModeless();
    // Title and text line; each loads the window first (without showing it) when it is not loaded.
    void setCaption(const QString &caption);
    void setMessage(const QString &text);
    QString message() const;
    // Blocks read against blocks to read; a new loading hides the bar until the next report.
    void setBlocks(int done, int toRead);
    // Repaints at once, so a new text line is seen while the caller still waits.
    void refresh();
    // A memory walk's text line, one a block: set and painted at once at most every 40 ms, the last
    // one held back set when that time is up (unless another text came first); none after Cancel.
    void showWalkMessage(const QString &text);
    void Unload();

    TransferAnimation *amnUpload;
    QLabel *lblUpload;
    QPushButton *cmdUpload;

signals:
    // The user pressed Cancel: the link's running transfer is to be abandoned.
    void cancelRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void Form_Resize();
    void cmdUpload_Click();
    void tmrInter_Timer();
    void sizeWindow();

    QTimer m_tmrInter;
    QElapsedTimer m_walkMessageShown;
    QString m_heldWalkMessage;
    QTimer m_walkMessageLater;
    bool m_loaded = false;
    bool m_canceled = false;
};
