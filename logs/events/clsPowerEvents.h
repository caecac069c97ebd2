#pragma once
#include "logs/events/LineEventCollection.h"
#include "logs/events/clsPowerEvent.h"

// The power area of one downloaded memory image: one record per block in use, each with its event.
class clsPowerEvents : public LineEventCollection<clsPowerEvent> {
public:
    bool ReadBinaryImage(const QByteArray &image) override
    {
        return walkArea(image, EventArea::Power, &usedBlock,
                        [this](clsPowerEvent &record, const QByteArray &block) {
            if (!record.SetData(block))
                return false;
            announce(record, QStringLiteral("Power Events"));
            return true;
        });
    }

protected:
    // "FD": one power event of date, time and on/off.
    bool readLine(clsPowerEvent &record, const QString &line, bool TestFlag) override
    {
        if (line.mid(2, 2) != QLatin1String("FD"))
            return true;
        if (line.size() < 24)
            return false;
        const bool r = record.SetDataF0(line, TestFlag);
        if (!TestFlag)
            announce(record, QStringLiteral("Power Events"));
        return r;
    }
};
