#pragma once
#include <QString>

namespace TestSupport {
// The next printer choice of the scripted dialog service answers OK with the PDF printer that
// prints into file (set up with Printers::setPdfFile).
void choosePdfPrinter(const QString &file);
}  // namespace TestSupport
