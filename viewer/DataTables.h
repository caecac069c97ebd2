#pragma once
#include <QString>

class LogBrowser;
class frmMain;
struct DataTableContext;

// Fills the data table of the selection's kind (Types) from its reloaded record or, for the
// event and sensor-history kinds, from the database. Kinds without a table leave it alone. False
// with the reason when the data cannot be read; the table is then left empty.
bool FillDataTableOf(const DataTableContext &ctx, QString *error);

// Sets the window's FillDataTable hook: the table of the browser's selection into vfgBrowse, drawn
// once when it is complete.
void AttachDataTables(frmMain *window, LogBrowser *browser);
