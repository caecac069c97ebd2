/*
 * Builds the printer list afresh at each call and keeps the PDF file and the picked printer in one
 * shared state. The PDF entry comes last, so the list is never empty.
 */
#include "platform/Printers.h"

#include <QPrinterInfo>

namespace {
struct State {
    bool pdfRead = false;
    QString pdf;
    bool currentSet = false;
    QString current;
};

State &state()
{
    static State s;
    // The variable is read once, at first use, so a later setPdfFile is not overwritten by it.
    if (!s.pdfRead) {
        s.pdfRead = true;
        s.pdf = qEnvironmentVariable("QM7T_PDF_PRINTER");
    }
    return s;
}
}  // namespace

QString Printers::PdfDeviceName(const QString &file) { return QStringLiteral("PDF: ") + file; }

QString Printers::AskPdfDeviceName() { return QStringLiteral("PDF file"); }

namespace {
QString pdfEntry()
{
    const QString file = state().pdf;
    return file.isEmpty() ? Printers::AskPdfDeviceName() : Printers::PdfDeviceName(file);
}
}  // namespace

void Printers::setPdfFile(const QString &file)
{
    State &s = state();
    s.pdf = file;
    // The pick is dropped since it is held by name, and the PDF entry's name changes with its
    // file.
    s.currentSet = false;
    s.current.clear();
}

QString Printers::pdfFile() { return state().pdf; }

QStringList Printers::DeviceNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names << pdfEntry();
    return names;
}

int Printers::Count() { return int(DeviceNames().size()); }

QString Printers::DeviceName(int index) { return DeviceNames().value(index); }

QString Printers::CurrentDeviceName()
{
    State &s = state();
    if (s.currentSet)
        return s.current;
    // Not stored, so a changed system default is followed until SetCurrent picks one.
    const QString system = QPrinterInfo::defaultPrinterName();
    return system.isEmpty() ? pdfEntry() : system;
}

bool Printers::SetCurrent(int index)
{
    const QStringList names = DeviceNames();
    if (index < 0 || index >= names.size())
        return false;
    State &s = state();
    s.currentSet = true;
    s.current = names.at(index);
    return true;
}
