#pragma once
#include <QList>
#include <QVariant>

#include <array>
#include <memory>
#include <vector>

// One distinct combination of what the browse tree groups a model's logs by, the IDs as far as a
// node shows them (Null kept).
struct LogTreeRow {
    std::array<QVariant, 4> ids;  // SerialNo, StationID, UserID, FolderID
    qint32 types = 0;
};

// The rows below one node of the tree: a run of an order over its model's rows. The nodes of a
// fleet's tree share the rows and their parent's order, so that making ten thousand of them copies
// no row.
class LogTreeRows {
public:
    LogTreeRows() = default;
    // All of a model's rows, in their own order.
    explicit LogTreeRows(const QList<LogTreeRow> &rows) : m_rows(rows), m_end(qint32(rows.size())) {}
    // Positions [begin, end) of an order over rows.
    LogTreeRows(const QList<LogTreeRow> &rows, std::shared_ptr<const std::vector<qint32>> order, qint32 begin,
                qint32 end)
        : m_rows(rows), m_order(std::move(order)), m_begin(begin), m_end(end)
    {
    }

    qint32 size() const { return m_end - m_begin; }
    bool isEmpty() const { return m_end == m_begin; }
    // The k-th row of the run, and its place among the model's rows.
    qint32 rowIndex(qint32 k) const { return m_order ? (*m_order)[size_t(m_begin + k)] : m_begin + k; }
    const LogTreeRow &at(qint32 k) const { return m_rows.at(rowIndex(k)); }
    const QList<LogTreeRow> &allRows() const { return m_rows; }

private:
    QList<LogTreeRow> m_rows;
    std::shared_ptr<const std::vector<qint32>> m_order;  // none: the rows' own order
    qint32 m_begin = 0;
    qint32 m_end = 0;
};
