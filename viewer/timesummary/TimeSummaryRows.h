#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

#include "core/VbDate.h"

// The entries the database holds about one instrument, by serial number, in time order: power on and
// off, setting changes, trouble events, interval-trend starts, ends and events, alarm events,
// alarm-trend recordings, calibrations and bump tests. Each entry fills one kind column.
namespace TimeSummary {
enum Column : int { No = 0, DateTime = 1, PowerEvent = 2, TroubleEvent = 3, IntervalTrend = 4, AlarmEvent = 5,
                    AlarmTrend = 6, Calibration = 7, BumpTest = 8, SettingEvent = 9, ColumnCount = 10 };

struct Row {
    std::optional<VbDate> time;  // none: the stored time does not read, or none is stored
    int column = PowerEvent;  // the kind column the entry fills
    QString text;
    qint32 colour = 0;        // of the kind cell (red + 256 green + 65536 blue); 0: none of its own
    bool powerOn = false;     // the whole row from the time column on is painted green
    // The text holds a stored name or unit that may be longer than a line shows: it is read whole
    // from the stored row seqNo (of the kind's table) where it must be whole.
    bool cut = false;
    qint32 seqNo = 0;
};

// "No", "Date Time" and the kind columns' headings.
QStringList Headings();
// The codes that an interval-trend event shows once for the whole instrument instead of per gas.
bool IsBodyEventCode(qint32 code);
// The rows of serialNo (as far as a line shows it: core/ShownText.h), ordered by time; within a second the interval-trend rows first (by their
// text, descending), then the other kinds, then power off and power on, each kind in the order
// read; the entries without a time last, in the same order among themselves. False with the reason
// when the database cannot be read.
bool ReadRows(const QString &databasePath, const QString &serialNo, std::vector<Row> &rows, QString *error);

// The texts of cut rows as stored, every name and unit whole (for an export); one reader serves a
// table's rows in turn.
class WholeRowTexts {
public:
    explicit WholeRowTexts(const QString &databasePath) : m_databasePath(databasePath) {}
    // The row's text, read again when it was cut; false with the reason when it cannot be read.
    bool text(const Row &row, QString &whole, QString *error);

private:
    QString m_databasePath;
    qint32 m_headSeqNo = 0;  // the interval trend whose names and units are kept
    QStringList m_names, m_units;
};
}  // namespace TimeSummary
