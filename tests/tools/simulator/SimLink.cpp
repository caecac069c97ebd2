#include "SimLink.h"

#include "SimFrame.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace sim {

namespace {
std::atomic<bool> g_silent{false};

void sleepUntil(int64_t ns)
{
    timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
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

Link::Link(int masterFd, Instrument &instrument, const Faults &faults, long baud, std::FILE *record)
    : m_fd(masterFd), m_instrument(instrument), m_faults(faults), m_baud(baud), m_record(record), m_random(faults.seed)
{
}

void Link::run()
{
    char buf[4096];
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        const int r = poll(&p, 1, 200);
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

void Link::onBytes(const char *data, size_t count, int64_t nowNs)
{
    for (size_t i = 0; i < count; ++i) {
        if (m_pending.empty())
            m_pendingStartNs = nowNs;
        m_pending += data[i];
        if (data[i] == EOT || data[i] == ETB) {
            std::string frame;
            frame.swap(m_pending);
            onFrame(frame, m_pendingStartNs);
        }
    }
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

void Link::onFrame(const std::string &frame, int64_t firstByteNs)
{
    ++m_frames;
    if (m_record) {
        std::fprintf(m_record, "%s\n", printable(frame).c_str());
        std::fflush(m_record);
    }
    if (g_silent || (m_faults.silentAfter >= 0 && m_frames > m_faults.silentAfter))
        return;
    // The reply cannot begin before the host's last byte would have crossed the line.
    int64_t earliest = firstByteNs;
    if (m_baud > 0)
        earliest += int64_t(frame.size()) * 10 * 1000000000LL / m_baud;
    const HostFrame host = parseHostFrame(frame);
    if (!host.valid)
        return;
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
    if (it == commandTable().end())
        return;
    const std::string params = host.text.size() > 5 ? host.text.substr(5) : std::string();
    if (loseFirstRequest(code, params))
        return;
    m_replyLateMs = lateMsFor(code, params);
    const bool mark = code == "RC,R" && m_memoryAsked;
    if (mark)
        m_replyLateMs = std::max(m_replyLateMs, m_faults.pollLateMs);
    m_memoryAsked = m_memoryAsked || code == "EP,R";
    const Reply reply = it->second(m_instrument, host.text, params);
    if (code == "EP,R" && m_faults.strayBlocks.count(unsigned(std::strtoul(params.c_str(), nullptr, 16))))
        sendBytes(makeFrame("RC,R," + m_instrument.model, EOT), earliest);
    answer(reply, earliest);
    if (mark && m_faults.pollTwice)
        answer(reply, monotonicNs() + 30000000LL);
}

bool Link::loseFirstRequest(const std::string &code, const std::string &params)
{
    if (code != "EP,R")
        return false;
    const unsigned block = unsigned(std::strtoul(params.c_str(), nullptr, 16));
    return m_faults.loseBlocks.count(block) > 0 && m_blocksAsked.insert(block).second;
}

// A slow memory block: every request of it, the first and each repeat, is answered this late.
int Link::lateMsFor(const std::string &code, const std::string &params) const
{
    if (code != "EP,R" || m_faults.lateBlocks.empty())
        return 0;
    const auto it = m_faults.lateBlocks.find(unsigned(std::strtoul(params.c_str(), nullptr, 16)));
    return it == m_faults.lateBlocks.end() ? 0 : it->second;
}

void Link::answer(const Reply &reply, int64_t earliestNs)
{
    if (reply.none())
        return;
    if (!reply.raw.empty()) {
        std::string bytes = reply.raw;
        if (spoil())
            bytes.resize(std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(m_random));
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

// Writes the bytes no earlier than earliestNs, in pieces when split, and at the baud rate:
// each byte takes 10 bit times on the line.
void Link::sendBytes(std::string bytes, int64_t earliestNs)
{
    int64_t t = std::max(earliestNs, m_lineFreeNs);
    if (m_faults.lateMs > 0 && (m_faults.lateFrame < 0 || m_frames == m_faults.lateFrame))
        t = std::max(t, monotonicNs() + int64_t(m_faults.lateMs) * 1000000);
    if (m_replyLateMs > 0)
        t = std::max(t, monotonicNs() + int64_t(m_replyLateMs) * 1000000);
    const size_t piece = m_faults.splitBytes > 0 ? size_t(m_faults.splitBytes) : (m_baud > 0 ? 32 : bytes.size());
    for (size_t at = 0; at < bytes.size(); at += piece) {
        const size_t count = std::min(piece, bytes.size() - at);
        sleepUntil(t);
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
        const int64_t now = monotonicNs();
        if (m_baud > 0)
            t = std::max(t, now - 1000000) + int64_t(count) * 10 * 1000000000LL / m_baud;
        else
            t = now;
        if (m_faults.splitBytes > 0 && at + count < bytes.size())
            t = std::max(t, now + int64_t(m_faults.splitGapUs) * 1000);
    }
    m_lineFreeNs = t;
}

}  // namespace sim
