#include "core/JapaneseBreaks.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {
// A character of a katakana word: the katakana, and the long-vowel and sound marks they share with
// hiragana ("ー" in "ユーザー"), in full and half width.
bool InKatakanaWord(QChar c)
{
    const char16_t u = c.unicode();
    return c.script() == QChar::Script_Katakana || u == u'\u30FC' || u == u'\uFF70' || u == u'\u309B'
           || u == u'\u309C' || u == u'\uFF9E' || u == u'\uFF9F';
}

// Kanji standing together make one word ("日付", "番号", "最終"): the line-breaking rules would part
// any two of them, but a heading read as "日" over "付" reads as two words.
bool InKanjiWord(QChar c) { return c.script() == QChar::Script_Han; }

bool InOneWord(QChar before, QChar after)
{
    return (InKatakanaWord(before) && InKatakanaWord(after)) || (InKanjiWord(before) && InKanjiWord(after));
}
}  // namespace

bool IsJapanese(QChar c)
{
    // every Japanese script lies above the Latin, Greek and Cyrillic ones: most texts ask no further
    if (c.unicode() < 0x2E80)
        return false;
    const QChar::Script script = c.script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana;
}

QList<qsizetype> JapaneseBreaks(const QString &text)
{
    QList<qsizetype> breaks;
    if (std::none_of(text.begin(), text.end(), IsJapanese))
        return breaks;
    // a Latin word or a number beside Japanese ("ID" after "ユーザー") is a word of its own
    const auto otherWord = [](QChar c) { return c.isLetterOrNumber() && !IsJapanese(c) && !InKatakanaWord(c); };
    const auto japanese = [](QChar c) { return IsJapanese(c) || InKatakanaWord(c); };
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype next = lines.toNextBoundary();
    for (qsizetype at = 1; at < text.size(); ++at) {
        while (next >= 0 && next < at)
            next = lines.toNextBoundary();
        const QChar before = text.at(at - 1);
        const QChar after = text.at(at);
        const bool lineBreak = next == at && (japanese(before) || japanese(after));
        const bool wordsMeet = (japanese(before) && otherWord(after)) || (otherWord(before) && japanese(after));
        if ((lineBreak || wordsMeet) && !InOneWord(before, after))
            breaks << at;
    }
    return breaks;
}
