#pragma once
#include <QString>
#include <QStringList>

// The switches of the command line, found anywhere in its text, in any letter case, without
// separators: "-DEBUG" (debug messages and controls), "-D:" and a folder (the data location; a folder
// with blanks in double quotes), "-7T" (model extras).
struct CommandLineSwitches {
    bool debug = false;
    QString dataLocation;
    bool modelSwitch = false;
    // "-D:" opens a double quote that the folder does not close: no folder can be told from it, and
    // the program must not fall back on another one.
    bool malformed = false;
    // The folder's name holds bytes that are not UTF-8: its text names another folder.
    bool folderNotText = false;
};

CommandLineSwitches ParseCommandLine(const QString &line);
// The argument text after the program's path, as one line: an argument holding a blank is put back
// in double quotes (after its "-D:" when it begins with one), as a shell took them off.
QString CommandLineText(const QStringList &arguments);
// The switches of the program's arguments (after its path): as the line of CommandLineText, but the
// folder of "-D:" is taken from its own argument, so that a name with blanks and double quotes
// reaches the program whole; quotes the shell left around it are dropped. native: the same
// arguments as the system gave them, in bytes, to tell a folder whose name the text does not keep.
CommandLineSwitches ParseArguments(const QStringList &arguments, const QList<QByteArray> &native = {});
// Sets gDebugMode, gShowDebugControls, gDataLocationOverride and gModelSwitch.
void ApplyCommandLine(const CommandLineSwitches &switches);
