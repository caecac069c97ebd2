#pragma once

class DataViewer;

// Lets the data viewer's print command print the viewed log through the print window: the trend
// as a graph, or the log's report with its table.
void AttachLogPrinting(DataViewer *viewer);
