// Setting writes: the instrument stores the value and echoes the command, so that the host can
// check what arrived; a later read returns the new value. Accepted writes go to the write record.
#include "SimCommands.h"
#include "SimFrame.h"
#include "SimInstrumentState.h"

namespace sim {
namespace {
Reply echo(const std::string &command)
{
    recordWrite(command);
    return Reply{{command}, {}};
}

// A channel write's five fields: each 8 characters, a number right-aligned in ASCII digits with "."
// or eight "*". The instrument refuses anything else ("      ??").
bool channelFieldsValid(const std::string &params)
{
    std::size_t at = 0;
    for (int ch = 0; ch < 5; ++ch) {
        const std::string field = params.substr(at, 8);
        if (field.size() != 8 || (ch < 4 ? params.size() <= at + 8 || params[at + 8] != ',' : params.size() != at + 8))
            return false;
        if (field != "********") {
            const std::size_t first = field.find_first_not_of(' ');
            if (first == std::string::npos || field.find_first_not_of("0123456789.", first) != std::string::npos)
                return false;
        }
        at += 9;
    }
    return true;
}

// "A1,W,v0,...,v4", "XP,W,060", "OI,W,1,0": the value part becomes the reply data of the read.
// A state key "ECHO_A1" makes the instrument answer with other data than it was sent.
Reply storeValue(Instrument &, const std::string &command, const std::string &params)
{
    const std::string code = command.substr(0, 2);
    if ((code[0] == 'A' || code == "SA") && !channelFieldsValid(params))
        return Reply{{command.substr(0, 5) + std::string(1, NAK)}, {}};
    state().values[code] = params;
    if (state().has("ECHO_" + code)) {
        recordWrite(command);
        return Reply{{code + ",W," + state().get("ECHO_" + code)}, {}};
    }
    return echo(command);
}

// "XS,W,**,ID" and "XS,W,0A,ID": the selector chooses the current ID or a list entry.
Reply storeListEntry(Instrument &, const std::string &command, const std::string &params)
{
    const std::string selector = params.substr(0, 2);
    state().values[command.substr(0, 2) + "," + selector] = params;
    return echo(command);
}

Reply setClock(Instrument &, const std::string &command, const std::string &params)
{
    if (params.size() != 12)
        return Reply{{command.substr(0, 5) + std::string(1, NAK)}, {}};
    setInstrumentClock(params);
    return echo(command);  // the host compares the whole frame with the one it sent
}

const bool registered = [] {
    for (const char *code : {"IN,W", "A1,W", "A2,W", "A3,W", "AS,W", "AW,W", "SA,W", "XP,W", "XW,W", "UW,W", "OI,W",
                             "O4,W", "XA,W"})
        commandTable()[code] = storeValue;
    for (const char *code : {"XS,W", "XZ,W"})
        commandTable()[code] = storeListEntry;
    commandTable()["HC,W"] = setClock;
    return true;
}();
}  // namespace
}  // namespace sim
