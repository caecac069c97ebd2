#include "viewer/SelectedLog.h"

#include <QSqlQuery>

#include "browser/BrowseDatasType.h"
#include "browser/LogHeadQuery.h"
#include "core/Database.h"
#include "core/IdText.h"
#include "core/ShownText.h"
#include "logs/LogRowReader.h"

bool OpenSelectedLog(const QString &databasePath, const BrowseDatasType &selection, SelectedLog &log,
                     QString *error, bool wholeTexts)
{
    log = SelectedLog();
    log.db = Database::connection(databasePath, error);
    if (!log.db.isOpen())
        return false;
    LogCondition condition;
    condition.add(QStringLiteral("SeqNo"), selection.SeqNo);
    QSqlQuery q(log.db);
    const auto text = [wholeTexts](const QString &column) {
        return wholeTexts ? column : ShownStartSql(column);
    };
    const QString columns = QStringList{QStringLiteral("SeqNo"), text(QStringLiteral("SerialNo")), text(QStringLiteral("UserID")),
                                        QStringLiteral("Dates"), text(QStringLiteral("StationID"))}
                                .join(QStringLiteral(", "));
    if (!SelectLogHead(q, columns, selection.ModelName(), condition, QString(), error))
        return false;
    if (!q.next())
        return true;
    log.found = true;
    log.relNo = q.value(0).toInt();
    // an ID not stored, or blank, is shown as its dashes on every road
    log.serialNo = BlankIdText(q.value(1).toString(), IdSerial);
    log.userId = BlankIdText(q.value(2).toString(), IdUser);
    log.stationId = BlankIdText(q.value(4).toString(), IdStation);
    // a last download not stored is none: the empty date, shown as an empty cell
    return LogRowReader(q, QStringLiteral("Log_head"), error, LogRowReader::Ruled).date(QStringLiteral("Dates"), VbDate::emptyDate(), log.dates);
}
