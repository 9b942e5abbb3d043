/*
 * Shows a read-only browser of the object tree. The constructor fills the tree from the tree file
 * and lays six read-only fields beside it. Each change of selection runs node_chosen, which asks
 * quorvan::node_info about the chosen name and copies the node's texts into the fields. The fields
 * are emptied first, so a name the engine does not know leaves them blank.
 */
#include "ui/dyn_mgnt_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTreeWidget>
#include <cstdlib>

#include "quorvan.hpp"
#include "ui/engine_text.h"
#include "ui/inst_select_form.h"
#include "ui/texts.h"

namespace {
// Builds one detail field: read-only, so the user can select and copy what node_info gave but
// cannot change it.
QLineEdit* shown(QWidget* parent, const char* name) {
    auto* made = new QLineEdit(parent);
    made->setObjectName(name);
    made->setReadOnly(true);
    return made;
}

}  // namespace

TDynMgntFm::TDynMgntFm(QWidget* parent) : QDialog(parent) {
    setObjectName("TDynMgntFm");
    setWindowTitle(texts::kDynBrowseCaption);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("TreeView1");
    tree_->setHeaderLabel("Object Tree");
    load_tree_file(*tree_, "isotree.txt");
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &TDynMgntFm::node_chosen);
    syntax_ = shown(this, "Syntax");
    access_ = shown(this, "Access");
    status_ = shown(this, "Status");
    oid_ = shown(this, "OID");
    value_ = shown(this, "Value");
    time_stamp_ = shown(this, "TimeStamp");
    auto* details = new QFormLayout;
    details->addRow("Syntax", syntax_);
    details->addRow("Access", access_);
    details->addRow("Status", status_);
    details->addRow("OID", oid_);
    details->addRow("Value", value_);
    details->addRow("Time Stamp", time_stamp_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addLayout(details, 1);
    resize(760, 480);
}

void TDynMgntFm::node_chosen() {
    // Cleared before the lookup, so a new selection with no match never shows the previous node's
    // texts.
    for (QLineEdit* field : {syntax_, access_, status_, oid_, value_, time_stamp_}) field->clear();
    const QTreeWidgetItem* item = tree_->currentItem();
    if (item == nullptr) return;
    QString name = item->text(0);
    // A name ending in ".X" is looked up without those two characters: "sysName.X" is asked for as
    // "sysName".
    if (name.endsWith(".X")) name.chop(2);
    // The name goes to the engine as Latin-1 bytes, the same encoding engine_text uses to read the
    // answers back.
    if (const auto node = quorvan::node_info(name.toLatin1().constData())) {
        syntax_->setText(engine_text(node->syntax));
        access_->setText(engine_text(node->access));
        status_->setText(engine_text(node->status));
        oid_->setText(engine_text(node->oid));
        value_->setText(engine_text(node->value));
        // The Time Stamp field is filled from the node's instance text.
        time_stamp_->setText(engine_text(node->instance));
    }
}
