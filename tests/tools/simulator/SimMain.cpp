// qm7t_sim: a QM-7T on a pseudo-terminal. Prints the terminal's path as its first line of output,
// then answers until it is terminated.
//
//   --image FILE        flash image served by "EP,R," (missing bytes read 0xFF)
//   --after-clear FILE  the memory once a data clear is done, as if the instrument logged on since
//                       (default: erased)
//   --ef FILE           EF memory served by "EF,R," (default: a fixed pattern)
//   --ef-frames N       send each "EF,R," reply as N frames (ETB between, acknowledged by the host)
//   --model TEXT        model in the connect reply (default QM-7T)
//   --record FILE       append every received frame, one line each, control characters as [STX]...
//   --baud N            pace the line: 10 bits a byte both ways (0: as fast as the terminal goes)
//   --timing FILE       append a line for every frame received after an answer: the host's
//                       turnaround (answer's last byte to the frame's last byte) and how late the
//                       answer's last byte was written, both in microseconds
//   --corrupt-rate R    spoil this share of replies (seeded by --seed N): a framed reply gets a wrong
//                       checksum, a memory block (which has none) is cut short
//   --cut-rate R        cut this share of memory block answers short: the rest never comes (seeded)
//   --lose-rate R       answer nothing to this share of requests (seeded by --seed N)
//   --silent-after N    answer nothing after N received frames; SIGUSR1 silences, SIGUSR2 revives
//   --split N           send replies in pieces of N bytes, --split-gap-us apart (default 1000)
//   --late-ms N         wait N ms before every reply (with --late-frame M: only before the reply
//                       to the M-th received frame, counted from 1)
//   --late-block B:MS   answer every request of memory block B (decimal), repeats included, MS ms
//                       late; may be given for several blocks
//   --late-command C:MS answer every request of the command C (e.g. IN,R) MS ms late; may be given
//                       for several commands
//   --lose-block B      answer nothing to the first request of memory block B (decimal); may be
//                       given for several blocks
//   --stray-block B     send an unasked connect reply before every answer to memory block B
//   --stall-block B:K:MS[:N]  the first N (default 1) answers to memory block B (decimal) send K
//                       bytes, stay quiet MS ms, then send the rest; may be given for several blocks
//   --cut-block B:K[:N] the first N (default 1) answers to memory block B (decimal) send K bytes,
//                       and their rest never comes; may be given for several blocks
//   --late-rest B:K     the first answer to memory block B sends K bytes; its rest is sent just
//                       before the answer to a request of another block, and what is asked meanwhile
//                       (connect polls, block B again) is answered in its turn
//   --pieces B:K1:K2:MS1[:MS2]  the first answer to memory block B comes in pieces: K1 bytes, K2 more
//                       MS1 ms later, the remainder MS2 ms after those (never without MS2); what is
//                       asked meanwhile is answered in its turn; may be given for several blocks
//   --lose-mark-after B the first connect poll after block B is first asked gets no answer
//   --mark-first MS     with --stall-block: a connect poll that comes during the quiet is answered at
//                       once, and the rest of the stalled answer follows MS ms after it
//   --poll-twice 1      answer a connect poll that comes once memory blocks are being read twice,
//                       30 ms apart
//   --poll-late MS      answer such a connect poll MS ms late
//   --mute CODE         never answer the command CODE (e.g. EF,R); may be given for several
//   --lose-answer CODE  carry out the command CODE (e.g. XS,W) but lose its answer; may be given
//                       for several
//   --unplug-at CODE    end, and with it the terminal, as the command CODE arrives, before it is
//                       carried out (an adapter pulled out at that moment); may be given for several
//   --unplug-after CODE end once the command CODE is carried out, before its answer
#include "SimLink.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pty.h>
#include <sys/prctl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {
void onSignal(int sig)
{
    sim::Link::setSilent(sig == SIGUSR1);
}

[[noreturn]] void usage(const char *what)
{
    std::fprintf(stderr, "qm7t_sim: bad option %s\n", what);
    std::exit(2);
}
}  // namespace

int main(int argc, char **argv)
{
    sim::Instrument instrument;
    sim::Faults faults;
    std::string imagePath, afterClearPath, efPath, recordPath, timingPath;
    long baud = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (i + 1 >= argc)
            usage(argv[i]);
        const std::string value = argv[++i];
        if (opt == "--image") imagePath = value;
        else if (opt == "--after-clear") afterClearPath = value;
        else if (opt == "--ef") efPath = value;
        else if (opt == "--ef-frames") instrument.efFrames = std::atoi(value.c_str());
        else if (opt == "--model") instrument.model = value;
        else if (opt == "--record") recordPath = value;
        else if (opt == "--timing") timingPath = value;
        else if (opt == "--baud") baud = std::atol(value.c_str());
        else if (opt == "--corrupt-rate") faults.corruptRate = std::atof(value.c_str());
        else if (opt == "--lose-rate") faults.loseRate = std::atof(value.c_str());
        else if (opt == "--cut-rate") faults.cutRate = std::atof(value.c_str());
        else if (opt == "--seed") faults.seed = unsigned(std::atol(value.c_str()));
        else if (opt == "--silent-after") faults.silentAfter = std::atol(value.c_str());
        else if (opt == "--split") faults.splitBytes = std::atoi(value.c_str());
        else if (opt == "--split-gap-us") faults.splitGapUs = std::atoi(value.c_str());
        else if (opt == "--late-ms") faults.lateMs = std::atoi(value.c_str());
        else if (opt == "--late-frame") faults.lateFrame = std::atol(value.c_str());
        else if (opt == "--late-block" && value.find(':') != std::string::npos)
            faults.lateBlocks[unsigned(std::atol(value.c_str()))] = std::atoi(value.c_str() + value.find(':') + 1);
        else if (opt == "--late-command" && value.rfind(':') != std::string::npos)
            faults.lateCommands[value.substr(0, value.rfind(':'))] = std::atoi(value.c_str() + value.rfind(':') + 1);
        else if (opt == "--lose-block")
            faults.loseBlocks.insert(unsigned(std::atol(value.c_str())));
        else if (opt == "--stall-block" && std::count(value.begin(), value.end(), ':') >= 2) {
            unsigned block = 0;
            sim::Faults::Stall stall;
            if (std::sscanf(value.c_str(), "%u:%zu:%d:%d", &block, &stall.bytes, &stall.quietMs, &stall.answers) < 3)
                usage(argv[i - 1]);
            faults.stallBlocks[block] = stall;
        }
        else if (opt == "--cut-block" && value.find(':') != std::string::npos) {
            unsigned block = 0;
            sim::Faults::Cut cut;
            if (std::sscanf(value.c_str(), "%u:%zu:%d", &block, &cut.bytes, &cut.answers) < 2)
                usage(argv[i - 1]);
            faults.cutBlocks[block] = cut;
        }
        else if (opt == "--late-rest" && value.find(':') != std::string::npos)
            faults.lateRests[unsigned(std::atol(value.c_str()))] = size_t(std::atol(value.c_str() + value.find(':') + 1));
        else if (opt == "--pieces") {
            unsigned block = 0;
            sim::Faults::Pieces pieces;
            if (std::sscanf(value.c_str(), "%u:%zu:%zu:%d:%d", &block, &pieces.first, &pieces.second, &pieces.secondMs,
                            &pieces.restMs) < 4)
                usage(argv[i - 1]);
            faults.pieceBlocks[block] = pieces;
        }
        else if (opt == "--lose-mark-after")
            faults.loseMarkAfter.insert(unsigned(std::atol(value.c_str())));
        else if (opt == "--stray-block")
            faults.strayBlocks.insert(unsigned(std::atol(value.c_str())));
        else if (opt == "--mute") faults.muted.insert(value);
        else if (opt == "--lose-answer") faults.unanswered.insert(value);
        else if (opt == "--unplug-at") faults.unplugAt.insert(value);
        else if (opt == "--unplug-after") faults.unplugAfter.insert(value);
        else if (opt == "--mark-first") faults.markFirstMs = std::atoi(value.c_str());
        else if (opt == "--poll-late") faults.pollLateMs = std::atoi(value.c_str());
        else if (opt == "--poll-twice" && (value == "1" || value == "0")) faults.pollTwice = value == "1";
        else usage(argv[i - 1]);
    }
    if (!instrument.loadImage(imagePath) || !instrument.loadEf(efPath)) {
        std::fprintf(stderr, "qm7t_sim: cannot read %s\n", imagePath.c_str());
        return 1;
    }
    if (!instrument.loadAfterClear(afterClearPath)) {
        std::fprintf(stderr, "qm7t_sim: cannot read %s\n", afterClearPath.c_str());
        return 1;
    }
    std::FILE *record = nullptr, *timing = nullptr;
    if (!recordPath.empty() && !(record = std::fopen(recordPath.c_str(), "a"))) {
        std::fprintf(stderr, "qm7t_sim: cannot write %s\n", recordPath.c_str());
        return 1;
    }
    if (!timingPath.empty() && !(timing = std::fopen(timingPath.c_str(), "a"))) {
        std::fprintf(stderr, "qm7t_sim: cannot write %s\n", timingPath.c_str());
        return 1;
    }

    int master = -1, slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("qm7t_sim: openpty");
        return 1;
    }
    termios tio{};
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    // The slave stays open here too, so that the host may close and reopen it without a hang-up.

    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigaction(SIGUSR1, &sa, nullptr);
    sigaction(SIGUSR2, &sa, nullptr);

    // Paced bytes leave when the line would carry them, not up to the default 50 us later.
    prctl(PR_SET_TIMERSLACK, 1UL);
    std::printf("%s\n", name);
    std::fflush(stdout);
    sim::Link(master, instrument, faults, baud, record, timing).run();
    return 0;
}
