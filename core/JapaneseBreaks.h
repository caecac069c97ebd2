#pragma once
#include <QList>
#include <QString>

// Japanese leaves no blanks between its words. Where such a text must go over two lines, it breaks
// where the rules of line breaking let it, next to a Japanese character, but never inside a run of
// katakana or of kanji: a loan word ("シリアル", "ダウンロード") and a word of kanji ("日付", "番号")
// stay whole, the break comes before "番号" or "ID".

// Where a Japanese text may break, as the offsets at which the next line starts, first to last;
// none where it holds no Japanese.
QList<qsizetype> JapaneseBreaks(const QString &text);
// Whether the character is Japanese (kanji, hiragana or katakana).
bool IsJapanese(QChar c);
