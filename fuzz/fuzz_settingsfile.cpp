// The settings file reader over any bytes: never crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>

#include "core/Globals.h"
#include "core/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetGlobals();
    ReadSettingsBytes(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    return 0;
}
