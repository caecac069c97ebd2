#include "support/EnglishWords.h"

#include <QRegularExpression>

namespace TestSupport {
QString englishWords(const QString &text)
{
    static const QRegularExpression twoWords(QStringLiteral("[A-Za-z][a-z]+'?[a-z]*[ ,:;]+[A-Za-z]?[a-z]+"));
    return twoWords.match(text).captured();
}
}  // namespace TestSupport
