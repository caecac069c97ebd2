#include "link/LineLedger.h"

void LineLedger::asked(Answer kind)
{
    ++m_answers;
    m_lastBlock = kind == Answer::Block;
}

void LineLedger::gaveUp()
{
    m_givenUp = true;
    if (!m_lastBlock)
        return;
    // What the block's answer still owes; uncounted, the whole of it.
    const qint64 owed = m_uncounted ? BlockSize : qint64(m_answers) * BlockSize - m_blockBytes;
    if (owed > 0)
        m_blockTail = qMax(m_blockTail, qint32(qMin<qint64>(owed, BlockSize)));
    m_tailWaited = false;
}

void LineLedger::received(qsizetype rawBytes, qsizetype terminators)
{
    if (m_uncounted)
        return;
    m_disturbed = m_disturbed || beyondAsked(rawBytes);
    qint64 answers = terminators;
    if (m_lastBlock) {
        tailCame(rawBytes);
        const qint64 total = m_blockBytes + rawBytes;
        answers = total / BlockSize;
        m_blockBytes = qint32(total % BlockSize);
    }
    m_answers = qMax(m_answers - qint32(answers), 0);
    if (m_answers == 0 && m_blockBytes == 0) {
        m_givenUp = false;
        // Block answers counted in full bring every rest owed; frames bring none.
        if (m_lastBlock)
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
    m_tailWaited = false;
    m_uncounted = false;
}
