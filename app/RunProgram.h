#pragma once

class QApplication;

// The program from its first moment to its end, in the application given: the style and texts,
// the close requests of the session, the one running copy per folder, the command line, the
// start-up window and the main window. argv: the arguments as main received them, after the
// application took its own out of them (so that they match its arguments()). Returns the exit code.
int RunProgram(QApplication &app, const char *const *argv);
