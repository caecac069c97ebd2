/*
 * Builds the SQL for three tables and runs it on the connection opened for the given path.
 * Log_head's column list is put together in code, because six gas channels repeat the same columns
 * under a numbered prefix; the two event tables are written out in full. The statements run in
 * turn, and the first that fails ends the call.
 */
#include "support/LogTables.h"

#include <QStringList>

#include "core/Database.h"

namespace TestSupport {
bool createLogTables(const QString &databasePath, QString *error)
{
    QStringList head{QStringLiteral("SeqNo Integer CONSTRAINT SeqNoKey PRIMARY KEY"), "Names Varchar(40)",
                     "UserID Varchar(20)", "StationID Varchar(20)", "SerialNo Varchar(20)", "RomNum Integer",
                     "Types Integer", "LogNo Integer", "Dcount Integer", "FolderID Varchar(10)", "Dates Date",
                     "Last Date", "Interval Integer", "Sampling Integer", "LunchBreak Integer", "LEL_lo Integer",
                     "LEL_hi Integer", "ppm_lo Integer", "ppm_hi Integer", "vol_lo Integer", "vol_hi Integer",
                     "AH1 Integer"};
    // One channel's columns without their prefix: the loop below turns "Full Float" into "Gas1Full
    // Float" up to "Gas6Full Float".
    const QStringList channel{"Name Varchar(20)", "Full Float", "Desit Float", "Enable YesNo", "Point Integer",
                              "Unit Varchar(5)", "Avr Float", "Max Float", "Min Float", "Warning Float",
                              "Alarm Float", "TWA Float", "STEL Float", "MaxDate Date", "MinDate Date",
                              "Ratio Float", "Full_l Float", "Desit_l Float", "Point_l Integer",
                              "Unit_l Varchar(5)", "Change Float", "Factor Float", "LoFlag Integer", "Third Float"};
    for (int n = 1; n <= 6; ++n)
        for (const QString &c : channel)
            head << QStringLiteral("Gas%1%2").arg(n).arg(c);
    head << QStringLiteral("Model Varchar(20)");
    // The upper limits follow Model at the table's end, apart from their channels' other columns.
    // Moving them into the channel list would change the column order for a reader that goes by
    // position.
    for (int n = 1; n <= 6; ++n)
        head << QStringLiteral("Gas%1UpperLimit Float").arg(n);
    const QStringList statements{
        QStringLiteral("Create Table Log_head (%1)").arg(head.join(u',')),
        QStringLiteral("Create Table Interval_Event (SeqNo Integer CONSTRAINT SeqNoKey PRIMARY KEY,RelNo Integer,"
                       "Datetimes Date,BaseDate Date,Gas1Event Integer,Gas2Event Integer,Gas3Event Integer,"
                       "Gas4Event Integer,Gas5Event Integer,Gas6Event Integer,CommonData Varchar(20))"),
        QStringLiteral("Create Table Alarm_Event (SeqNo Integer CONSTRAINT SeqNoKey PRIMARY KEY,RelNo Integer,"
                       "GasNo Integer,GasName VarChar(20),Alarm_Type Integer,Dates Date)")};
    QSqlDatabase db = Database::connection(databasePath, error);
    if (!db.isOpen())
        return false;
    // Tables made before a failing statement are not dropped here. A plain Create Table also fails
    // when the table exists, so this wants a database without them.
    for (const QString &s : statements)
        if (!DbExec(db, s, {}, error))
            return false;
    return true;
}
}  // namespace TestSupport
