#include "logs/snapshot/clsSnapShots.h"

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "link/modBinaryDump.h"

namespace {
QString column(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}
}  // namespace

bool clsSnapShots::ReadImage(const QByteArray &image)
{
    bool ok = true;
    for (qint32 offset = AreaStart; offset < AreaEnd; offset += PageSize) {
        const QByteArray page = image.mid(offset, PageSize);
        if (page.size() < 2 || quint8(page[0]) != 0xEE || quint8(page[1]) != 0xEE)
            continue;
        const QString key = QString::number(offset) + QStringLiteral(" L");
        clsSnapShot *record = Item(key);
        if (!record)
            record = Add(key, 0);
        int st = 0;
        // A refused page stays in the collection but is never stored: the walk says so, so that the
        // download fails rather than let the instrument's memory be cleared of it.
        if (!record->SetHeader(page, st)) {
            ok = false;
            addFailLine(record->RefusalLine());
        }
        st += 2;
        try {
            record->SetData(page, st, 0);
        } catch (const std::out_of_range &) {
            // Kept out of the store as a refused page is, and said at every walk.
            ok = false;
            addFailLine(record->UnreadLine());
            continue;
        }
        const QString line = IdentityLine(record->GasBaseInfo(BaseInfo::SerialNo).toString(),
                                          record->GasBaseInfo(BaseInfo::StationID).toString(),
                                          record->GasBaseInfo(BaseInfo::UserID).toString());
        if (!IsAnnouncedLine(line) && gDebugMode) {
            setMessageString(GetResText(2001, {QStringLiteral("SnapShot")}));
            AddAnnouncedLine(line);
        }
    }
    return ok;
}

void clsSnapShots::Clear()
{
    m_announced.clear();
    LogCollection<clsSnapShot>::Clear();
}

QString clsSnapShots::IdentityLine(const QString &serial, const QString &station, const QString &user)
{
    return column(serial, 12) + column(station, 10) + column(user, 10);
}

bool clsSnapShots::IsAnnouncedLine(const QString &line) const
{
    const QString wanted = line.trimmed();
    for (const QString &held : m_announced)
        if (held.trimmed() == wanted)
            return true;
    return false;
}

void clsSnapShots::AddAnnouncedLine(const QString &line)
{
    if (m_announced.size() < AnnouncedSlots)
        m_announced << line;
}
