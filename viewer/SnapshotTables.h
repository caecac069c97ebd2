#pragma once
#include <QString>

class clsSnapShot;
struct DataTableContext;

// The snapshot tables list the snapshots of one power-on period, oldest first.
// Normal operation (kind 11): a reading row and a status row per snapshot, status cells coloured.
bool FillSnapShotTable(const DataTableContext &ctx, QString *error);
// Benzene select (kind 16): the mode and the reading of the first named channel.
bool FillBenzeneTable(const DataTableContext &ctx, QString *error);
// The channel a benzene-select log shows, on the screen and in its export: the first named one; -1
// for none.
int BenzeneShownChannel(const clsSnapShot &rec);
// Leak check (kind 13): mode, channel 0 and, when enabled, channel 3; base rows yellow.
bool FillLeakTable(const DataTableContext &ctx, QString *error);
