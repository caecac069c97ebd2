// "RC,R": the connect poll, answered with the model.
#include "SimCommands.h"

namespace sim {
static const SimCommand connectPoll("RC,R", [](Instrument &instrument, const std::string &, const std::string &) {
    return Reply{{"RC,R," + instrument.model}, {}};
});
}  // namespace sim
