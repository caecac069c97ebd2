#include "logs/WholeLogTexts.h"

#include "logs/LogRecord.h"

WholeLogTexts::WholeLogTexts(LogRecord *record, QString *error) : m_record(record)
{
    if (!m_record)
        return;
    m_record->setWholeTexts(true);
    m_loaded = m_record->ReLoad(error);
}

WholeLogTexts::~WholeLogTexts()
{
    if (!m_record)
        return;
    m_record->setWholeTexts(false);
    m_record->Load();
}
