/*
 * Keeps the setting changes of one instrument as a list, filled from binary blocks or from the
 * database. Each change carries the whole setting image as hexadecimal text, the form in which it
 * is stored and in which getChangeData compares two images.
 */
#include "logs/events/clsSettingEvent.h"

#include <QFileInfo>
#include <QSqlQuery>

#include "core/Database.h"
#include "link/modBinaryDump.h"
#include "logs/LogRowReader.h"
#include "logs/events/SettingChangeDecoder.h"

namespace {
constexpr int kBlockSize = 256;
constexpr int kImageOffset = 8;

const EventLogKind kSettingEvents{14, QStringLiteral("Setting Events"), 5688,
                                  EventTable{QStringLiteral("Setting_Event"),
                                             {QStringLiteral("Dates"), QStringLiteral("ChangeDate"),
                                              QStringLiteral("Pno"), QStringLiteral("SettingData")},
                                             {1}}};
}  // namespace

clsSettingEvent::clsSettingEvent() : InstrumentEventRecord(kSettingEvents)
{
    ClearDatas();
}

void clsSettingEvent::ClearDatas()
{
    LogRecord::ClearDatas();
    m_changes.clear();
}

bool clsSettingEvent::SetData(const QByteArray &vData)
{
    // The image runs to the last byte of the block, so a shorter block would give fewer than 496
    // digits.
    if (vData.size() < kBlockSize)
        return false;
    Change c;
    c.ChangeDate = DumpDate(vData, 0);
    c.Pno = QString::number(DumpWord(vData, 6));
    // The date and the number take the first 8 bytes; the other 248 become 496 upper-case digits.
    c.SettingData = QString::fromLatin1(vData.mid(kImageOffset, kBlockSize - kImageOffset).toHex().toUpper());
    m_changes.append(c);
    return true;
}

bool clsSettingEvent::eventRows(QList<QVariantList> &rows, QString *) const
{
    rows.clear();
    // Read once, so that the rows of one store share the same Dates value.
    const QVariant now = DbDate(VbDate::now());
    for (const Change &c : m_changes)
        rows << QVariantList{now, DbDate(c.ChangeDate), c.Pno, c.SettingData};
    return true;
}

bool clsSettingEvent::ReLoad(QString *error)
{
    if (!InstrumentEventRecord::ReLoad(error))
        return false;
    // A database file that does not exist yet is no failure: there is just nothing to reload.
    if (!QFileInfo(DatabasePath()).isFile())
        return true;
    QSqlDatabase db = Database::connection(DatabasePath(), error);
    QSqlQuery q(db);
    if (!db.isOpen()
        || !DbSelect(q, QStringLiteral("Select SeqNo, Pno, ChangeDate, SettingData From Setting_Event Where RelNo = ? Order By SeqNo"),
                     {SeqNo()}, error))
        return false;
    // Rows are gathered apart from m_changes, so a date that cannot be read fails the reload
    // without leaving half a list. With no stored rows the present list stays.
    QList<Change> changes;
    while (q.next()) {
        Change c;
        c.SeqNo = q.value(0).toInt();
        c.Pno = q.value(1).toString();
        if (!LogRowReader(q, QStringLiteral("Setting_Event"), error, LogRowReader::Ruled).date(QStringLiteral("ChangeDate"), VbDate(), c.ChangeDate))
            return false;
        c.SettingData = q.value(3).toString();
        changes.append(c);
    }
    if (!changes.isEmpty())
        m_changes = changes;
    return true;
}

bool clsSettingEvent::getChangeData(const QString &oDat, const QString &dat, QStringList &chgDat, qint16 &cnt)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::getChangeData(oDat, dat, chgDat, cnt);
}
