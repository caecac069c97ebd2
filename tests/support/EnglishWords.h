#pragma once
#include <QString>

namespace TestSupport {
// The first run of two English words in a text (words with small letters, such as "cannot be"),
// empty when there is none: a text of the Japanese interface may hold IDs, file names and units in
// Latin letters, never an English sentence.
QString englishWords(const QString &text);
}  // namespace TestSupport
