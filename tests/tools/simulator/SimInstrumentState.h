#pragma once
#include <map>
#include <string>

// The settings, lists and results of the simulated instrument, keyed by the read command without
// its type: "AP" for "AP,R,", "XS,0A" for "XS,R,0A", "LI,01,1D" for "LI,R,01,1D". Each value is the
// reply data the instrument gives for it. Writes change the values, so a later read returns them.
//
// Environment (read when the simulator starts answering):
//   QM7T_SIM_STATE   a state file: lines "KEY<TAB>reply data" over the default instrument; "#" comments.
//                    Extra keys: BUSY_POLLS (busy answers before a clear, a switch or a zero
//                    calibration is done), ZERO_RESULT, SPAN_RESULT, ZCAL_RESULT (five characters,
//                    "0" = channel calibrated),
//                    ECHO_<code> (a write of <code> is answered with this data instead of its echo),
//                    ECHO_WRITES (any value: the writes otherwise acknowledged or answered with a
//                    result, the calibrations' included, are answered with their own command),
//                    "EF,<block>" (the data of the reply to "EF,R,<block>" in place of the memory's),
//                    HC (YYMMDDhhnnss: the instrument's clock stands at this time, and a time set by
//                    "HC,W" stands in its place; without it the clock runs with the PC's).
//   QM7T_SIM_WRITES  a file to which every accepted write command is appended, one line each.
namespace sim {
struct InstrumentState {
    std::map<std::string, std::string> values;
    long clockOffsetSeconds = 0;  // instrument clock minus the PC's
    int busyLeft = 0;             // busy answers still to give to the running job's check
    bool poweredOff = false;

    bool has(const std::string &key) const { return values.count(key) != 0; }
    std::string get(const std::string &key) const;
    int number(const std::string &key, int fallback) const;
};

InstrumentState &state();
// Appends an accepted write to the write record.
void recordWrite(const std::string &command);
// "YYMMDDhhnnss" of the instrument's clock.
std::string instrumentClock();
// Sets the instrument's clock to "YYMMDDhhnnss".
void setInstrumentClock(const std::string &time);
}  // namespace sim
