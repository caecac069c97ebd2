#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// The settings file "QM7T.ini" in the program folder: TAB-separated key lines, ";" comments, "'"
// quoted texts (a "'" inside a quoted text is doubled). Read once at start after the defaults, written
// at exit. Written in ASCII, or as UTF-8 behind its byte-order mark when a text needs more
// (FileTextBytes), so that it reads back the same under either interface language; a file without a
// mark (an older version's, an editor's) is read as DecodeFileText reads it.

QString SettingsFilePath();

// Applies every line it recognises; a missing file changes nothing. A bad line (a number too large
// for its target, a channel or entry out of range, too many tokens, a line too long for the
// tokenizer, a broken password) is skipped on its own and the lines after it are still read; a line
// of a known key that the tokenizer could not take is written back as it stood, unless the program's
// own line for it changed in the run. False only when the file exists but cannot be read
// (not opened, or bytes that do not decode whole as text, DecodeFileText); nothing is applied then.
// Lines end in CR LF, LF or a CR alone.
bool ReadSettingsFile(QString *error = nullptr);
// The same over the file's bytes, as DecodeFileText reads them.
bool ReadSettingsBytes(const QByteArray &bytes);
// Why the file could not be read at the last reading; empty when it was read or missing.
QString UnreadSettingsFile();
// The DataLocation value as it stands in the file when it does not read as one folder (a ";" in a
// plain value, a quote not closed or followed by more than a comment); empty when it was read or
// missing. Such a line is written back unchanged. Two apostrophes with nothing between, or blanks
// alone, are no folder.
QString UnreadableDataLocation();
// Replaces the file through a save file, so a failure keeps the old one; false and the reason then.
// A file the last reading could not read is left as it is. A DataLocation holding a line break (only
// the program folder can) is written as the key alone, which leaves the next start the default.
bool WriteSettingsFile(QString *error = nullptr);

// The reversible scrambling of a text: each byte of the text as the file keeps texts (FileTextBytes),
// plus its position, as two Windows-1252 letters; for a text of up to 1,024 bytes each stays one byte.
QString ScrambleText(const QString &text);
// ok is false when a pair does not give a character (a broken value). The bytes read as the file
// keeps texts: UTF-8 behind its mark, else the interface's code page, as older versions wrote them.
QString UnscrambleText(const QString &text, bool *ok = nullptr);

// The access password as the file keeps it: scrambled twice, in pieces of 512 bytes joined by "-"
// (one piece, as older versions wrote it, for a password of that length), so that any length reads
// back whole; ASCII or UTF-8 behind its mark, so that it reads back under either interface language.
QString ScrambledPassword(const QString &password);
// Nothing when the value is broken or gives no password.
std::optional<QString> UnscrambledPassword(const QString &stored);
