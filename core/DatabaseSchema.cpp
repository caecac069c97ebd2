#include "core/DatabaseSchema.h"

#include "core/Database.h"
#include "core/DatabaseQuickCheck.h"
#include "core/DbErrorText.h"
#include "core/FileErrorText.h"
#include "core/ResourceStrings.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>

namespace {
const QString kSeqNoKey = QStringLiteral("SeqNo Integer CONSTRAINT SeqNoKey PRIMARY KEY");

QString table(const QString &name, const QStringList &columns)
{
    return QStringLiteral("Create Table ") + name + QStringLiteral(" (") + columns.join(QLatin1Char(','))
           + QStringLiteral(");");
}

// Six copies of a channel block, channel 1 first; "{n}" stands for the channel number.
QStringList channels(const QStringList &block, const QStringList &extraFor5And6 = {})
{
    QStringList out;
    for (int n = 1; n <= 6; ++n) {
        const QString num = QString::number(n);
        for (const QString &c : block)
            out << QString(c).replace(QLatin1String("{n}"), num);
        if (n >= 5)
            for (const QString &c : extraFor5And6)
                out << QString(c).replace(QLatin1String("{n}"), num);
    }
    return out;
}

QStringList snapshotChannels()
{
    return channels({"Gas{n}Name Varchar(20)", "Gas{n}Full Float", "Gas{n}Desit Float", "Gas{n}Point Integer",
                     "Gas{n}Unit Varchar(5)", "Gas{n}Enable YesNo", "Gas{n}val Float", "Gas{n}sts Integer"});
}

QStringList historyColumns(bool withJudge)
{
    QStringList block{"Gas{n}Name Varchar(20)", "Gas{n}Full Float", "Gas{n}Desit Float", "Gas{n}Point Integer",
                      "Gas{n}Unit Varchar(5)", "Gas{n}Ratio Float", "Gas{n}Enable YesNo", "Gas{n}Before Float",
                      "Gas{n}After Float"};
    if (withJudge)
        block << "Gas{n}Judge Integer";
    block << "Gas{n}LoFlag Integer" << "Gas{n}Full_l Float" << "Gas{n}Desit_l Float" << "Gas{n}Point_l Integer"
          << "Gas{n}Unit_l Varchar(5)" << "Gas{n}Change Float" << "Gas{n}Factor Float";
    return QStringList{kSeqNoKey, "RelNo Integer", "UserID Varchar(20)", "StationID Varchar(20)",
                       "SerialNo Varchar(20)", "WriteDates Date", "Dates Date", "LunchBreak Integer",
                       "DockSerialNo Varchar(20)"}
           + channels(block);
}

QStringList eventColumns()
{
    return {kSeqNoKey, "RelNo Integer", "GasNo Integer", "GasName VarChar(20)", "Alarm_Type Integer", "Dates Date"};
}

QString dbError(const QSqlDatabase &db, const QSqlQuery *q = nullptr)
{
    return DbErrorText(q ? q->lastError() : db.lastError(), db);
}

// Builds the whole schema in the file at temp; false with the reason on any failure.
bool buildSchema(const QString &temp, QString *error)
{
    const QString name = QStringLiteral("qm7t-create:") + QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(temp);
        // Begun and committed as statements of their own: the driver's own commit keeps no SQLite code,
        // without which a write past the file size limit could not be told from another I/O error.
        QSqlQuery q(db);
        if (!db.open()) {
            *error = dbError(db);
        } else if (!q.exec(QStringLiteral("Begin"))) {
            *error = dbError(db, &q);
        } else {
            ok = true;
            for (const QString &statement : DatabaseSchemaStatements()) {
                if (!q.exec(statement)) {
                    *error = dbError(db, &q);
                    ok = false;
                    break;
                }
            }
            if (ok && !q.exec(QStringLiteral("Commit"))) {
                *error = dbError(db, &q);
                ok = false;
            }
            if (!ok)
                QSqlQuery(db).exec(QStringLiteral("Rollback"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
}  // namespace

QStringList DatabaseSchemaStatements()
{
    QStringList s;
    s << table("Log_head",
               QStringList{kSeqNoKey, "Names Varchar(40)", "UserID Varchar(20)", "StationID Varchar(20)",
                           "SerialNo Varchar(20)", "RomNum Integer", "Types Integer", "LogNo Integer",
                           "Dcount Integer", "FolderID Varchar(10)", "Dates Date", "Last Date", "Interval Integer",
                           "Sampling Integer", "LunchBreak Integer", "LEL_lo Integer", "LEL_hi Integer",
                           "ppm_lo Integer", "ppm_hi Integer", "vol_lo Integer", "vol_hi Integer", "AH1 Integer"}
                   + channels({"Gas{n}Name Varchar(20)", "Gas{n}Full Float", "Gas{n}Desit Float",
                               "Gas{n}Enable YesNo", "Gas{n}Point Integer", "Gas{n}Unit Varchar(5)",
                               "Gas{n}Avr Float", "Gas{n}Max Float", "Gas{n}Min Float", "Gas{n}Warning Float",
                               "Gas{n}Alarm Float", "Gas{n}TWA Float", "Gas{n}STEL Float", "Gas{n}MaxDate Date",
                               "Gas{n}MinDate Date", "Gas{n}Ratio Float", "Gas{n}Full_l Float",
                               "Gas{n}Desit_l Float", "Gas{n}Point_l Integer", "Gas{n}Unit_l Varchar(5)",
                               "Gas{n}Change Float", "Gas{n}Factor Float", "Gas{n}LoFlag Integer",
                               "Gas{n}Third Float"})
                   + QStringList{"Model Varchar(20)"});
    s << table("Interval_Data", QStringList{kSeqNoKey, "RelNo Integer", "Datetimes Date", "EvtTime Date"}
                                    + channels({"Gas{n}Value Float", "Gas{n}cnt Integer"}));
    s << table("Interval_Event", {kSeqNoKey, "RelNo Integer", "Datetimes Date", "BaseDate Date", "Gas1Event Integer",
                                  "Gas2Event Integer", "Gas3Event Integer", "Gas4Event Integer", "Gas5Event Integer",
                                  "Gas6Event Integer", "CommonData Varchar(20)"});
    s << table("Alarm_Data", {kSeqNoKey, "RelNo Integer", "Datetimes Date", "Gas1Value Float", "Gas2Value Float",
                              "Gas3Value Float", "Gas4Value Float", "Gas5Value Float", "Gas6Value Float"});
    s << table("SnapShot", QStringList{kSeqNoKey, "RelNo Integer", "UserID Varchar(20)", "StationID Varchar(20)",
                                       "SerialNo Varchar(20)", "WriteDates Date", "Dates Date"}
                               + snapshotChannels());
    s << table("Leak", QStringList{kSeqNoKey, "RelNo Integer", "UserID Varchar(20)", "StationID Varchar(20)",
                                   "SerialNo Varchar(20)", "FolderID Varchar(10)", "Mode Varchar(5)",
                                   "WriteDates Date", "Dates Date"}
                           + snapshotChannels());
    s << table("Bump", historyColumns(true));
    s << table("cHistory", historyColumns(false));
    s << table("cLatestHist",
               QStringList{kSeqNoKey, "UserID Varchar(20)", "StationID Varchar(20)", "SerialNo Varchar(20)",
                           "WriteDates Date", "CalLimit Integer", "DockSerialNo Varchar(20)"}
                   + channels({"Gas{n}Name Varchar(20)", "Gas{n}Full Float", "Gas{n}Desit Float",
                               "Gas{n}Point Integer", "Gas{n}Unit Varchar(5)", "Gas{n}Ratio Float",
                               "Gas{n}Enable YesNo", "Gas{n}AutoCal Float", "Gas{n}CalDate Date",
                               "Gas{n}Before Float", "Gas{n}After Float", "Gas{n}BeforeUnit Varchar(5)",
                               "Gas{n}AfterUnit Varchar(5)"},
                              {"Gas{n}AutoCalisLo YesNo", "Gas{n}BeforeLoFlag YesNo", "Gas{n}AfterLoFlag YesNo",
                               "Gas{n}Point_l Integer", "Gas{n}Unit_l Varchar(5)"}));
    s << table("cLatestBumpHist",
               QStringList{kSeqNoKey, "UserID Varchar(20)", "StationID Varchar(20)", "SerialNo Varchar(20)",
                           "WriteDates Date", "BumpLimit Integer", "DockSerialNo Varchar(20)"}
                   + channels({"Gas{n}Name Varchar(20)", "Gas{n}Full Float", "Gas{n}Desit Float",
                               "Gas{n}Point Integer", "Gas{n}Unit Varchar(5)", "Gas{n}Ratio Float",
                               "Gas{n}Enable YesNo", "Gas{n}Concentration Float", "Gas{n}BumpDate Date",
                               "Gas{n}Result Float", "Gas{n}BeforeUnit Varchar(5)", "Gas{n}AfterUnit Varchar(5)"},
                              {"Gas{n}ConcentrationLoFlag YesNo", "Gas{n}ResultLoFlag YesNo",
                               "Gas{n}Point_l Integer", "Gas{n}Unit_l Varchar(5)"}));
    s << table("Alarm_Event", eventColumns());
    s << table("Trouble_Event", eventColumns());
    s << table("Power_Event", {kSeqNoKey, "RelNo Integer", "LogCnt Long", "Dates Date", "Power_Type YesNo"});
    // Long texts are LongText: SQLite takes a type without "TEXT" in its name as numeric and would
    // turn a text of digits (a setting image, a laboratory name) into a number.
    s << table("Setting_Event",
               {kSeqNoKey, "RelNo Integer", "ChangeDate Date", "Pno VarChar(5)", "Dates Date", "SettingData LongText"});
    s << table("T_CERTIFICATE", {"C_NUMBER Integer CONSTRAINT C_NUMBER PRIMARY KEY", "CERTIFICATE VarChar(50)",
                                 "SeqNo Integer", "RelNo Integer", "LABO_NAME LongText", "LABO_ADDRESS LongText",
                                 "STANDARD LongText", "TRACEABILITY LongText", "ENVIRONMENTAL LongText",
                                 "OBSERVATIONS LongText", "EXECUTOR VarChar(40)"});
    s << table("M_RIGHTUSE", {"[OBJECT] VarChar(50) CONSTRAINT [OBJECT] PRIMARY KEY", "ADMIN VarChar(12)"});
    s << table("SensorHistory", {"RelNo Integer", "Dates Date", "SensorNo Integer", "gasName Varchar(20)",
                                 "FullScale Float", "SerialNo Varchar(20)", "UserID Varchar(20)",
                                 "StationID Varchar(20)"});
    return s;
}

bool CreateDatabaseFile(const QString &path, QString *error)
{
    QString reason;
    if (QFileInfo::exists(path))
        return true;
    const QFileInfo target(path);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open()) {
        reason = FileErrorText(temp);
    } else {
        temp.close();
        temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                            | QFileDevice::ReadOther);
        const bool built = buildSchema(temp.fileName(), &reason);
        // said of the file being made, which the user knows, not of its temporary name
        reason.replace(QDir::toNativeSeparators(QFileInfo(temp.fileName()).absoluteFilePath()),
                       QDir::toNativeSeparators(target.absoluteFilePath()));
        if (built) {
            // rename never replaces: a file that appeared meanwhile is kept and ours dropped.
            if (temp.rename(target.absoluteFilePath()))
                temp.setAutoRemove(false);
            else if (!QFileInfo::exists(path))
                reason = FileErrorText(temp);
        }
    }
    if (!reason.isEmpty() && error)
        *error = reason;
    return reason.isEmpty();
}

namespace {
// Whether another program holds the file inside a transaction, reading or writing: asked for the
// whole file through a connection of its own, which waits once. A reader leaves a writer every
// statement but its commit, so the opening would otherwise wait as long at each commit of its upgrade.
// The connection is closed at once, so that nothing of it stays held.
bool heldByOther(const QString &path)
{
    const QString name = QStringLiteral("qm7t-hold-probe");
    bool busy = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("Begin Exclusive")))
                QSqlQuery(db).exec(QStringLiteral("Rollback"));
            else
                busy = DbResultCode(q.lastError()) == DbResult::Busy;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return busy;
}
}  // namespace

bool CheckDatabaseFile(const QString &path, QString *reason, bool *inUse, bool *unopened)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (inUse)
        *inUse = false;
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (unopened)
        *unopened = !opened;
    if (!opened)
        return fail(FileErrorText(file));
    const QByteArray head = file.read(32);
    const qint64 size = file.size();
    file.close();
    if (size == 0)
        return fail(GetResText(30412));
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")
        return fail(GetResText(30413));
    if (heldByOther(path)) {
        if (inUse)
            *inUse = true;
        return fail(GetResText(30406));
    }
    QString error;
    QSqlDatabase db = Database::connection(path, &error);
    QSqlQuery q(db);
    // The first read takes the engine through the file's header and its list of tables: a file that
    // is no database, or whose header counts more pages than it holds, fails here. One that another
    // program holds fails too, and is no damaged file.
    if (!db.isOpen() || !DbSelect(q, QStringLiteral("Select name From sqlite_master"), {}, &error)) {
        if (inUse)
            *inUse = DbResultCode(q.lastError()) == DbResult::Busy;
        return fail(error.isEmpty() ? GetResText(30416) : error);
    }
    // A last page cut short is still counted; the engine would read it as zeros.
    qint64 pageSize = 0, pages = 0;
    if (DbSelect(q, QStringLiteral("PRAGMA page_size")) && q.next())
        pageSize = q.value(0).toLongLong();
    if (DbSelect(q, QStringLiteral("PRAGMA page_count")) && q.next())
        pages = q.value(0).toLongLong();
    const qint64 held = QFileInfo(path).size();
    if (held < pageSize * pages)
        return fail(GetResText(30414, {held, pageSize * pages}));
    // Damage inside the file (a page overwritten) shows only where it is read: the quick check reads
    // every page once, so that it is said now and not by each store of the next download.
    QString damage;
    bool busy = false;
    if (!DatabaseQuickCheck(path, &damage, &busy)) {
        if (inUse)
            *inUse = busy;
        return fail(busy ? GetResText(30406) : GetResText(30365, {damage}));
    }
    return true;
}

QStringList MissingTables(const QSqlDatabase &db)
{
    QSet<QString> present;
    QSqlQuery q(db);
    if (DbSelect(q, QStringLiteral("Select name From sqlite_master Where type = 'table'")))
        while (q.next())
            present.insert(q.value(0).toString().toLower());
    // SensorHistory's rows come from outside: a database another program made may well lack it, and
    // its readers say so where its rows would be shown.
    const QString optional = QStringLiteral("SensorHistory");
    QStringList missing;
    for (const QString &statement : DatabaseSchemaStatements()) {
        const QString name = statement.section(QLatin1Char(' '), 2, 2);
        if (!present.contains(name.toLower()) && name != optional)
            missing << name;
    }
    return missing;
}

namespace {
struct Column {
    QString name;
    QString type;
    bool primaryKey = false;
};

QList<Column> columnsOf(const QSqlDatabase &db, const QString &table)
{
    QList<Column> columns;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        while (q.next())
            columns << Column{q.value(1).toString(), q.value(2).toString(), q.value(5).toInt() > 0};
    return columns;
}

const Column *findColumn(const QList<Column> &columns, const QString &name)
{
    for (const Column &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// How SQLite takes a column's values by its declared type.
QString affinity(const QString &declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return QStringLiteral("INTEGER");
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return QStringLiteral("TEXT");
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return QStringLiteral("BLOB");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

// Calls compare(table, the open database's columns, the schema's columns) for each table of the
// schema that the open database has.
template <class Compare>
void compareWithSchema(const QSqlDatabase &db, Compare compare)
{
    const QString name = QStringLiteral("qm7t-schema");
    {
        QSqlDatabase schema = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        schema.setDatabaseName(QStringLiteral(":memory:"));
        schema.open();
        for (const QString &statement : DatabaseSchemaStatements()) {
            QSqlQuery(schema).exec(statement);
            const QString table = statement.section(QLatin1Char(' '), 2, 2);
            const QList<Column> present = columnsOf(db, table);
            if (!present.isEmpty())
                compare(table, present, columnsOf(schema, table));
        }
    }
    QSqlDatabase::removeDatabase(name);
}
}  // namespace

QStringList MissingColumns(const QSqlDatabase &db)
{
    QStringList missing;
    compareWithSchema(db, [&](const QString &table, const QList<Column> &present, const QList<Column> &schema) {
        for (const Column &column : schema)
            if (!findColumn(present, column.name))
                missing << table + QLatin1Char('.') + column.name;
    });
    return missing;
}

QStringList WrongKeyColumns(const QSqlDatabase &db)
{
    QStringList wrong;
    compareWithSchema(db, [&](const QString &table, const QList<Column> &present, const QList<Column> &schema) {
        for (const Column &column : schema) {
            const bool key = column.primaryKey || column.name == QLatin1String("SeqNo")
                             || column.name == QLatin1String("RelNo");
            const Column *found = findColumn(present, column.name);
            if (key && found && affinity(found->type) != affinity(column.type))
                wrong << GetResText(30472, {table + QLatin1Char('.') + column.name,
                                            found->type.isEmpty() ? affinity(found->type) : found->type, column.type});
        }
    });
    return wrong;
}
