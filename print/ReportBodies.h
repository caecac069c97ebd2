#pragma once

class QmPrinter;
class frmPrint;

// The body of the text report that print.DataType names, printed on target below the page header.
// A report kind without a body fails (std::invalid_argument): the run then prints nothing.
void PrintReportBody(frmPrint &print, QmPrinter &target);

// The property sheet of a stored log at the top of its report.
void PrintLogSummary(frmPrint &print, QmPrinter &target);
// The table of a stored log, copied from the calling window's table grid.
void PrintDataTable(frmPrint &print, QmPrinter &target);
