#pragma once
#include <QString>

class LogRecord;

// The fixed-column text lines of the logs: characters counted from 1.

// Characters from..from + count - 1 of the line (fewer where the line is shorter).
QString LineChars(const QString &line, int from, int count);
// Whether the trimmed text reads as a number; its value through value.
bool LineNumber(const QString &text, double *value = nullptr);
// Blanks or all "*": no channel fitted.
bool LineNotFitted(const QString &field);
// The channel-settings line (characters 5-70): name, full scale and resolution of channels 3 and 4.
// False for a line shorter than 69 characters or a fitted channel whose numbers do not read; with
// TestFlag nothing is stored.
bool ReadChannelSettingsLine(LogRecord &record, const QString &vData, bool TestFlag);
