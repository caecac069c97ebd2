#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "link/InstrumentReplies.h"
#include "link/LineLedger.h"
#include "link/LinkFrames.h"

class clsInstrument;
class IrPortCtl;
class QEventLoop;
class QFile;
class QTimer;
class ReplacedFile;
class SerialPortCtl;

// The link to one instrument: the serial or IrDA port, framed commands and their transactions,
// connection supervision, the serial log, the memory-image download and the EF dump list.
// Operations are synchronous for their caller: they set Status, send, and run a local event loop
// until the receive side or the 100 ms timer moves Status on (a time-out ends every wait).
class uclQmif : public QObject {
    Q_OBJECT
public:
    // Transaction states (Status).
    enum StatusValue : qint32 {
        StIdle = 0,
        StIdleAfterFailure = 2,
        StWaitRead = 4,
        StWaitWrite = 5,
        StDone = 6,
        StFailed = 7,
        StCancelled = 8,
        StBlock = 9,
    };
    enum LinkModeValue : qint32 { ModeNotConnected = 0, ModeConnecting = 2, ModeConnected = 3 };

    static constexpr qint64 ImageSize = 0x100000;
    static constexpr int BlockSize = LineLedger::BlockSize;

    // irPort: the IrDA port to use (a never-ready one when null).
    explicit uclQmif(QObject *parent = nullptr, IrPortCtl *irPort = nullptr);
    ~uclQmif() override;

    // --- control members ---
    QVariant ModelName() const { return m_modelName; }
    void AddLog(const QString &vData);
    int Timeout() const;  // seconds
    bool setTimeout(int seconds);  // false (nothing stored) when seconds x 10 leaves 16 bits
    qint16 TimeoutTicks() const { return m_timeoutTicks; }
    void setTimeoutTicks(qint16 ticks) { m_timeoutTicks = ticks; }
    qint16 Retry() const { return m_retry; }
    void setRetry(qint16 retry) { m_retry = retry; }
    bool Cancel() const { return m_cancel; }
    void setCancel(bool cancel);
    // The program is closing: the running operation ends as on Cancel, and from now on every
    // operation ends cancelled without sending anything to the instrument.
    void Stop();
    bool BinaryRetry() const { return m_binaryRetry; }
    void setBinaryRetry(bool on) { m_binaryRetry = on; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    bool SerialComm() const { return m_serialComm; }
    // The IrDA port reports itself usable (never on Linux, where it is the null port).
    bool IrDAReady() const;
    void setSerialComm(bool on) { m_serialComm = on; }
    // Port properties of the active port (CommPort's let always goes to the serial port).
    int CommPort() const;
    void setCommPort(int port);
    bool PortOpen() const;
    // Opens or closes the active port; with SerialComm off and no IrDA port, opening opens nothing.
    void setPortOpen(bool open);
    bool DTREnable() const;
    void setDTREnable(bool on);
    bool RTSEnable() const;
    void setRTSEnable(bool on);
    int Handshaking() const;
    void setHandshaking(int mode);
    QString Settings() const;
    void setSettings(const QString &settings);
    qint32 FactCal(int index) const;  // index 0..4; 0 outside
    bool setFactCal(int index, qint32 value);  // false outside 0..4
    clsInstrument *Instrument() const { return m_instrument; }
    void setInstrument(clsInstrument *instrument) { m_instrument = instrument; }
    QString BinDumpPath() const { return m_binDumpPath; }
    void setBinDumpPath(const QString &path) { m_binDumpPath = path; }
    bool DisConnect();
    bool Connected() const { return m_linkMode == ModeConnected; }
    // Commands meant for the instrument connected now: until ReleaseInstrument, nothing is sent to
    // another one that connects after it went, so a run never reads, clears or switches off an
    // instrument it was not started on.
    // Binds nest: the outermost names the instrument.
    void BindInstrument();
    void ReleaseInstrument() { m_binds = qMax(m_binds - 1, 0); }
    // An instrument is connected and, while bound, it is the one bound to.
    bool InstrumentThere() const;
    // An instrument is connected, but not the one bound to.
    bool AnotherInstrument() const { return Connected() && !InstrumentThere(); }
    bool TimerEnabled() const;
    void setTimerEnabled(bool on);
    qint32 Status() const { return m_status; }
    void setStatus(qint32 status);
    qint32 LinkMode() const { return m_linkMode; }

    // --- frames and transactions ---
    void DataSend(const QByteArray &Datas, bool InitFlag);
    QByteArray LastFrame() const { return m_lastFrame; }
    QByteArray LastReceivedFrame() const { return m_lastReceived; }
    QString ReplyDataText() const { return m_replyData; }
    qint16 Attempts() const { return m_attempts; }
    // Sends a command framed with EOT in the given waiting state and waits for its end; true when
    // the transaction ended done (6). Fails at once when no instrument is connected.
    bool Transact(const QByteArray &command, qint32 waitState);
    // Runs the message pump while Status holds state; ends also on Cancel, on a lost link and at a
    // deadline that covers every resend and time-out.
    void WaitWhileStatus(qint32 state);

    // Reply decoding: the frame checks, then the decoder registered for the reply's code. A reply
    // that names what it answers gives the readers of its selector fields, as its decoder reads them.
    using ReplyDecoder = std::function<bool(uclQmif &link, const ReplyFrame &reply)>;
    void setReplyDecoder(const QByteArray &code, ReplyDecoder decoder, const QList<SelectorReader> &selectors = {});
    bool DecodeReply(QByteArray &frame);

    // --- memory image ---
    bool GetBinDump(const QString &FilePath, int sb, int eb);
    bool GetFastBinDump(const QString &FilePath);
    bool GetBinDump2(int sb, int eb, int recsize);
    // 2 x (a record holds data) + (a record is empty); -1 when the image cannot be read.
    int inRecord(qint64 address, int recsize, bool breakOnEmpty);
    // True when FilePath holds an image that the last walk read completely, or that was accepted as
    // it lies.
    bool ImageComplete(const QString &FilePath) const;
    // The debug import takes a dump file as it lies (one kept from an earlier run or copied back from
    // a stamped copy): it counts as complete until the next walk starts.
    void AcceptImageAsItLies(const QString &FilePath) { m_completeImage = FilePath; }
    // Hands the image to a log collection (anything with ReadBinaryLog(path)); false, and nothing
    // parsed, unless the image came from a complete read.
    template <class Collection>
    bool ReadBinDump(const QString &FilePath, Collection *obj)
    {
        if (!beginReadBinDump(FilePath))
            return false;
        const bool ok = obj ? obj->ReadBinaryLog(FilePath) : true;
        endReadBinDump();
        return ok;
    }

    // --- EF dump list ---
    bool GetRomDump2(const QString &FileNames);
    // Why the last memory image or dump list failed, as the serial log says it: a file that could
    // not be written ("<file>: cannot be written: <reason>"), a line too disturbed to tell whose
    // blocks came. Empty when it did not fail for such a reason (a time-out, a Cancel, a lost link).
    // A list the disk took only part of is removed.
    QString FailureReason() const { return m_failureReason; }

    // --- instrument operations (uclQmifReads, uclQmifUpload, uclQmifControl, uclQmifCalibration) ---
    // Reads: the replies are decoded into the record the operation hands the link (Instrument).
    bool GetInstrument(clsInstrument *iObj);
    bool GetRomNo(clsInstrument *iObj);
    bool GetInstPart(const QByteArray &strCmd, clsInstrument *iObj);
    bool GetLatestHistory(clsInstrument *iObj);
    bool GetLatestBumpHistory(clsInstrument *iObj);
    bool ClearFlag(clsInstrument *iObj);
    bool GetGasInfo(clsInstrument *iObj);
    bool GetAutoCalDensty(clsInstrument *iObj);
    // Writes only the settings whose change flag is set; true when at least one write went through,
    // none failed and every alarm point was confirmed. Each confirmed write lowers its flag.
    bool SetInstrument(clsInstrument *iObj, bool AsfactorySave);
    // The last SetInstrument sent a command: false when nothing was flagged, so a false result
    // then means nothing to do, not a failure.
    bool UploadAttempted() const { return m_uploadAttempted; }
    bool SetDateTime(const QDateTime &vData);
    bool RestoreFactorySet();
    bool UpdateCalibrationFactor(const QString &Datas, QString &failes);
    // Control: a write, then checks until the instrument reports the job done.
    bool BodyDataClear();
    bool PowerDataClear();
    bool DefaultInstrument();
    bool SetCheckData();
    bool BodyPowerOff();
    // The instrument's switches: OnOff 1 is checked until the instrument reports it done.
    bool SHOnOff(int OnOff);
    bool SHWetDry(int isDry);
    // The last write-then-check failed after the instrument took the write: the job may be done
    // (a clear's memory erased) though no check said so.
    bool Unconfirmed() const { return m_unconfirmed; }
    // Calibration and live readings (event Densty once a second while RunDensty is on).
    bool ZeroCal(const QString &mask);
    bool SpanCal(const QString &GasFlag);
    bool ZeroStatus(int Index) const;
    bool SpanStatus(int Index) const;
    // Calibration at the given oxygen concentration; true when the instrument answered with a result.
    bool zCal(const QString &O2denst);
    bool RunDensty() const;
    void setRunDensty(bool New_RunDensty);

signals:
    void OnConnect();
    void Densty(float Value1, float Value2, float Value3, float Value4, float Value5);
    void ConnectRetry(int RetryCount);
    void InstMessage(const QString &MessageString);
    void InterMessage(const QString &MessageString);
    void AlarmMessage(const QString &MessageString);
    void DumpMessage(const QString &MessageString);
    // During a memory-image walk: blocks read so far against blocks still to be read in all
    // (the second falls as the walk finds areas empty).
    void BlocksRead(int done, int toRead);
    void LinkLost();
    // A setting or the clock is about to be written: the instrument may log the change, which no
    // download has read.
    void SettingsWriting();
    // The serial device went away (after LinkLost), and came back and was opened again (before the
    // line change that starts connect polling).
    void SerialPortLost();
    void SerialPortBack();
    void IrDAError(int ErrorNumber);
    void StsTransmit();
    void StsIdle();
    // "SerialLog.log" could not be written (raised once until a line is written again).
    void SerialLogFailed(const QString &path);

private:
    // Instrument operations.
    void registerInstrumentReplies();
    bool decodeInstrumentReply(const ReplyFrame &reply);
    bool readTransaction(const QByteArray &command, bool interMessage);
    bool readTable(int lastIndex);
    bool latestRead(const QByteArray &command, clsInstrument *iObj);
    bool writeThenCheck(const QByteArray &write, const QByteArray &check, int spacingSeconds, qint32 checkState);
    bool checkUntilDone(const QByteArray &check, int spacingSeconds, qint32 checkState);
    void pumpTicks(int ticks);
    void denstyTick();
    ReplyLinkState m_replyState;
    QTimer *m_densty = nullptr;

    bool irdaActive() const;
    void WriteSerialLogLine(const QString &text);
    // A line that happens now, its text made from that time when it is written: before the next
    // line, when the link next hears the line or ticks, when a wait ends, or by writeHeldLog. So a
    // request's line and a walk's line after each block cost no time between an answer and the next
    // request, nor just after the request, while the line hands it over.
    using LineText = std::function<QString(const QDateTime &at)>;
    void holdSerialLogLine(LineText text);
    void writeHeldLog();
    QByteArray takeHeldLines();
    void writeSerialLog(const QByteArray &lines);
    void onSerialComm(int code);
    void onIrComm(int code);
    void onSerialLineChange();
    void onSerialPortLost();
    void onSerialPortBack();
    void serialReceive();
    void irReceive();
    void captureBlockBytes(const QByteArray &bytes);
    void FrameScan();
    void tick();
    void connectPoll();
    void timeoutRule();
    void checkWait();
    void requestBlock(int block);
    void resetBlockCapture();
    bool answersPendingCommand(const ReplyFrame &reply) const;
    void countAnswers(qsizetype rawBytes, const QByteArray &text);
    void drainLateAnswers();
    void takeDrained(const QByteArray &bytes);
    void lateRawBytes(const QByteArray &raw);
    int drainQuietMs() const;
    // The transaction waited on is cancelled; its answer, given up, may still come.
    void cancelTransaction();
    void takeBlock(const QByteArray &bytes);
    // True, with the transaction cancelled, once the link is stopped.
    bool refusedWhenStopped();
    bool walkDisturbed();
    // The reason an image or list fails, into the serial log and kept for the caller to show.
    void sayFailure(const QString &line);
    // Opens the image read aside; a failure is written to the serial log with its reason.
    bool openImage(const QString &path, bool blank);
    void storeBlock(const QByteArray &bytes);
    bool closeImage(bool whole);
    // Closes the image read aside, then says why it failed.
    bool failImage(const QString &line);
    bool readTwoHalves(int f0, int f1, int s0, int s1);
    bool walkFailed(bool ok);
    bool beginReadBinDump(const QString &FilePath);
    void endReadBinDump();
    bool DecodeConnectReply();
    bool DecodeMemoryList(const ReplyFrame &reply);
    void PrintDumpGroup();
    QString generalNow() const;

    SerialPortCtl *m_serial;
    IrPortCtl *m_ir;
    std::unique_ptr<IrPortCtl> m_ownedIr;
    QTimer *m_timer;
    QEventLoop *m_waitLoop = nullptr;
    qint32 m_waitState = -1;

    QString m_modelName = QStringLiteral("QM-7T");
    bool m_serialComm = false;
    bool m_enabled = true;
    qint16 m_retry = 0;
    qint16 m_timeoutTicks = 0;
    qint16 m_attempts = 0;
    qint16 m_irPollCountdown = 5;
    qint16 m_timeoutCountdown = 0;
    clsInstrument *m_instrument = nullptr;
    std::array<qint32, 5> m_factCal{};
    qint32 m_connectPollCounter = 0;
    QByteArray m_lastFrame;
    QByteArray m_lastReceived;
    QString m_replyData;
    bool m_cancel = false;
    bool m_stopped = false;
    QByteArray m_buffer;
    qint32 m_status = StIdle;
    bool m_binaryRetry = false;
    QString m_binDumpPath;
    qint32 m_linkMode = ModeNotConnected;
    quint32 m_connections = 0;  // instruments connected since the start, the one connected now the last
    quint32 m_boundConnection = 0;
    qint32 m_binds = 0;
    bool m_unconfirmed = false;
    QHash<QByteArray, ReplyDecoder> m_decoders;
    QHash<QByteArray, QList<SelectorReader>> m_selectors;
    bool m_logFailed = false;
    std::vector<std::pair<qint64, LineText>> m_heldLog;  // lines held: when (ms since the epoch), their text
    bool m_uploadAttempted = false;

    // Block capture. The blocks of a serial walk gather in memory (a write per block would hold up
    // the next request) and land in the file read aside when the walk ends.
    std::unique_ptr<QFile> m_image;
    QByteArray m_imageBytes;
    QString m_imagePath;  // the image being read aside; empty when none is
    std::unique_ptr<ReplacedFile> m_replacedImage;  // the image the one read aside replaces
    qint64 m_blockOffset = 0;
    qint32 m_blockExpected = BlockSize;
    qint32 m_blockReceived = 0;
    qint64 m_blockStart = 0;
    QByteArray m_blockBytes;       // the serial line's answer to the block request, replies taken out
    qsizetype m_blockCounted = 0;  // of those, the bytes counted as the block's answer so far
    bool m_replyInBlock = false;   // a reply frame came in the block's place
    bool m_bytesThisTick = false;
    // While an earlier answer's bytes may still come, a block's 256 bytes are taken only once the
    // line stays quiet after them for a few of the gaps between their pieces: bytes still on their
    // way are then a byte too many, never the head of the next answer.
    QTimer *m_blockQuiet;
    QElapsedTimer m_lastPiece;
    qint64 m_pieceGapNs = 0;  // the longest gap between the pieces of the answer coming in
    QString m_completeImage;      // the image the last walk read completely
    int m_blocksDone = 0;         // progress of the walk that runs; no walk when m_blocksToRead is 0
    int m_blocksToRead = 0;
    void planBlocks(int toRead);
    void skipBlocks(int count);

    // What the line still owes, and whether a block may be asked and its bytes taken.
    LineLedger m_ledger;
    QByteArray m_pendingCommand;  // the command the next reply must answer, e.g. "XS,R,0A"
    qint64 m_answerMs = 0;        // how long the instrument took for the last answered request
    QEventLoop *m_drainLoop = nullptr;
    QTimer *m_drainQuiet = nullptr;
    bool m_drainMarked = false;    // the drain that runs waits for marks' answers
    QByteArray m_drained;          // what came while the marks' answers were awaited
    struct LateAnswer {
        QByteArray bytes;     // what came before the first mark's answer
        bool framed = false;  // a frame among them
        bool marked = false;  // the first mark's answer came after them
    } m_lateAnswer;
    QByteArray lateBlock();
    bool lateBeyondAsked();
    bool m_blockGivenUp = false;   // the block's answer was given up at its time-out

    // EF dump list.
    std::unique_ptr<QFile> m_dumpList;
    QString m_failureReason;
    std::array<QByteArray, 16> m_dumpLines;
    std::array<qint32, 16> m_dumpAddress{};
    qint16 m_dumpLineCount = 0;
    QByteArray m_dumpDigits;   // digits of the reply coming in frames, short of a whole line
    qint32 m_dumpReplyLines = 0;  // lines the reply coming in frames gave so far
};
