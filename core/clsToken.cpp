/*
 * Cuts a line into tokens in one pass, looking each character up in three small tables. Ordinary
 * characters gather in a pending text, which a delimiter, a closing quote or the end of the line
 * moves into the token table. The character tables must be filled before setSource, because
 * parsing happens there and later changes to them leave the tokens already cut as they are.
 */
#include "core/clsToken.h"

namespace {
enum CharClass { Plain = 0, Delimiter = 1, Quote = 2, Comment = 3 };

// An entry matches only when it is exactly one character long; an empty or longer one is passed
// over.
bool inTable(const std::array<QString, clsToken::kMaxChars + 1> &t, qint16 count, QChar c)
{
    for (int i = 0; i < count; ++i)
        if (t[i].size() == 1 && t[i].at(0) == c)
            return true;
    return false;
}
}  // namespace

void clsToken::add(Table &t, qint16 &count, const QString &c)
{
    if (count < kMaxChars)
        t[count++] = c;
}

void clsToken::clear(Table &t, qint16 &count)
{
    for (int i = 0; i < kMaxChars; ++i)
        t[i].clear();
    count = 0;
}

QString clsToken::get(const Table &t, qint16 count, int index)
{
    return index >= 0 && index < count ? t[index] : QString();
}

// The count stays as it is, so text set at or behind it is not seen by get or inTable, and add
// overwrites it on reaching that slot.
void clsToken::set(Table &t, int index, const QString &text)
{
    if (index >= 0 && index < kMaxChars)
        t[index] = text;
}

QString clsToken::Tokens(int index) const
{
    return index >= 0 && index < kMaxTokens - 1 ? m_tokens[index] : QString();
}

bool clsToken::setTokens(int index, const QString &text)
{
    if (index < 0 || index >= kMaxTokens)
        return false;
    m_tokens[index] = text;
    return true;
}

bool clsToken::setSource(const QString &line)
{
    m_source = line;
    // A line that fails leaves no tokens: a caller that looks at them finds none, never the
    // previous line's.
    if (line.size() <= 32767 && ParseSource())
        return true;
    m_tokenCount = 0;
    return false;
}

// The order decides for a character found in several tables: comment wins over quote, and quote
// over delimiter.
int clsToken::ClassifyChar(QChar c) const
{
    if (inTable(m_comments, m_commentCount, c))
        return Comment;
    if (inTable(m_quotes, m_quoteCount, c))
        return Quote;
    if (inTable(m_delims, m_delimCount, c))
        return Delimiter;
    return Plain;
}

bool clsToken::ParseSource()
{
    m_tokenCount = 0;
    QString pending;
    bool inQuote = false;
    auto store = [this](const QString &text) {
        if (m_tokenCount >= kMaxTokens) {
            return false;
        }
        m_tokens[m_tokenCount++] = text;
        return true;
    };
    const qsizetype n = m_source.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = m_source.at(i);
        switch (ClassifyChar(c)) {
        case Delimiter:
            if (inQuote) {
                pending += c;
            } else {
                if (!pending.isEmpty() && !store(pending))
                    return false;
                pending.clear();
            }
            break;
        case Quote:
            if (inQuote) {
                // Stored even when empty, unlike the text between delimiters: with blank and "
                // set, a  "" b gives a, an empty token and b.
                if (!store(pending))
                    return false;
                inQuote = false;
            } else {
                inQuote = true;
            }
            pending.clear();
            break;
        case Comment:
            if (inQuote) {
                pending += c;
            } else {
                // The rest of the line sits behind the tokens without being counted.
                if (m_tokenCount >= kMaxTokens)
                    return false;
                m_tokens[m_tokenCount] = m_source.mid(i + 1);
                return true;
            }
            break;
        default:
            pending += c;
        }
    }
    // A quote still open here ends with the line, and its text becomes the last token.
    if (!pending.isEmpty())
        return store(pending);
    return true;
}
