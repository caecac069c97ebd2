#pragma once
#include <QString>

class LogRecord;

// A shown record reads its stored texts cut (LogRecord::WholeTexts); what writes them out (an
// export) reads them whole for as long as this lives, and leaves the record as the windows read it.
class WholeLogTexts {
public:
    // Reloads the record, when given and holding a text that may have been cut, with its texts
    // whole; false in loaded() with the reason in error when that failed.
    WholeLogTexts(LogRecord *record, QString *error);
    // Reloads it cut again.
    ~WholeLogTexts();
    WholeLogTexts(const WholeLogTexts &) = delete;
    WholeLogTexts &operator=(const WholeLogTexts &) = delete;

    bool loaded() const { return m_loaded; }

private:
    LogRecord *m_reloaded = nullptr;
    bool m_loaded = true;
};
