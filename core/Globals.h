#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

#include "core/VbDate.h"

class clsInstrument;

// The program-wide values every subsystem shares. They live as long as the program; the start-up
// window, the main window's load step, the defaults and the settings file write them.

// The application font as a plain description: core has no widgets, the main window turns it into a QFont.
struct AppFontDesc {
    QString name;        // empty until the settings file or the main window names one
    double size = 0;     // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int weight = 400;
    int charset = 0;
};

// One selectable gas of the catalogue.
struct GasCatalogEntry {
    bool Enabled = false;
    QString Name;
    bool Locked = false;
    QString Unit;
    float FullScale = 0;
    float Digit = 0;    // display resolution
    qint16 Points = 0;  // decimal places
    float Warning = 0;
    float Alarm = 0;
    float STEL = 0;     // -1: none
    float TWA = 0;      // -1: none
    float AutoCal = 0;  // calibration gas concentration
};

// The trend record handed to the trend-search window.
struct TrendSearchTargetType {
    qint32 SeqNo = 0;
    qint32 Types = 0;
    VbDate BaseDate;
};

inline constexpr int kGasChannels = 6;     // the database keeps six channel columns
inline constexpr int kCatalogEntries = 9;

// Folders and paths
extern QString gStartFolder;          // program folder: settings file, memory image, serial logs, exports
extern QString gDataLocationOverride; // "-D:" of the command line; wins over gDataLocation
extern QString gDataLocation;         // "DataLocation" of the settings file
extern QString gDataFolder;           // base folder + "Data": root of the trend value files
extern QString gDatabasePath;         // full path of "QM7T.mdb"
extern qint16 gLockFileNumber;
extern QString gDatabaseGuid;

// Command-line switches
extern bool gDebugMode;         // "-DEBUG"
extern bool gShowDebugControls; // "-DEBUG"
extern bool gModelSwitch;       // "-7T"

// Settings-file values
extern qint32 gExecuteCount;
extern bool gKeepSerialLogs;
extern QString gFactoryRecordSuffix;

// Link parameters
extern QString gCommSettings;
extern qint16 gCommPortNumber;
extern qint16 gCommTimeout;
extern qint16 gCommRetry;
extern qint16 gCommDelay;       // kept for the settings file only
extern bool gLinkReplySeen;     // the link received bytes since its last send

// What the instrument link is busy with.
enum BusyStateValue : qint32 {
    BusyIdle = 0,
    BusyLogDownload = 1,
    BusyZeroCalibration = 3,
    BusySpanCalibration = 4,
    BusyCompleteDownload = 5,
    BusyAutomaticDownload = 6,
    BusyFileExport = 8,
};
extern qint32 gBusyState;

// Automatic mode
extern bool gAutoLoad;
extern bool gAutoRemoveData;
extern bool gAutoTerminate;

// Looks, default channels and gas catalogue
extern AppFontDesc gAppFont;
extern bool gAppFontCreated;    // gAppFont is created on first use
extern std::array<qint32, kGasChannels> gGraphColors;  // red + 256 * green + 65536 * blue
extern std::array<float, kGasChannels> gCalibRange;
extern std::array<float, kGasChannels> gFactAutoCal;
extern std::array<bool, kGasChannels> gGasLocked;
extern std::array<std::array<GasCatalogEntry, kCatalogEntries>, kGasChannels> gGasCatalog;
// Default settings and default gas channels (include instrument/clsInstrument.h to use it).
extern clsInstrument gDefaultInstrument;

// Options
extern QString gSqlDateFormat;
extern QString gAccessPassword;
extern bool gPasswordAccepted;
extern QStringList gModelNames;  // the stored models in order (the log browser's tree roots)
extern std::array<float, 2> gPrintLineWidths;  // 0 data lines, 1 scale lines
extern bool gCompletelyView;
extern bool gCompletelyRead;
extern bool gCondensedView;
extern bool gExportRawData;
extern qint16 gTrendSearchBefore;
extern qint16 gTrendSearchAfter;
extern TrendSearchTargetType gTrendSearchTarget;
// The certificate flow: the data viewer's calibration-table row that holds the chosen record's
// readings before calibration, and whether the certificate form was left by its Print button.
extern qint32 gCertificateRow;
extern bool gCertificatePrint;
extern qint16 gLimitDays;
extern qint16 gCalUnitOnWait;
extern qint16 gCalSpanOnWait;
extern qint16 gCalSpanOffWait;

// Values the settings file carries for the main window (which owns the controls): it copies them in
// before the file is written and applies them after it is read.
struct MainWindowSettings {
    // The main window graph's own colours until the file names others: black scales, a light grey
    // background, a blue cursor.
    qint32 GraphScaleColor = 0;
    qint32 GraphBackColor = 15790320;
    qint32 GraphCursorColor = 16728128;
    std::array<bool, 3> DataSelect{};  // chkLog 0..2: group by serial number, station ID, user ID
    qint16 WindowState = 0;
    float Width = 0;   // twips
    float Height = 0;  // twips
};
extern MainWindowSettings gMainWindowSettings;

// Every value back to its initial value (zero, False, empty): for a fresh start and for tests.
void ResetGlobals();
