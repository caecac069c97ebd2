/*
 * Keeps the command table in a function-local static, built on first call, so handlers registering
 * during static initialization find it ready whatever the file order.
 */
#include "SimCommands.h"

namespace sim {
std::map<std::string, Handler> &commandTable()
{
    static std::map<std::string, Handler> table;
    return table;
}
}  // namespace sim
