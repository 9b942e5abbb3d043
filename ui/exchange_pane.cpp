/*
 * Shows the exchange table with a filter bar and, for the selected row, its English trace and a
 * hex dump. Texts from the engine pass through read into the Exchange_Reader, whose sink appends
 * rows to model_. filter_ sits between model_ and the table, so every index from the view is
 * mapped to model_ with mapToSource before a row is read. The search text and the outcome choice
 * each rerun the filter whenever they change. The table scrolls to each new row only while its
 * scroll bar rests at the bottom.
 */
#include "ui/exchange_pane.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/hex_dump.h"
#include "ui/texts.h"

void Exchange_Filter::set_choice(Exchange_Choice choice) {
    choice_ = choice;
    // invalidateFilter reruns filterAcceptsRow on every source row, so the view follows the new
    // choice at once.
    invalidateFilter();
}

void Exchange_Filter::set_text(const QString& text) {
    text_ = text;
    invalidateFilter();
}

bool Exchange_Filter::filterAcceptsRow(int source_row, const QModelIndex&) const {
    // The cast depends on the source model being an Exchange_Model, which the pane's constructor
    // sets.
    const auto* model = static_cast<const Exchange_Model*>(sourceModel());
    const Exchange_Row& row = model->row(source_row);
    switch (choice_) {
        case Exchange_Choice::all: break;
        case Exchange_Choice::problems:
            // Problems means error, time-out and frame-fault rows; sent, OK and event rows are
            // hidden.
            if (row.outcome != Exchange_Outcome::error && row.outcome != Exchange_Outcome::timed_out &&
                row.outcome != Exchange_Outcome::frame_fault)
                return false;
            break;
        case Exchange_Choice::ok:
            if (row.outcome != Exchange_Outcome::ok) return false;
            break;
        case Exchange_Choice::requests:
            if (row.direction != Exchange_Direction::sent) return false;
            break;
        case Exchange_Choice::events:
            if (row.direction != Exchange_Direction::event) return false;
            break;
    }
    // The text test runs only on rows the choice let through.
    if (text_.isEmpty()) return true;
    // Matches any cell's shown text or the English trace, ignoring case: "toobig" finds an answer
    // whose outcome cell reads "Error: tooBig (index 2)".
    for (int column = 0; column < Exchange_Model::column_count; ++column)
        if (model->text(row, column).contains(text_, Qt::CaseInsensitive)) return true;
    return row.english.contains(text_, Qt::CaseInsensitive);
}

Exchange_Pane::Exchange_Pane(int limit, QWidget* parent)
    : QWidget(parent),
      model_(limit),
      reader_([this](Exchange_Row row) { model_.add(std::move(row)); }),
      filter_edit_(new QLineEdit(this)),
      choice_box_(new QComboBox(this)),
      list_(new QTableView(this)),
      detail_(new QPlainTextEdit(this)),
      hex_view_(new QPlainTextEdit(this)),
      splitter_(new QSplitter(Qt::Vertical, this)) {
    setObjectName("ExchangePane");
    // The source is set before list_ gets filter_ as its model.
    filter_.setSourceModel(&model_);

    filter_edit_->setObjectName("ExchangeFilter");
    filter_edit_->setPlaceholderText(texts::kExchangeFilterHint);
    filter_edit_->setClearButtonEnabled(true);
    connect(filter_edit_, &QLineEdit::textChanged, &filter_, &Exchange_Filter::set_text);

    choice_box_->setObjectName("ExchangeOutcomeFilter");
    choice_box_->addItems({texts::kExchangeAll, texts::kExchangeProblems, texts::kExchangeOk, texts::kExchangeRequests,
                           texts::kExchangeEvents});
    connect(choice_box_, &QComboBox::currentIndexChanged, this,
            [this](int index) { filter_.set_choice(static_cast<Exchange_Choice>(index)); });

    auto* export_button = new QPushButton(texts::kExchangeExport, this);
    export_button->setObjectName("ExchangeExportButton");
    connect(export_button, &QPushButton::clicked, this, &Exchange_Pane::choose_export_file);

    list_->setObjectName("ExchangeList");
    list_->setModel(&filter_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setWordWrap(false);
    // Connected after setModel, because setModel gives the view a new selection model.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Exchange_Pane::show_selected);
    // The list follows the newest row unless the user has scrolled back to look.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { follow_newest_ = value == list_->verticalScrollBar()->maximum(); });
    // Watches the filter, not the model, so only rows that pass the filter cause a scroll.
    connect(&filter_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (follow_newest_) list_->scrollToBottom();
    });

    const QFont fixed(QStringLiteral("Monospace"));
    detail_->setObjectName("ExchangeDetail");
    detail_->setReadOnly(true);
    detail_->setFont(fixed);
    detail_->setLineWrapMode(QPlainTextEdit::NoWrap);
    hex_view_->setObjectName("ExchangeHexView");
    hex_view_->setReadOnly(true);
    hex_view_->setFont(fixed);
    hex_view_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* bottom = new QSplitter(Qt::Horizontal, splitter_);
    bottom->setObjectName("ExchangeDetailSplitter");
    bottom->addWidget(detail_);
    bottom->addWidget(hex_view_);
    splitter_->setObjectName("ExchangeSplitter");
    splitter_->addWidget(list_);
    splitter_->addWidget(bottom);
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 2);

    auto* bar = new QHBoxLayout;
    bar->addWidget(filter_edit_, 1);
    bar->addWidget(choice_box_);
    bar->addWidget(export_button);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(splitter_, 1);
}

void Exchange_Pane::read(const QString& text) { reader_.read(text, QTime::currentTime()); }

void Exchange_Pane::show_selected() {
    // The view's index counts filtered rows, so it is mapped to model_; with no selection the
    // index is invalid and both panes are cleared.
    const QModelIndex current = filter_.mapToSource(list_->currentIndex());
    if (!current.isValid()) {
        detail_->clear();
        hex_view_->clear();
        return;
    }
    const Exchange_Row& row = model_.row(current.row());
    // The outcome text, a blank line, then the full English trace.
    QString detail = model_.text(row, Exchange_Model::outcome) + QLatin1String("\n\n") + row.english;
    detail_->setPlainText(detail);

    // The octets of both sides of the exchange, the request first.
    QString hex = exchange_text::direction(row.direction) + QLatin1String(":\n") + hex_dump(row.octets);
    // Looked up in model_, so the other side is shown even when the filter hides it.
    const int partner = model_.partner_of(current.row());
    if (partner >= 0) {
        const Exchange_Row& other = model_.row(partner);
        const QString other_hex =
            exchange_text::direction(other.direction) + QLatin1String(":\n") + hex_dump(other.octets);
        // Whichever row is selected, the sent octets come first.
        hex = row.direction == Exchange_Direction::sent ? hex + QLatin1Char('\n') + other_hex
                                                        : other_hex + QLatin1Char('\n') + hex;
    }
    hex_view_->setPlainText(hex);
}

bool Exchange_Pane::export_csv(const QString& path) {
    QFile file(path);
    // Truncate replaces an existing file; Text mode writes the platform's line endings.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    // True only when every line was written and the flush succeeded.
    return model_.write_csv(file) && file.flush();
}

void Exchange_Pane::choose_export_file() {
    const QString path = QFileDialog::getSaveFileName(this, QString(), QString(), texts::kExchangeCsvFilter);
    // A cancelled dialog gives an empty path, which exports nothing.
    if (!path.isEmpty()) export_csv(path);
}
