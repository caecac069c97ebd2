#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>

class DownloadHost;
struct ImportTexts;
class clsInstrument;
class uclQmif;

// The download workflow without widgets: the commands of the download page, the information read,
// the memory-image download, the import of the seven log kinds and the automatic mode. Everything
// shown goes through the DownloadHost; the instrument is reached through the link.
class DownloadSequence : public QObject {
    Q_OBJECT
public:
    DownloadSequence(DownloadHost &host, uclQmif &link, clsInstrument &current, QObject *parent = nullptr);

    // "QM7T.DAT" in the program folder.
    QString DumpFilePath() const { return m_dumpFilePath; }
    void setDumpFilePath(const QString &path) { m_dumpFilePath = path; }

    void cmdDown_Click(int index);
    bool ReadInstrumentInfo();
    bool DownloadLogData();
    void DownloadDumpList();
    void RunAutoDownload();
    void EndCancelledDownload();

    bool ImportIntervalTrends();
    bool ImportAlarmTrends();
    bool ImportAlarmEvents();
    bool ImportTroubleEvents();
    bool ImportHistories();
    bool ImportPowerEvents();
    bool ImportSettingEvents();
    // The seven kinds in their fixed order; true when every kind was imported without error.
    bool ImportAllKinds();

    // Waits ticks of 100 ms with the event loop running.
    static void Pause(int ticks);

    // Whether the last ImportAllKinds met no failure; a download with a failed kind never clears
    // the instrument's memory.
    bool AllKindsImported() const { return m_allKindsImported; }

private:
    template <class Collection>
    bool importKind(const ImportTexts &texts);
    void completeDownload();
    void clearLoggerData();
    void powerOff();
    void clockCheck();
    bool renameWithStamp(const QString &path, const QString &stamp);
    void logCancelled();

    DownloadHost &m_host;
    uclQmif &m_link;
    clsInstrument &m_current;
    QString m_dumpFilePath;
    bool m_allKindsImported = false;
};
