#include "SimLink.h"

#include "SimFrame.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace sim {

namespace {
std::atomic<bool> g_silent{false};

// A sleep, and a wait for the host's bytes, end when the system gets round to them, often some
// tens of microseconds late: around the end of an answer the simulator keeps watching instead.
constexpr int64_t kSpinNs = 200000;

void sleepUntil(int64_t ns)
{
    timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

// The last piece of an answer ends the host's wait: it is not left to the lateness of a sleep.
void waitExactlyUntil(int64_t ns)
{
    sleepUntil(ns - kSpinNs);
    while (monotonicNs() < ns) {
    }
}
}  // namespace

int64_t monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void Link::setSilent(bool silent)
{
    g_silent = silent;
}

Link::Link(int masterFd, Instrument &instrument, const Faults &faults, long baud, std::FILE *record, std::FILE *timing)
    : m_fd(masterFd), m_instrument(instrument), m_faults(faults), m_baud(baud), m_record(record), m_timing(timing),
      m_random(faults.seed)
{
}

// The time these many bytes take on the line: 10 bit times each (none when unpaced).
int64_t Link::lineNs(size_t bytes) const
{
    return m_baud > 0 ? int64_t(bytes) * 10 * 1000000000LL / m_baud : 0;
}

void Link::run()
{
    char buf[4096];
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        int waitMs = monotonicNs() < m_watchUntilNs ? 0 : 200;
        if (!m_heldTail.empty())
            waitMs = int(std::clamp<int64_t>((m_heldTailDueNs - monotonicNs()) / 1000000, 0, waitMs));
        if (!m_duePieces.empty())
            waitMs = int(std::clamp<int64_t>((m_duePieces.begin()->first - monotonicNs()) / 1000000, 0, waitMs));
        const int r = poll(&p, 1, waitMs);
        if (!m_heldTail.empty() && monotonicNs() >= m_heldTailDueNs)
            sendHeldTail(m_heldTailDueNs);
        sendDuePieces();
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (r == 0)
            continue;
        if (p.revents & POLLIN) {
            const ssize_t n = read(m_fd, buf, sizeof buf);
            if (n > 0) {
                onBytes(buf, size_t(n), monotonicNs());
                continue;
            }
        }
        // The host closed its side: a pseudo-terminal reports a hang-up until it is opened again.
        usleep(20000);
    }
}

// The host's bytes cross the line one after the other from the moment they are written: a frame
// is in when its last byte would be, and its answer starts no earlier.
void Link::onBytes(const char *data, size_t count, int64_t nowNs)
{
    for (size_t i = 0; i < count; ++i) {
        if (m_pending.empty())
            m_pendingStartNs = nowNs;
        m_hostLineNs = std::max(m_hostLineNs, nowNs) + lineNs(1);
        m_pending += data[i];
        if (data[i] == EOT || data[i] == ETB) {
            std::string frame;
            frame.swap(m_pending);
            recordTiming(m_pendingStartNs, nowNs);
            onFrame(frame, m_baud > 0 ? m_hostLineNs : nowNs);
        }
    }
}

// A frame that the host began once the last answer was out: the host's turnaround, from that
// answer's last byte to the frame's, and how late the simulator wrote that byte.
void Link::recordTiming(int64_t frameStartNs, int64_t frameEndNs)
{
    if (!m_timing || m_answerEndNs == 0 || frameStartNs < m_answerEndNs)
        return;
    std::fprintf(m_timing, "%lld %lld\n", (long long)((frameEndNs - m_answerEndNs) / 1000),
                 (long long)((m_answerEndNs - m_answerDueNs) / 1000));
    std::fflush(m_timing);
    m_answerEndNs = 0;
}

bool Link::spoil()
{
    if (m_faults.corruptRate <= 0)
        return false;
    return std::uniform_real_distribution<double>(0, 1)(m_random) < m_faults.corruptRate;
}

bool Link::lose()
{
    return m_faults.loseRate > 0 && std::uniform_real_distribution<double>(0, 1)(m_random) < m_faults.loseRate;
}

bool Link::cut()
{
    return m_faults.cutRate > 0 && std::uniform_real_distribution<double>(0, 1)(m_random) < m_faults.cutRate;
}

void Link::onFrame(const std::string &frame, int64_t earliest)
{
    ++m_frames;
    if (m_record) {
        std::fprintf(m_record, "%s\n", printable(frame).c_str());
        std::fflush(m_record);
    }
    if (g_silent || (m_faults.silentAfter >= 0 && m_frames > m_faults.silentAfter))
        return;
    const HostFrame host = parseHostFrame(frame);
    if (!host.valid)
        return;
    // A held rest goes before the answer to anything but a connect poll.
    const bool markBeforeTail = !m_heldTail.empty() && host.terminator == EOT && host.text.compare(0, 4, "RC,R") == 0;
    if (!m_heldTail.empty() && !markBeforeTail)
        sendHeldTail(earliest);
    m_replyLateMs = 0;
    if (host.terminator == ETB) {
        // acknowledgement of a block: the code part, then ACK or NAK
        if (m_blocks.empty())
            return;
        if (host.text.find(char(ACK)) != std::string::npos) {
            if (++m_blockIndex < m_blocks.size())
                sendBlock(m_blockIndex, earliest);
            else
                m_blocks.clear();
        } else if (host.text.find(char(NAK)) != std::string::npos) {
            sendBlock(m_blockIndex, earliest);
        }
        return;
    }
    m_blocks.clear();
    if (lose())
        return;
    const std::string code = host.text.substr(0, 4);
    const auto it = commandTable().find(code);
    if (it == commandTable().end() || m_faults.muted.count(code) > 0)
        return;
    if (m_faults.unplugAt.count(code) > 0)
        unplug();
    const std::string params = host.text.size() > 5 ? host.text.substr(5) : std::string();
    if (loseFirstRequest(code, params))
        return;
    m_replyLateMs = lateMsFor(code, params);
    const bool mark = code == "RC,R" && m_memoryAsked;
    if (mark)
        m_replyLateMs = std::max(m_replyLateMs, m_faults.pollLateMs);
    m_memoryAsked = m_memoryAsked || code == "EP,R";
    const Reply reply = it->second(m_instrument, host.text, params);
    if (m_faults.unplugAfter.count(code) > 0)
        unplug();
    if (m_faults.unanswered.count(code) > 0)
        return;
    if (mark && m_loseNextMark) {
        m_loseNextMark = false;
        return;
    }
    if (code == "EP,R") {
        const unsigned block = unsigned(std::strtoul(params.c_str(), nullptr, 16));
        if (!m_lateRest.empty() && block != m_lateRestBlock) {
            sendBytes(m_lateRest, earliest);
            m_lateRest.clear();
        }
        if (m_faults.loseMarkAfter.count(block) > 0 && m_marksLost.insert(block).second)
            m_loseNextMark = true;
        if (!reply.raw.empty() && shapeBlockAnswer(block, reply.raw, earliest))
            return;
    }
    if (code == "EP,R" && m_faults.strayBlocks.count(unsigned(std::strtoul(params.c_str(), nullptr, 16))))
        sendBytes(makeFrame("RC,R," + m_instrument.model, EOT), earliest);
    answer(reply, earliest, stallFor(code, params));
    if (markBeforeTail)
        sendHeldTail(monotonicNs() + int64_t(m_faults.markFirstMs) * 1000000);
    if (mark && m_faults.pollTwice)
        answer(reply, monotonicNs() + 30000000LL);
}

// The process ends, and with it the terminal: the host's port loses its line as when an adapter is
// pulled out. What was recorded is on disk already.
void Link::unplug()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

bool Link::loseFirstRequest(const std::string &code, const std::string &params)
{
    if (code != "EP,R")
        return false;
    const unsigned block = unsigned(std::strtoul(params.c_str(), nullptr, 16));
    return m_faults.loseBlocks.count(block) > 0 && m_blocksAsked.insert(block).second;
}

// A slow command or memory block: every request of it, the first and each repeat, is answered this late.
int Link::lateMsFor(const std::string &code, const std::string &params) const
{
    if (const auto command = m_faults.lateCommands.find(code); command != m_faults.lateCommands.end())
        return command->second;
    if (code != "EP,R" || m_faults.lateBlocks.empty())
        return 0;
    const auto it = m_faults.lateBlocks.find(unsigned(std::strtoul(params.c_str(), nullptr, 16)));
    return it == m_faults.lateBlocks.end() ? 0 : it->second;
}

const Faults::Stall *Link::stallFor(const std::string &code, const std::string &params)
{
    if (code != "EP,R" || m_faults.stallBlocks.empty())
        return nullptr;
    const unsigned block = unsigned(std::strtoul(params.c_str(), nullptr, 16));
    const auto it = m_faults.stallBlocks.find(block);
    if (it == m_faults.stallBlocks.end() || m_stalled[block] >= it->second.answers)
        return nullptr;
    ++m_stalled[block];
    return &it->second;
}

// A block answer cut short, or one whose rest comes late: true when this answer is given so.
bool Link::shapeBlockAnswer(unsigned block, const std::string &bytes, int64_t earliestNs)
{
    if (const auto cut = m_faults.cutBlocks.find(block); cut != m_faults.cutBlocks.end() && m_cut[block] < cut->second.answers) {
        ++m_cut[block];
        sendBytes(bytes.substr(0, cut->second.bytes), earliestNs);
        return true;
    }
    if (const auto pieces = m_faults.pieceBlocks.find(block);
        pieces != m_faults.pieceBlocks.end() && m_rested.insert(block).second) {
        const Faults::Pieces &p = pieces->second;
        const size_t second = std::min(p.first + p.second, bytes.size());
        sendBytes(bytes.substr(0, std::min(p.first, bytes.size())), earliestNs);
        const int64_t secondDue = monotonicNs() + int64_t(p.secondMs) * 1000000;
        if (second > p.first)
            m_duePieces.emplace(secondDue, bytes.substr(p.first, second - p.first));
        if (p.restMs >= 0 && second < bytes.size())
            m_duePieces.emplace(secondDue + int64_t(p.restMs) * 1000000, bytes.substr(second));
        return true;
    }
    const auto late = m_faults.lateRests.find(block);
    if (late == m_faults.lateRests.end() || !m_rested.insert(block).second)
        return false;
    sendBytes(bytes.substr(0, late->second), earliestNs);
    m_lateRest = bytes.substr(late->second);
    m_lateRestBlock = block;
    return true;
}

void Link::answer(const Reply &reply, int64_t earliestNs, const Faults::Stall *stall)
{
    if (reply.none())
        return;
    if (!reply.raw.empty()) {
        std::string bytes = reply.raw;
        // A block carries no checksum: spoilt, it is one cut short.
        if (spoil())
            bytes.resize(std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(m_random));
        else if (cut())
            bytes.resize(std::uniform_int_distribution<size_t>(1, bytes.size() - 1)(m_random));
        if (stall && stall->bytes < bytes.size()) {
            sendBytes(bytes.substr(0, stall->bytes), earliestNs);
            if (m_faults.markFirstMs > 0) {
                m_heldTail = bytes.substr(stall->bytes);
                m_heldTailDueNs = monotonicNs() + int64_t(stall->quietMs) * 1000000;
                return;
            }
            // Nothing of what the host sends meanwhile is read: its requests wait their turn.
            sendBytes(bytes.substr(stall->bytes), monotonicNs() + int64_t(stall->quietMs) * 1000000);
            return;
        }
        sendBytes(bytes, earliestNs);
        return;
    }
    m_blocks = reply.blocks;
    m_blockIndex = 0;
    sendBlock(0, earliestNs);
    if (m_blocks.size() == 1)
        m_blocks.clear();
}

void Link::sendBlock(size_t index, int64_t earliestNs)
{
    const bool last = index + 1 == m_blocks.size();
    std::string frame = makeFrame(m_blocks[index], last ? EOT : ETB);
    if (spoil()) {
        char &digit = frame[frame.size() - 2];
        digit = digit == '0' ? '1' : '0';
    }
    sendBytes(frame, earliestNs);
}

void Link::sendDuePieces()
{
    while (!m_duePieces.empty() && m_duePieces.begin()->first <= monotonicNs()) {
        std::string piece = std::move(m_duePieces.begin()->second);
        const int64_t due = m_duePieces.begin()->first;
        m_duePieces.erase(m_duePieces.begin());
        sendBytes(std::move(piece), due);
    }
}

void Link::sendHeldTail(int64_t earliestNs)
{
    std::string tail;
    tail.swap(m_heldTail);
    sendBytes(std::move(tail), earliestNs);
}

// Writes the bytes as the line would deliver them: from no earlier than earliestNs, byte i is across
// the line 10 bit times after byte i-1, and a piece is written when its last byte is across, so that
// the host never has a byte before the line could have brought it. Late pieces do not shift the
// ones after them. Split replies leave a gap after each piece.
void Link::sendBytes(std::string bytes, int64_t earliestNs)
{
    int64_t start = std::max(earliestNs, m_lineFreeNs);
    if (m_faults.lateMs > 0 && (m_faults.lateFrame < 0 || m_frames == m_faults.lateFrame))
        start = std::max(start, monotonicNs() + int64_t(m_faults.lateMs) * 1000000);
    if (m_replyLateMs > 0)
        start = std::max(start, monotonicNs() + int64_t(m_replyLateMs) * 1000000);
    const size_t piece = m_faults.splitBytes > 0 ? size_t(m_faults.splitBytes) : (m_baud > 0 ? 32 : bytes.size());
    for (size_t at = 0; at < bytes.size(); at += piece) {
        const size_t count = std::min(piece, bytes.size() - at);
        const int64_t due = start + lineNs(count);
        if (m_baud > 0 && at + count == bytes.size())
            waitExactlyUntil(due);
        else
            sleepUntil(due);
        m_answerDueNs = due;
        m_answerEndNs = monotonicNs();
        size_t done = 0;
        while (done < count) {
            const ssize_t n = write(m_fd, bytes.data() + at + done, count - done);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                return;
            }
            done += size_t(n);
        }
        start = due;
        if (m_faults.splitBytes > 0 && at + count < bytes.size())
            start = std::max(start, m_answerEndNs + int64_t(m_faults.splitGapUs) * 1000);
    }
    m_lineFreeNs = start;
    if (m_baud > 0)
        m_watchUntilNs = monotonicNs() + kSpinNs;
}

}  // namespace sim
