#pragma once
#include <QString>
#include <QStringList>

#include "logs/LogCollection.h"
#include "logs/snapshot/clsSnapShot.h"

// The snapshot records that one walk over the snapshot pages of the memory image makes, one per
// page that carries the log marker, keyed by the page's offset and " L".
class clsSnapShots : public LogCollection<clsSnapShot> {
public:
    static constexpr qint32 AreaStart = 0x30000;
    // The interval-trend ring begins at 0x3E000 inside the snapshot area; its pages are the
    // interval walk's and are not read as snapshots.
    static constexpr qint32 AreaEnd = 0x3E000;
    static constexpr qint32 PageSize = 256;

    // Walks the snapshot pages of the image. A page that is refused or cannot be read is kept out of
    // the store and the walk goes on; the result is then false and FailLine names the page by its
    // number. A missing or unreadable image is a failure.
    bool ReadImage(const QByteArray &image) override;

    // Also forgets the instruments already announced.
    void Clear();

    // "serial(12)station(10)user(10)" of a record's identity, each column padded or cut.
    static QString IdentityLine(const QString &serial, const QString &station, const QString &user);
    bool IsAnnouncedLine(const QString &line) const;
    void AddAnnouncedLine(const QString &line);

private:
    static constexpr int AnnouncedSlots = 100;
    QStringList m_announced;
};
