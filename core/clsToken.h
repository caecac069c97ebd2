#pragma once
#include <QString>
#include <QtGlobal>

#include <array>

// Splits one line into tokens by delimiter, quote and comment characters (up to ten of each).
// Setting the source parses at once. The token table is never cleared: entries behind the new count
// keep what earlier lines left there. When the line holds a comment outside quotes, the text after
// the comment character sits at index TokenCount().
class clsToken {
public:
    static constexpr int kMaxTokens = 51;  // indices 0..50
    static constexpr int kMaxChars = 10;

    void AddDelimiters(const QString &delimChara) { add(m_delims, m_delimCount, delimChara); }
    void AddStrings(const QString &delimChara) { add(m_quotes, m_quoteCount, delimChara); }
    void AddComments(const QString &delimChara) { add(m_comments, m_commentCount, delimChara); }
    void ClearDelimiters() { clear(m_delims, m_delimCount); }
    void ClearStrings() { clear(m_quotes, m_quoteCount); }
    void ClearComments() { clear(m_comments, m_commentCount); }

    QString Delimiters(int index) const { return get(m_delims, m_delimCount, index); }
    void setDelimiters(int index, const QString &text) { set(m_delims, index, text); }
    QString StringRanges(int index) const { return get(m_quotes, m_quoteCount, index); }
    void setStringRanges(int index, const QString &text) { set(m_quotes, index, text); }
    QString Comments(int index) const { return get(m_comments, m_commentCount, index); }
    void setComments(int index, const QString &text) { set(m_comments, index, text); }

    qint16 TokenCount() const { return m_tokenCount; }
    void setTokenCount(qint16 count) { m_tokenCount = count; }
    // Index 0..49; anything else reads "".
    QString Tokens(int index) const;
    // False (index out of range) outside 0..50.
    bool setTokens(int index, const QString &text);

    QString Source() const { return m_source; }
    // Stores and parses the line. False when the line is longer than 32767 characters or yields
    // more tokens than the table holds; the count is then 0.
    bool setSource(const QString &line);

private:
    using Table = std::array<QString, kMaxChars + 1>;
    static void add(Table &t, qint16 &count, const QString &c);
    static void clear(Table &t, qint16 &count);
    static QString get(const Table &t, qint16 count, int index);
    static void set(Table &t, int index, const QString &text);
    int ClassifyChar(QChar c) const;
    bool ParseSource();

    QString m_source;
    std::array<QString, kMaxTokens> m_tokens;
    qint16 m_tokenCount = 0;
    Table m_delims, m_quotes, m_comments;
    qint16 m_delimCount = 0, m_quoteCount = 0, m_commentCount = 0;
};
