/*
 * Edits one dynamic object: an ordered list of at most kMaxObjects object names with an owner. The
 * list is loaded from GetDynObjList for the number shown and changed by picking leaves of the
 * object tree. Add, Insert and a double-click on the tree all go through add_or_insert. Remove and
 * Delete change only the window's list, so nothing reaches the engine until OK. OK builds a
 * request from the list, the community, the drop address and the edit choice, and runs DynObjSync
 * off the window thread. It marks the number as defined unless the sync returned -1, then stores
 * the definition. Changing the number reloads the list and discards edits not yet sent.
 */
#include "ui/dyn_table_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>
#include <string>
#include <vector>

#include "quorvan.hpp"
#include "ui/dyn_defined.h"
#include "ui/engine_callbacks.h"
#include "ui/line_work.h"
#include "ui/inst_select_form.h"
#include "ui/texts.h"

namespace {
constexpr const char* kTreeFile = "isotree.txt";
// Shown when the list already holds kMaxObjects names.
constexpr const char* kAtMostObjects = "At most 26 objects can be in one dynamic object!";
// Each list item keeps the value entered through Set Value under this role, beside its name text.
constexpr int kValueRole = Qt::UserRole;

template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

void warn(QWidget* parent, const char* text) { QMessageBox::warning(parent, texts::kWarnings, text); }
}  // namespace

TDynTableFm::TDynTableFm(int number, QWidget* parent) : QDialog(parent) {
    setObjectName("TDynTableFm");
    setWindowTitle(texts::kDynTableCaption);

    number_ = named(new QSpinBox(this), "DynNo");
    number_->setRange(dyn_defined::kFirst, dyn_defined::kLast);
    // QSpinBox clamps a starting number outside kFirst..kLast to the nearer end of that range.
    number_->setValue(number);
    number_->findChild<QLineEdit*>()->setReadOnly(true);  // stepped by its arrows only
    owner_ = named(new QLineEdit(this), "OwnerBox");
    auto* delete_obj = named(new QPushButton(texts::kDeleteDynObj, this), "DeleteObj");
    auto* upper = new QHBoxLayout;
    upper->addWidget(new QLabel("Dynamic Object Number", this));
    upper->addWidget(number_);
    upper->addWidget(new QLabel("Owner", this));
    upper->addWidget(owner_, 1);
    upper->addWidget(delete_obj);

    tree_ = named(new QTreeWidget(this), "TreeView1");
    tree_->setHeaderLabel("Object Tree");
    load_tree_file(*tree_, kTreeFile);
    list_ = named(new QListWidget(this), "ListBox1");
    // ActionsContextMenu makes the list's right-click menu show the list's own actions, here Set
    // Value.
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* set_value = new QAction("Set Value", list_);
    set_value->setObjectName("SetValue1");
    list_->addAction(set_value);
    auto* add = named(new QPushButton("Add", this), "add");
    auto* insert = named(new QPushButton("Insert", this), "insert");
    auto* remove = named(new QPushButton("Remove", this), "remove");
    auto* ok = named(new QPushButton("OK", this), "ok");
    auto* cancel = named(new QPushButton("Cancel", this), "cancel");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, insert, remove}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* selected = new QVBoxLayout;
    selected->addWidget(new QLabel("Selected Object", this));
    selected->addWidget(list_);
    auto* lower = new QHBoxLayout;
    lower->addWidget(tree_, 1);
    lower->addLayout(buttons);
    lower->addLayout(selected, 1);

    community_ = named(new QLineEdit(texts::kDefaultCommunity, this), "CommName");
    address_ = named(new QSpinBox(this), "AddressDrop");
    // Any non-negative 32-bit drop number can be entered; the field starts at 1.
    address_->setRange(0, 0x7FFFFFFF);
    address_->setValue(1);
    group_ = named(new QCheckBox("Group Address", this), "GroupAddressBox");
    edit_ = named(new QCheckBox("Edit Byte Stream Before Submission", this), "EditByteButton");
    auto* address_group = new QGroupBox("Address", this);
    auto* address_layout = new QFormLayout(address_group);
    address_layout->addRow("Drop #", address_);
    address_layout->addRow(group_);
    auto* third = new QHBoxLayout;
    auto* community_form = new QFormLayout;
    community_form->addRow("Community Name", community_);
    third->addLayout(community_form);
    third->addWidget(address_group);
    third->addWidget(edit_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addLayout(lower, 1);
    layout->addLayout(third);

    // Every change of number reloads the list and owner from the engine, which throws away unsent
    // changes.
    connect(number_, &QSpinBox::valueChanged, this, &TDynTableFm::show_number);
    connect(delete_obj, &QPushButton::clicked, this, &TDynTableFm::delete_clicked);
    connect(add, &QPushButton::clicked, this, &TDynTableFm::add_clicked);
    connect(insert, &QPushButton::clicked, this, &TDynTableFm::insert_clicked);
    connect(remove, &QPushButton::clicked, this, &TDynTableFm::remove_clicked);
    connect(set_value, &QAction::triggered, this, &TDynTableFm::set_value_clicked);
    // A double-click inserts above the selected list row when there is one, and appends otherwise.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { add_or_insert(list_->currentRow() >= 0); });
    connect(ok, &QPushButton::clicked, this, &TDynTableFm::ok_clicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(860, 560);
    // Loaded by hand once, because setValue ran before valueChanged was connected.
    show_number(number);
}

void TDynTableFm::show_number(int number) {
    // Cleared first, so a number the engine reports nothing for (a result of 0 or less) shows an
    // empty list and owner.
    list_->clear();
    owner_->clear();
    // Zero-filled buffers for the engine to write into. c_str then reads each one only up to its
    // first zero.
    std::string names(QV_DYN_TEXT_SIZE, '\0');
    std::string owners(QV_DYN_TEXT_SIZE, '\0');
    std::string values(QV_DYN_TEXT_SIZE, '\0');
    std::array<uint8_t, QV_MAX_DYN_ENTRIES> types{};
    int32_t count = 0;
    if (GetDynObjList(number, names.data(), owners.data(), values.data(), types.data(), &count) <= 0) return;
    // Names arrive one per line. Empty lines are skipped, and at most kMaxObjects names are kept.
    list_->addItems(QString::fromLatin1(names.c_str()).split('\n', Qt::SkipEmptyParts).mid(0, kMaxObjects));
    // Only the first line of the owners text is shown.
    owner_->setText(QString::fromLatin1(owners.c_str()).section('\n', 0, 0));
}

void TDynTableFm::add_or_insert(bool insert) {
    const QTreeWidgetItem* item = tree_->currentItem();
    // Nodes with children are groups in the tree and are never added.
    if (item == nullptr || item->childCount() > 0) return;  // only leaves are objects
    if (insert && list_->currentRow() < 0) {
        warn(this, texts::kSelectToInsert);
        return;
    }
    QString name = item->text(0);
    // choose_column_instance receives the name as both input and output and may rewrite it; when
    // it returns false nothing is added.
    if (name.contains(".X") && !choose_column_instance(this, name, name, insert)) return;
    // Checked after the rewrite, so the duplicate test compares the name that would actually be
    // added.
    if (!list_->findItems(name, Qt::MatchExactly).isEmpty()) {
        warn(this, texts::kAlreadySelected);
        return;
    }
    if (insert && list_->currentRow() < 0) {
        warn(this, texts::kSelectToInsert);
        return;
    }
    // Counts the rows already listed, so a full list refuses an insert as well as an add.
    if (list_->count() >= kMaxObjects) {
        warn(this, kAtMostObjects);
        return;
    }
    // insertItem at the current row places the new name above the selected one.
    if (insert) list_->insertItem(list_->currentRow(), name);
    else list_->addItem(name);
}

void TDynTableFm::add_clicked() { add_or_insert(false); }
void TDynTableFm::insert_clicked() { add_or_insert(true); }

void TDynTableFm::remove_clicked() {
    const int row = list_->currentRow();
    // takeItem hands the item over to the caller, so it is deleted here.
    if (row >= 0) delete list_->takeItem(row);
}

void TDynTableFm::delete_clicked() {
    // Empties only the window's fields; pressing OK afterwards syncs a definition with no objects.
    list_->clear();
    owner_->clear();
}

void TDynTableFm::set_value_clicked() {
    QListWidgetItem* item = list_->currentItem();
    if (item == nullptr) return;
    TSetValueFm form(item->text(), item->data(kValueRole).toString(), this);
    // The value is stored only when the dialog is accepted, and the dialog offers it again next
    // time.
    if (form.exec() == QDialog::Accepted) item->setData(kValueRole, form.value());
}

QStringList TDynTableFm::selected_objects() const {
    QStringList names;
    // Kept in list order, which is the order the objects are added to the request.
    for (int row = 0; row < list_->count(); ++row) names << list_->item(row)->text();
    return names;
}

void TDynTableFm::ok_clicked() {
    const std::string owner = owner_->text().toStdString();
    const int32_t number = number_->value();
    quorvan::Request request;
    request.community(community_->text().toStdString())
        .address(address_->value(), group_->isChecked())
        .dyn_obj_number(number)
        .edit_byte_stream(edit_->isChecked());
    // Every object gets the same owner text and the QV_TYPE_DISPLAY_TEXT type.
    for (const QString& name : selected_objects()) request.add(name.toStdString(), owner, QV_TYPE_DISPLAY_TEXT);
    // DynObjSync leaves the record's texts ours but its flags and count those
    // of its last Set: keep the definition from the window's own fields.
    const quorvan::Request kept = request;
    // The request is captured by reference, and synced holds DynObjSync's result. DynObjSync is
    // given the display and edit callbacks to report through.
    const int32_t synced = run_off_window_thread(this, QString(texts::kDynSyncRunning).arg(number), [&request] {
        return DynObjSync(request.c_record(), engine_callbacks::display, engine_callbacks::edit);
    });
    // Only -1 counts as failure; any other result marks the number as defined.
    if (synced == -1)
        warn(this, texts::kDynSyncFailed);
    else
        dyn_defined::mark(number);
    // Stored from the copy made before the sync, whether or not the sync failed.
    DynObjKeepDefinition(kept.c_record());
    accept();
}
