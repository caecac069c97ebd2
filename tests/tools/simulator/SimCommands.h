#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SimInstrument.h"

// The command table: each command code ("EP,R", "RC,R"...) has a handler that gives the reply.
// Handlers register themselves from their own files with a static SimCommand object.
namespace sim {

struct Reply {
    std::vector<std::string> blocks;  // reply texts, framed one by one (ETB between, EOT last)
    std::string raw;                  // or raw bytes without framing (memory blocks)
    bool none() const { return blocks.empty() && raw.empty(); }
};

// command: the text between the address and the ETX, e.g. "EP,R,000A"; params: what follows the
// code and its comma ("000A").
using Handler = std::function<Reply(Instrument &instrument, const std::string &command, const std::string &params)>;

std::map<std::string, Handler> &commandTable();

struct SimCommand {
    SimCommand(const std::string &code, Handler handler) { commandTable()[code] = std::move(handler); }
};

}  // namespace sim
