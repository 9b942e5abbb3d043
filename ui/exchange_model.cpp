/*
 * Keeps the session's exchange rows in a deque capped at limit_, and serves them to views as an
 * eight-column table. Each row's cells supply the display text, tooltip and background. Once the
 * cap is reached, add removes the oldest row before appending, and reports each step to views
 * through begin/end calls. partner_of pairs a request with its answer by request id. write_csv
 * exports the same cell texts the table shows.
 */
#include "ui/exchange_model.h"

#include <QBrush>
#include <QColor>
#include <QIODevice>
#include <QStringList>

namespace {
constexpr const char* kHeadings[] = {"Time", "Direction", "Drop", "Protocol", "Type", "Request ID", "Objects",
                                     "Outcome"};
// The headings and the Column enum must give the same number of columns, or the build fails.
static_assert(std::size(kHeadings) == Exchange_Model::column_count);

// An outcome value outside the enum gets a white background.
QColor colour_of(Exchange_Outcome outcome) {
    switch (outcome) {
        case Exchange_Outcome::sent: return QColor(0xE8, 0xF0, 0xFF);
        case Exchange_Outcome::ok: return QColor(0xE4, 0xF6, 0xE4);
        case Exchange_Outcome::error: return QColor(0xFF, 0xD6, 0xD6);
        case Exchange_Outcome::timed_out: return QColor(0xFF, 0xE4, 0xB8);
        case Exchange_Outcome::frame_fault: return QColor(0xF4, 0xC8, 0xF4);
        case Exchange_Outcome::event: return QColor(0xF0, 0xF0, 0xF0);
    }
    return QColor(Qt::white);
}

// A field is quoted only if it holds a comma, a quote or a newline, and inner quotes are doubled:
// say "hi" becomes "say ""hi""".
QString csv_field(QString text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}
}  // namespace

// A limit below 1 is raised to 1, so there is always room for the newest row.
Exchange_Model::Exchange_Model(int limit, QObject* parent) : QAbstractTableModel(parent), limit_(limit < 1 ? 1 : limit) {}

void Exchange_Model::add(Exchange_Row row) {
    // When the deque is full, row 0 goes first and every other index drops by one: with limit 3
    // and rows A, B, C, adding D leaves B, C, D.
    if (static_cast<int>(rows_.size()) >= limit_) {
        beginRemoveRows({}, 0, 0);
        rows_.pop_front();
        endRemoveRows();
    }
    const int at = static_cast<int>(rows_.size());
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void Exchange_Model::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int Exchange_Model::partner_of(int index) const {
    const Exchange_Row& mine = row(index);
    // Rows with a negative request id, and all event rows, have no partner.
    if (mine.request_id < 0 || mine.direction == Exchange_Direction::event) return -1;
    const bool answer = mine.direction == Exchange_Direction::received;
    // The request comes before its answer, the answer after its request.
    const int step = answer ? -1 : 1;
    // Stops at the first row with the same id on the other side. Say a request at row 4 and an
    // answer at row 9 both carry id 17: partner_of(4) scans 5 upward and finds 9, and
    // partner_of(9) scans 8 downward and finds 4. Once the request has been dropped by the cap,
    // its answer returns -1.
    for (int k = index + step; k >= 0 && k < rowCount(); k += step) {
        const Exchange_Row& other = row(k);
        if (other.request_id == mine.request_id && other.direction != mine.direction &&
            other.direction != Exchange_Direction::event)
            return k;
    }
    return -1;
}

int Exchange_Model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int Exchange_Model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : column_count; }

QString Exchange_Model::text(const Exchange_Row& row, int column) const {
    switch (column) {
        case time: return row.time.toString(QStringLiteral("hh:mm:ss.zzz"));
        case direction: return exchange_text::direction(row.direction);
        // A negative drop or request id shows as an empty cell.
        case drop: return row.drop < 0 ? QString() : QString::number(row.drop);
        case protocol: return row.protocol;
        case type: return row.type;
        case request_id: return row.request_id < 0 ? QString() : QString::number(row.request_id);
        case objects: return row.objects;
        case outcome:
            // With extra text the cell reads like "Error: tooBig (index 2)"; without it, just
            // "Error".
            return row.outcome_text.isEmpty() ? exchange_text::outcome(row.outcome)
                                              : exchange_text::outcome(row.outcome) + QLatin1String(": ") +
                                                    row.outcome_text;
        default: return QString();
    }
}

QVariant Exchange_Model::data(const QModelIndex& index, int role) const {
    // Indexes past the last row give an empty value rather than reading outside the deque.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Exchange_Row& shown = row(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return text(shown, index.column());
    if (role == Qt::BackgroundRole) return QBrush(colour_of(shown.outcome));
    // Black text stays readable on the pale outcome colours whatever the palette.
    if (role == Qt::ForegroundRole) return QBrush(Qt::black);
    return {};
}

QVariant Exchange_Model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= column_count) return {};
    return QString::fromLatin1(kHeadings[section]);
}

bool Exchange_Model::write_csv(QIODevice& out) const {
    QStringList heading;
    for (const char* name : kHeadings) heading << QString::fromLatin1(name);
    // A negative write result stops the export and returns false; lines already written stay in
    // the file.
    if (out.write((heading.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8()) < 0) return false;
    for (const Exchange_Row& shown : rows_) {
        QStringList fields;
        for (int column = 0; column < column_count; ++column) fields << csv_field(text(shown, column));
        if (out.write((fields.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8()) < 0) return false;
    }
    return true;
}
