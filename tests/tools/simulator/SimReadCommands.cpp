// Every read of the instrument: the reply data comes from the instrument state.
#include "SimCommands.h"
#include "SimFrame.h"
#include "SimInstrumentState.h"

namespace sim {
namespace {
// "XS,R,0A" is kept under "XS,0A"; a read the state does not know is refused with a NAK.
Reply readFromState(Instrument &, const std::string &command, const std::string &params)
{
    const std::string code = command.substr(0, 2);
    const std::string key = params.empty() ? code : code + "," + params;
    InstrumentState &s = state();
    if (!s.has(key))
        return Reply{{code + ",R," + std::string(1, NAK)}, {}};
    return Reply{{code + ",R," + s.get(key)}, {}};
}

const char *const kReads[] = {"IN", "HN", "XS", "XZ", "A1", "A2", "AS", "AW", "SA", "AP", "A3", "SC", "XP",
                              "XW", "VP", "VS", "HA", "OI", "LP", "GJ", "BK", "B9", "B8", "BS", "B7", "S4",
                              "AM", "UW", "O4", "VN", "LI", "XA", "SO", "BO", "MX", "DN"};

const bool registered = [] {
    for (const char *code : kReads)
        commandTable()[std::string(code) + ",R"] = readFromState;
    commandTable()["HC,R"] = [](Instrument &, const std::string &, const std::string &) {
        return Reply{{"HC,R," + instrumentClock()}, {}};
    };
    return true;
}();
}  // namespace
}  // namespace sim
