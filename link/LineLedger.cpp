#include "link/LineLedger.h"

void LineLedger::asked(Answer kind)
{
    ++m_answers;
    m_lastBlock = kind == Answer::Block;
    if (m_lastBlock)
        m_blockBytesOwed += BlockSize;
}

void LineLedger::tailCame(qsizetype rawBytes)
{
    lastTailCame(rawBytes);
    m_blockBytesOwed = qMax<qint64>(m_blockBytesOwed - rawBytes, 0);
}

void LineLedger::gaveUp()
{
    m_givenUp = true;
    if (!m_lastBlock)
        return;
    m_tailWaited = false;
    // What the block's answer still owes; uncounted, the whole of it.
    const qint64 owed = m_uncounted ? BlockSize : blockRoom();
    // An answer that never began most likely is lost once the mark's answer comes (markAnswered):
    // the drain waits for an earlier answer's rest.
    if (owed <= 0 || (owed >= BlockSize && m_blockTail > 0))
        return;
    m_blockTail = qint32(qMin<qint64>(owed, BlockSize));
}

void LineLedger::count(qsizetype rawBytes, qsizetype terminators, bool restCounts)
{
    if (m_lastBlock)
        m_blockBytesOwed = qMax<qint64>(m_blockBytesOwed - rawBytes, 0);
    if (m_uncounted)
        return;
    m_disturbed = m_disturbed || beyondAsked(rawBytes);
    qint64 answers = terminators;
    if (m_lastBlock) {
        // Past what the block asked for, the bytes are what the line still owed: the rest.
        lastTailCame(restCounts ? rawBytes : qMax<qint64>(rawBytes - blockRoom(), 0));
        const qint64 total = m_blockBytes + rawBytes;
        answers = total / BlockSize;
        m_blockBytes = qint32(total % BlockSize);
    }
    m_answers = qMax(m_answers - qint32(answers), 0);
    if (m_answers == 0 && m_blockBytes == 0) {
        m_givenUp = false;
        // Late block answers counted in full bring every rest owed; frames bring none, and neither
        // does the answer to the block asked.
        if (m_lastBlock && restCounts)
            m_blockTail = 0;
    }
}

bool LineLedger::markAnswered()
{
    m_marksOwed = qMax(m_marksOwed - 1, 0);
    m_answers = 0;
    m_blockBytes = 0;
    m_givenUp = false;
    m_uncounted = false;
    // A block answer given up before its first byte did not begin before the mark's: it is most
    // likely lost, and not waited for. Its bytes stay owed all the same.
    if (m_blockTail == BlockSize)
        m_blockTail = 0;
    return m_marksOwed > 0;
}

void LineLedger::waitedInVain(bool marked)
{
    m_answers = 0;
    m_blockBytes = 0;
    m_givenUp = marked;
    m_uncounted = marked;
    if (!marked)
        m_marksOwed = 0;
}

void LineLedger::clear()
{
    m_answers = 0;
    m_blockBytes = 0;
    m_marksOwed = 0;
    m_givenUp = false;
    m_blockTail = 0;
    m_blockBytesOwed = 0;
    m_tailWaited = false;
    m_uncounted = false;
}
