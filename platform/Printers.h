#pragma once
#include <QString>
#include <QStringList>

// The installed printers as the program lists them, and the program's current printer.
// The list is the system's printers (QPrinterInfo) in its order and one more entry that prints into
// a PDF file, so that a machine without a printer can still print: into the file that setPdfFile or
// the environment variable QM7T_PDF_PRINTER names, or else into a file the user names when the
// job starts. Without any system printer the PDF entry is the current printer at start.
namespace Printers {

// The PDF entry's device name for a file.
QString PdfDeviceName(const QString &file);
// The PDF entry's device name when no file is set up: the file is asked for at each job.
QString AskPdfDeviceName();
// Sets up the PDF entry's file (empty: asked for at each job) and makes the current printer unset again.
void setPdfFile(const QString &file);
QString pdfFile();

QStringList DeviceNames();
int Count();
QString DeviceName(int index);  // empty outside the list

// The program's current printer: the system's default until the program picks another.
QString CurrentDeviceName();
// False (and nothing changed) outside the list.
bool SetCurrent(int index);

}  // namespace Printers
