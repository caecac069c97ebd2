#include "logs/NullColumns.h"

#include <array>
#include <initializer_list>

#include <QSqlQuery>
#include <QVariant>

#include "core/Database.h"
#include "core/ResourceStrings.h"

namespace {
// The log kinds (Log_head.Types) by family.
constexpr std::initializer_list<int> kTrends{1, 9, 2};
constexpr std::initializer_list<int> kIntervals{1, 9};
constexpr std::initializer_list<int> kAlarmTrend{2};
constexpr std::initializer_list<int> kSnapshots{11, 13, 16};
constexpr std::initializer_list<int> kTrendsAndSnapshots{1, 9, 2, 11, 13, 16};
constexpr std::initializer_list<int> kBenzene{16};
constexpr std::initializer_list<int> kAll{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 13, 14, 16};

struct Rule {
    const char *table;
    const char *column;  // "Gas#<field>": the field of any channel
    std::initializer_list<int> kinds;
    NullMeaning meaning;
};

// First match wins; a column no rule names takes its placeholder (rule: a column a kind never shows
// nor computes with never refuses its log). Log_head channel columns are ruled for a channel in use.
constexpr Rule kRules[] = {
    // The trend value file is named by the log's folder and name and sized by its count.
    {"Log_head", "Names", kTrends, NullMeaning::Refused},
    {"Log_head", "FolderID", kTrends, NullMeaning::Refused},
    {"Log_head", "Dcount", kTrends, NullMeaning::Refused},
    // A trend's start and interval time its samples; a snapshot's start and serial number find its rows.
    {"Log_head", "Dates", kTrendsAndSnapshots, NullMeaning::Refused},
    {"Log_head", "Interval", kTrends, NullMeaning::Refused},
    {"Log_head", "SerialNo", kSnapshots, NullMeaning::Refused},
    // Which time the alarm trend's start is (its sampling or its alarm).
    {"Log_head", "Sampling", kAlarmTrend, NullMeaning::Refused},
    // The benzene-select snapshot's mode: none stored, none shown.
    {"Log_head", "LunchBreak", kBenzene, NullMeaning::Empty},
    // Shown as the last download: none stored, none shown.
    {"Log_head", "Dates", kAll, NullMeaning::Empty},
    {"Log_head", "Last", kAll, NullMeaning::Empty},
    // An interval trend does not read its temperature channel's statistics.
    {"Log_head", "Gas6Max", kIntervals, NullMeaning::Placeholder},
    {"Log_head", "Gas6Min", kIntervals, NullMeaning::Placeholder},
    {"Log_head", "Gas6Avr", kIntervals, NullMeaning::Placeholder},
    {"Log_head", "Gas6MaxDate", kIntervals, NullMeaning::Placeholder},
    {"Log_head", "Gas6MinDate", kIntervals, NullMeaning::Placeholder},
    // A channel's readings are sized by its range and unit; a trend's statistics and alarm points
    // are read in the range its flags give (a statistic or point not stored is no value: "-----").
    {"Log_head", "Gas#Full", kTrendsAndSnapshots, NullMeaning::Refused},
    {"Log_head", "Gas#Point", kTrendsAndSnapshots, NullMeaning::Refused},
    {"Log_head", "Gas#Unit", kTrendsAndSnapshots, NullMeaning::Refused},
    {"Log_head", "Gas#Full_l", kTrendsAndSnapshots, NullMeaning::Refused},
    {"Log_head", "Gas#Point_l", kTrendsAndSnapshots, NullMeaning::Refused},
    {"Log_head", "Gas#Unit_l", kTrendsAndSnapshots, NullMeaning::Refused},
    {"Log_head", "Gas#Factor", kTrendsAndSnapshots, NullMeaning::Refused},
    {"Log_head", "Gas#LoFlag", kTrends, NullMeaning::Refused},
    // The time of a maximum or minimum not stored: none (no 1899 date), shown as no data.
    {"Log_head", "Gas#MaxDate", kAll, NullMeaning::Empty},
    {"Log_head", "Gas#MinDate", kAll, NullMeaning::Empty},
    // Snapshot and leak rows are found by their time and serial number; each row's titles are shown.
    {"SnapShot", "Dates", kAll, NullMeaning::Refused},
    {"SnapShot", "SerialNo", kAll, NullMeaning::Refused},
    {"SnapShot", "UserID", kAll, NullMeaning::Refused},
    {"SnapShot", "StationID", kAll, NullMeaning::Refused},
    {"SnapShot", "Gas#Name", kAll, NullMeaning::Refused},
    {"SnapShot", "Gas#Full", kAll, NullMeaning::Refused},
    {"SnapShot", "Gas#Point", kAll, NullMeaning::Refused},
    {"SnapShot", "Gas#Unit", kAll, NullMeaning::Refused},
    {"Leak", "Dates", kAll, NullMeaning::Refused},
    {"Leak", "SerialNo", kAll, NullMeaning::Refused},
    {"Leak", "UserID", kAll, NullMeaning::Refused},
    {"Leak", "StationID", kAll, NullMeaning::Refused},
    {"Leak", "Mode", kAll, NullMeaning::Refused},
    {"Leak", "Gas1Name", kAll, NullMeaning::Refused},
    {"Leak", "Gas1Full", kAll, NullMeaning::Refused},
    {"Leak", "Gas1Point", kAll, NullMeaning::Refused},
    {"Leak", "Gas1Unit", kAll, NullMeaning::Refused},
    {"Leak", "Gas4Name", kAll, NullMeaning::Refused},
    {"Leak", "Gas4Full", kAll, NullMeaning::Refused},
    {"Leak", "Gas4Point", kAll, NullMeaning::Refused},
    {"Leak", "Gas4Unit", kAll, NullMeaning::Refused},
    // A history entry's gas with a reading: its title, range, readings and their range flags (the low
    // range where a flag marks a reading in it).
    {"cHistory", "Dates", kAll, NullMeaning::Refused},
    {"Bump", "Dates", kAll, NullMeaning::Refused},
    {"cHistory", "Gas#Name", kAll, NullMeaning::Refused},
    {"cHistory", "Gas#Full", kAll, NullMeaning::Refused},
    {"cHistory", "Gas#Point", kAll, NullMeaning::Refused},
    {"cHistory", "Gas#Unit", kAll, NullMeaning::Refused},
    {"cHistory", "Gas#Before", kAll, NullMeaning::Refused},
    {"cHistory", "Gas#After", kAll, NullMeaning::Refused},
    {"cHistory", "Gas#LoFlag", kAll, NullMeaning::Refused},
    {"cHistory", "Gas#Full_l", kAll, NullMeaning::Refused},
    {"cHistory", "Gas#Point_l", kAll, NullMeaning::Refused},
    {"cHistory", "Gas#Unit_l", kAll, NullMeaning::Refused},
    {"Bump", "Gas#Name", kAll, NullMeaning::Refused},
    {"Bump", "Gas#Full", kAll, NullMeaning::Refused},
    {"Bump", "Gas#Point", kAll, NullMeaning::Refused},
    {"Bump", "Gas#Unit", kAll, NullMeaning::Refused},
    {"Bump", "Gas#Before", kAll, NullMeaning::Refused},
    {"Bump", "Gas#After", kAll, NullMeaning::Refused},
    {"Bump", "Gas#LoFlag", kAll, NullMeaning::Refused},
    {"Bump", "Gas#Judge", kAll, NullMeaning::Refused},
    {"Bump", "Gas#Full_l", kAll, NullMeaning::Refused},
    {"Bump", "Gas#Point_l", kAll, NullMeaning::Refused},
    {"Bump", "Gas#Unit_l", kAll, NullMeaning::Refused},
};

// The channel (1 to 6) of a channel column ("Gas3Max"), 0 for another column.
int channelOf(const QString &column)
{
    const bool channel = column.size() > 3 && column.startsWith(QLatin1String("Gas")) && column.at(3) >= u'1'
                         && column.at(3) <= u'6';
    return channel ? column.at(3).unicode() - u'0' : 0;
}

bool matches(const char *pattern, const QString &column)
{
    const QLatin1StringView p(pattern);
    if (!p.startsWith(QLatin1String("Gas#")))
        return column == p;
    return channelOf(column) && column.size() == p.size() && QStringView(column).mid(4) == p.mid(4);
}

// Whether the row's column holds Null and the rule refuses the log for it; error names the column.
bool refusedNull(const QSqlRecord &row, const QString &table, const QString &column, int types, QString *error)
{
    if (!row.contains(column) || !row.isNull(column) || NullMeaningOf(table, column, types) != NullMeaning::Refused)
        return false;
    if (error)
        *error = GetResText(30741, {table, column});
    return true;
}

bool named(const QSqlRecord &head, int channel)
{
    return !head.value(GasColumn(channel, "Name")).toString().trimmed().isEmpty();
}

bool switchOn(const QSqlRecord &head, int types, int channel)
{
    const QVariant enable = head.value(GasColumn(channel, "Enable"));
    return enable.isNull() ? NullSwitchOn(types, channel, named(head, channel)) : enable.toDouble() != 0;
}
}  // namespace

NullMeaning NullMeaningOf(const QString &table, const QString &column, int types)
{
    for (const Rule &rule : kRules)
        if (table.compare(QLatin1String(rule.table), Qt::CaseInsensitive) == 0 && matches(rule.column, column)) {
            for (int kind : rule.kinds)
                if (kind == types)
                    return rule.meaning;
        }
    return NullMeaning::Placeholder;
}

bool NullSwitchOn(int types, int channel, bool named)
{
    // (the leak check, kind 13, keeps its fourth channel's reading beside the first: shown when stored on)
    return named && !(types == 13 && channel == 4);
}

QString GasColumn(int channel, const char *field)
{
    return QStringLiteral("Gas%1%2").arg(channel).arg(QLatin1String(field));
}

bool ChannelSwitchOn(const QSqlRecord &head, int channel)
{
    return switchOn(head, head.value(QStringLiteral("Types")).toInt(), channel);
}

bool ChannelInUse(const QSqlRecord &head, int channel)
{
    return named(head, channel) || ChannelSwitchOn(head, channel);
}

bool RowShowable(const QSqlRecord &row, const QString &table, int types, QString *error)
{
    for (int i = 0; i < row.count(); ++i)
        if (refusedNull(row, table, row.fieldName(i), types, error))
            return false;
    return true;
}

bool HistoryEntryShowable(const QSqlRecord &row, const QString &table, int types, QString *error)
{
    const auto refused = [&](const QString &column) { return refusedNull(row, table, column, types, error); };
    const auto isReading = [&](const QString &column) {
        return !row.isNull(column) && row.value(column).toDouble() != -101;
    };
    for (int i = 0; i < row.count(); ++i)
        if (!row.fieldName(i).startsWith(QLatin1String("Gas")) && refused(row.fieldName(i)))
            return false;
    for (int n = 1; n <= 6; ++n) {
        const auto col = [n](const char *field) { return GasColumn(n, field); };
        if (!row.contains(col("Name")))
            continue;
        if (row.value(col("Name")).toString().trimmed().isEmpty() && !isReading(col("Before")) && !isReading(col("After")))
            continue;
        for (const char *f : {"Name", "Full", "Point", "Unit", "Before", "After", "LoFlag", "Judge"})
            if (refused(col(f)))
                return false;
        if (row.value(col("LoFlag")).toInt() == 0)
            continue;
        for (const char *f : {"Full_l", "Point_l", "Unit_l"})
            if (refused(col(f)))
                return false;
    }
    return true;
}

bool LogRowsShowable(QSqlDatabase db, const QString &table, qint32 relNo, int types, QString *error, RowCheck check)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!DbSelect(q, QStringLiteral("Select * From %1 Where RelNo = ?").arg(table), {relNo}, error))
        return false;
    while (q.next())
        if (!check(q.record(), table, types, error))
            return false;
    return true;
}

bool LogHeadShowable(const QSqlRecord &head, int types, QString *error)
{
    // a channel not in use (no name, not switched on) has nothing to show
    std::array<bool, 7> inUse{true};
    for (int n = 1; n <= 6; ++n)
        inUse[n] = named(head, n) || switchOn(head, types, n);
    const QString table = QStringLiteral("Log_head");
    for (int i = 0; i < head.count(); ++i) {
        const QString column = head.fieldName(i);
        if (inUse[channelOf(column)] && refusedNull(head, table, column, types, error))
            return false;
    }
    return true;
}
