/*
 * Holds the one shared state of the simulated instrument and its clock. The first call of state()
 * builds the defaults and lays the state file over them; later calls return the same object, so a
 * change made by one handler is seen by the others. The clock is either a fixed text under "HC" or
 * the PC's time plus an offset, and both clock functions choose between them by whether that key
 * exists. Accepted writes go to a separate file and do not touch the state.
 */
#include "SimInstrumentState.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <vector>

namespace sim {
namespace {
std::string padded(const std::string &text, size_t width, bool right)
{
    // Longer text is cut, so a field has exactly the given width and the fields after it keep
    // their positions.
    if (text.size() >= width)
        return text.substr(0, width);
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text : text + pad;
}

// A gas information record: 3 characters, name (10), full scale (8), step (8), unit (4).
std::string gasRecord(const std::string &name, const std::string &full, const std::string &step, const std::string &unit)
{
    return "001" + padded(name, 10, false) + padded(full, 8, true) + padded(step, 8, true) + padded(unit, 4, false);
}

// Two upper-case digits, as the keys need them: 10 gives "0A", 29 gives "1D".
std::string hex2(int n)
{
    char b[8];
    std::snprintf(b, sizeof b, "%02X", n);
    return b;
}

struct Gas {
    const char *name, *full, *step, *unit;
};

// The default instrument: CH4 %LEL, O2 vol%, H2S ppm, CO ppm, the fifth channel without gas.
void defaults(std::map<std::string, std::string> &v)
{
    const Gas gases[4] = {{"CH4", "100", "1", "%LEL"}, {"O2", "25.0", "0.1", "vol%"}, {"H2S", "30.0", "0.1", "ppm"},
                          {"CO", "500", "1", "ppm"}};
    std::string gj;
    for (const Gas &g : gases)
        gj += gasRecord(g.name, g.full, g.step, g.unit) + ",";
    // The fifth record is all asterisks and as long as a real one: 3 + 10 + 8 + 8 + 4 = 33
    // characters.
    v["GJ"] = gj + std::string(33, '*');
    v["IN"] = "QM7T-SIM-0001";
    v["HN"] = "DUMMY-0001";
    v["XS,**"] = "**," + padded("STATION-A", 16, false);
    v["XZ,**"] = "**," + padded("USER-A", 16, false);
    v["A1"] = "10,18.0,5.0,25,********";
    v["A2"] = "50,18.0,30.0,50,********";
    v["A3"] = "100,25.0,30.0,500,********";
    v["AS"] = "********,********,5.0,200,********";
    v["AW"] = "********,********,1.0,25,********";
    v["SA"] = "50,12.0,25.0,50,********";
    v["AP"] = "0";
    v["SC"] = "5A";
    v["XP"] = "60";
    v["XW"] = "0";
    v["VP"] = "1234";
    v["VS"] = "ABCD";
    v["HA"] = "0100,0200,0300,0400,0500,0600,0700,0800,0900,0A00,0B00,0C00,0D00,0E00,0F00,1000";
    v["OI"] = "0,0";
    v["LP"] = "1";
    v["BK"] = "1E";
    v["B9,0"] = "0,5,0.0,1.0,5,********";
    v["B9,1"] = "1,60,19.5,30.0,500,********";
    v["B8,0"] = "0,0,0.0,1.0,5,********";
    v["B8,1"] = "1,100,25.0,30.0,500,********";
    v["B7,0"] = "0,0,0.0,1.0,5,********";
    v["B7,1"] = "1,100,25.0,30.0,500,********";
    v["S4,0"] = "0,10,0.0,5.0,10,********";
    v["S4,1"] = "1,100,25.0,30.0,500,********";
    v["BS"] = "STD";
    v["AM"] = "0";
    v["UW"] = "0";
    v["O4"] = "1";
    v["VN"] = "V1.00";
    v["XA"] = "0";
    // 128 list entries, "00" to "7F". The first three get names ending in A, B and C, the others
    // 16 blanks.
    for (int n = 0; n < 128; ++n) {
        v["XS," + hex2(n)] = hex2(n) + "," + padded(n < 3 ? "STATION-" + std::string(1, char('A' + n)) : "", 16, false);
        v["XZ," + hex2(n)] = hex2(n) + "," + padded(n < 3 ? "USER-" + std::string(1, char('A' + n)) : "", 16, false);
    }
    for (int g = 0; g < 5; ++g)
        for (int k = 1; k <= 29; ++k) {
            const std::string head = hex2(g) + "," + hex2(k) + ",";
            // Key and reply data both carry the channel and entry numbers. Only entry 01 of the
            // four channels with a gas is filled, so "LI,00,01" holds "00,01,001,CH4,100,1,%LEL";
            // g < 4 also keeps the index inside gases.
            v["LI," + hex2(g) + "," + hex2(k)] =
                g < 4 && k == 1 ? head + "001," + gases[g].name + "," + gases[g].full + "," + gases[g].step + ","
                                      + gases[g].unit
                                : head + "000,**********,0,0,****";
        }
    v["SO"] = "240315093000,0.0,50,240315093000,20.9,12.0,240315093500,0.0,25.0,240315094000,0,50,-,-,-";
    v["BO"] = "240401080000,48,50,240401080000,12.1,12.0,240401080000,24.0,25.0,240401080000,49,50,-,-,-";
    v["DN"] = "0,20.9,0.0,0,********";
    v["MX"] = "0";
    v["BUSY_POLLS"] = "2";
    v["ZERO_RESULT"] = "00000";
    v["SPAN_RESULT"] = "00000";
    v["ZCAL_RESULT"] = "00000";
}

void load(InstrumentState &s)
{
    // Defaults go in first, so the file needs only the keys it changes and may add new ones.
    defaults(s.values);
    const char *path = std::getenv("QM7T_SIM_STATE");
    if (!path || !*path)
        return;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a Windows line ending, which would otherwise
        // become part of the reply data.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t tab = line.find('\t');
        // Lines without a tab are skipped like comments and blank lines.
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;
        // Only the first tab separates, so the data may hold further tabs. A repeated key takes
        // its last value, and a key with nothing after the tab is stored empty, which has() still
        // reports as present.
        s.values[line.substr(0, tab)] = line.substr(tab + 1);
    }
}
}  // namespace

std::string InstrumentState::get(const std::string &key) const
{
    const auto it = values.find(key);
    // A missing key and one stored empty both give an empty string; only has() tells them apart.
    return it == values.end() ? std::string() : it->second;
}

int InstrumentState::number(const std::string &key, int fallback) const
{
    const std::string v = get(key);
    // The fallback serves missing and empty values alike; text that does not start with a number
    // gives 0.
    return v.empty() ? fallback : std::atoi(v.c_str());
}

InstrumentState &state()
{
    // load() works on the local st, because calling state() while its static is still being
    // initialized would re-enter that initialization.
    static InstrumentState s = [] {
        InstrumentState st;
        load(st);
        return st;
    }();
    return s;
}

void recordWrite(const std::string &command)
{
    const char *path = std::getenv("QM7T_SIM_WRITES");
    if (!path || !*path)
        return;
    // Opened and closed for each command, so every line has left the program's buffer before the
    // next one and a sudden exit does not lose it.
    if (std::FILE *f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", command.c_str());
        std::fclose(f);
    }
}

std::string instrumentClock()
{
    if (state().has("HC"))
        return state().get("HC");
    // The offset is added to the current time at each call, so a clock that has been set keeps
    // running.
    const std::time_t t = std::time(nullptr) + state().clockOffsetSeconds;
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[64];
    // tm_year counts from 1900 and tm_mon from 0: 15 March 2024 has 124 and 2, printed as
    // "240315".
    std::snprintf(b, sizeof b, "%02d%02d%02d%02d%02d%02d", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                  tm.tm_min, tm.tm_sec);
    return b;
}

void setInstrumentClock(const std::string &time)
{
    // A fixed clock is replaced by the new text as it stands, so it remains fixed and no offset is
    // computed.
    if (state().has("HC")) {
        state().values["HC"] = time;
        return;
    }
    // Field i starts at character 2 * i, so time must hold all six two-digit fields. In
    // "240315093000" part(0) is 24, stored as year 124, and part(1) is 3, stored as month 2.
    auto part = [&](int i) { return std::atoi(time.substr(2 * i, 2).c_str()); };
    std::tm tm{};
    tm.tm_year = 100 + part(0);
    tm.tm_mon = part(1) - 1;
    tm.tm_mday = part(2);
    tm.tm_hour = part(3);
    tm.tm_min = part(4);
    tm.tm_sec = part(5);
    // A negative value lets mktime work out whether daylight saving time applies on that date; 0
    // would state that it does not and could shift the clock by an hour.
    tm.tm_isdst = -1;
    // Both times are in seconds, so setting the clock ten minutes ahead of the PC stores 600.
    state().clockOffsetSeconds = long(std::mktime(&tm) - std::time(nullptr));
}
}  // namespace sim
