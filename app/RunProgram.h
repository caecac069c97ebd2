#pragma once

class QApplication;

// The program from its first moment to its end, in the application given: the style and texts,
// the close requests of the session, the one running copy per folder, the command line, the
// start-up window and the main window. Returns the exit code.
int RunProgram(QApplication &app);
