#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QtGlobal>

class LogRecord;
struct LogHeaderValues;

// The Log_head row of a stored log: written, looked up and loaded the same way by every log kind.

// Next key of a table: its highest SeqNo plus one, 1 for an empty table. Refused (false, with the
// reason) when the next count keys would not all fit in 32 bits.
bool NextSeqNo(QSqlDatabase db, const QString &table, qint32 &next, QString *error = nullptr, qint32 count = 1);

struct LogHeadInsert {
    qint32 seqNo = 0;
    qint32 types = 0;   // the log kind code
    qint32 romNum = 0;  // the instrument's program ROM number
    bool withLast = false;  // the Last column (interval trends)
    int channels = 6;       // channels 0 .. channels - 1 are written
    bool lowRange = true;   // the channels' Full_l, Desit_l, Point_l, Unit_l, Change and Factor
    bool upperLimit = true; // the channels' UpperLimit
    const LogHeaderValues *header = nullptr;  // written in place of the record's header when given
    bool withLogNo = true;  // the event kinds other than alarms leave LogNo, AH1 or Third Null
    bool withAH1 = true;
    bool withThird = true;
};
// Inserts the record's header and channels under insert.seqNo; every value bound. Columns left out
// stay Null.
bool InsertLogHead(QSqlDatabase db, const LogRecord &record, const LogHeadInsert &insert, QString *error = nullptr);

// Whether a row of this kind with the record's date, IDs and (when given) model is stored already;
// seqNo, when given, gets the first such row's SeqNo; rows, when given, receives every such row.
// Serial numbers that differ in letter case are two instruments.
struct StoredLogRow {
    qint32 seqNo = 0;
    QString names;
    QString folderId;
    qint32 logNo = 0;
};
bool FindStoredLog(QSqlDatabase db, const LogRecord &record, qint32 types, bool &found, QString *error = nullptr,
                   qint32 *seqNo = nullptr, QList<StoredLogRow> *rows = nullptr);

struct LogHeadLoad {
    qint32 types = 0;                // the log's kind where its row holds none: what a Null means (NullMeaningOf)
    QList<int> headerColumns;        // BaseInfo indexes the kind reads back
    bool modelAlways = false;        // ask for the model also when it is empty
    bool thirdAndUpperLimit = true;  // the kind keeps Third and UpperLimit
    bool upperLimit = true;          // ... UpperLimit too (with thirdAndUpperLimit)
    unsigned channelMask = 0x3F;     // bit n: channel n is read
    bool trendRules = false;         // channel 3 "H2_CO-H2" is blanked unless the "-7T" switch is on
    bool fixedTemperatureStats = false;  // channel 6 statistics are not read: -121 and the empty date
};
// Loads the row SeqNo (and ModelName) into the record's header and channel table, its texts whole
// or cut as the record asks (LogRecord::WholeTexts). A missing row is
// no failure (found false, nothing changed); a Null the kind cannot be shown without (LogHeadShowable)
// or a column that cannot be converted ends the load with false.
bool LoadLogHead(QSqlDatabase db, LogRecord &record, const LogHeadLoad &load, bool &found, QString *error = nullptr);

// A single-precision value as the database keeps it: its seven significant digits.
QVariant SingleToDb(float value);
