#pragma once

class DataViewer;
class frmPrint;

// Lets the data viewer's print command print the viewed log through the print window: the trend
// as a graph, or the log's report with its table.
void AttachLogPrinting(DataViewer *viewer);
// Sets the print window up for the viewer's log as its print command does.
void PrepareLogPrint(frmPrint &print, DataViewer *viewer, bool graphPrintout);
