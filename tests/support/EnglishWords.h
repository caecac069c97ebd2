#pragma once
#include <QString>
#include <QStringList>

namespace TestSupport {
// The first run of two English words in a text (words with small letters, such as "cannot be"),
// empty when there is none: a text of the Japanese interface may hold IDs, file names and units in
// Latin letters, never an English sentence.
QString englishWords(const QString &text);
// The lines of a serial log that hold English words, the frames sent and received left out (the
// instrument's protocol is in Latin letters whatever the interface language), and so are the
// markers written in English in both languages (the connect, the data removal, the power-off, a
// failed calibration), as are the database engine's own words that a database failure carries.
QStringList englishLines(const QString &serialLog);
}  // namespace TestSupport
