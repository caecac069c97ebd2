#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

#include "link/modBinaryDump.h"

class clsInstrument;

// What every collection of the log record family shares, whatever its record class.
class LogCollectionBase {
public:
    virtual ~LogCollectionBase() = default;

    QString ModelName() const { return m_modelName; }
    void setModelName(const QString &name) { m_modelName = name; }
    clsInstrument *Instruments() const { return m_instruments; }
    void setInstruments(clsInstrument *instrument) { m_instruments = instrument; }
    QString MessageString() const { return m_messageString; }
    void setMessageString(const QString &text) { m_messageString = text; }
    QString FailLine() const { return m_failLine; }
    void setFailLine(const QString &text) { m_failLine = text; }
    // One more line for FailLine, after those a walk gave before.
    void addFailLine(const QString &line)
    {
        m_failLine = m_failLine.isEmpty() ? line : m_failLine + QStringLiteral("\r\n") + line;
    }

    virtual qint32 Count() const = 0;
    // Parses the memory image at fpath into new records; false when nothing could be read or the walk
    // stopped on a failure (the records found before stay).
    bool ReadBinaryLog(const QString &fpath)
    {
        QByteArray image;
        return LoadImage(fpath, image) && ReadImage(image);
    }
    // The same over an image already in memory.
    virtual bool ReadImage(const QByteArray &image) = 0;

protected:
    // The whole memory image at fpath for a walk; a missing or unreadable image is a failure, named
    // in FailLine.
    bool LoadImage(const QString &fpath, QByteArray &image)
    {
        QString error;
        if (LoadDumpImage(fpath, image, &error))
            return true;
        setFailLine(QStringLiteral("%1: %2").arg(fpath, error));
        return false;
    }

private:
    QString m_modelName;
    clsInstrument *m_instruments = nullptr;
    QString m_messageString;
    QString m_failLine;
};

// An ordered keyed collection of records: insertion order, 1-based positions, unique keys.
template <class Record>
class LogCollection : public LogCollectionBase {
    struct Entry {
        QString key;  // the collection's key, kept whatever the record's own Key becomes
        std::unique_ptr<Record> record;
    };
    using Iterator = typename std::vector<Entry>::iterator;

public:
    // A new record under key (nullptr when the key is taken), given the collection's model and instrument.
    Record *Add(const QString &key, qint32 SeqNos)
    {
        if (m_index.contains(key))
            return nullptr;
        auto record = std::make_unique<Record>();
        record->setKey(key);
        record->setSeqNo(SeqNos);
        record->setModelName(ModelName());
        if (Instruments())
            record->setInstrument(Instruments());
        Record *r = record.get();
        m_index.insert(key, r);
        m_items.push_back(Entry{key, std::move(record)});
        return r;
    }

    // nullptr for a key not held or a position out of range.
    Record *Item(const QString &key) const { return m_index.value(key, nullptr); }
    Record *Item(qint32 position) const
    {
        return position >= 1 && position <= Count() ? m_items[size_t(position - 1)].record.get() : nullptr;
    }
    qint32 Count() const override { return qint32(m_items.size()); }

    bool Remove(const QString &key)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (it->key == key) {
                eraseEntry(it);
                return true;
            }
        }
        return false;
    }
    bool Remove(qint32 position)
    {
        if (position < 1 || position > Count())
            return false;
        eraseEntry(m_items.begin() + (position - 1));
        return true;
    }
    // Removes the records by their own Key, from the last to the first. A record whose Key is empty
    // stays: a parsed trend log, whose ClearDatas emptied it.
    void Clear()
    {
        for (qint32 n = Count(); n >= 1; --n) {
            if (n > Count())
                continue;
            const QString key = m_items[size_t(n - 1)].record->Key();
            if (!key.isEmpty())
                Remove(key);
        }
    }

    // The selected record, or nullptr when none is selected or it was removed.
    Record *SelectedItem() const { return m_selectedKey.isEmpty() ? nullptr : Item(m_selectedKey); }
    void setSelectedItem(const Record *record) { m_selectedKey = record ? keyOf(record) : QString(); }

    // Walks the records in collection order.
    class const_iterator {
    public:
        using Inner = typename std::vector<Entry>::const_iterator;
        explicit const_iterator(Inner it) : m_it(it) {}
        Record *operator*() const { return m_it->record.get(); }
        const_iterator &operator++() { ++m_it; return *this; }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }
    private:
        Inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    void eraseEntry(Iterator it)
    {
        m_index.remove(it->key);
        m_items.erase(it);
    }
    QString keyOf(const Record *record) const
    {
        for (const Entry &e : m_items)
            if (e.record.get() == record)
                return e.key;
        return QString();
    }

    std::vector<Entry> m_items;
    QHash<QString, Record *> m_index;
    QString m_selectedKey;
};
