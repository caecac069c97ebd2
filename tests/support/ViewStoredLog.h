#pragma once
#include <QString>
#include <QtGlobal>

class LogBrowser;
class frmMain;

namespace TestSupport {
// Chooses a stored log of kind types in the browse list, as the user does (the log seqNo, or the
// first listed when seqNo is 0), and presses "View Data". Empty when it was opened, else the reason.
// paneMessages, when given, gets the number of messages shown once the row was chosen.
QString viewStoredLog(frmMain &w, LogBrowser &browser, int types, qint32 seqNo = 0, int *paneMessages = nullptr);
}  // namespace TestSupport
