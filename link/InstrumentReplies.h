#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <optional>

#include "link/ReplyFields.h"

class clsInstrument;

// What instrument replies store in the link itself rather than in the record.
struct ReplyLinkState {
    QString ZeroResult;  // per-channel zero calibration result, "" while busy
    QString SpanResult;
    QString ZCalResult;  // the oxygen calibration's result, "" when none came
    bool PollDone = false;  // a completion check answered "done"
};

// One reply on its way through the decoder: the record and link state it may change, the frames the
// clock-write echo is compared with, and the link's log and live-reading event.
struct ReplyCall {
    clsInstrument *Instrument = nullptr;
    ReplyLinkState *State = nullptr;
    QString Data;           // reply data, CRs turned into commas
    char FirstData = 0;     // the first data character as received (ACK, NAK, SUB...)
    QByteArray Received;    // the whole received frame, CRs turned into commas
    QByteArray LastSent;    // the last frame sent
    std::function<void(const QString &)> AddLog;
    std::function<void(const std::array<float, 5> &)> Densty;

    ReplyFields Fields{QString()};
    bool Accepted = false;  // set by a handler from the point on where the reply counts as accepted
    clsInstrument &inst() const;
    // The reply repeats the frame last sent: the instrument's way of confirming a write.
    bool repeatsSent() const { return Received == LastSent; }
    void log(const QString &line) const
    {
        if (AddLog)
            AddLog(line);
    }
};

// What a read reply names by a selector field (a list entry, an accepted range's bound, a library
// slot, a memory-list block), read as its decoder reads the field: equal keys name the same; none when
// the decoder cannot read the field, and so names nothing by it.
using SelectorReader = std::optional<qint64> (*)(const QString &field);

// Decodes replies of the instrument into a clsInstrument by their reply code ("A1,R", "XC,C"...).
class InstrumentReplies {
public:
    using Handler = std::function<bool(ReplyCall &)>;

    static const InstrumentReplies &instance();
    bool knows(const QByteArray &code) const { return m_handlers.contains(code); }
    QList<QByteArray> codes() const { return m_handlers.keys(); }
    // True when accepted. A conversion failure (or an index the record refuses) stops decoding:
    // what was stored stays, and the reply is accepted only when its handler said so before.
    bool decode(const QByteArray &code, ReplyCall &call) const;

    void add(const char *code, Handler handler) { m_handlers.insert(QByteArray(code), std::move(handler)); }
    // The readers of a reply's selector fields, field 0 first; none for a reply that names nothing.
    QList<SelectorReader> selectors(const QByteArray &code) const { return m_selectors.value(code); }
    void addSelectors(const char *code, const QList<SelectorReader> &readers)
    {
        m_selectors.insert(QByteArray(code), readers);
    }

private:
    InstrumentReplies();
    QHash<QByteArray, Handler> m_handlers;
    QHash<QByteArray, QList<SelectorReader>> m_selectors;
};

// The reply families, each in a file of its own.
void AddIdentityReplies(InstrumentReplies &r);
void AddGasReplies(InstrumentReplies &r);
void AddAlarmReplies(InstrumentReplies &r);
void AddSettingReplies(InstrumentReplies &r);
void AddListReplies(InstrumentReplies &r);
void AddLatestReplies(InstrumentReplies &r);
void AddReadingReplies(InstrumentReplies &r);
void AddAckReplies(InstrumentReplies &r);

// A calibration's per-channel result: "0" at the channel's place of five characters means the
// channel was calibrated.
bool ChannelPassed(const QString &result, int index);

namespace ReplyLog {
inline const QString FormatError = QStringLiteral("<<< Format error >>>");
inline const QString ResponseError = QStringLiteral("<<< Response error >>>");
}  // namespace ReplyLog
