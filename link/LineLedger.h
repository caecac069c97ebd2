#pragma once
#include <QtGlobal>

// What the instrument still owes the line, and when a memory block may be trusted. A memory block
// carries no number and no checksum: only the order of the answers tells whose bytes they are. The
// rules, all here:
// 1. Every request asks for one answer: a frame (ended by ETB or EOT) or, to a block request,
//    256 raw bytes.
// 2. An answer waited for in vain is given up, yet it may still come, whole or in part: the line is
//    unsettled. Answers counted in full settle it again.
// 3. A mark (a connect poll) asks for an answer that comes after every answer owed before it, since
//    the instrument answers in the order it is asked: once a mark's answer is in, nothing earlier
//    can come, and the line is settled whatever was given up. An adapter may yet hand over the
//    answers to frames sent during a stalled block before that block's rest, so a block answer
//    given up stays owed until its bytes are counted, wherever they land: its rest is no frame, and
//    it may fill up another block's answer cut short of as many bytes, in any pieces. The line owes
//    the bytes of every block asked less every block byte that came; only when that count is nought
//    does a block's 256 bytes tell its answer alone. Until then a block is taken only once two of
//    its answers agree byte for byte (an answer's rest comes once).
// 4. Where the marks went unanswered too, what came meanwhile was not counted: only a mark's
//    answer settles the line then.
// 5. A block is asked only on a settled line that owes no answer, and a time-out ends its wait: its
//    bytes are taken only when all 256 came to a request that was the one answer owed (and, while
//    block bytes are owed, as rule 3 says).
// 6. A byte of a block answer beyond what was asked, whenever it comes (also after a mark's answer):
//    the line is disturbed, and a walk that saw it cannot tell which block is out of place.
// 7. No answer is proof of nothing: a switch-off or a new connection leaves what is owed owed, and
//    only a mark's answer settles the line (an answer to a mark sent before is not a connection).
class LineLedger {
public:
    enum class Answer { Frame, Block };
    static constexpr qint32 BlockSize = 256;

    void asked(Answer kind);
    // Answers that came (not while a mark's answer is awaited): raw bytes after a block request,
    // else frames by their terminators.
    void received(qsizetype rawBytes, qsizetype terminators) { count(rawBytes, terminators, true); }
    // Bytes taken as the answer to the block asked: none of them is counted as an earlier answer's rest.
    void blockAnswerCame(qsizetype rawBytes) { count(rawBytes, 0, false); }
    // The answer waited for is no longer waited for, yet may still come. A block's that left bytes
    // owed: its rest is the one a drain waits for from now on (of an answer that never began, only
    // while no earlier rest is waited for).
    void gaveUp();
    void markSent() { ++m_marksOwed; }
    // A mark's answer came; true while the answers of later marks are still owed.
    bool markAnswered();
    // Marks sent and not answered in time: what came while they were awaited went uncounted.
    // Without a mark (infrared) the quiet that passed is all the sign there is: the line counts
    // as settled.
    void waitedInVain(bool marked);
    // The last marks' answers did not come after an earlier one's did: they are lost or late, and
    // a late one is a frame, which no block is taken for.
    void forgetMarks() { m_marksOwed = 0; }
    // The instrument is gone, or has just answered a connect poll after every mark: it owes nothing.
    void clear();
    // A walk starts: nothing of an earlier one counts against it.
    void beginWalk() { m_disturbed = false; }
    void setDisturbed() { m_disturbed = true; }

    bool owesAnswers() const { return m_answers > 0 || m_blockBytes > 0; }
    bool owes() const { return owesAnswers() || m_marksOwed > 0; }
    bool settled() const { return !m_givenUp; }
    bool blockMayBeAsked() const { return settled() && !owes(); }
    bool disturbed() const { return m_disturbed; }
    bool lastAskedBlock() const { return m_lastBlock; }
    // Marks sent whose answers have not come.
    bool marksOwed() const { return m_marksOwed > 0; }
    // Bytes of a block answer may still come, wherever they land: they are no frame, and a block's
    // bytes may hold them (rule 3).
    bool blockMayStillCome() const { return m_blockBytesOwed > 0; }
    // Of the rest owed, what the last answer given up left; a drain waits for it.
    qint32 blockTail() const { return m_blockTail; }
    // Bytes that are no frame came where a block answer's rest may: they are its rest.
    void tailCame(qsizetype rawBytes);
    // A block answer given up stopped part-way: an instrument that answers in order sends the mark's
    // answer only after its rest, so that answer is waited for as long as the rest may stall, once.
    // Of an answer that never began, the mark's answer comes at once or the answer is lost.
    bool tailAwaited() const { return m_blockTail > 0 && m_blockTail < BlockSize && !m_tailWaited; }
    void tailWaitedInVain() { m_tailWaited = true; }
    // Bytes past the block answers owed on a counted line: rule 6.
    bool beyondAsked(qsizetype rawBytes) const { return m_lastBlock && !m_uncounted && rawBytes > blockRoom(); }

private:
    void count(qsizetype rawBytes, qsizetype terminators, bool restCounts);
    void lastTailCame(qsizetype rawBytes) { m_blockTail = qint32(qMax<qint64>(m_blockTail - rawBytes, 0)); }
    // Bytes of the block answers owed that have not come.
    qint64 blockRoom() const { return qint64(m_answers) * BlockSize - m_blockBytes; }

    qint32 m_answers = 0;      // answers owed
    qint32 m_blockBytes = 0;   // bytes of a block answer that came so far, short of its 256
    qint32 m_marksOwed = 0;
    bool m_lastBlock = false;  // the last request asked for a block
    bool m_givenUp = false;
    qint32 m_blockTail = 0;    // bytes of the last block answer given up that have not come
    qint64 m_blockBytesOwed = 0;  // bytes of every block asked less every block byte that came
    bool m_tailWaited = false;  // a wait for the mark's answer behind that rest ended without it
    bool m_uncounted = false;  // bytes came uncounted since the line was last settled
    bool m_disturbed = false;
};
