#pragma once
#include <QString>

class clsInstrument;

// The snapshot step of a download, which no command of the program runs: walks the snapshot pages
// of the memory image at imagePath and stores each page as a log of its own for the instrument.
// False when the walk or a store failed (everything stored before stays stored); error says why.
bool ImportSnapShots(const QString &imagePath, const QString &modelName, clsInstrument *instrument,
                     QString *error = nullptr);
