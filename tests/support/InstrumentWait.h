#pragma once

class frmMain;
class QTimer;
class uclQmif;

namespace TestSupport {
// Waits while the link polls for its instrument, however long a busy machine takes: true once the
// instrument answered, false once the link gave up polling (it said there is none). The link counts
// its polls in its own ticks, so that the wait ends by the program's rule, never by a test's clock.
bool waitForConnect(const uclQmif &link);
// The same, then until the download page offers its commands for the instrument.
bool waitForInstrument(const frmMain &w);
// The link's 100 ms tick, by which it counts its polls and time-outs: a spy on its timeout() tells how
// long the link waited by its own rule, whatever a busy machine made of the wall clock.
const QTimer *linkTicks(const uclQmif &link);
// Runs the event loop until the link has ticked count times more.
bool waitForTicks(const uclQmif &link, int count);
}  // namespace TestSupport
