/*
 * Finds the handler for a reply code and runs it on the fields split from the reply's data. The
 * handler table is filled once, by the reply families, when instance() is first called. A failure
 * thrown by a handler ends decoding but keeps what was already stored.
 */
#include "link/InstrumentReplies.h"

#include <stdexcept>

#include "instrument/clsInstrument.h"

clsInstrument &ReplyCall::inst() const
{
    // A reply that arrives while no operation has handed the link a record fails at its first store.
    if (!Instrument)
        throw ReplyConversionError();
    return *Instrument;
}

InstrumentReplies::InstrumentReplies()
{
    AddIdentityReplies(*this);
    AddGasReplies(*this);
    AddAlarmReplies(*this);
    AddSettingReplies(*this);
    AddListReplies(*this);
    AddLatestReplies(*this);
    AddReadingReplies(*this);
    AddAckReplies(*this);
}

const InstrumentReplies &InstrumentReplies::instance()
{
    static const InstrumentReplies replies;
    return replies;
}

bool InstrumentReplies::decode(const QByteArray &code, ReplyCall &call) const
{
    const auto it = m_handlers.constFind(code);
    if (it == m_handlers.constEnd())
        return false;
    call.Fields = ReplyFields(call.Data);
    // Cleared before the handler runs, because a caught failure returns this value.
    call.Accepted = false;
    try {
        return it.value()(call);
    } catch (const ReplyConversionError &) {
        return call.Accepted;
    } catch (const std::out_of_range &) {
        return call.Accepted;
    }
}
