#include "logs/NullColumns.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include <QSqlQuery>
#include <QVariant>

#include "core/Database.h"
#include "core/ResourceStrings.h"
#include "core/Rounding.h"
#include "core/SqlIdentifier.h"

namespace {
// The log kinds (Log_head.Types) by family.
constexpr std::initializer_list<int> kTrends{1, 9, 2};
constexpr std::initializer_list<int> kIntervals{1, 9};
constexpr std::initializer_list<int> kBarHole{9};
constexpr std::initializer_list<int> kSnapshots{11, 13, 16};
constexpr std::initializer_list<int> kBenzene{16};
constexpr std::initializer_list<int> kAll{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 13, 14, 16};

struct Rule {
    const char *table;
    const char *column;  // "Gas#<field>": the field of any channel; "Gas6*": every field of channel 6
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
    // A snapshot's start and serial number find its rows. (A trend's start and interval are labels:
    // its file times the samples.)
    {"Log_head", "Interval", kTrends, NullMeaning::Empty},
    {"Log_head", "Dates", kSnapshots, NullMeaning::Refused},
    {"Log_head", "SerialNo", kSnapshots, NullMeaning::Refused},
    // The benzene-select snapshot's mode: none stored, none shown.
    {"Log_head", "LunchBreak", kBenzene, NullMeaning::Empty},
    // Shown as the last download, or a trend's start: none stored, none shown.
    {"Log_head", "Dates", kAll, NullMeaning::Empty},
    {"Log_head", "Last", kAll, NullMeaning::Empty},
    // A bar hole shows no temperature ("*****"): no road of it reads the channel.
    {"Log_head", "Gas6*", kBarHole, NullMeaning::Placeholder},
    // An interval trend does not read its temperature channel's statistics.
    {"Log_head", "Gas6Max", kIntervals, NullMeaning::Placeholder},
    {"Log_head", "Gas6Min", kIntervals, NullMeaning::Placeholder},
    {"Log_head", "Gas6Avr", kIntervals, NullMeaning::Placeholder},
    {"Log_head", "Gas6MaxDate", kIntervals, NullMeaning::Placeholder},
    {"Log_head", "Gas6MinDate", kIntervals, NullMeaning::Placeholder},
    // A trend's temperature is shown in its decimals and unit, never against a full scale or a low range.
    {"Log_head", "Gas6Full", kTrends, NullMeaning::Placeholder},
    {"Log_head", "Gas6LoFlag", kTrends, NullMeaning::Placeholder},
    // A trend channel's readings are sized by its range and unit, its low range where its flags read
    // values in it (LowRangeInUse); its statistics and alarm points are read in the range its flags give
    // (a statistic or point not stored is no value: "-----"). A snapshot's readings come scaled: a
    // range not stored shows them as none.
    {"Log_head", "Gas#Full", kTrends, NullMeaning::Refused},
    {"Log_head", "Gas#Point", kTrends, NullMeaning::Refused},
    {"Log_head", "Gas#Unit", kTrends, NullMeaning::Refused},
    {"Log_head", "Gas#Full_l", kTrends, NullMeaning::Refused},
    {"Log_head", "Gas#Point_l", kTrends, NullMeaning::Refused},
    {"Log_head", "Gas#Unit_l", kTrends, NullMeaning::Refused},
    {"Log_head", "Gas#Factor", kTrends, NullMeaning::Refused},
    {"Log_head", "Gas#LoFlag", kTrends, NullMeaning::Refused},
    // The time of a maximum or minimum not stored: none (no 1899 date), shown as no data.
    {"Log_head", "Gas#MaxDate", kAll, NullMeaning::Empty},
    {"Log_head", "Gas#MinDate", kAll, NullMeaning::Empty},
    // Snapshot and leak rows are found by their time and serial number; a row's IDs not stored are
    // empty ones. (A row's channel titles and ranges read as none: "----(---)", "-----".)
    {"SnapShot", "Dates", kAll, NullMeaning::Refused},
    {"SnapShot", "SerialNo", kAll, NullMeaning::Refused},
    {"SnapShot", "UserID", kAll, NullMeaning::Empty},
    {"SnapShot", "StationID", kAll, NullMeaning::Empty},
    {"Leak", "Dates", kAll, NullMeaning::Refused},
    {"Leak", "SerialNo", kAll, NullMeaning::Refused},
    {"Leak", "UserID", kAll, NullMeaning::Empty},
    {"Leak", "StationID", kAll, NullMeaning::Empty},
    {"Leak", "Mode", kAll, NullMeaning::Refused},
    // A history entry without a time stands after the dated ones, its time an empty cell; a value
    // of it not stored is none in its cell.
    {"cHistory", "Dates", kAll, NullMeaning::Empty},
    {"Bump", "Dates", kAll, NullMeaning::Empty},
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
    if (p.endsWith(u'*'))
        return column.startsWith(p.chopped(1));
    if (!p.startsWith(QLatin1String("Gas#")))
        return column == p;
    return channelOf(column) && column.size() == p.size() && QStringView(column).mid(4) == p.mid(4);
}

enum class ColumnType { Text, Number, Date };

ColumnType typeOf(const QString &column)
{
    static const QStringList texts{QStringLiteral("Names"), QStringLiteral("FolderID"), QStringLiteral("SerialNo"),
                                   QStringLiteral("UserID"), QStringLiteral("StationID"), QStringLiteral("Mode")};
    if (texts.contains(column) || column.endsWith(QLatin1String("Name")) || column.endsWith(QLatin1String("Unit"))
        || column.endsWith(QLatin1String("Unit_l")))
        return ColumnType::Text;
    if (column.endsWith(QLatin1String("Dates")) || column == QLatin1String("Last") || column.endsWith(QLatin1String("Date")))
        return ColumnType::Date;
    return ColumnType::Number;
}

// The values the record holds of a number column: whole ones of 16 bits, of 32 bits (a count never
// below none), or any finite single-precision number.
struct Range {
    double lowest, highest;
};

Range rangeOf(const QString &column)
{
    for (const char *field : {"Point", "Point_l", "LoFlag", "Sampling", "LunchBreak", "AH1"})
        if (column.endsWith(QLatin1String(field)))
            return {INT16_MIN, INT16_MAX};
    if (column == QLatin1String("Dcount"))
        return {0, INT32_MAX};
    if (column == QLatin1String("Interval"))
        return {INT32_MIN, INT32_MAX};
    return {-FLT_MAX, FLT_MAX};
}

// The resource text of why a stored value does not read as its column's kind, or does not fit the
// record (the same reasons the record's load gives); 0 when it reads.
int unreadable(const QVariant &value, const QString &column)
{
    switch (typeOf(column)) {
    case ColumnType::Text: return 0;
    case ColumnType::Date: return DbReadDate(value) ? 0 : 30746;
    case ColumnType::Number: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return 30742;
        const Range range = rangeOf(column);
        const double whole = range.highest == FLT_MAX ? d : RoundHalfEven(d);
        return std::isfinite(d) && whole <= range.highest && whole >= range.lowest ? 0 : 30747;
    }
    }
    return 0;
}

// Whether the rule refuses the log for the row's column: Null, or a value that is not of its kind;
// error names the column.
bool refusedValue(const QSqlRecord &row, const QString &table, const QString &column, int types, QString *error)
{
    if (!row.contains(column) || NullMeaningOf(table, column, types) != NullMeaning::Refused)
        return false;
    const QVariant value = row.value(column);
    const int why = value.isNull() ? 30741 : unreadable(value, column);
    if (why && error)
        *error = GetResText(why, {table, column});
    return why != 0;
}

bool isLowRangeColumn(const QString &column)
{
    for (const char *field : {"Full_l", "Point_l", "Unit_l", "Factor"})
        if (column.endsWith(QLatin1String(field)))
            return true;
    return false;
}

bool named(const QSqlRecord &head, int channel)
{
    return !head.value(GasColumn(channel, "Name")).toString().trimmed().isEmpty();
}

bool switchOn(const QSqlRecord &head, int types, int channel)
{
    // a switch that is neither yes nor no is one not stored
    const std::optional<bool> on = DbReadYesNo(head.value(GasColumn(channel, "Enable")));
    return on.value_or(NullSwitchOn(types, channel, named(head, channel)));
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
    Q_UNUSED(types);
    Q_UNUSED(channel);
    return named;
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
        if (refusedValue(row, table, row.fieldName(i), types, error))
            return false;
    return true;
}

bool LogRowsShowable(QSqlDatabase db, const QString &table, qint32 relNo, int types, QString *error)
{
    // Only the columns the rule judges are read, and of a text only whether it is stored: a Null
    // is all that refuses one, and rows of texts of megabytes are judged as fast as any.
    QStringList columns{QStringLiteral("RelNo")};
    const QSqlRecord all = db.record(table);
    for (int i = 0; i < all.count(); ++i) {
        const QString column = all.fieldName(i);
        if (NullMeaningOf(table, column, types) != NullMeaning::Refused)
            continue;
        const QString quoted = SqlIdentifier(column);
        columns << (typeOf(column) == ColumnType::Text
                        ? QStringLiteral("CASE WHEN typeof(%1) = 'null' THEN NULL ELSE '' END AS %1").arg(quoted)
                        : quoted);
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!DbSelect(q, QStringLiteral("Select %1 From %2 Where RelNo = ?").arg(columns.join(u','), table), {relNo}, error))
        return false;
    while (q.next())
        if (!RowShowable(q.record(), table, types, error))
            return false;
    return true;
}

bool LowRangeInUse(const QSqlRecord &head, int channel)
{
    bool number = false;
    const double flag = head.value(GasColumn(channel, "LoFlag")).toDouble(&number);
    return number && flag != 0;
}

bool LogHeadShowable(const QSqlRecord &head, int types, QString *error)
{
    // a channel not in use (no name, not switched on) has nothing to show, nor a low range not in use
    std::array<bool, 7> inUse{true};
    std::array<bool, 7> lowRange{true};
    for (int n = 1; n <= 6; ++n) {
        inUse[n] = named(head, n) || switchOn(head, types, n);
        lowRange[n] = LowRangeInUse(head, n);
    }
    const QString table = QStringLiteral("Log_head");
    for (int i = 0; i < head.count(); ++i) {
        const QString column = head.fieldName(i);
        const int n = channelOf(column);
        if (inUse[n] && (n == 0 || lowRange[n] || !isLowRangeColumn(column))
            && refusedValue(head, table, column, types, error))
            return false;
    }
    return true;
}
