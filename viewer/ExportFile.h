#pragma once
#include <QString>

#include <functional>

class QSaveFile;
class QWidget;
class uclTsmGraph;

// What the Export commands of the data views share: the proposed file name, the save dialog with
// its overwrite question, and files written whole or not at all.
namespace ExportFile {
// The last file with the given extension, or "Sample.<extension>" in the program folder.
QString ProposedName(const QString &last, const QString &extension);
// The user's choice of file through the save dialog with the filters of resource filterText;
// filterIndex (0 the first) receives the chosen filter. Empty when cancelled or when an existing
// file is not to be replaced.
QString Choose(QWidget *parent, const QString &proposed, int filterText, int *filterIndex);
// An old file of that name stays until the new one is complete. False with the reason on failure.
bool Write(const QString &path, const std::function<bool(QSaveFile &)> &write, QString *error);
// Exported text is in the system's single-byte code page (Windows-1252).
bool WriteText(QSaveFile &file, const QString &text);
bool WriteText(const QString &path, const QString &text, QString *error);
// The graph's drawn picture as a bitmap.
bool WriteGraphPicture(const QString &path, const uclTsmGraph &graph, QString *error);
}  // namespace ExportFile
