#pragma once
#include <QByteArray>
#include <QString>

// Files the user takes to other programs (text exports, ID lists, raw data) are in the ANSI code page
// of the interface language, as on a system of that language: Windows-1252 for English, code page
// 932 (Shift-JIS) for Japanese. A character the code page lacks becomes '?'.
QByteArray EncodeAnsi(const QString &text);
QString DecodeAnsi(const QByteArray &bytes);
