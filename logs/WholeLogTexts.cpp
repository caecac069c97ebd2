/*
 * Reloads a record with whole texts and, on destruction, reloads it cut, so the record must
 * outlive this object.
 */
#include "logs/WholeLogTexts.h"

#include "logs/LogRecord.h"

WholeLogTexts::WholeLogTexts(LogRecord *record, QString *error)
{
    if (!record || !record->HoldsCutTexts())
        return;
    m_reloaded = record;
    record->setWholeTexts(true);
    m_loaded = record->ReLoad(error);
}

WholeLogTexts::~WholeLogTexts()
{
    if (!m_reloaded)
        return;
    m_reloaded->setWholeTexts(false);
    m_reloaded->Load();
}
