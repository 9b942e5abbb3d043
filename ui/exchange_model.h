// The exchanges of the session as a table: one row per request, answer,
// time-out and line event, coloured by outcome. Memory is bounded: past
// the limit the oldest rows leave the list (the line-activity log keeps
// them all).
#pragma once

#include <QAbstractTableModel>
#include <deque>

#include "ui/exchange_row.h"

class QIODevice;

class Exchange_Model : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { time, direction, drop, protocol, type, request_id, objects, outcome, column_count };
    static constexpr int kDefaultLimit = 100000;

    explicit Exchange_Model(int limit = kDefaultLimit, QObject* parent = nullptr);

    void add(Exchange_Row row);
    void clear();
    const Exchange_Row& row(int index) const { return rows_[static_cast<size_t>(index)]; }
    // The row of the other side of an exchange (the answer of a request, the
    // request of an answer), by request id; -1 when there is none.
    int partner_of(int index) const;
    int limit() const { return limit_; }

    // Writes the rows, with a heading line, as comma-separated values.
    bool write_csv(QIODevice& out) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A cell's text, as shown and as exported.
    QString text(const Exchange_Row& row, int column) const;

private:
    std::deque<Exchange_Row> rows_;
    int limit_;
};
