#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "SimCommands.h"

// The instrument's end of the line: reads host frames from the pseudo-terminal, records them,
// answers through the command table, drives multi-block replies by the host's ACK/NAK, paces its
// bytes at the baud rate and injects the faults it is told to.
namespace sim {

struct Faults {
    double corruptRate = 0;     // share of replies spoilt: a framed reply gets a wrong checksum,
                                // a memory block loses its tail
    double loseRate = 0;        // share of requests answered with nothing at all
    double cutRate = 0;         // share of memory block answers cut short: the rest never comes
    long silentAfter = -1;      // stop answering after this many received frames (-1: never)
    int splitBytes = 0;         // send replies in pieces of this many bytes ...
    int splitGapUs = 1000;      // ... this far apart
    int lateMs = 0;             // wait this long before every reply ...
    long lateFrame = -1;        // ... or only before the reply to this received frame (from 1)
    std::map<unsigned, int> lateBlocks;  // memory block -> ms before every reply to a request of it
    std::map<std::string, int> lateCommands;  // command code ("IN,R") -> ms before every reply to it
    std::set<unsigned> loseBlocks;       // memory blocks whose first request gets no answer
    std::set<unsigned> strayBlocks;      // memory blocks whose every answer follows a connect reply
    // An answer that stops part-way: its first bytes, a quiet, then the rest.
    struct Stall {
        size_t bytes = 0;
        int quietMs = 0;
        int answers = 1;  // how many answers to the block stall, the first and those asked again
    };
    std::map<unsigned, Stall> stallBlocks;
    // Answers to a block cut short: the first `answers` send `bytes` bytes, and the rest never comes.
    struct Cut {
        size_t bytes = 0;
        int answers = 1;
    };
    std::map<unsigned, Cut> cutBlocks;
    // memory block -> bytes its first answer sends before it stops; the rest is held and sent just
    // before the answer to a request of another block, and everything asked meanwhile is answered
    // in its turn
    std::map<unsigned, size_t> lateRests;
    // The first answer to a block in pieces: `first` bytes at once, `second` more `secondMs` ms
    // later, the remainder `restMs` ms after those or never (restMs < 0); what is asked meanwhile is
    // answered in its turn.
    struct Pieces {
        size_t first = 0;
        size_t second = 0;
        int secondMs = 0;
        int restMs = -1;
    };
    std::map<unsigned, Pieces> pieceBlocks;
    std::set<unsigned> loseMarkAfter;    // the first connect poll after block B is first asked gets no answer
    // A connect poll that comes while a stalled answer's rest is held is answered at once, and the
    // rest follows this many ms after (0: the rest waits its quiet, the poll its turn).
    int markFirstMs = 0;
    std::set<std::string> muted;         // command codes ("EF,R") never answered
    std::set<std::string> unanswered;    // command codes carried out, but whose answer is lost
    // The adapter pulled out as a command comes: the terminal goes before the command is carried
    // out, or once it is carried out and before its answer.
    std::set<std::string> unplugAt;
    std::set<std::string> unplugAfter;
    // A connect poll that comes once memory blocks are being read (the host's mark after a lost
    // answer) is answered twice, 30 ms apart, or this late.
    bool pollTwice = false;
    int pollLateMs = 0;
    unsigned seed = 1;
};

class Link {
public:
    // timing: when given, one line per received frame that follows an answer: how long the host
    // took from that answer's last byte to the frame's, and how late the answer's last byte came
    // (microseconds).
    Link(int masterFd, Instrument &instrument, const Faults &faults, long baud, std::FILE *record,
         std::FILE *timing = nullptr);
    void run();                 // until the host side is gone for good or SIGTERM
    static void setSilent(bool silent);

private:
    void onBytes(const char *data, size_t count, int64_t nowNs);
    void onFrame(const std::string &frame, int64_t earliestNs);
    void recordTiming(int64_t frameStartNs, int64_t frameEndNs);
    int64_t lineNs(size_t bytes) const;
    void answer(const Reply &reply, int64_t earliestNs, const Faults::Stall *stall = nullptr);
    const Faults::Stall *stallFor(const std::string &code, const std::string &params);
    bool shapeBlockAnswer(unsigned block, const std::string &bytes, int64_t earliestNs);
    void sendBlock(size_t index, int64_t earliestNs);
    void sendBytes(std::string bytes, int64_t earliestNs);
    void sendHeldTail(int64_t earliestNs);
    void sendDuePieces();
    int lateMsFor(const std::string &code, const std::string &params) const;
    bool loseFirstRequest(const std::string &code, const std::string &params);
    bool spoil();
    bool lose();
    bool cut();
    [[noreturn]] void unplug();

    int m_fd;
    Instrument &m_instrument;
    Faults m_faults;
    long m_baud;
    std::FILE *m_record;
    std::FILE *m_timing;
    std::mt19937 m_random;
    std::string m_pending;          // bytes of a frame still arriving
    int64_t m_pendingStartNs = 0;
    int64_t m_hostLineNs = 0;       // when the host's last byte so far is across the line
    long m_frames = 0;
    int64_t m_lineFreeNs = 0;       // when the instrument's transmitter is free again
    int64_t m_answerDueNs = 0;      // when the last answer's last byte was due across the line ...
    int64_t m_answerEndNs = 0;      // ... and when it was handed to the terminal
    int64_t m_watchUntilNs = 0;     // the host's next request is watched for without sleeping until then
    std::vector<std::string> m_blocks;  // the multi-block reply in progress
    size_t m_blockIndex = 0;
    int m_replyLateMs = 0;          // delay of the reply being sent
    bool m_memoryAsked = false;     // a memory block has been asked for
    std::set<unsigned> m_blocksAsked;
    std::map<unsigned, int> m_stalled;  // memory block -> its answers stalled so far
    std::map<unsigned, int> m_cut;      // memory block -> its answers cut so far
    std::set<unsigned> m_rested;        // memory blocks whose answer's rest has been held back
    std::string m_lateRest;             // that rest, until another block is asked
    unsigned m_lateRestBlock = 0;
    std::set<unsigned> m_marksLost;     // memory blocks after which a connect poll went unanswered
    bool m_loseNextMark = false;
    std::multimap<int64_t, std::string> m_duePieces;  // pieces of answers, by when they are due
    std::string m_heldTail;         // the rest of a stalled answer, due at m_heldTailDueNs
    int64_t m_heldTailDueNs = 0;
};

int64_t monotonicNs();

}  // namespace sim
