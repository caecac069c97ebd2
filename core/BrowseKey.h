#pragma once
#include <QString>
#include <QtGlobal>

// A browse key is the header row's SeqNo, a blank and the kind letter ("12 T").

// The number before the first blank; ok is false when there is none (no blank, or not a number).
qint32 KeyNumber(const QString &key, bool *ok = nullptr);
// The key without its last two characters ("" for a key shorter than 3).
QString KeyBase(const QString &key);
// The kind letter: what is left after the last blank-separated part is taken.
QString KeyKind(const QString &key);
