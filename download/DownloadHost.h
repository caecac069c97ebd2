#pragma once
#include <QRgb>
#include <QString>

// What the download sequences need of the main window: the log pane, the transfer window, the
// download page's buttons and boxes, the page refresh and the restart after a power off. The main
// window implements it over its widgets; tests implement it over plain values.
class DownloadHost {
public:
    virtual ~DownloadHost() = default;

    virtual void AppendLogLine(const QString &text, QRgb color) = 0;

    // Transfer window: loads it (which clears Canceled), gives it the caption when not empty and
    // shows it; a window already shown stays as it is, with its texts and its Canceled flag.
    virtual void ShowProgress(const QString &caption) = 0;
    virtual void SetProgressMessage(const QString &text) = 0;
    virtual void UnloadProgress() = 0;
    virtual bool ProgressCanceled() const = 0;

    virtual void SetWaitCursor(bool wait) = 0;
    virtual void LockDownloadButtons() = 0;
    virtual void UnlockDownloadButtons() = 0;
    virtual void ReleaseDownloadButtons() = 0;
    virtual void SetExitEnabled(bool enabled) = 0;
    // Automatic-mode boxes: all disabled during a run; afterwards box 0 enabled, box 1 as box 0 is ticked.
    virtual void DisableAutoBoxes() = 0;
    virtual void RestoreAutoBoxes() = 0;
    virtual bool Confirm(const QString &text, const QString &title) = 0;

    virtual void RefreshInstrumentPanels() = 0;
    virtual void RestartAfterPowerOff() = 0;
    virtual void SetNewDataFlag() = 0;
    // Ends the program through its normal closing path, without the closing question.
    virtual void EndProgram() = 0;
};
