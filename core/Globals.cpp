/*
 * Holds the storage behind the program-wide values and gives each its start value. Other code
 * reads and assigns these variables directly, so a change is seen at once by whatever else uses
 * them. ResetGlobals repeats the start values by hand: a variable added here needs its own line
 * there, or its old value would survive a reset.
 */
#include "core/Globals.h"

#include "instrument/clsInstrument.h"

QString gStartFolder;
QString gDataLocationOverride;
QString gDataLocation;
QString gDataFolder;
QString gDatabasePath;
qint16 gLockFileNumber = 0;
QString gDatabaseGuid;

bool gDebugMode = false;
bool gShowDebugControls = false;
bool gModelSwitch = false;

qint32 gExecuteCount = 0;
bool gKeepSerialLogs = false;
QString gFactoryRecordSuffix;

QString gCommSettings;
qint16 gCommPortNumber = 0;
qint16 gCommTimeout = 0;
qint16 gCommRetry = 0;
qint16 gCommDelay = 0;
bool gLinkReplySeen = false;

qint32 gBusyState = BusyIdle;

bool gAutoLoad = false;
bool gAutoRemoveData = false;
bool gAutoTerminate = false;

AppFontDesc gAppFont;
bool gAppFontCreated = false;
std::array<qint32, kGasChannels> gGraphColors{};
std::array<float, kGasChannels> gCalibRange{};
std::array<float, kGasChannels> gFactAutoCal{};
std::array<bool, kGasChannels> gGasLocked{};
std::array<std::array<GasCatalogEntry, kCatalogEntries>, kGasChannels> gGasCatalog{};
// The header only forward-declares this type; defining and assigning the object needs the full
// class, hence the include above.
clsInstrument gDefaultInstrument;

QString gSqlDateFormat;
QString gAccessPassword;
bool gPasswordAccepted = false;
QStringList gModelNames;
std::array<float, 2> gPrintLineWidths{};
bool gCompletelyView = false;
bool gCompletelyRead = false;
bool gCondensedView = false;
bool gExportRawData = false;
qint16 gTrendSearchBefore = 0;
qint16 gTrendSearchAfter = 0;
TrendSearchTargetType gTrendSearchTarget;
qint32 gCertificateRow = 0;
bool gCertificatePrint = false;
qint16 gLimitDays = 0;
qint16 gCalUnitOnWait = 0;
qint16 gCalSpanOnWait = 0;
qint16 gCalSpanOffWait = 0;

MainWindowSettings gMainWindowSettings;

// Assigns into the existing objects, so a pointer to one of these variables stays valid across a
// reset.
void ResetGlobals()
{
    gStartFolder.clear();
    gDataLocationOverride.clear();
    gDataLocation.clear();
    gDataFolder.clear();
    gDatabasePath.clear();
    gLockFileNumber = 0;
    gDatabaseGuid.clear();
    gDebugMode = gShowDebugControls = gModelSwitch = false;
    gExecuteCount = 0;
    gKeepSerialLogs = false;
    gFactoryRecordSuffix.clear();
    gCommSettings.clear();
    gCommPortNumber = gCommTimeout = gCommRetry = gCommDelay = 0;
    gLinkReplySeen = false;
    gBusyState = BusyIdle;
    gAutoLoad = gAutoRemoveData = gAutoTerminate = false;
    // A new description carries its member defaults, so the weight returns to 400 rather than 0.
    gAppFont = AppFontDesc();
    gAppFontCreated = false;
    gGraphColors = {};
    gCalibRange = {};
    gFactAutoCal = {};
    gGasLocked = {};
    // Each of the 6 x 9 = 54 entries returns to its member defaults: disabled, unnamed, all
    // numbers 0.
    gGasCatalog = {};
    gDefaultInstrument = clsInstrument();
    gSqlDateFormat.clear();
    gAccessPassword.clear();
    gPasswordAccepted = false;
    gModelNames.clear();
    gPrintLineWidths = {};
    gCompletelyView = gCompletelyRead = gCondensedView = gExportRawData = false;
    gTrendSearchBefore = gTrendSearchAfter = 0;
    gTrendSearchTarget = TrendSearchTargetType();
    gCertificateRow = 0;
    gCertificatePrint = false;
    gLimitDays = 0;
    gCalUnitOnWait = gCalSpanOnWait = gCalSpanOffWait = 0;
    // Not all zero: the background colour returns to 15790320 and the cursor colour to 16728128.
    gMainWindowSettings = MainWindowSettings();
}
