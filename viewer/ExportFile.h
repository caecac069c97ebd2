#pragma once
#include <QString>

#include <functional>

class QWidget;
class uclTsmGraph;

// What the Export commands of the data views share: the proposed file name, the save dialog with
// its overwrite question, and files written whole or not at all.
namespace ExportFile {
// The last file with the given extension, or "Sample.<extension>" in the program folder.
QString ProposedName(const QString &last, const QString &extension);
// The user's choice of file through the save dialog with the filters of resource filterText, the
// first one proposed; filterIndex (0 the first) receives the chosen filter. The file to write, as
// the user confirmed it (Dialogs::saveFileName); empty when cancelled or not to be replaced.
QString Choose(QWidget *parent, const QString &proposed, int filterText, int *filterIndex);
// Text handed on in pieces; false stops the writing.
using TextSink = std::function<bool(const QString &)>;
// Exported text keeps every character (core/AnsiCodePage.h): it is written in the code page of the
// interface language, and written again from its start in UTF-8 behind a byte-order mark when a
// piece holds a character that code page lacks; write gives the same text each time it is called.
bool WriteTextFile(const QString &path, const std::function<bool(const TextSink &)> &write, QString *error);
bool WriteText(const QString &path, const QString &text, QString *error);
// The graph's drawn picture as a bitmap.
bool WriteGraphPicture(const QString &path, const uclTsmGraph &graph, QString *error);
}  // namespace ExportFile
