/*
 * Composes one request to a device and sends it. Widget handlers keep the class, message type and
 * encoding choices consistent with each other. Edit opens the object browser, whose selection
 * fills the object list and whose typed values feed the Set value column. SendClick copies the
 * widgets into the shared Request_Record, gathers and converts Set values, checks the dynamic
 * object and the object list, then calls SendData off the window thread and logs any failure.
 * settings and apply convert between the widgets and message_file::Settings for Save and Load.
 */
#include "ui/send_msg_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "quorvan.hpp"
#include "ui/engine_text.h"
#include "ui/call_log.h"
#include "ui/dyn_defined.h"
#include "ui/engine_callbacks.h"
#include "ui/inst_select_form.h"
#include "ui/line_work.h"
#include "ui/request_record.h"
#include "ui/set_value.h"
#include "ui/texts.h"

namespace {
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    // The object name lets code such as findChild locate the widget; the pointer is returned
    // unchanged.
    widget->setObjectName(name);
    return widget;
}

// Shows the busy cursor while it lives.
struct Busy_Cursor {
    // Override cursors stack. The destructor restores this one on every way out of SendClick,
    // including its early returns and the dialogs it opens.
    Busy_Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Busy_Cursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

TSendMSGFm::TSendMSGFm(Request_Record& record, Call_Log& call_log, QWidget* parent)
    : QDialog(parent), record_(record), call_log_(call_log) {
    setObjectName("TSendMSGFm");
    setWindowTitle(texts::kSendMessage);
    browser_ = new TInstSelectFm(TInstSelectFm::Mode::central, this);
    // Device reads asked for in the browser go through read_from_device, which uses this window's
    // community and drop address.
    browser_->set_device_reader([this](const QString& instance) { return read_from_device(instance); });

    class_ = named(new QComboBox(this), "ClassComboBox");
    class_->addItems({texts::kPoll, texts::kClassB});
    class_->setCurrentText(texts::kClassB);
    community_ = named(new QComboBox(this), "CommComboBox");
    community_->setEditable(true);
    community_->setCurrentText(texts::kDefaultCommunity);
    address_ = named(new QSpinBox(this), "AddressDrop");
    address_->setRange(0, 0x7FFFFFFF);
    address_->setValue(1);
    group_ = named(new QCheckBox("Group Address", this), "GroupAddressBox");
    get1_ = named(new QRadioButton("Get", this), "Get1Button");
    get2_ = named(new QRadioButton("Get Next", this), "Get2Button");
    set1_ = named(new QRadioButton("Set", this), "Set1Button");
    set2_ = named(new QRadioButton("Set w/o Reply", this), "Set2Button");
    // Set without Reply is enabled only while Dynamic Object is chosen. DynObjButtonClick enables
    // it; SNMPButtonClick and every class change disable it.
    set2_->setEnabled(false);
    snmp_ = named(new QRadioButton("Normal SNMP", this), "SNMPButton");
    dyn_obj_ = named(new QRadioButton("Dynamic Object", this), "DynObjButton");
    dyn_number_ = named(new QSpinBox(this), "DynObjEdit");
    // The dynamic object number runs from 0 to 13. It stays disabled until Dynamic Object is
    // clicked.
    dyn_number_->setRange(0, 13);
    dyn_number_->setValue(1);
    dyn_number_->setEnabled(false);
    objects_ = named(new QListWidget(this), "ObjListBox");
    set_values_ = named(new QListWidget(this), "SetValueList");
    // The value column is display only. Its rows line up with the object list by index.
    set_values_->setSelectionMode(QAbstractItemView::NoSelection);
    set_values_->setToolTip(texts::kSetValuesTip);
    edit_ = named(new QPushButton("Edit", this), "AddRemove");
    edit_byte_ = named(new QCheckBox("Edit Byte Stream Before Submission", this), "EditByteButton");
    send_ = named(new QPushButton("Send", this), "Send");
    auto* save = named(new QPushButton("Save", this), "saveButton");
    auto* load = named(new QPushButton("Load", this), "LoadButton");
    auto* cancel = named(new QPushButton("Cancel", this), "Button3");

    connect(class_, &QComboBox::currentTextChanged, this, &TSendMSGFm::ClassComboBoxChange);
    connect(dyn_obj_, &QRadioButton::clicked, this, &TSendMSGFm::DynObjButtonClick);
    connect(snmp_, &QRadioButton::clicked, this, &TSendMSGFm::SNMPButtonClick);
    connect(group_, &QCheckBox::clicked, this, &TSendMSGFm::GroupAddressBoxClick);
    connect(edit_, &QPushButton::clicked, this, &TSendMSGFm::EditClick);
    connect(send_, &QPushButton::clicked, this, &TSendMSGFm::SendClick);
    connect(save, &QPushButton::clicked, this, &TSendMSGFm::saveButtonClick);
    connect(load, &QPushButton::clicked, this, &TSendMSGFm::LoadButtonClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QFormLayout;
    top->addRow("Class", class_);
    top->addRow("Community", community_);
    auto* address_row = new QHBoxLayout;
    address_row->addWidget(address_);
    address_row->addWidget(group_);
    top->addRow("Drop #", address_row);

    auto* types = new QGroupBox("Message Type", this);
    auto* types_layout = new QVBoxLayout(types);
    for (QRadioButton* b : {get1_, get2_, set1_, set2_}) types_layout->addWidget(b);
    auto* encoding = new QGroupBox("Object Encoding", this);
    auto* encoding_layout = new QVBoxLayout(encoding);
    encoding_layout->addWidget(snmp_);
    auto* dyn_row = new QHBoxLayout;
    dyn_row->addWidget(dyn_obj_);
    dyn_row->addWidget(dyn_number_);
    encoding_layout->addLayout(dyn_row);
    // The two choices are separate groups of radio buttons.
    auto* type_group = new QButtonGroup(this);
    for (QRadioButton* b : {get1_, get2_, set1_, set2_}) type_group->addButton(b);
    auto* encoding_group = new QButtonGroup(this);
    encoding_group->addButton(snmp_);
    encoding_group->addButton(dyn_obj_);
    get1_->setChecked(true);
    snmp_->setChecked(true);
    // Any change of message type redraws the value column, which is visible only while Set or Set
    // without Reply is checked.
    connect(type_group, &QButtonGroup::buttonToggled, this, &TSendMSGFm::show_set_values);

    auto* choices = new QHBoxLayout;
    choices->addWidget(types);
    choices->addWidget(encoding);
    auto* list_row = new QHBoxLayout;
    list_row->addWidget(objects_);
    list_row->addWidget(set_values_);
    list_row->addWidget(edit_, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {send_, save, load, cancel}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(choices);
    layout->addLayout(list_row);
    layout->addWidget(edit_byte_);
    layout->addLayout(buttons);
}

void TSendMSGFm::ClassComboBoxChange() {
    const bool poll = class_->currentText() == texts::kPoll;
    if (poll) {
        // setChecked emits no clicked signal, so the handler is called by hand to disable the drop
        // address under Poll.
        group_->setChecked(true);
        GroupAddressBoxClick();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{get1_, get2_, set1_, snmp_, dyn_obj_, dyn_number_, edit_})
        w->setEnabled(!poll);
    // Set without Reply is disabled after any class change, even if Dynamic Object is still
    // chosen.
    set2_->setEnabled(false);
    if (!poll) {
        // Leaving Poll returns to Normal SNMP with the list enabled. setChecked does not run
        // SNMPButtonClick here.
        snmp_->setChecked(true);
        objects_->setEnabled(true);
    }
}

void TSendMSGFm::DynObjButtonClick() {
    dyn_number_->setEnabled(dyn_obj_->isChecked());
    objects_->setEnabled(false);
    snmp_->setChecked(false);
    set2_->setEnabled(true);
}

void TSendMSGFm::SNMPButtonClick() {
    objects_->setEnabled(true);
    edit_->setEnabled(true);
    dyn_number_->setEnabled(false);
    set2_->setEnabled(false);
}

void TSendMSGFm::GroupAddressBoxClick() { address_->setEnabled(!group_->isChecked()); }

void TSendMSGFm::show_browser() {
    // The tree is reloaded from "isotree.txt" in the working directory each time the browser
    // opens.
    browser_->load_tree("isotree.txt");
    // Only an accepted browser replaces the object list. The value column is redrawn either way,
    // because the browser's typed values may have changed.
    if (browser_->exec() == QDialog::Accepted) take_selected_objects();
    show_set_values();
}

void TSendMSGFm::EditClick() {
    if (!dyn_obj_->isChecked()) {
        browser_->setWindowTitle("Object Browser");
        show_browser();
        return;
    }
    // The engine fills these fixed-size buffers. The names are read below as newline-separated
    // text up to the first NUL.
    std::string names(QV_DYN_TEXT_SIZE, '\0');
    std::string owners(QV_DYN_TEXT_SIZE, '\0');
    std::string values(QV_DYN_TEXT_SIZE, '\0');
    std::array<uint8_t, QV_MAX_DYN_ENTRIES> types{};
    int32_t count = 0;
    // A negative result warns and stops. Zero goes on and opens the browser with an empty
    // selection.
    if (GetDynObjList(dyn_number_->value(), names.data(), owners.data(), values.data(), types.data(), &count) < 0) {
        QMessageBox::warning(this, texts::kWarnings, texts::kDynListFailed);
        return;
    }
    browser_->setWindowTitle(texts::kDynValuesCaption + QString::number(dyn_number_->value()));
    browser_->set_selected_objects(QString::fromLatin1(names.c_str()).split('\n', Qt::SkipEmptyParts));
    // The browser's result is ignored here: the object list is left as it is and only the value
    // column is redrawn.
    browser_->exec();
    show_set_values();
}

// The one place that knows whether a dynamic object is defined: the user
// defined it in this run (the definition window's OK, a loaded ".dyn" file),
// or the engine's table lists its variables (the device's answers put them
// there). No engine call reports the flag itself.
bool TSendMSGFm::dyn_object_defined(int number) const {
    if (dyn_defined::is_defined(number)) return true;
    std::string names(QV_DYN_TEXT_SIZE, '\0');
    std::string owners(QV_DYN_TEXT_SIZE, '\0');
    std::string values(QV_DYN_TEXT_SIZE, '\0');
    std::array<uint8_t, QV_MAX_DYN_ENTRIES> types{};
    int32_t count = 0;
    // The dynamic object counts as defined only when the engine lists at least one variable for
    // it; zero or a negative result means it is not.
    return GetDynObjList(number, names.data(), owners.data(), values.data(), types.data(), &count) > 0;
}

void TSendMSGFm::fill_request() {
    // Clearing first keeps objects, values and types from an earlier send out of this one.
    record_.clear();
    quorvan::Request& request = record_.request();
    record_.set_community(community_->currentText());
    const QString class_text = class_->currentText();
    // Only Class B and dialup set a class. Poll leaves the class empty and goes into the protocol
    // instead.
    if (class_text == texts::kClassB || class_text == texts::kDialup) record_.set_class(class_text);
    // Dynamic Object takes precedence, so a dynamic request under any class uses STMP.
    if (dyn_obj_->isChecked()) record_.set_protocol(QV_PROTOCOL_STMP);
    else if (class_text == texts::kPoll) record_.set_protocol(texts::kPoll);
    else record_.set_protocol(QV_PROTOCOL_SNMP);
    request.address(address_->value(), group_->isChecked());
    request.kind(get1_->isChecked()   ? quorvan::Request_Kind::get
                 : get2_->isChecked() ? quorvan::Request_Kind::get_next
                 : set1_->isChecked() ? quorvan::Request_Kind::set
                 : set2_->isChecked() ? quorvan::Request_Kind::set_without_reply
                                      : quorvan::Request_Kind::none);
    request.dynamic_object(dyn_obj_->isChecked()).normal_snmp(snmp_->isChecked());
    // The number is sent as 0 whenever its spin box is disabled, as under Normal SNMP or Poll.
    request.dyn_obj_number(dyn_number_->isEnabled() ? dyn_number_->value() : 0);
    request.edit_byte_stream(edit_byte_->isChecked());
    record_.set_objects(object_names());
}

bool TSendMSGFm::values_complete() const {
    // With no objects, this returns true, so an empty Set list passes.
    for (int slot = 0; slot < static_cast<int>(record_.request().object_count()); ++slot)
        if (record_.value(slot).isEmpty()) return false;
    return true;
}

void TSendMSGFm::SendClick() {
    Busy_Cursor busy;
    fill_request();
    if (set1_->isChecked() || set2_->isChecked()) {
        // Each pass copies the browser's values into every slot and clears the slots past them.
        // Edits made in a reopened browser therefore replace earlier ones.
        for (;;) {
            const QStringList values = browser_->values();
            for (int slot = 0; slot < QV_MAX_OBJECTS; ++slot)
                record_.set_value(slot, slot < values.size() ? values[slot] : QString());
            if (values_complete()) break;
            const auto answer = QMessageBox::question(this, texts::kWarnings, texts::kValuesNotSet,
                                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            // Cancel abandons the send. No sends the empty slots as they are. Yes reopens the
            // browser, and the loop reads its values again.
            if (answer == QMessageBox::Cancel) return;
            if (answer == QMessageBox::No) break;
            browser_->load_tree("isotree.txt");
            browser_->exec();
        }
        // A value that cannot be converted to its object's type stops the send before anything
        // goes to the line.
        if (!type_set_values()) return;
    }
    if (dyn_obj_->isChecked() && !dyn_object_defined(dyn_number_->value())) {
        QMessageBox::warning(this, texts::kWarnings, texts::kDynNotDefined);
        return;
    }
    // Poll may send without objects. The dynamic case was checked above.
    if (snmp_->isChecked() && class_->currentText() != texts::kPoll && objects_->count() == 0) {
        QMessageBox::warning(this, texts::kWarnings, texts::kNoObjectSelected);
        return;
    }
    // The record is marked filled before the call, whether or not the send then succeeds.
    record_.mark_filled();
    std::string refusal;  // read on the thread that made the call, before other calls clear it
    const int32_t result = run_off_window_thread(this, texts::kSending, [this, &refusal] {
        const int32_t sent = SendData(record_.request().c_record(), engine_callbacks::display, engine_callbacks::edit, 0);
        // The refusal is read inside the lambda, straight after the failing call.
        if (sent < 0) refusal = quorvan::last_refusal();
        return sent;
    });
    // sent is emitted, and the dialog closed below, on failure as well as success. A failure is
    // reported in a box and in the call log.
    emit sent();
    if (result < 0) {
        QMessageBox::critical(this, texts::kError, texts::kSendFailed);
        call_log_.write(QString(texts::kSendDataFailed).arg(result));
        if (!refusal.empty()) call_log_.write(QString(texts::kRefused).arg(engine_text(refusal)));
    }
    accept();
}

TInstSelectFm::Device_Read TSendMSGFm::read_from_device(const QString& instance) {
    // A Get to the device this window addresses, its outcome waited for off the window thread.
    quorvan::Request request;
    // A separate Request leaves record_ untouched. It is a Class B SNMP Get of the one instance.
    request.protocol(QV_PROTOCOL_SNMP)
        .class_name(texts::kClassB)
        .community(community_->currentText().toLatin1().toStdString())
        .address(address_->value())
        .kind(quorvan::Request_Kind::get)
        .add(instance.toLatin1().toStdString());
    quorvan::Outcome outcome;
    run_off_window_thread(browser_, QString(texts::kReading).arg(instance), [&request, &outcome] {
        // A negative id stops the read at once. Otherwise the outcome is fetched and that id's
        // error state cleared.
        const int32_t id = SendData(request.c_record(), engine_callbacks::display, engine_callbacks::edit, 1);
        if (id < 0) return id;
        outcome = quorvan::outcome(id);
        ClearErrorState(id);
        return 0;
    });
    TInstSelectFm::Device_Read read;
    read.time = QTime::currentTime();
    // The read counts only when the outcome's result is 0. The failure text is the engine's
    // trimmed message when the outcome is known, and kSendFailed otherwise.
    read.read = outcome.result == 0;
    read.failure = outcome.known() ? QString::fromLatin1(outcome.message.c_str()).trimmed() : QString(texts::kSendFailed);
    return read;
}

void TSendMSGFm::take_selected_objects() {
    objects_->clear();
    // The browser's selection replaces the list rather than adding to it.
    objects_->addItems(browser_->selected_objects());
    show_set_values();
}

bool TSendMSGFm::is_set() const { return set1_->isChecked() || set2_->isChecked(); }

QStringList TSendMSGFm::object_names() const {
    QStringList names;
    for (int row = 0; row < objects_->count(); ++row) names << objects_->item(row)->text();
    return names;
}

bool TSendMSGFm::type_set_values() {
    // The dynamic object's variables are the browser's list; the SNMP objects the window's.
    const QStringList names = dyn_obj_->isChecked() ? browser_->selected_objects() : object_names();
    quorvan::Request& request = record_.request();
    // The loop is bounded by both counts. With 3 request objects and 2 names, only slots 0 and 1
    // are converted.
    for (int slot = 0; slot < static_cast<int>(request.object_count()) && slot < names.size(); ++slot) {
        const QString typed = record_.value(slot);
        if (typed.isEmpty()) continue;  // the user chose to send it without a value
        // set_value_for turns the typed text into a value of the named object's type. One refusal
        // stops the whole send with its reason.
        const Set_Value value = set_value_for(names[slot], typed);
        if (!value.accepted()) {
            QMessageBox::warning(this, texts::kWarnings, QString(texts::kSetValueRefused).arg(names[slot], value.refusal));
            return false;
        }
        // The converted text replaces the typed text, and the slot's type is set from the same
        // conversion.
        record_.set_value(slot, value.text);
        request.set_type(static_cast<size_t>(slot), value.type);
    }
    return true;
}

void TSendMSGFm::show_set_values() {
    set_values_->clear();
    // The column is hidden unless a Set type is checked. Browser values are matched to object rows
    // by position.
    set_values_->setVisible(is_set());
    if (!is_set()) return;
    const QStringList values = browser_->values();
    const QStringList names = object_names();
    for (int row = 0; row < names.size(); ++row) {
        const QString typed = row < values.size() ? values[row] : QString();
        if (typed.isEmpty()) {
            set_values_->addItem(texts::kSetValueUnset);
            continue;
        }
        const Set_Value value = set_value_for(names[row], typed);
        // An accepted value shows its display form. A refused one shows the refusal in red.
        auto* item = new QListWidgetItem(value.accepted() ? value.shown : value.refusal, set_values_);
        if (!value.accepted()) item->setForeground(Qt::red);
    }
}

message_file::Settings TSendMSGFm::settings() const {
    message_file::Settings s;
    s.class_text = class_->currentText();
    s.community = community_->currentText();
    s.drop_address = address_->text();
    s.group_address = group_->isChecked();
    s.encoding = dyn_obj_->isChecked() ? message_file::Encoding::dynamic_object
                 : snmp_->isChecked()  ? message_file::Encoding::normal_snmp
                                       : message_file::Encoding::neither;
    s.dyn_obj_number = dyn_number_->text();
    s.objects = object_names();
    // If no type button is checked, types stays unset, so the saved file records no message type.
    if (get1_->isChecked() || get2_->isChecked() || set1_->isChecked() || set2_->isChecked())
        s.types = std::array<bool, 4>{get1_->isChecked(), get2_->isChecked(), set1_->isChecked(), set2_->isChecked()};
    s.edit_byte_stream = edit_byte_->isChecked();
    return s;
}

void TSendMSGFm::apply(const message_file::Settings& s) {
    // Changing the class fires ClassComboBoxChange, which resets the controls; the lines after it
    // then apply the stored choices.
    class_->setCurrentText(s.class_text);
    community_->setCurrentText(s.community);
    address_->setValue(s.drop_address.toInt());
    group_->setChecked(s.group_address);
    // setChecked emits no clicked signal, so each handler is called by hand to bring the dependent
    // widgets in line.
    GroupAddressBoxClick();
    if (s.encoding == message_file::Encoding::dynamic_object) {
        dyn_obj_->setChecked(true);
        DynObjButtonClick();
    } else {
        snmp_->setChecked(true);
        SNMPButtonClick();
    }
    // Text that is not a number gives 0.
    dyn_number_->setValue(s.dyn_obj_number.toInt());
    objects_->clear();
    objects_->addItems(s.objects);
    // Preselecting in the browser makes the next Edit open with the loaded objects.
    browser_->set_selected_objects(s.objects);
    if (s.types) {
        // Buttons of one group: uncheck through the group's exclusivity off.
        QRadioButton* buttons[] = {get1_, get2_, set1_, set2_};
        // The four stored flags are applied as they are, then exclusivity is restored for the
        // user's later clicks.
        buttons[0]->group()->setExclusive(false);
        for (int i = 0; i < 4; ++i) buttons[i]->setChecked((*s.types)[i]);
        buttons[0]->group()->setExclusive(true);
    }
    edit_byte_->setChecked(s.edit_byte_stream);
    send_->setEnabled(true);
    // The value column is redrawn for the loaded type and objects.
    show_set_values();
}

bool TSendMSGFm::save_file(const QString& path) const { return message_file::save(path, settings()); }

bool TSendMSGFm::load_file(const QString& path) {
    // s starts as the window's current settings, so whatever load leaves untouched is applied
    // unchanged. Nothing is applied unless load succeeds.
    message_file::Settings s = settings();
    if (!message_file::load(path, s)) return false;
    apply(s);
    return true;
}

void TSendMSGFm::saveButtonClick() {
    QString name = QFileDialog::getSaveFileName(this, QString(), QString(), texts::kMessageSaveFilter);
    if (name.isEmpty()) return;
    // ".msg" is added only when the whole path has no dot: "/tmp/a" becomes "/tmp/a.msg", but a
    // dot in a folder name also blocks it.
    if (!name.contains('.')) name += ".msg";
    save_file(name);
}

void TSendMSGFm::LoadButtonClick() {
    const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), texts::kMessageLoadFilter);
    if (!name.isEmpty()) load_file(name);
}
