#pragma once
#include <QString>

// The defaults that only set program-wide values. The main window's load step calls
// SetGasCatalogDefaults once; frmMain::SetDefaults calls SetProgramDefaults (and does its own
// widget steps) before the settings file is read, and again at the soft reset after a power-off.
// Channels that already have a full scale and a password that is set are kept, so a second run
// changes nothing the settings file gave.

void SetGasCatalogDefaults();
void SetProgramDefaults();

// The access password that applies when none is set, by the language of the text tables.
QString DefaultAccessPassword();
