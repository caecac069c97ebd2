#include "link/LineLedger.h"

void LineLedger::asked(Answer kind)
{
    ++m_answers;
    m_lastBlock = kind == Answer::Block;
}

void LineLedger::received(qsizetype rawBytes, qsizetype terminators)
{
    if (m_uncounted)
        return;
    m_disturbed = m_disturbed || beyondAsked(rawBytes);
    qint64 answers = terminators;
    if (m_lastBlock) {
        const qint64 total = m_blockBytes + rawBytes;
        answers = total / BlockSize;
        m_blockBytes = qint32(total % BlockSize);
    }
    m_answers = qMax(m_answers - qint32(answers), 0);
    if (m_answers == 0 && m_blockBytes == 0)
        m_givenUp = m_blockMayCome = false;
}

bool LineLedger::markAnswered()
{
    m_marksOwed = qMax(m_marksOwed - 1, 0);
    m_answers = 0;
    m_blockBytes = 0;
    m_givenUp = false;
    m_blockMayCome = false;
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
    m_blockMayCome = false;
    m_uncounted = false;
}
