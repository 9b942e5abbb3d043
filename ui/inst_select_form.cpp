/*
 * Builds the object browser dialog and its two helper dialogs. The tree is read from a
 * tab-indented text file, and choosing a node clears the detail fields and refills them from
 * quorvan::node_info. In central mode, Add and Insert run choose, which for a table column first
 * asks TIndexFm for index values, then put, which keeps list_ and values_ in step row by row. Set
 * Value edits one entry of values_ through TSetValueFm, which checks the text with set_value_for.
 * In field mode, Enter Value passes the tree text and the typed value to SetInstanceValue and
 * redisplays the node.
 */
#include "ui/inst_select_form.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextStream>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <cstdlib>

#include "quorvan.hpp"
#include "ui/engine_text.h"
#include "ui/line_activity.h"
#include "ui/object_search.h"
#include "ui/set_value.h"
#include "ui/texts.h"

namespace {
// Names the same limit as TInstSelectFm::kMaxObjects but as literal text, so changing one means
// changing the other.
constexpr const char* kAtMostObjects = "At most 26 objects can be in one request!";

// The button is parented, so Qt's object tree deletes it with the dialog.
QPushButton* button(QWidget* parent, const char* name, const char* text) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(name);
    return made;
}

QLineEdit* read_only_detail(QWidget* parent, const char* name) {
    auto* made = new QLineEdit(parent);
    made->setObjectName(name);
    made->setReadOnly(true);
    return made;
}


// Modal: returns only after the user dismisses the box.
void warn(QWidget* parent, const char* text) { QMessageBox::warning(parent, texts::kWarnings, text); }
}  // namespace

// In field mode, list_, read_button_ and read_time_ are never created and stay null, which
// clear_details, selected_objects and set_selected_objects check before use.
TInstSelectFm::TInstSelectFm(Mode mode, QWidget* parent) : QDialog(parent), mode_(mode) {
    setObjectName(mode == Mode::central ? "TInstSelectFm" : "TFieldBrowserFm");
    setWindowTitle(mode == Mode::central ? "Object Browser" : "Field Browser");
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("TreeView1");
    tree_->setHeaderLabel("Object Tree");
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &TInstSelectFm::node_chosen);
    search_ = new QLineEdit(this);
    search_->setObjectName("ObjectSearchEdit");
    search_->setPlaceholderText(texts::kSearchHint);
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::returnPressed, this, &TInstSelectFm::find_next);
    description_ = new QPlainTextEdit(this);
    description_->setObjectName("ObjectDetailsDescription");
    description_->setReadOnly(true);

    syntax_ = read_only_detail(this, "SyntaxEdit");
    access_ = read_only_detail(this, "AccessEdit");
    status_ = read_only_detail(this, "StatusEdit");
    oid_ = read_only_detail(this, "OIDEdit");
    object_name_ = read_only_detail(this, "ObjectNameEdit");
    value_ = read_only_detail(this, "ValueEdit");
    display_mode_ = new QComboBox(this);
    display_mode_->setObjectName("DisplayModeBox");
    display_mode_->addItems({texts::kDecimal, texts::kHexadecimal, texts::kObjectIdentifier});
    // Field mode appends ASCII last, while central mode inserts it at index 2, giving Decimal,
    // Hexadecimal, ASCII, Object Identifier.
    if (mode == Mode::field) display_mode_->addItem(texts::kAsciiString);
    else display_mode_->insertItem(2, texts::kAsciiString);
    auto* details = new QFormLayout;
    details->addRow("Syntax", syntax_);
    details->addRow("Access", access_);
    details->addRow("Status", status_);
    details->addRow("OID", oid_);
    details->addRow("Object Name", object_name_);
    details->addRow("Value", value_);
    details->addRow("Display Mode", display_mode_);
    details->addRow("Details", description_);

    auto* right_pane = new QWidget(this);
    auto* right = new QVBoxLayout(right_pane);
    right->setContentsMargins(0, 0, 0, 0);
    right->addLayout(details);
    if (mode == Mode::central) {
        read_button_ = button(this, "ReadFromDeviceButton", texts::kReadFromDevice);
        read_time_ = new QLabel(this);
        read_time_->setObjectName("ReadTimeLabel");
        read_time_->setWordWrap(true);
        connect(read_button_, &QPushButton::clicked, this, &TInstSelectFm::read_from_device);
        auto* read_row = new QHBoxLayout;
        read_row->addWidget(read_button_);
        read_row->addWidget(read_time_, 1);
        right->addLayout(read_row);
    }
    auto* buttons = new QHBoxLayout;
    if (mode == Mode::central) {
        list_ = new QListWidget(this);
        list_->setObjectName("ListBox1");
        auto* add = button(this, "add", "Add");
        auto* insert = button(this, "insert", "Insert");
        auto* remove = button(this, "remove", "Remove");
        auto* set_value = button(this, "SetValue1", "Set Value");
        connect(add, &QPushButton::clicked, this, &TInstSelectFm::add_clicked);
        // A double-click on a tree node runs the same checks as the Add button.
        connect(tree_, &QTreeWidget::itemDoubleClicked, this, &TInstSelectFm::add_clicked);
        connect(insert, &QPushButton::clicked, this, &TInstSelectFm::insert_clicked);
        connect(remove, &QPushButton::clicked, this, &TInstSelectFm::remove_clicked);
        connect(set_value, &QPushButton::clicked, this, &TInstSelectFm::set_value_clicked);
        auto* edits = new QHBoxLayout;
        for (QPushButton* b : {add, insert, remove, set_value}) edits->addWidget(b);
        right->addWidget(new QLabel("Selected Object", this));
        right->addWidget(list_);
        right->addLayout(edits);
        auto* ok = button(this, "ok", "OK");
        auto* cancel = button(this, "cancel", "Cancel");
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
    } else {
        auto* enter = button(this, "EnterValueButton", "Enter Value");
        // Only field mode makes Value editable, because Enter Value sends its text.
        value_->setReadOnly(false);
        connect(enter, &QPushButton::clicked, this, &TInstSelectFm::enter_value_clicked);
        auto* ok = button(this, "ok", "OK");
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(enter);
        buttons->addStretch();
        buttons->addWidget(ok);
    }
    right->addStretch();
    right->addLayout(buttons);
    // The tree and the details share the width as the user drags them.
    auto* left_pane = new QWidget(this);
    auto* left = new QVBoxLayout(left_pane);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(search_);
    left->addWidget(tree_, 1);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName("BrowserSplitter");
    splitter_->addWidget(left_pane);
    splitter_->addWidget(right_pane);
    // Neither pane can be dragged down to zero width.
    splitter_->setChildrenCollapsible(false);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter_);
    resize(900, 560);
}

void TInstSelectFm::load_tree(const QString& path) {
    // tree_loaded_ turns true only when the file was read, so a failed load is tried again on the
    // next call, while a filled tree is never refilled.
    if (tree_loaded_) return;
    tree_loaded_ = load_tree_file(*tree_, path);
}

// Blank lines are skipped. A missing or unreadable file returns false, while a readable empty file
// returns true with nothing added.
bool load_tree_file(QTreeWidget& tree, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&file);
    QList<QTreeWidgetItem*> parents;  // the last item at each level
    while (!in.atEnd()) {
        const QString line = in.readLine();
        qsizetype level = 0;
        while (level < line.size() && line[level] == QLatin1Char('\t')) ++level;
        const QString name = line.mid(level).trimmed();
        if (name.isEmpty()) continue;
        // A line deeper than one below its parent hangs from the deepest there is.
        level = std::min<qsizetype>(level, parents.size());
        // Level 0 makes a top-level item; otherwise the parent is the last item seen one level up.
        auto* item = level == 0 ? new QTreeWidgetItem(&tree) : new QTreeWidgetItem(parents[level - 1]);
        item->setText(0, name);
        // Truncating drops the entries below this level. For example, after a(0), b(1), c(2), a
        // new level-1 line d leaves parents as [a, d], so the next level-2 line hangs from d, not
        // b.
        parents.resize(level);
        parents.append(item);
    }
    return true;
}

void TInstSelectFm::clear_details() {
    // read_time_ exists only in central mode, hence the null check.
    for (QLineEdit* field : {syntax_, access_, status_, oid_, object_name_, value_}) field->clear();
    description_->clear();
    if (read_time_ != nullptr) read_time_->clear();
}

// The search starts from the current item. When nothing matches, the selection stays as it was and
// the message goes to the tooltip.
void TInstSelectFm::find_next() {
    QTreeWidgetItem* found = find_object(*tree_, search_->text(), tree_->currentItem());
    if (found == nullptr) {
        search_->setToolTip(QString(texts::kSearchNotFound).arg(search_->text()));
        return;
    }
    search_->setToolTip(QString());
    tree_->setCurrentItem(found);
    tree_->scrollToItem(found);
}

void TInstSelectFm::read_from_device() {
    const QTreeWidgetItem* item = tree_->currentItem();
    const QString name = item == nullptr ? QString() : item->text(0);
    // Refuses when no reader was set, no node is chosen, the node is a column (".X") or it is a
    // branch with children.
    if (!device_reader_ || name.isEmpty() || name.endsWith(QLatin1String(".X")) || item->childCount() > 0) {
        read_time_->setText(texts::kNotReadable);
        return;
    }
    const Device_Read read = device_reader_(name);
    node_chosen();  // the value the device gave, now in the store
    // The stamp is shown whether or not the read succeeded; on failure, the reader's failure text
    // is added.
    const QString time = read.time.toString(Line_Activity::kStampFormat);
    read_time_->setText(read.read ? QString(texts::kReadAt).arg(time) : QString(texts::kNotRead).arg(time, read.failure));
}

void TInstSelectFm::node_chosen() {
    // Clearing first means an unknown node leaves every field empty rather than showing the
    // previous node's details.
    clear_details();
    const QTreeWidgetItem* item = tree_->currentItem();
    if (item == nullptr) return;
    QString name = item->text(0);
    if (name.endsWith(".X")) name.chop(2);  // a column: its object type
    const auto node = quorvan::node_info(name.toLatin1().constData());
    if (!node && item->childCount() > 0) return;  // a branch of the tree file only
    if (!node) {
        warn(this, texts::kNodeInfoFailed);
        return;
    }
    syntax_->setText(engine_text(node->syntax));
    access_->setText(engine_text(node->access));
    status_->setText(engine_text(node->status));
    oid_->setText(engine_text(node->oid));
    object_name_->setText(engine_text(node->name));
    value_->setText(engine_text(node->value));
    description_->setPlainText(object_details_text(*node));
    // Any value type other than the three named ones selects Object Identifier.
    switch (node->value_type) {
    case QV_TYPE_INTEGER: display_mode_->setCurrentText(texts::kDecimal); break;
    case QV_TYPE_OCTET_STRING: display_mode_->setCurrentText(texts::kHexadecimal); break;
    case QV_TYPE_DISPLAY_TEXT: display_mode_->setCurrentText(texts::kAsciiString); break;
    default: display_mode_->setCurrentText(texts::kObjectIdentifier); break;
    }
}

bool TInstSelectFm::choose(bool& insert, QString& name) {
    const QTreeWidgetItem* item = tree_->currentItem();
    const QString text = item == nullptr ? QString() : item->text(0);
    const bool column = text.contains(".X");
    // Only texts holding ".X" (a column) or ".0" (a scalar instance) can be selected.
    if (!column && !text.contains(".0")) {
        warn(this, texts::kNotAnInstance);
        return false;
    }
    name = text;
    // Checked before the index dialog, so an Insert with no chosen row fails without asking for
    // index values.
    if (insert && list_->currentRow() < 0) {
        warn(this, texts::kSelectToInsert);
        return false;
    }
    // For a column, name is replaced by the column name plus the chosen indexes, and insert may be
    // changed by the user's choice of Add or Insert.
    if (column && !choose_column_instance(this, text, name, insert)) return false;
    // The duplicate test uses the full instance name, so the same column with different indexes
    // counts as a different entry.
    if (!list_->findItems(name, Qt::MatchExactly).isEmpty()) {
        warn(this, texts::kAlreadySelected);
        return false;
    }
    // Checked again because the index dialog may have turned an Add into an Insert.
    if (insert && list_->currentRow() < 0) {
        warn(this, texts::kSelectToInsert);
        return false;
    }
    if (list_->count() >= kMaxObjects) {
        warn(this, kAtMostObjects);
        return false;
    }
    return true;
}

// Each row of list_ pairs with the value at the same index in values_. For example, inserting with
// row 2 current puts the name at row 2 and shifts the old row 2 to row 3 in both lists. The new
// value is always empty.
void TInstSelectFm::put(bool insert, const QString& name) {
    if (insert) {
        const int row = list_->currentRow();
        list_->insertItem(row, name);
        values_.insert(row, QString());
    } else {
        list_->addItem(name);
        values_.append(QString());
    }
}

void TInstSelectFm::add_clicked() {
    bool insert = false;
    QString name;
    if (choose(insert, name)) put(insert, name);
}

void TInstSelectFm::insert_clicked() {
    bool insert = true;
    QString name;
    if (choose(insert, name)) put(insert, name);
}

// Removes the same row from both lists so they stay paired. takeItem hands the item back unowned,
// so it is deleted here.
void TInstSelectFm::remove_clicked() {
    const int row = list_->currentRow();
    if (row < 0) return;
    delete list_->takeItem(row);
    values_.removeAt(row);
}

// Cancelling the dialog leaves the stored value unchanged.
void TInstSelectFm::set_value_clicked() {
    const int row = list_->currentRow();
    if (row < 0) return;
    TSetValueFm form(list_->item(row)->text(), values_[row], this);
    if (form.exec() != QDialog::Accepted) return;
    values_[row] = form.value();
}

void TInstSelectFm::enter_value_clicked() {
    const QTreeWidgetItem* item = tree_->currentItem();
    if (item == nullptr) return;
    // Both texts are sent as Latin-1. Afterwards node_chosen reloads the details, so Value shows
    // what node_info now reports.
    SetInstanceValue(item->text(0).toLatin1().constData(), value_->text().toLatin1().constData(), 0);
    node_chosen();
}

// Returns an empty list in field mode, where list_ is null.
QStringList TInstSelectFm::selected_objects() const {
    QStringList names;
    if (list_ != nullptr)
        for (int row = 0; row < list_->count(); ++row) names << list_->item(row)->text();
    return names;
}

// Keeps at most kMaxObjects names (30 names give the first 26) and resets values_ to one empty
// string per row.
void TInstSelectFm::set_selected_objects(const QStringList& names) {
    if (list_ == nullptr) return;
    list_->clear();
    list_->addItems(names.mid(0, kMaxObjects));
    values_ = QStringList();
    for (qsizetype i = 0; i < list_->count(); ++i) values_ << QString();
}

// Strips ".X" and asks GetObjectIndex for the index count and newline-separated index names; a
// nonzero return is reported as a failure. The name becomes the column name plus the suffix, so
// "col.X" with indexes 3 and 7 gives "col.3.7".
bool choose_column_instance(QWidget* parent, const QString& column, QString& name, bool& insert) {
    QString column_name = column;
    column_name.remove(".X");
    // The buffer is NUL-filled, so reading it back with c_str stops at the end of the text written
    // into it.
    std::string names_buffer(QV_INDEX_NAMES_SIZE, '\0');
    char* names = names_buffer.data();
    uint8_t count = 0;
    std::array<uint16_t, QV_MAX_INDEX_LEVELS> counts{};
    if (GetObjectIndex(column_name.toLatin1().constData(), &count, &names, counts.data()) != 0) {
        warn(parent, texts::kObjectIndexFailed);
        return false;
    }
    QStringList index_names = QString::fromLatin1(names_buffer.c_str()).split('\n', Qt::SkipEmptyParts);
    // Only the first count names are passed, and never more than the split produced.
    TIndexFm index(index_names.mid(0, std::min<qsizetype>(count, index_names.size())), parent);
    if (index.exec() != QDialog::Accepted) return false;
    insert = index.insert_chosen();
    name = column_name + index.instance_suffix();
    return true;
}

// One spin box per index name, at most kShownIndexes (four), each ranging from 0 to 2147483647 and
// starting at 1. Further names get no field and so no part in the suffix.
TIndexFm::TIndexFm(const QStringList& index_names, QWidget* parent) : QDialog(parent) {
    setObjectName("TIndexFm");
    setWindowTitle("Instance Selection");
    auto* form = new QFormLayout;
    for (qsizetype i = 0; i < std::min<qsizetype>(index_names.size(), kShownIndexes); ++i) {
        auto* field = new QSpinBox(this);
        field->setObjectName(QString("Index%1").arg(i + 1));
        field->setRange(0, 0x7FFFFFFF);
        field->setValue(1);
        form->addRow(index_names[i], field);
        fields_ << field;
    }
    auto* add = button(this, "add", "Add");
    auto* insert = button(this, "insert", "Insert");
    auto* cancel = button(this, "cancel", "Cancel");
    // insert_ is set before accept, so insert_chosen reports whichever button closed the dialog.
    connect(add, &QPushButton::clicked, this, [this] {
        insert_ = false;
        accept();
    });
    connect(insert, &QPushButton::clicked, this, [this] {
        insert_ = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, insert, cancel}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

// Each field adds a dot and its value, so fields at 3 and 7 give ".3.7"; with no fields the suffix
// is empty.
QString TIndexFm::instance_suffix() const {
    QString suffix;
    for (const QSpinBox* field : fields_) suffix += QString(".%1").arg(field->value());
    return suffix;
}

TSetValueFm::TSetValueFm(const QString& object_name, const QString& value, QWidget* parent)
    : QDialog(parent), object_name_(object_name) {
    setObjectName("TSetValueFm");
    setWindowTitle("Set Value");
    auto* name = new QLineEdit(object_name, this);
    name->setObjectName("ObjectName");
    name->setReadOnly(true);
    value_ = new QLineEdit(value, this);
    value_->setObjectName("Value");
    typed_ = new QLabel(this);
    typed_->setObjectName("SetValueTyped");
    typed_->setWordWrap(true);
    connect(value_, &QLineEdit::textChanged, this, &TSetValueFm::show_typed);
    // Called once here so the initial value already has its reading before the user types.
    show_typed();
    auto* ok = button(this, "ok", "OK");
    auto* cancel = button(this, "cancel", "Cancel");
    // Enter in the value field presses OK, which goes through accept_typed's check.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TSetValueFm::accept_typed);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow("Object", name);
    form->addRow("Value", value_);
    form->addRow(texts::kSetValueSent, typed_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

QString TSetValueFm::value() const { return value_->text(); }

// An empty value shows the unset text with no colour. Otherwise set_value_for's result shows the
// carried form when accepted, or the refusal in red.
void TSetValueFm::show_typed() {
    if (value_->text().isEmpty()) {
        typed_->setText(texts::kSetValueUnset);
        typed_->setStyleSheet(QString());
        return;
    }
    const Set_Value typed = set_value_for(object_name_, value_->text());
    typed_->setText(typed.accepted() ? typed.shown : typed.refusal);
    typed_->setStyleSheet(typed.accepted() ? QString() : QStringLiteral("color: red"));
}

void TSetValueFm::accept_typed() {
    // An empty value leaves the object to be sent without one, as before.
    if (!value_->text().isEmpty() && !set_value_for(object_name_, value_->text()).accepted()) {
        show_typed();
        value_->setFocus();
        return;
    }
    accept();
}
