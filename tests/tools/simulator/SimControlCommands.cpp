// Commands that make the instrument act: data clears and the on/off switch with their completion
// checks, power off, saving, the wet/dry switch, zero, span and oxygen calibration. Acknowledgements
// carry ACK as their data; a job still running answers its check with SUB.
#include "SimCommands.h"
#include "SimFrame.h"
#include "SimInstrumentState.h"
#include "SimLink.h"

namespace sim {
namespace {
constexpr char SUB = 26;

Reply ack(const std::string &command)
{
    return Reply{{command.substr(0, 5) + std::string(1, ACK)}, {}};
}

// A write's own answer: its acknowledgement or result, or the command itself from an instrument
// that echoes its writes.
Reply writeAnswer(const std::string &command, const Reply &own)
{
    recordWrite(command);
    return state().has("ECHO_WRITES") ? Reply{{command}, {}} : own;
}

// Starts a job that its check command reports busy a few times before it is done.
Reply startJob(Instrument &, const std::string &command, const std::string &)
{
    state().busyLeft = state().number("BUSY_POLLS", 2);
    return writeAnswer(command, ack(command));
}

Reply checkJob(Instrument &instrument, const std::string &command, const std::string &)
{
    InstrumentState &s = state();
    if (s.busyLeft > 0) {
        --s.busyLeft;
        return Reply{{command.substr(0, 5) + std::string(1, SUB)}, {}};
    }
    if (command.compare(0, 2, "XC") == 0)
        instrument.image = instrument.afterClear;  // the logged data is gone
    return ack(command);
}

Reply zeroCheck(Instrument &, const std::string &command, const std::string &)
{
    InstrumentState &s = state();
    if (s.busyLeft > 0) {
        --s.busyLeft;
        return Reply{{"SZ,C," + std::string(1, SUB)}, {}};
    }
    (void)command;
    return Reply{{"SZ,C," + s.get("ZERO_RESULT")}, {}};
}

Reply spanCalibration(Instrument &, const std::string &command, const std::string &)
{
    return writeAnswer(command, Reply{{"S2,W," + state().get("SPAN_RESULT")}, {}});
}

Reply oxygenCalibration(Instrument &, const std::string &command, const std::string &)
{
    return writeAnswer(command, Reply{{"SN,W," + state().get("ZCAL_RESULT")}, {}});
}

// Acknowledged, then silent until the simulator is told to speak again.
Reply powerOff(Instrument &, const std::string &command, const std::string &)
{
    state().poweredOff = true;
    Link::setSilent(true);
    return writeAnswer(command, ack(command));
}

Reply acknowledge(Instrument &, const std::string &command, const std::string &)
{
    return writeAnswer(command, ack(command));
}

const bool registered = [] {
    for (const char *code : {"XC,W", "XY,W", "UX,W", "SZ,W", "LR,W"})
        commandTable()[code] = startJob;
    for (const char *code : {"XC,C", "XY,C", "UX,C", "LR,C"})
        commandTable()[code] = checkJob;
    commandTable()["SZ,C"] = zeroCheck;
    commandTable()["S2,W"] = spanCalibration;
    commandTable()["SN,W"] = oxygenCalibration;
    commandTable()["RO,W"] = powerOff;
    for (const char *code : {"DW,W", "FB,W", "XH,W", "SQ,W"})
        commandTable()[code] = acknowledge;
    return true;
}();
}  // namespace
}  // namespace sim
