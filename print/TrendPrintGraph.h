#pragma once

class frmPrint;

// Fills the print window's graph with its interval trend (DataType 1) or alarm trend (any other):
// one series per channel, a dual-range channel in the unit UnitIR names, the points, the event
// marks and the titles. Fails (std::exception) on a record it cannot draw.
void LoadTrendPrintGraph(frmPrint &print);
