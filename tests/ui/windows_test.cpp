// The windows driven by their objectNames, over an engine loaded with the
// bundled sample MIB in a fresh working directory.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QLabel>
#include <QTextBlock>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QTimer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <thread>
#include <cstdlib>

#include "quorvan.h"
#include "tests/ui/named_child.h"
#include "tests/support/sample.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/modal_answer.h"
#include "ui/call_log.h"
#include "ui/dyn_defined.h"
#include "ui/dyn_mgnt_form.h"
#include "ui/dyn_table_form.h"
#include "ui/edit_byte_form.h"
#include "ui/engine_callbacks.h"
#include "ui/exchange_model.h"
#include "ui/exchange_reader.h"
#include "ui/hex_dump.h"
#include "ui/inst_select_form.h"
#include "ui/line_activity.h"
#include "ui/macro_form.h"
#include "ui/user_input_form.h"
#include "ui/request_record.h"
#include "ui/main_form.h"
#include "ui/send_msg_form.h"
#include "ui/startup_form.h"

namespace {
// Reads the whole file as Latin-1 text, or gives an empty string when it cannot be opened, so a
// missing file fails the later comparisons instead of throwing.
QString read_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(file.readAll());
}

// Splits on line feeds and drops the one empty element that a final feed leaves, so a file ending
// "a\nb\n" gives {"a","b"}; carriage returns stay on the lines.
QStringList file_lines(const QString& path) {
    QStringList lines = read_file(path).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
}

// The view's and the log's lines without the time each starts with.
const QRegularExpression& stamp_pattern() {
    // A time "HH:MM:SS.mmm" and one space at the start of a line; MultilineOption makes ^ match
    // after every feed, so unstamped() strips the stamp from each line of a multi-line text, not
    // only from the first.
    static const QRegularExpression stamp(R"(^\d\d:\d\d:\d\d\.\d\d\d )", QRegularExpression::MultilineOption);
    return stamp;
}
// True only when the line opens with a full stamp and its following space.
bool is_stamped(const QString& line) { return stamp_pattern().match(line).hasMatch(); }
// Takes its argument by value because QString::remove changes the string in place.
QString unstamped(QString text) { return text.remove(stamp_pattern()); }

// Searches the whole tree for an exact item text and gives the first hit, or null when none is
// found.
QTreeWidgetItem* find_node(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}
}  // namespace

// The slots run in declaration order against one engine set up in initTestCase, so the state of
// the engine and of dyn_defined carries from one slot to the next; slots that depend on it clear
// it first.
class Windows_Test : public QObject {
    Q_OBJECT
private:
    // Holds the copy of the sample files that every relative path in the slots points into.
    Temp_Dir dir_;
    // Keeps the process inside dir_ for the whole run; it is released last in cleanupTestCase,
    // after the engine has shut down.
    std::unique_ptr<Working_Directory> in_dir_;
    // One log shared by every form built here; it is created after the engine starts and deleted
    // only after Shutdown.
    Call_Log* call_log_ = nullptr;

private slots:
    void initTestCase() {
        // Must come before any form reads QSettings, so no window state is read from or written to
        // the user's own settings.
        QStandardPaths::setTestModeEnabled(true);  // settings of their own, not the user's
        // The sample is copied and the directory entered before Init, because the compile and
        // tree-file steps below use relative names.
        copy_sample_into(dir_);
        in_dir_ = std::make_unique<Working_Directory>(dir_.path());
        QCOMPARE(Init("", 0, nullptr, QV_ROLE_CENTRAL, nullptr, nullptr, 0), 0);
        // A writable buffer of 32 chars is passed instead of a literal, since the parameter is not
        // const.
        char output_name[32] = "Mibi.out";
        QCOMPARE(CompileMIB("Mibi", output_name, "Errors.out", 0), 0);
        QCOMPARE(WriteTreeFiles(), 0);
        // Dynamic-object writes run with no pause between Sets; one slot raises this to 250 and
        // puts it back to 0.
        qputenv("QUORVAN_DYNOBJ_PAUSE_MS", "0");
        call_log_ = new Call_Log;
    }

    void cleanupTestCase() {
        // The engine stops before the call log it may still write to is deleted.
        Shutdown();
        delete call_log_;
        in_dir_.reset();
    }

    void startup_choice_and_captions() {
        TStartupFm startup;
        QCOMPARE(startup.windowTitle(), QString("Quorvan"));
        // Each startup window reports the role of the button clicked, so a fresh window is needed
        // for the second choice.
        QTest::mouseClick(child<QPushButton>(&startup, "FieldButton"), Qt::LeftButton);
        QCOMPARE(startup.role(), QV_ROLE_FIELD);
        TStartupFm again;
        QTest::mouseClick(child<QPushButton>(&again, "CentralButton"), Qt::LeftButton);
        QCOMPARE(again.role(), QV_ROLE_CENTRAL);

        TMainForm central(QV_ROLE_CENTRAL, *call_log_);
        QCOMPARE(central.windowTitle(), QString("Quorvan Central Station Mode"));
        QCOMPARE(child<QMenu>(&central, "Message1")->title(), QString("&Message"));
        TMainForm field(QV_ROLE_FIELD, *call_log_);
        QCOMPARE(field.windowTitle(), QString("Quorvan Field Device Emulation Mode"));
        // In field mode the same menu object is renamed and the sending actions are hidden, while
        // Browse stays visible.
        QMenu* objects = child<QMenu>(&field, "Message1");
        QCOMPARE(objects->title(), QString("Objects"));
        QVERIFY(!child<QAction>(&field, "Send1")->isVisible());
        QVERIFY(!child<QAction>(&field, "Resend1")->isVisible());
        QVERIFY(!child<QMenu>(&field, "Macro1")->menuAction()->isVisible());
        QVERIFY(child<QAction>(&field, "Browse1")->isVisible());
    }

    void frequent_actions_have_keys_and_help_lists_them() {
        TMainForm form(QV_ROLE_CENTRAL, *call_log_);
        const struct {
            const char* action;
            const char* key;
        } keys[] = {{"Send1", "Ctrl+M"}, {"Resend1", "F5"}, {"Browse1", "Ctrl+B"}, {"FindExchange1", "Ctrl+F"},
                    {"Run1", "F9"}, {"Save1", "Ctrl+S"}, {"Exit1", "Ctrl+Q"}};
        // Each entry of the help list is the shortcut in native text, a tab, then the action text
        // with its '&' removed, e.g. "Ctrl+M\tSend" style lines.
        const QString list = form.shortcut_list();
        for (const auto& key : keys) {
            QAction* action = child<QAction>(&form, key.action);
            QCOMPARE(action->shortcut(), QKeySequence(key.key));
            QString name = action->text();
            name.remove('&');
            QVERIFY2(list.contains(QKeySequence(key.key).toString(QKeySequence::NativeText) + "\t" + name),
                     qPrintable(list));
        }
        // Find puts the cursor into the exchange list's filter.
        form.show();
        // Focus checks need a window that is really active; otherwise focusWidget() stays null.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Menus start disabled, and a disabled action ignores trigger().
        form.enable_menus();
        child<QAction>(&form, "FindExchange1")->trigger();
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&form, "ExchangeFilter"));
    }

    void display_rule() {
        // Removing the log first means every line read back later comes from this form alone.
        QFile::remove(TMainForm::kLogFile);
        TMainForm form(QV_ROLE_CENTRAL, *call_log_);
        QPlainTextEdit& view = form.activity_view();
        QVERIFY(!form.log_changed());
        form.show_activity("one line without feed");
        QCOMPARE(view.blockCount(), 1);
        // Only the empty piece after the final feed is dropped; empty lines in the middle would
        // stay.
        form.show_activity("two\nthree\n");  // a final feed adds no empty line
        QCOMPARE(unstamped(view.toPlainText()), QString("one line without feed\ntwo\nthree"));
        // Char 8 is shown as a space in the view, but the log below keeps the raw character.
        form.show_activity(QString("back") + QChar(8) + "space");
        QCOMPARE(unstamped(view.document()->lastBlock().text()), QString("back space"));
        QVERIFY(form.log_changed());

        // 22 + 4 + 6 + 11 characters with their line ends so far (their time
        // stamps not counted); fill up to 20000.
        const QString line99(99, 'x');  // 100 with its line end
        QString text;
        // 22 = "one line without feed" (21) + feed, 4 = "two" + feed, 6 = "three" + feed, 11 =
        // "back", the char 8, "space" + feed; total 43.
        int count = 22 + 4 + 6 + 11;
        // From 43 the loop adds 199 lines of 100 and stops at 19943, since one more would reach
        // 20043.
        while (count + 100 <= 20000) {
            text += line99 + '\n';
            count += 100;
        }
        // 20000 − 19943 − 1 = 56 'y's, which with the line end counts to exactly 20000, the most
        // that is still kept.
        text += QString(20000 - count - 1, 'y');  // exactly 20000: still shown
        form.show_activity(text);
        QVERIFY(unstamped(view.document()->lastBlock().text()).startsWith('y'));
        QVERIFY(unstamped(view.toPlainText()).startsWith("one line"));
        // The first text that would pass 20000 clears the view, which then holds only the new
        // line, while the log keeps everything.
        form.show_activity("newest");  // beyond 20000: the view restarts with it
        QCOMPARE(unstamped(view.toPlainText()), QString("newest"));
        form.show_activity("after");
        QCOMPARE(unstamped(view.toPlainText()), QString("newest\nafter"));
        // The caret rests at the start of the newest line.
        QCOMPARE(view.textCursor().position(), view.document()->lastBlock().position());

        // The log has every line on its own, each with its time at its start.
        const QStringList log = file_lines(TMainForm::kLogFile);
        // The log lines carry stamps like the view does, so a line written without one fails here
        // and prints itself.
        for (const QString& line : log) QVERIFY2(is_stamped(line), qPrintable(line));
        // The first four log lines are the first three calls split at their feeds; the view's
        // space for char 8 does not appear in the log.
        QCOMPARE(unstamped(log.mid(0, 4).join('\n')),
                 QString("one line without feed\ntwo\nthree\nback") + QChar(8) + "space");
        QCOMPARE(unstamped(log.mid(log.size() - 2).join('\n')), QString("newest\nafter"));
    }

    void receiver_time_stamps_move_to_the_line_start() {
        const QTime now(9, 8, 7, 6);
        // A stamp that arrives at the front without its following space is kept and gets its
        // space; the given time is not used then.
        QCOMPARE(Line_Activity::stamped(" 11:52:58.531Received:", now), QString("11:52:58.531 Received:"));
        QCOMPARE(Line_Activity::stamped(" 11:52:58.531Sent:", now), QString("11:52:58.531 Sent:"));
        // A line with no stamp of its own gets the given time, zero-padded to two digits and three
        // for the milliseconds, e.g. 9:8:7.6 becomes "09:08:07.006".
        QCOMPARE(Line_Activity::stamped("Values have been updated.", now), QString("09:08:07.006 Values have been updated."));
        QCOMPARE(Line_Activity::stamped("", now), QString("09:08:07.006 "));
    }

    void a_long_frame_dump_leaves_the_view_at_the_line_start() {
        TMainForm form(QV_ROLE_CENTRAL, *call_log_);
        form.resize(500, 300);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QPlainTextEdit& view = form.activity_view();
        QString dump;
        // 300 × "7E " = 900 characters on one line, wider than a 500-pixel view, so a horizontal
        // scroll bar appears.
        for (int i = 0; i < 300; ++i) dump += "7E ";
        form.show_activity(" 11:52:58.531Received:\nSNMP Get Response\n");
        form.show_activity(dump);
        // Scroll bar ranges update only after layout events have been processed.
        QCoreApplication::processEvents();
        QVERIFY(view.horizontalScrollBar()->maximum() > 0);  // the dump is wider than the view
        QCOMPARE(view.horizontalScrollBar()->value(), 0);
        form.show_activity("Values have been updated.\n");
        QCoreApplication::processEvents();
        QCOMPARE(view.horizontalScrollBar()->value(), 0);
        QVERIFY(unstamped(view.document()->lastBlock().text()) == "Values have been updated.");
    }

    void hex_pane_has_offsets_pairs_and_ascii() {
        // 22 octets: 16 fill the first row at offset 0000 and 6 the second at 0010; octets outside
        // printable ASCII show as '.' in the text column.
        QByteArray octets("\x7E\x05\x13\xC1" "0" "ABCDEFGHIJKLMNOPQ", 22);
        QCOMPARE(hex_dump(octets), QString("0000  7E 05 13 C1 30 41 42 43  44 45 46 47 48 49 4A 4B  ~...0ABCDEFGHIJK\n"
                                           "0010  4C 4D 4E 4F 50 51                                 LMNOPQ\n"));
        // No octets give an empty string, not a header or an empty line.
        QCOMPARE(hex_dump({}), QString());
    }

    void exchange_reader_takes_rows_from_the_display_texts() {
        std::vector<Exchange_Row> rows;
        // The reader hands over each finished row through this callback; texts that do not
        // complete a row add nothing.
        Exchange_Reader reader([&rows](Exchange_Row row) { rows.push_back(std::move(row)); });
        const QTime now(10, 0);
        // An STMP request: its English text, then its octets.
        reader.read("  80   : Hi order bit set => STMP Format.\n    Hi order nibble set to indicate Get Request.\n"
                    "      06 06 04 02 63 01 02 00   : \n      Object Name = demoByte.0\n", now);
        // The English description of a request alone makes no row; its octets come only with the
        // later "Sending:" text.
        QVERIFY(rows.empty());
        reader.read(" Sending:\n7E 83 13 C0 80 ", now);
        reader.read("\nDecoding Message:", now);
        // The timeout text makes its own row with the timed_out outcome.
        reader.read("Message timed out, deleting request", now);
        reader.read(" 10:00:01.250Received:\n", now);  // an answer to no request of ours
        reader.read("7E 83 13 ", now);
        reader.read("Bad CRC in message received.", now);
        // Four rows come out: the sent request, the timeout, the received answer that matches none
        // of our requests, and the frame with a bad CRC.
        QCOMPARE(rows.size(), size_t{4});
        QCOMPARE(rows[0].protocol, QString("STMP"));
        QCOMPARE(rows[0].type, QString("Get Request"));
        QCOMPARE(rows[0].objects, QString("demoByte.0"));
        QCOMPARE(rows[0].drop, 32);  // 0x83: drop 32 in one address octet
        // The five octets 7E 83 13 C0 80 given after "Sending:".
        QCOMPARE(rows[0].octets.size(), 5);
        QCOMPARE(rows[1].outcome, Exchange_Outcome::timed_out);
        QCOMPARE(rows[2].direction, Exchange_Direction::received);
        QCOMPARE(rows[2].time, QTime(10, 0, 1, 250));
        QCOMPARE(rows[2].outcome, Exchange_Outcome::error);
        QCOMPARE(rows[3].outcome, Exchange_Outcome::frame_fault);

        // Past its limit the list lets the oldest rows go.
        Exchange_Model model(3);
        for (int k = 0; k < 5; ++k) {
            Exchange_Row row;
            row.request_id = k;
            model.add(row);
        }
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.row(0).request_id, 2);
    }

    void display_from_another_thread_arrives_in_order() {
        TMainForm form(QV_ROLE_CENTRAL, *call_log_);
        engine_callbacks::attach(&form);
        // Display calls come from a thread other than the window thread, as engine callbacks can.
        std::thread sender([] {
            for (int i = 0; i < 50; ++i) engine_callbacks::display(QString("line %1\n").arg(i).toLatin1().constData());
        });
        // All 50 calls are done before checking, so any missing line means it was lost, not that
        // it is late.
        sender.join();
        // QTRY_COMPARE keeps processing events until the lines that were handed over to the window
        // thread have been shown.
        QTRY_COMPARE(form.activity_view().blockCount(), 50);
        QCOMPARE(unstamped(form.activity_view().document()->lastBlock().text()), QString("line 49"));
        // Detached before the form is destroyed at the end of scope, so later callbacks do not
        // reach a deleted window.
        engine_callbacks::attach(nullptr);
    }

    void close_question() {
        TMainForm form(QV_ROLE_CENTRAL, *call_log_);
        form.show();
        QVERIFY(form.close());  // an unchanged log asks nothing
        form.show();
        form.show_activity("something");
        // Arranges for the next message box to be answered with Cancel and records its title and
        // text in seen.
        auto seen = answer_box(QMessageBox::Cancel);
        // Cancel refuses the close and the window stays shown.
        QVERIFY(!form.close());
        QCOMPARE(seen->title, QString("Warnings!"));
        QCOMPARE(seen->text, QString("The log has changed. Do you want to save the changes?"));
        QVERIFY(form.isVisible());
        // No closes without saving, after the same question is asked again.
        seen = answer_box(QMessageBox::No);
        QVERIFY(form.close());
        QVERIFY(!seen->text.isEmpty());
    }

    void browser_search_details_and_panes() {
        TInstSelectFm browser(TInstSelectFm::Mode::central);
        browser.load_tree("isotree.txt");
        auto* tree = child<QTreeWidget>(&browser, "TreeView1");
        auto* search = child<QLineEdit>(&browser, "ObjectSearchEdit");
        // Types the text, presses Return and gives the text of the item the search selected, or an
        // empty string when nothing is current.
        const auto find = [&](const QString& text) {
            search->setText(text);
            QTest::keyClick(search, Qt::Key_Return);
            return tree->currentItem() == nullptr ? QString() : tree->currentItem()->text(0);
        };
        QVERIFY(find("demoTemp").startsWith("demoTemperature"));
        // Enter again finds the next match after the current one.
        const QString first = tree->currentItem()->text(0);
        QVERIFY(find("demoTemp") != first);
        // Names match without regard to case.
        QVERIFY(find("demotemp").startsWith("demoTemperature"));  // names in any case
        // By OID: the node itself, then what lies under it.
        QCOMPARE(find("1.3.6.1.4.1.1206.4.2.99.1.12"), QString("demoPercent"));
        QVERIFY(find(".1.3.6.1.4.1.1206.4.2.99.1.12").startsWith("demoPercent."));
        // Clearing the current item keeps the failed search from reporting a match left over from
        // the search before it.
        tree->setCurrentItem(nullptr);
        QCOMPARE(find("noSuchThingAnywhere"), QString());

        // The details say what the syntax holds.
        auto* details = child<QPlainTextEdit>(&browser, "ObjectDetailsDescription");
        tree->setCurrentItem(find_node(tree, "demoTemperature.0"));
        // Each search result line is first in the details text: an integer range for an integer
        // syntax, an octet size for a string syntax.
        QVERIFY2(details->toPlainText().startsWith("Range: -40..85\n"), qPrintable(details->toPlainText()));
        tree->setCurrentItem(find_node(tree, "demoName.0"));
        QVERIFY(details->toPlainText().startsWith("Size: 0..32 octets\n"));

        // The tree and the details are two panes of one splitter.
        auto* splitter = child<QSplitter>(&browser, "BrowserSplitter");
        QCOMPARE(splitter->count(), 2);
        QVERIFY(splitter->widget(0)->isAncestorOf(tree));
        QVERIFY(splitter->widget(1)->isAncestorOf(details));
        QVERIFY(child<QPushButton>(&browser, "ReadFromDeviceButton") != nullptr);
        TInstSelectFm field_browser(TInstSelectFm::Mode::field);
        // Only the central browser has the button, so findChild is used here because child<> would
        // need it to exist.
        QVERIFY(field_browser.findChild<QPushButton*>("ReadFromDeviceButton") == nullptr);
    }

    void browse_add_insert_and_their_warnings() {
        TInstSelectFm browser(TInstSelectFm::Mode::central);
        browser.load_tree("isotree.txt");
        auto* tree = child<QTreeWidget>(&browser, "TreeView1");
        auto* list = child<QListWidget>(&browser, "ListBox1");
        auto* add = child<QPushButton>(&browser, "add");
        auto* insert = child<QPushButton>(&browser, "insert");

        // A branch node makes Add warn instead of adding it.
        tree->setCurrentItem(find_node(tree, "nema"));
        auto seen = answer_box(QMessageBox::Ok);
        add->click();
        QCOMPARE(seen->text, QString("Objects other than intances cannot be selected!"));
        QCOMPARE(seen->title, QString("Warnings!"));

        QTreeWidgetItem* scalar = find_node(tree, "demoInteger.0");
        QVERIFY(scalar != nullptr);
        tree->setCurrentItem(scalar);
        QCOMPARE(child<QLineEdit>(&browser, "ObjectNameEdit")->text(), QString("demoInteger.0"));
        // Choosing an instance also fills the name and sets the display mode from its syntax.
        QCOMPARE(child<QComboBox>(&browser, "DisplayModeBox")->currentText(), QString("Decimal"));
        add->click();
        QCOMPARE(browser.selected_objects(), QStringList{"demoInteger.0"});
        seen = answer_box(QMessageBox::Ok);
        add->click();
        QCOMPARE(seen->text, QString("The selected object already exist!"));

        tree->setCurrentItem(find_node(tree, "demoName.0"));
        QCOMPARE(child<QComboBox>(&browser, "DisplayModeBox")->currentText(), QString("ASCII String"));
        // With no row selected, Insert has no place to go and warns.
        list->setCurrentRow(-1);
        list->clearSelection();
        seen = answer_box(QMessageBox::Ok);
        insert->click();
        QCOMPARE(seen->text, QString("Please select an item in the Selected Object box to be inserted!"));
        // Insert puts the tree's object before the selected row, so demoName.0 lands ahead of
        // demoInteger.0.
        list->setCurrentRow(0);
        insert->click();
        QCOMPARE(browser.selected_objects(), (QStringList{"demoName.0", "demoInteger.0"}));

        // A column asks for its index values first.
        tree->setCurrentItem(find_node(tree, "dynObjVariable.X"));
        // Registered before the click: Add on a column opens the index window as a modal dialog,
        // and this handler fills in the index and closes it.
        when_modal<TIndexFm>([](TIndexFm* index) {
            child<QSpinBox>(index, "Index1")->setValue(3);
            child<QPushButton>(index, "add")->click();
        });
        add->click();
        QCOMPARE(browser.selected_objects().size(), 3);
        QVERIFY(browser.selected_objects().last().startsWith("dynObjVariable.3"));

        list->setCurrentRow(0);
        // Removing row 0 drops demoName.0, leaving demoInteger.0 first and two entries in values()
        // too.
        child<QPushButton>(&browser, "remove")->click();
        QCOMPARE(browser.selected_objects().first(), QString("demoInteger.0"));
        QCOMPARE(browser.values().size(), 2);
    }

    void field_browser_enters_values() {
        TInstSelectFm browser(TInstSelectFm::Mode::field);
        browser.load_tree("isotree.txt");
        auto* tree = child<QTreeWidget>(&browser, "TreeView1");
        tree->setCurrentItem(find_node(tree, "demoInteger.0"));
        child<QLineEdit>(&browser, "ValueEdit")->setText("42");
        child<QPushButton>(&browser, "EnterValueButton")->click();
        // Zero-initialised, so each string pointer that GetNodeInfo leaves unset stays null and
        // free(nullptr) below does nothing.
        Node_Info info{};
        GetNodeInfo("demoInteger.0", &info);
        QCOMPARE(QString(info.value), QString("42"));
        // GetNodeInfo hands over these strings for the caller to release with free.
        for (char* text : {info.syntax, info.access, info.status, info.further, info.oid, info.value, info.name})
            std::free(text);
    }

    void poll_disables_the_message_types() {
        Request_Record record;
        TSendMSGFm form(record, *call_log_);
        QCOMPARE(child<QComboBox>(&form, "ClassComboBox")->currentText(), QString("Class B"));
        QCOMPARE(child<QComboBox>(&form, "CommComboBox")->currentText(), QString("Orchid"));
        QVERIFY(!child<QRadioButton>(&form, "Set2Button")->isEnabled());
        // POLL forces the group address, which disables the drop address and every message type
        // and object control.
        child<QComboBox>(&form, "ClassComboBox")->setCurrentText("POLL");
        QVERIFY(child<QCheckBox>(&form, "GroupAddressBox")->isChecked());
        QVERIFY(!child<QSpinBox>(&form, "AddressDrop")->isEnabled());
        for (const char* name : {"Get1Button", "Get2Button", "Set1Button", "Set2Button", "SNMPButton", "DynObjButton"})
            QVERIFY2(!child<QRadioButton>(&form, name)->isEnabled(), name);
        QVERIFY(!child<QSpinBox>(&form, "DynObjEdit")->isEnabled());
        QVERIFY(!child<QPushButton>(&form, "AddRemove")->isEnabled());
        child<QComboBox>(&form, "ClassComboBox")->setCurrentText("Class B");
        QVERIFY(child<QRadioButton>(&form, "Get1Button")->isEnabled());
        // Back to Class B the Get types come back, but Set2 waits for a dynamic object to be
        // chosen.
        QVERIFY(!child<QRadioButton>(&form, "Set2Button")->isEnabled());
        child<QRadioButton>(&form, "DynObjButton")->click();
        QVERIFY(child<QRadioButton>(&form, "Set2Button")->isEnabled());
        QVERIFY(!child<QListWidget>(&form, "ObjListBox")->isEnabled());
        QVERIFY(child<QSpinBox>(&form, "DynObjEdit")->isEnabled());
    }

    void message_files_line_for_line() {
        Request_Record record;
        TSendMSGFm form(record, *call_log_);
        child<QSpinBox>(&form, "AddressDrop")->setValue(5);
        // The browser and the visible list are both filled, since the saved file takes the object
        // names from them.
        form.browser().set_selected_objects({"demoInteger.0", "demoName.0"});
        auto* list = child<QListWidget>(&form, "ObjListBox");
        list->addItems({"demoInteger.0", "demoName.0"});
        QVERIFY(form.save_file("get.msg"));
        // The file holds one value per line in a fixed order, with the count of names before the
        // names themselves.
        QCOMPARE(file_lines("get.msg"), (QStringList{"Class B", "Orchid", "5", "0", "0", "1", "2", "demoInteger.0",
                                                     "demoName.0", "1", "0", "0", "0", "0"}));

        child<QRadioButton>(&form, "DynObjButton")->click();
        child<QSpinBox>(&form, "DynObjEdit")->setValue(3);
        child<QRadioButton>(&form, "Set1Button")->setChecked(true);
        child<QCheckBox>(&form, "EditByteButton")->setChecked(true);
        QVERIFY(form.save_file("dyn.msg"));
        // With a dynamic object chosen the object list is written as NONE, and the number 3 is
        // saved in its place.
        QCOMPARE(file_lines("dyn.msg"),
                 (QStringList{"Class B", "Orchid", "5", "0", "1", "3", "NONE", "0", "0", "1", "0", "1"}));

        Request_Record other_record;
        TSendMSGFm loaded(other_record, *call_log_);
        // Send is disabled first to show that loading a file turns it back on.
        child<QPushButton>(&loaded, "Send")->setEnabled(false);
        QVERIFY(loaded.load_file("dyn.msg"));
        QVERIFY(child<QRadioButton>(&loaded, "DynObjButton")->isChecked());
        QVERIFY(child<QRadioButton>(&loaded, "Set1Button")->isChecked());
        QVERIFY(child<QPushButton>(&loaded, "Send")->isEnabled());
        QCOMPARE(child<QSpinBox>(&loaded, "DynObjEdit")->value(), 3);
        QVERIFY(loaded.save_file("again.msg"));
        // Loading and saving again gives the same lines, for both layouts.
        QCOMPARE(file_lines("again.msg"), file_lines("dyn.msg"));
        QVERIFY(loaded.load_file("get.msg"));
        QCOMPARE(loaded.browser().selected_objects(), (QStringList{"demoInteger.0", "demoName.0"}));
        QVERIFY(loaded.save_file("again.msg"));
        QCOMPARE(file_lines("again.msg"), file_lines("get.msg"));

        // A file shorter than its layout, and one whose count claims more
        // names than it has, leave the rest as it was.
        dir_.write("short.msg", "POLL\nPublic\n");
        QVERIFY(loaded.load_file("short.msg"));
        QCOMPARE(child<QComboBox>(&loaded, "CommComboBox")->currentText(), QString("Public"));
        QCOMPARE(child<QSpinBox>(&loaded, "AddressDrop")->value(), 5);
        // The count claims 99999999999 names but one follows; the loader takes the names that are
        // there and stops.
        dir_.write("liar.msg", "Class B\nOrchid\n7\n0\n0\n1\n99999999999\nonly.0\n");
        QVERIFY(loaded.load_file("liar.msg"));
        QCOMPARE(loaded.browser().selected_objects(), QStringList{"only.0"});
    }

    void send_checks() {
        Request_Record record;
        TSendMSGFm form(record, *call_log_);
        auto seen = answer_box(QMessageBox::Ok);
        child<QPushButton>(&form, "Send")->click();
        QCOMPARE(seen->text, QString("No object is selected!"));
        QCOMPARE(seen->title, QString("Warnings!"));
        // A refused send leaves the request record unfilled.
        QVERIFY(!record.filled());

        // A request the engine cannot encode: told, and written to the call log.
        child<QListWidget>(&form, "ObjListBox")->addItem("noSuchObject.0");
        seen = answer_box(QMessageBox::Ok);
        child<QPushButton>(&form, "Send")->click();
        QCOMPARE(seen->title, QString("Error!"));
        QCOMPARE(seen->text, QString("Error sending data!"));
        // The failure code that the engine returns is written to the call log file as well as
        // shown.
        QVERIFY(read_file(Call_Log::kFileName).contains("Error in API SendData()! error= -1 \n"));
    }

    void dyn_table_add_insert_remove_delete() {
        // The window opens on dynamic object 2, with a default community and drop address 1.
        TDynTableFm form(2);
        QCOMPARE(form.windowTitle(), QString("Dynamic Object Management Table"));
        QCOMPARE(child<QSpinBox>(&form, "DynNo")->value(), 2);
        QCOMPARE(child<QLineEdit>(&form, "CommName")->text(), QString("Orchid"));
        QCOMPARE(child<QSpinBox>(&form, "AddressDrop")->value(), 1);
        QCOMPARE(child<QPushButton>(&form, "DeleteObj")->text(), QString("Delete Current Dynamic Object"));
        QCOMPARE(child<QCheckBox>(&form, "EditByteButton")->text(), QString("Edit Byte Stream Before Submission"));
        auto* tree = child<QTreeWidget>(&form, "TreeView1");
        auto* list = child<QListWidget>(&form, "ListBox1");
        auto* add = child<QPushButton>(&form, "add");
        auto* insert = child<QPushButton>(&form, "insert");

        // Unlike the browser, this window ignores a branch without a warning box.
        tree->setCurrentItem(find_node(tree, "nema"));  // a branch is no object
        add->click();
        QVERIFY(form.selected_objects().isEmpty());

        tree->setCurrentItem(find_node(tree, "demoInteger.0"));
        add->click();
        QCOMPARE(form.selected_objects(), QStringList{"demoInteger.0"});
        auto seen = answer_box(QMessageBox::Ok);
        add->click();
        QCOMPARE(seen->title, QString("Warnings!"));
        QCOMPARE(seen->text, QString("The selected object already exist!"));

        tree->setCurrentItem(find_node(tree, "demoName.0"));
        list->setCurrentRow(-1);
        seen = answer_box(QMessageBox::Ok);
        insert->click();
        QCOMPARE(seen->title, QString("Warnings!"));
        QCOMPARE(seen->text, QString("Please select an item in the Selected Object box to be inserted!"));
        list->setCurrentRow(0);
        insert->click();
        QCOMPARE(form.selected_objects(), (QStringList{"demoName.0", "demoInteger.0"}));

        // A column asks for the instance first.
        tree->setCurrentItem(find_node(tree, "dynObjVariable.X"));
        when_modal<TIndexFm>([](TIndexFm* index) {
            child<QSpinBox>(index, "Index1")->setValue(3);
            child<QPushButton>(index, "add")->click();
        });
        // No row selected here, so Add appends the indexed column at the end.
        list->setCurrentRow(-1);
        add->click();
        QCOMPARE(form.selected_objects().size(), 3);
        QVERIFY(form.selected_objects().last().startsWith("dynObjVariable.3"));

        list->setCurrentRow(0);
        child<QPushButton>(&form, "remove")->click();
        QCOMPARE(form.selected_objects().first(), QString("demoInteger.0"));

        child<QLineEdit>(&form, "OwnerBox")->setText("me");
        // Deleting clears both the object list and the owner field.
        child<QPushButton>(&form, "DeleteObj")->click();
        QVERIFY(form.selected_objects().isEmpty());
        QVERIFY(child<QLineEdit>(&form, "OwnerBox")->text().isEmpty());
    }

    // OK programs the definition through DynObjSync and keeps it as the
    // saved one either way; the send window follows the defined flag.
    void dyn_table_ok_syncs_and_keeps_the_definition() {
        // Clears any definitions left by earlier slots, so object 4 starts undefined.
        dyn_defined::clear_all();
        Request_Record record;
        TSendMSGFm send(record, *call_log_);
        child<QRadioButton>(&send, "DynObjButton")->click();
        child<QSpinBox>(&send, "DynObjEdit")->setValue(4);
        auto seen = answer_box(QMessageBox::Ok);
        // Sending an undefined dynamic object is refused before anything is encoded.
        child<QPushButton>(&send, "Send")->click();
        QCOMPARE(seen->text, QString("The dynamic object has not been defined."));

        {
            TDynTableFm form(4);
            auto* tree = child<QTreeWidget>(&form, "TreeView1");
            tree->setCurrentItem(find_node(tree, "demoInteger.0"));
            child<QPushButton>(&form, "add")->click();
            tree->setCurrentItem(find_node(tree, "demoName.0"));
            child<QPushButton>(&form, "add")->click();
            child<QLineEdit>(&form, "OwnerBox")->setText("tester");
            child<QSpinBox>(&form, "AddressDrop")->setValue(0);  // the engine refuses address 0
            seen = answer_box(QMessageBox::Ok);
            child<QPushButton>(&form, "ok")->click();
            QCOMPARE(seen->title, QString("Warnings!"));
            QCOMPARE(seen->text, QString("Error in DynObjSync()!"));
            // The dialog still closes as accepted after the sync error is shown.
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        // The refused sync leaves the defined flag unset, but the saved table below still holds
        // the record as entered.
        QVERIFY(!dyn_defined::is_defined(4));
        QCOMPARE(DynObjSaveFile("refused.dyn"), 0);
        // The saved record is the object number, owner, community, drop address, two further
        // values, the count 2, the two names and an empty line, each ending in CRLF.
        QVERIFY(read_file("refused.dyn").contains(
                 QString("4\r\ntester\r\nOrchid\r\n0\r\n0\r\n0\r\n2\r\ndemoInteger.0\r\ndemoName.0\r\n\r\n")));

        {
            TDynTableFm form(4);
            auto* tree = child<QTreeWidget>(&form, "TreeView1");
            tree->setCurrentItem(find_node(tree, "demoInteger.0"));
            child<QPushButton>(&form, "add")->click();
            child<QLineEdit>(&form, "CommName")->setText("public");
            child<QSpinBox>(&form, "AddressDrop")->setValue(7);
            child<QPushButton>(&form, "ok")->click();
        }
        QVERIFY(dyn_defined::is_defined(4));
        QCOMPARE(DynObjSaveFile("synced.dyn"), 0);
        // With no owner typed, the saved record holds "!Owner" in its place, and the flag is now
        // set.
        QVERIFY(read_file("synced.dyn").contains("4\r\n!Owner\r\npublic\r\n7\r\n0\r\n0\r\n1\r\ndemoInteger.0\r\n\r\n"));
    }

    // Five Sets a quarter second apart: the window thread keeps answering
    // while they go, and the progress window says what runs.
    void the_window_thread_answers_while_a_dynamic_object_is_written() {
        // Five Sets with four 250 ms pauses between them, so the write takes at least one second.
        qputenv("QUORVAN_DYNOBJ_PAUSE_MS", "250");
        TDynTableFm form(5);
        auto* tree = child<QTreeWidget>(&form, "TreeView1");
        tree->setCurrentItem(find_node(tree, "demoInteger.0"));
        child<QPushButton>(&form, "add")->click();
        child<QSpinBox>(&form, "AddressDrop")->setValue(3);

        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest_gap = 0;
        bool progress_shown = false;
        QTimer beat;
        // A 10 ms timer can only fire while the window thread runs its event loop, so the largest
        // gap between ticks shows how long that thread stopped answering.
        beat.setInterval(10);
        connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest_gap = std::max(longest_gap, now - last);
            last = now;
            // Checked on each tick because the progress window is modal only while the write runs.
            if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
                progress_shown = progress_shown || progress->objectName() == "LineWorkProgress";
        });
        clock.start();
        beat.start();
        // The click returns only when the write has finished, while the timer ticks during it.
        child<QPushButton>(&form, "ok")->click();
        const qint64 took = clock.elapsed();
        beat.stop();
        // Restored before the checks, because a failed QVERIFY returns at once and would leave
        // later slots with the pauses.
        qputenv("QUORVAN_DYNOBJ_PAUSE_MS", "0");
        QVERIFY2(took >= 1000, qPrintable(QString::number(took)));  // the four pauses did pass
        QVERIFY2(longest_gap < 100, qPrintable(QString::number(longest_gap)));
        QVERIFY(progress_shown);
        QVERIFY(dyn_defined::is_defined(5));
    }

    void tools_menu_loads_and_saves_dyn_files() {
        dyn_defined::clear_all();
        // Two records in the CRLF layout the engine writes; the second uses the "!Owner" and
        // "!CommName" placeholders.
        const QString two = "2\r\nalice\r\nOrchid\r\n5\r\n0\r\n0\r\n2\r\ndemoInteger.0\r\ndemoName.0\r\n\r\n";
        const QString nine = "9\r\n!Owner\r\n!CommName\r\n6\r\n0\r\n0\r\n1\r\ndemoInteger.0\r\n\r\n";
        // Written with 9 after 2, so the save below must order them again to pass.
        dir_.write("table.dyn", (two + nine).toStdString());
        TMainForm form(QV_ROLE_CENTRAL, *call_log_);
        engine_callbacks::attach(&form);
        QVERIFY(child<QAction>(&form, "LoadDynObjTable1")->isEnabled());
        QVERIFY(child<QAction>(&form, "SaveDynObjTable1")->isEnabled());
        QVERIFY(child<QAction>(&form, "SyncDynObj13")->isEnabled());
        form.load_dyn_file(QString::fromStdString(dir_.file("table.dyn")));
        // Every number from 1 to 13 counts as defined after the load, not only 2 and 9.
        for (int n = 1; n <= 13; ++n) QVERIFY(dyn_defined::is_defined(n));
        const QString saved_path = QString::fromStdString(dir_.file("round.dyn"));
        form.save_dyn_file(saved_path);
        const QString saved = read_file(saved_path);
        // Record 2 comes out first and record 9 last.
        QVERIFY2(saved.startsWith(two), qPrintable(saved));  // records in ascending order
        QVERIFY2(saved.endsWith(nine), qPrintable(saved));
        engine_callbacks::attach(nullptr);
    }

    void dyn_browse_shows_node_details() {
        TDynMgntFm form;
        QCOMPARE(form.windowTitle(), QString("Browse"));
        auto* tree = child<QTreeWidget>(&form, "TreeView1");
        tree->setCurrentItem(find_node(tree, "demoInteger.0"));
        QVERIFY(!child<QLineEdit>(&form, "Syntax")->text().isEmpty());
        QVERIFY(!child<QLineEdit>(&form, "OID")->text().isEmpty());
        // Every detail field is read-only, so the browse window only shows node data.
        for (const char* name : {"Syntax", "Access", "Status", "OID", "Value", "TimeStamp"})
            QVERIFY(child<QLineEdit>(&form, name)->isReadOnly());
    }

    void byte_stream_update_ok_and_cancel() {
        // 7E | 05 | 13 | C1 | PDU | FCS | 7E
        Encoded_Frame frame{};
        // The bytes between the opening flag and the FCS, over which CalcCrc computes the check
        // value.
        const std::vector<uint8_t> checked = {0x05, 0x13, 0xC1, 0x30, 0x03, 0x02, 0x01, 0x00};
        uint16_t fcs = 0;
        QCOMPARE(CalcCrc(checked.data(), static_cast<uint16_t>(checked.size()), &fcs), 0);
        std::vector<uint8_t> bytes = {0x7E};
        bytes.insert(bytes.end(), checked.begin(), checked.end());
        // The FCS goes high byte first, at indexes 9 and 10.
        bytes.push_back(static_cast<uint8_t>(fcs >> 8));
        bytes.push_back(static_cast<uint8_t>(fcs & 0xFF));
        bytes.push_back(0x7E);
        std::copy(bytes.begin(), bytes.end(), frame.frame);
        // Start offsets of the parts in the 12-byte frame: flag 0, the three header bytes 1 to 3,
        // PDU 4, FCS 9, closing flag 11.
        const uint16_t positions[7] = {0, 1, 2, 3, 4, 9, 11};
        std::copy(std::begin(positions), std::end(positions), frame.positions);
        const Encoded_Frame original = frame;

        TEditByteStrmFm editor;
        // edit() runs the window modally; this handler changes the PDU and then cancels.
        when_modal<TEditByteStrmFm>([](TEditByteStrmFm* form) {
            QCOMPARE(child<QLineEdit>(form, "PDUEdit")->text(), QString("30 03 02 01 00"));
            child<QLineEdit>(form, "PDUEdit")->setText("30 03 02 01 07");
            child<QPushButton>(form, "CancelButton")->click();
        });
        QVERIFY(!editor.edit(frame));
        // Cancel gives false and leaves the frame bytes as they were, whatever was typed.
        QVERIFY(std::equal(std::begin(frame.frame), std::end(frame.frame), std::begin(original.frame)));

        // An unchanged frame comes back unchanged; Update gives the FCS shown.
        QString shown_crc;
        QString updated_crc;
        when_modal<TEditByteStrmFm>([&](TEditByteStrmFm* form) {
            shown_crc = child<QLineEdit>(form, "CRCEdit")->text();
            // The shown FCS is overwritten with zeros so that Update must compute it again from
            // the bytes.
            child<QLineEdit>(form, "CRCEdit")->setText("00 00");
            child<QPushButton>(form, "UpdateButton")->click();
            updated_crc = child<QLineEdit>(form, "CRCEdit")->text();
            child<QPushButton>(form, "OKButton")->click();
        });
        QVERIFY(editor.edit(frame));
        QCOMPARE(updated_crc, shown_crc);
        // Only the 12 bytes of the frame are compared, since the rest of the buffer is not part of
        // it.
        QVERIFY(std::equal(std::begin(frame.frame), std::begin(frame.frame) + 12, std::begin(original.frame)));
        QVERIFY(std::equal(std::begin(frame.positions), std::end(frame.positions), std::begin(original.positions)));

        // An edited PDU with its FCS updated: a longer frame, positions moved.
        when_modal<TEditByteStrmFm>([](TEditByteStrmFm* form) {
            // Six PDU bytes instead of five push the FCS to 10 and the closing flag to 12.
            child<QLineEdit>(form, "PDUEdit")->setText("30 04 02 02 00 01");
            child<QPushButton>(form, "UpdateButton")->click();
            child<QPushButton>(form, "OKButton")->click();
        });
        QVERIFY(editor.edit(frame));
        QCOMPARE(frame.positions[5], uint16_t{10});
        QCOMPARE(frame.positions[6], uint16_t{12});
        uint16_t check = 0;
        // The new check value covers indexes 1 to 9: the three header bytes and the six PDU bytes.
        CalcCrc(frame.frame + 1, 9, &check);
        QCOMPARE(frame.frame[10], static_cast<uint8_t>(check >> 8));
        QCOMPARE(frame.frame[11], static_cast<uint8_t>(check & 0xFF));

        // A field that is not hexadecimal keeps the window open.
        when_modal<TEditByteStrmFm>([](TEditByteStrmFm* form) {
            // 'G' is not a hex digit, so OK keeps the window open.
            child<QLineEdit>(form, "PDUEdit")->setText("3G");
            child<QPushButton>(form, "OKButton")->click();
            QVERIFY(form->isVisible());
            child<QPushButton>(form, "CancelButton")->click();
        });
        QVERIFY(!editor.edit(frame));
    }

    void macro_asks_the_user() {
        TMainForm form(QV_ROLE_CENTRAL, *call_log_);
        engine_callbacks::attach(&form);
        // The script writes the user's answer to answer.txt and records one passing and one
        // failing verdict.
        dir_.write("ask.mac", "outfile(\"answer.txt\"); out(inuser(\"Your name?\"));\n"
                              "verdict(\"asked\", 1); verdict(\"named Bob\", 0);\n");
        QString prompt;
        // Both handlers are registered before run_macro; the input window opens only while the
        // macro window's run is going.
        when_modal<TUserInputFm>([&](TUserInputFm* input) {
            prompt = child<QLabel>(input, "Instruction")->text();
            child<QLineEdit>(input, "Input")->setText("Ada");
            child<QPushButton>(input, "OKBtn")->click();
        });
        // The window stays open with the run's output and, at its end, the verdicts.
        QString output;
        QString summary;
        when_modal<TMacroFm>([&](TMacroFm* macro) {
            child<QLineEdit>(macro, "MacroName")->setText("ask.mac");
            child<QPushButton>(macro, "RunButton")->click();
            auto* verdicts = child<QLabel>(macro, "MacroVerdictSummary");
            // Waits up to 500 × 20 ms = 10 s for the summary, which is set only once the run has
            // ended.
            for (int wait = 0; wait < 500 && verdicts->text().isEmpty(); ++wait) QTest::qWait(20);
            summary = verdicts->text();
            output = child<QPlainTextEdit>(macro, "MacroOutputView")->toPlainText();
            child<QPushButton>(macro, "CancelButton")->click();
        });
        form.run_macro();
        // The activity view gets the end of the run too, and the form is checked only after that
        // has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(form.activity_view().toPlainText().contains("After execution"), 10000);
        QCOMPARE(prompt, QString("Your name?"));
        QCOMPARE(dir_.read("answer.txt"), std::string("Ada"));
        QVERIFY2(output.contains("Running macro") && output.contains("After execution"), qPrintable(output + "|" + summary));
        // The failed verdicts come last in the output.
        QVERIFY(output.endsWith("FAILED: named Bob"));
        QCOMPARE(summary, QString("2 checks: 1 passed, 1 failed"));

        // Armed before run_macro, because the warning box opens inside the macro window's handler.
        auto seen = answer_box(QMessageBox::Ok);
        when_modal<TMacroFm>([](TMacroFm* macro) {
            // Cleared because the name field otherwise offers the last script run.
            child<QLineEdit>(macro, "MacroName")->clear();  // it offers the last script run
            child<QPushButton>(macro, "RunButton")->click();  // the box is answered meanwhile
            child<QPushButton>(macro, "CancelButton")->click();
        });
        form.run_macro();
        // QTRY_COMPARE because the answered box's text is recorded while events are processed.
        QTRY_COMPARE(seen->text, QString("Please specify the macro to run!"));
        engine_callbacks::attach(nullptr);
    }
};

// Builds the application object the windows need and runs the private slots in order, initTestCase
// first and cleanupTestCase last.
QTEST_MAIN(Windows_Test)
#include "windows_test.moc"
