#pragma once
#include "logs/events/EventCollection.h"

// An event collection that also reads the log's text-line form: each line names its record by its
// first two digits and its kind by the record code in characters 3 and 4.
template <class Record>
class LineEventCollection : public EventCollection<Record> {
public:
    // Fills a record from one line; with TestFlag set the line is only checked and a refused line is
    // appended to FailLine after a line break.
    bool SetDatas(const QString &vData, bool TestFlag)
    {
        bool result = false;
        QString line;
        if (vData.size() > 20) {
            for (const QChar c : vData)
                if (c.unicode() >= 32 && c.unicode() <= 126)
                    line += c;
            const QString number = line.left(2);
            if (number.size() == 2 && number.at(0).isDigit() && number.at(1).isDigit()) {
                const QString key = number + QStringLiteral(" L");
                Record *record = this->Item(key);
                if (!record)
                    record = this->Add(key, 0);
                result = readLine(*record, line, TestFlag);
            }
        }
        if (TestFlag && !result)
            this->setFailLine(this->FailLine() + QStringLiteral("\r\n") + line);
        return result;
    }

protected:
    // One cleaned line into its record; a code the kind does not know is accepted and ignored.
    virtual bool readLine(Record &record, const QString &line, bool TestFlag) = 0;
};
