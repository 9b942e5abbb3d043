// The station's windows as central station on one end of a null-modem cable
// of pseudo-terminals, quorvan-cli as the field device on the other: a Get
// composed in the send-message window crosses the line, and its answer is
// explained in the line-activity view.
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <QRadioButton>
#include <QTableView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <set>

#include "cli/null_modem.h"
#include "quorvan.h"
#include "quorvan.hpp"
#include "tests/ui/named_child.h"
#include "tests/support/child_process.h"
#include "tests/support/sample.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/modal_answer.h"
#include "ui/call_log.h"
#include "ui/engine_callbacks.h"
#include "ui/exchange_pane.h"
#include "ui/inst_select_form.h"
#include "ui/main_form.h"
#include "ui/send_msg_form.h"
#include "ui/texts.h"
#include "ui/set_value.h"
#include "ui/station.h"

namespace {
// quorvan-cli as the field device on the cable's second end, in its own
// working directory with the sample MIB.
std::unique_ptr<Child_Process> start_field(const Null_Modem& cable, const Temp_Dir& dir) {
    copy_sample_into(dir);
    auto field = std::make_unique<Child_Process>(
        std::vector<std::string>{QUORVAN_CLI, "--workdir", dir.path(), "field", "--port", cable.second()});
    if (!field->wait_for("Field device answering on " + cable.second())) qFatal("%s", field->output().c_str());
    return field;
}

// Sends one request as the windows do, its texts to the display callback,
// and waits for its outcome.
quorvan::Outcome exchange(quorvan::Request request) {
    request.protocol("SNMP").class_name("Class B").community("Orchid").address(1);
    const int32_t id = SendData(request.c_record(), engine_callbacks::display, engine_callbacks::edit, 1);
    if (id < 0) return {};
    quorvan::Outcome outcome = quorvan::outcome(id);
    ClearErrorState(id);
    return outcome;
}

quorvan::Outcome get(const char* name) {
    quorvan::Request request;
    request.kind(quorvan::Request_Kind::get).add(name);
    return exchange(request);
}

// Changes the field device's faults and waits until it has taken them.
void inject(const Child_Process& field, const std::string& faults) {
    const size_t from = field.output_size();
    field.send_line("inject " + faults);
    if (!field.wait_for("Injecting: " + faults, from)) qFatal("the field device took no %s", faults.c_str());
}

// The rows of the list whose outcome is the one given.
QList<int> rows_with(const Exchange_Model& model, Exchange_Outcome outcome) {
    QList<int> rows;
    for (int k = 0; k < model.rowCount(); ++k)
        if (model.row(k).outcome == outcome) rows << k;
    return rows;
}
}  // namespace

// Each test: the windows as central station on one end of the cable, a
// field device on the other, each in a working directory of its own.
class Line_Test : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Null_Modem> cable_;
    std::unique_ptr<Temp_Dir> central_dir_;
    std::unique_ptr<Temp_Dir> field_dir_;
    std::unique_ptr<Child_Process> field_;
    std::unique_ptr<Working_Directory> in_dir_;
    std::unique_ptr<Call_Log> call_log_;
    std::unique_ptr<TMainForm> form_;

private slots:
    void init() {
        cable_ = std::make_unique<Null_Modem>();
        central_dir_ = std::make_unique<Temp_Dir>();
        field_dir_ = std::make_unique<Temp_Dir>();
        copy_sample_into(*central_dir_);
        field_ = start_field(*cable_, *field_dir_);
        in_dir_ = std::make_unique<Working_Directory>(central_dir_->path());
        call_log_ = std::make_unique<Call_Log>();
        form_ = std::make_unique<TMainForm>(QV_ROLE_CENTRAL, *call_log_);
        QVERIFY(start_station(*form_, {QString::fromStdString(cable_->first()), 0}));
        engine_callbacks::attach(form_.get());
    }

    void cleanup() {
        engine_callbacks::attach(nullptr);
        Shutdown();
        form_.reset();
        call_log_.reset();
        in_dir_.reset();
        const int stopped = field_->stop();
        field_.reset();
        cable_.reset();
        QCOMPARE(stopped, 0);
    }

    void a_get_from_the_send_window_is_answered() {
        TMainForm& form = *form_;
        const Temp_Dir& central_dir = *central_dir_;
        TSendMSGFm& send = form.send_form();
        send.browser().set_selected_objects({"demoInteger.0"});
        send.findChild<QListWidget*>("ObjListBox")->addItem("demoInteger.0");
        send.findChild<QPushButton*>("Send")->click();

        const QPlainTextEdit& view = form.activity_view();
        QTRY_VERIFY_WITH_TIMEOUT(view.toPlainText().contains("Values have been updated."), 10000);
        const QString shown = view.toPlainText();
        QVERIFY(shown.contains("SNMP Get Response"));
        QVERIFY(shown.contains("No error was reported by the device."));
        QVERIFY(shown.contains("The response is appropriate for the request."));
        QVERIFY(shown.contains("Object Name = demoInteger.0"));
        QVERIFY(QString::fromStdString(central_dir.read("quorvanlog.txt")).contains("SNMP Get Response"));
        QVERIFY(form.findChild<QAction*>("Resend1")->isEnabled());
    }

    // A mixed session: answers without error, an error answer, a bad FCS and
    // a time-out each stand as their own coloured row, and 200 requests are
    // all kept with their answers.
    void the_exchange_list_keeps_every_exchange_with_its_outcome() {
        TMainForm& form = *form_;
        Child_Process& field = *field_;
        const Temp_Dir& central_dir = *central_dir_;
        Exchange_Pane& pane = form.exchange_pane();
        const Exchange_Model& model = pane.model();

        QCOMPARE(get("demoInteger.0").result, 0);
        quorvan::Request read_only;
        read_only.kind(quorvan::Request_Kind::set).add("demoCounter.0", "5", 0x41);
        const quorvan::Outcome refused = exchange(read_only);
        QVERIFY(refused.status != 0);
        inject(field, "bad-crc");
        QVERIFY(get("demoInteger.0").flags().has(quorvan::Flag::invalid_crc));
        inject(field, "no-response");
        QVERIFY(get("demoInteger.0").flags().has(quorvan::Flag::no_response));
        inject(field, "none");
        for (int k = 0; k < 200; ++k) QCOMPARE(get("demoByte.0").result, 0);

        QTRY_COMPARE_WITH_TIMEOUT(rows_with(model, Exchange_Outcome::ok).size(), 201, 10000);
        const QList<int> sent = rows_with(model, Exchange_Outcome::sent);
        QCOMPARE(sent.size(), 204);
        std::set<int> ids;
        for (int k : sent) {
            const Exchange_Row& row = model.row(k);
            QCOMPARE(row.direction, Exchange_Direction::sent);
            QCOMPARE(row.protocol, QString("SNMP"));
            QCOMPARE(row.drop, 1);
            QVERIFY(row.octets.startsWith('\x7E'));
            ids.insert(row.request_id);
        }
        QCOMPARE(ids.size(), size_t{204});
        const Exchange_Row& first = model.row(sent.first());
        QCOMPARE(first.type, QString("Get Request"));
        QCOMPARE(first.objects, QString("demoInteger.0"));
        const int answer = model.partner_of(sent.first());
        QVERIFY(answer > sent.first());
        QCOMPARE(model.row(answer).outcome, Exchange_Outcome::ok);
        QCOMPARE(model.row(answer).type, QString("Get Response"));

        const QList<int> errors = rows_with(model, Exchange_Outcome::error);
        QCOMPARE(errors.size(), 1);
        const Exchange_Row& error = model.row(errors.first());
        QCOMPARE(error.objects, QString("demoCounter.0"));
        QVERIFY2(error.outcome_text.startsWith(exchange_text::snmp_error_status(refused.status) +
                                               QString(" (index %1)").arg(refused.index)),
                 qPrintable(error.outcome_text));
        const QList<int> faults = rows_with(model, Exchange_Outcome::frame_fault);
        QCOMPARE(faults.size(), 1);
        QVERIFY(model.row(faults.first()).outcome_text.startsWith("Bad CRC"));
        QCOMPARE(rows_with(model, Exchange_Outcome::timed_out).size(), 1);

        // Each outcome has its own colour.
        std::set<QRgb> colours;
        for (int k : {answer, errors.first(), faults.first(), rows_with(model, Exchange_Outcome::timed_out).first(),
                      sent.first()})
            colours.insert(model.data(model.index(k, 0), Qt::BackgroundRole).value<QBrush>().color().rgb());
        QCOMPARE(colours.size(), size_t{5});

        // Selecting the error answer shows its English text and the octets of both sides.
        QTableView* list = child<QTableView>(&form, "ExchangeList");
        const auto* proxy = static_cast<const QAbstractProxyModel*>(list->model());
        list->setCurrentIndex(proxy->mapFromSource(model.index(errors.first(), 0)));
        const QString detail = child<QPlainTextEdit>(&form, "ExchangeDetail")->toPlainText();
        QVERIFY(detail.contains("SNMP Error Status:"));
        const QString hex = child<QPlainTextEdit>(&form, "ExchangeHexView")->toPlainText();
        QVERIFY2(hex.startsWith("Sent:\n0000  7E "), qPrintable(hex));
        QVERIFY(hex.contains("\nReceived:\n0000  7E "));
        QVERIFY(hex.contains("demoCounter") == false);  // octets, not names

        // The outcome choice and the text filter.
        child<QComboBox>(&form, "ExchangeOutcomeFilter")->setCurrentIndex(1);
        QCOMPARE(list->model()->rowCount(), 3);
        child<QLineEdit>(&form, "ExchangeFilter")->setText("CRC");
        QCOMPARE(list->model()->rowCount(), 1);
        child<QComboBox>(&form, "ExchangeOutcomeFilter")->setCurrentIndex(0);
        child<QLineEdit>(&form, "ExchangeFilter")->setText("demoCounter");
        QCOMPARE(list->model()->rowCount(), 2);

        // Exported: a heading and one line per row.
        QVERIFY(pane.export_csv(QString::fromStdString(central_dir.path()) + "/exchanges.csv"));
        const QStringList csv = QString::fromStdString(central_dir.read("exchanges.csv")).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(csv.size(), model.rowCount() + 1);
        QCOMPARE(csv.first(), QString("Time,Direction,Drop,Protocol,Type,Request ID,Objects,Outcome"));
    }

    // The browser's "read from device": a Get of the chosen instance now, its
    // value shown with the time it was read.
    void the_browser_reads_an_instance_from_the_device() {
        TMainForm& form = *form_;
        Child_Process& field = *field_;
        // The central's store holds a value the device does not.
        QCOMPARE(SetInstanceValue("demoByte.0", "99", 0), 0);
        TInstSelectFm& browser = form.send_form().browser();
        browser.load_tree("isotree.txt");
        auto* tree = child<QTreeWidget>(&browser, "TreeView1");
        tree->setCurrentItem(tree->findItems("demoByte.0", Qt::MatchExactly | Qt::MatchRecursive).value(0));
        auto* value = child<QLineEdit>(&browser, "ValueEdit");
        QCOMPARE(value->text(), QString("99"));
        child<QPushButton>(&browser, "ReadFromDeviceButton")->click();
        QCOMPARE(value->text(), QString("0"));
        QVERIFY2(child<QLabel>(&browser, "ReadTimeLabel")->text().startsWith("Read from the device at "),
                 qPrintable(child<QLabel>(&browser, "ReadTimeLabel")->text()));

        // A device that does not answer: the label says so and when.
        inject(field, "no-response");
        SetParams(9600, cable_->first().c_str(), 1);
        child<QPushButton>(&browser, "ReadFromDeviceButton")->click();
        QVERIFY2(child<QLabel>(&browser, "ReadTimeLabel")->text().startsWith("Not read from the device ("),
                 qPrintable(child<QLabel>(&browser, "ReadTimeLabel")->text()));
    }

    // Every writable scalar syntax of the sample MIB in one Set from the
    // windows: the octets on the line carry each value as its syntax
    // encodes it, and texts that are no value of the syntax are refused
    // before anything is sent.
    void a_set_from_the_windows_sends_what_was_typed() {
        const struct {
            const char* object;
            const char* typed;
            QByteArray binding_value;  // tag, length and contents as they go on the line
        } sets[] = {
            {"demoInteger.0", "-5", QByteArray::fromHex("0201FB")},
            {"demoByte.0", "200", QByteArray::fromHex("020200C8")},
            {"demoTemperature.0", "-40", QByteArray::fromHex("0201D8")},
            {"demoMode.0", "2", QByteArray::fromHex("020102")},
            {"demoOctets.0", "DE AD be ef", QByteArray::fromHex("0404DEADBEEF")},
            {"demoName.0", "Orchid St", QByteArray::fromHex("04094F7263686964205374")},
            {"demoObjectId.0", "1.3.6.1.4.1.1206", QByteArray::fromHex("06072B060104018936")},
            {"demoGauge.0", "70000", QByteArray::fromHex("4203011170")},
            {"demoTicks.0", "360000", QByteArray::fromHex("4303057E40")},  // 7E: stuffed on the line
            {"demoAddress.0", "10.0.0.7", QByteArray::fromHex("40040A000007")},
            {"demoPercent.0", "100", QByteArray::fromHex("020164")},
            {"demoLabel.0", "lane 3", QByteArray::fromHex("04066C616E652033")},
        };

        TMainForm& form = *form_;
        TSendMSGFm& send = form.send_form();
        TInstSelectFm& browser = send.browser();
        QStringList names;
        for (const auto& set : sets) names << set.object;
        browser.set_selected_objects(names);
        auto* selected = child<QListWidget>(&browser, "ListBox1");
        const auto type_value = [&](int row, const QString& typed) {
            selected->setCurrentRow(row);
            when_modal<QDialog>(
                [typed](QDialog* dialog) {
                    child<QLineEdit>(dialog, "Value")->setText(typed);
                    child<QPushButton>(dialog, "ok")->click();
                    // A refused text keeps the window open, with its reason.
                    if (dialog->isVisible()) dialog->reject();
                },
                "TSetValueFm");
            child<QPushButton>(&browser, "SetValue1")->click();
        };
        for (int row = 0; row < names.size(); ++row) type_value(row, sets[row].typed);
        QCOMPARE(browser.values().size(), names.size());
        send.take_selected_objects();
        child<QRadioButton>(&send, "Set1Button")->setChecked(true);

        // Each object shows the value its Set carries.
        auto* shown = child<QListWidget>(&send, "SetValueList");
        QCOMPARE(shown->count(), names.size());
        QCOMPARE(shown->item(1)->text(), QString("200 (INTEGER)"));
        QCOMPARE(shown->item(4)->text(), QString("DE AD BE EF (OCTET STRING, 4 octets)"));

        const Exchange_Model& model = form.exchange_pane().model();
        child<QPushButton>(&send, "Send")->click();
        QTRY_COMPARE_WITH_TIMEOUT(rows_with(model, Exchange_Outcome::ok).size(), 1, 10000);
        const QList<int> sent = rows_with(model, Exchange_Outcome::sent);
        QCOMPARE(sent.size(), 1);
        // The frame's contents without the octet stuffing of the line (7D 5E for 7E, 7D 5D for 7D).
        QByteArray frame = model.row(sent.first()).octets;
        frame.replace(QByteArray::fromHex("7D5E"), QByteArray::fromHex("7E")).replace(QByteArray::fromHex("7D5D"), QByteArray::fromHex("7D"));
        for (const auto& set : sets) {
            // Each binding: the object's identifier, then its value.
            QVERIFY2(frame.contains(set.binding_value), qPrintable(QString(set.object) + " in " + frame.toHex(' ')));
        }
        QCOMPARE(model.row(model.partner_of(sent.first())).outcome_text, QString("noError"));

        // Texts that are no value of their object's syntax stop the Set, with the reason.
        const struct {
            int row;
            const char* typed;
            const char* reason;
        } refused[] = {
            {1, "256", "outside the object's range 0..255"},
            {0, "12x", "is not a whole number"},
            {4, "DE AD", "the object holds exactly 4"},
            {6, "one.two", "is not an object identifier"},
            {9, "10.0.0", "is not an IP address"},
            {7, "-1", "outside the object's range 0..4294967295"},
            {11, "a label longer than 16", "the object holds 0 to 16"},
        };
        for (const auto& bad : refused) {
            // Typed into the set-value window: refused there.
            const QString before = browser.values()[bad.row];
            type_value(bad.row, bad.typed);
            QCOMPARE(browser.values()[bad.row], before);
            const Set_Value value = set_value_for(names[bad.row], bad.typed);
            QVERIFY2(value.refusal.contains(bad.reason), qPrintable(value.refusal));
        }
        // Objects without a value say so beside them, and go without one when the user says so.
        browser.set_selected_objects(names);
        type_value(0, "7");
        send.take_selected_objects();
        child<QRadioButton>(&send, "Set1Button")->setChecked(true);
        QVERIFY(shown->item(1)->text() == texts::kSetValueUnset);
        answer_box(QMessageBox::No);  // "Some values have not been set!": send anyway
        child<QPushButton>(&send, "Send")->click();
        QTRY_COMPARE_WITH_TIMEOUT(rows_with(model, Exchange_Outcome::sent).size(), 2, 10000);
    }
};

QTEST_MAIN(Line_Test)
#include "line_test.moc"
