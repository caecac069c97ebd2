#pragma once

class frmMain;
class uclQmif;

namespace TestSupport {
// Waits while the link polls for its instrument, however long a busy machine takes: true once the
// instrument answered, false once the link gave up polling (it said there is none). The link counts
// its polls in its own ticks, so that the wait ends by the program's rule, never by a test's clock.
bool waitForConnect(const uclQmif &link);
// The same, then until the download page offers its commands for the instrument.
bool waitForInstrument(const frmMain &w);
}  // namespace TestSupport
