/*
 * The station's main window. It splits the screen between the line-activity view, fed through
 * Line_Activity, which also appends every line to kLogFile, and the exchange pane that reads the
 * same texts. Shown lines set log_changed_, a successful save clears it, and closeEvent asks
 * before losing unsaved activity. The menus stay disabled until enable_menus; send, resend,
 * dynamic-table loading and macro runs reach the engine, and long line work goes through
 * run_off_window_thread. The field role hides sending and macros and browses with its own
 * non-modal window.
 */
#include "ui/main_form.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>

#include "quorvan.h"
#include "quorvan.hpp"
#include "ui/call_log.h"
#include "ui/dyn_defined.h"
#include "ui/dyn_table_form.h"
#include "ui/engine_callbacks.h"
#include "ui/exchange_pane.h"
#include "ui/inst_select_form.h"
#include "ui/line_work.h"
#include "ui/link_names.h"
#include "ui/macro_form.h"
#include "ui/send_msg_form.h"
#include "ui/small_forms.h"
#include "ui/texts.h"
#include "ui/tool_form.h"

namespace {
// The minimum width keeps an empty label from shrinking, so the status fields hold their places as
// texts come and go.
QLabel* status_label(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(110);
    return label;
}
}  // namespace

// activity_ is given view_ in the initializer list; this relies on view_ being declared before
// activity_ in the class, so swapping those members would hand Line_Activity an unset pointer.
TMainForm::TMainForm(int32_t role, Call_Log& call_log, QWidget* parent)
    : QMainWindow(parent),
      role_(role),
      call_log_(call_log),
      view_(new QPlainTextEdit(this)),
      activity_(view_, kLogFile) {
    setObjectName("TMainForm");
    setWindowTitle(role == QV_ROLE_FIELD ? texts::kFieldCaption : texts::kCentralCaption);
    view_->setObjectName("LineActivity");
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(QFont("Monospace"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("MainSplitter");
    // The pane's row limit comes from kExchangeLimitKey, falling back to
    // Exchange_Model::kDefaultLimit when the setting is absent.
    exchanges_ = new Exchange_Pane(QSettings().value(kExchangeLimitKey, Exchange_Model::kDefaultLimit).toInt(), splitter);
    splitter->addWidget(view_);
    splitter->addWidget(exchanges_);
    setCentralWidget(splitter);
    // record_ is handed to the send form and read later by resend.
    send_form_ = new TSendMSGFm(record_, call_log_, this);
    // Only the field role gets its own browser; browse uses it only in that role, so it stays null
    // for a central station.
    if (role == QV_ROLE_FIELD) field_browser_ = new TInstSelectFm(TInstSelectFm::Mode::field, this);

    type_label_ = status_label(this, "TypeLabel");
    state_label_ = status_label(this, "StateLabel");
    link_state_label_ = status_label(this, "LinkStateLabel");
    link_phase_label_ = status_label(this, "LinkPhaseLabel");
    time_label_ = status_label(this, "TimeLabel");
    for (QLabel* label : {type_label_, state_label_, link_state_label_, link_phase_label_, time_label_})
        statusBar()->addWidget(label);
    build_menus();
    // build_menus must run first: it creates resend_, which starts disabled and is enabled by the
    // first sent signal.
    connect(send_form_, &TSendMSGFm::sent, this, [this] { resend_->setEnabled(true); });
    resize(1200, 700);
}

TMainForm::~TMainForm() { engine_callbacks::attach(nullptr); }

void TMainForm::build_menus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("File1");
    file->addAction("&Open Log", this, &TMainForm::open_log)->setObjectName("OpenLog1");
    QAction* save = file->addAction("&Save", this, &TMainForm::save_log);
    save->setObjectName("Save1");
    save->setShortcut(QKeySequence("Ctrl+S"));
    file->addAction("Save &As", this, &TMainForm::save_log_as)->setObjectName("SaveAs1");
    // While checked, every frame of the line goes to a pcapng file (Wireshark
    // reads it with share/quorvan/wireshark/quorvan.lua).
    QAction* capture = file->addAction("&Capture...");
    capture->setObjectName("Capture1");
    capture->setCheckable(true);
    // Unchecking stops the capture. Checking asks for a file and returns still checked only when
    // StartCapture accepts it. A cancelled choice or a refusal unchecks the action with its
    // signals blocked, so StopCapture is not called for a capture that never started.
    connect(capture, &QAction::toggled, this, [this, capture](bool on) {
        if (!on) {
            StopCapture();
            return;
        }
        const QString path = QFileDialog::getSaveFileName(this, "Capture", QString(), "pcapng (*.pcapng)");
        if (!path.isEmpty() && StartCapture(path.toLocal8Bit().constData()) == QV_CAPTURE_OK) return;
        // The warning appears only when a file was chosen, carrying the engine's reason for
        // refusing it.
        if (!path.isEmpty()) QMessageBox::warning(this, "Capture", QString::fromStdString(quorvan::last_refusal()));
        const QSignalBlocker quiet(capture);
        capture->setChecked(false);
    });
    file->addSeparator();
    file->addAction("&Properties", this, [this] { TPropertiesFm(this).exec(); })->setObjectName("Properties1");
    file->addAction("&Options")->setObjectName("Options1");
    file->addSeparator();
    QAction* exit = file->addAction("E&xit", this, &QWidget::close);
    exit->setObjectName("Exit1");
    exit->setShortcut(QKeySequence("Ctrl+Q"));

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->setObjectName("Edit1");
    QAction* cut = edit->addAction("Cu&t", view_, &QPlainTextEdit::cut);
    cut->setShortcut(QKeySequence("Ctrl+X"));
    QAction* copy = edit->addAction("&Copy", view_, &QPlainTextEdit::copy);
    copy->setShortcut(QKeySequence("Ctrl+C"));
    QAction* paste = edit->addAction("&Paste", view_, &QPlainTextEdit::paste);
    paste->setShortcut(QKeySequence("Ctrl+V"));

    // Display: Start, Stop, Clear, Find, Byte Stream, English, Both are
    // hidden and have no actions; the menu is not shown.

    QMenu* tools = menuBar()->addMenu("&Tools");
    tools->setObjectName("Tools1");
    tools->addAction(texts::kLoadDynTable, this, &TMainForm::load_dyn_table)->setObjectName("LoadDynObjTable1");
    tools->addAction(texts::kSaveDynTable, this, &TMainForm::save_dyn_table)->setObjectName("SaveDynObjTable1");
    QMenu* sync = tools->addMenu(texts::kSyncDynTable);
    sync->setObjectName("SyncDynObjTable1");
    // One entry per dynamic object number from kFirst to kLast; each lambda holds its own copy of
    // n.
    for (int n = dyn_defined::kFirst; n <= dyn_defined::kLast; ++n)
        sync->addAction(QString::number(n), this, [this, n] { sync_dyn_object(n); })
            ->setObjectName(QString("SyncDynObj%1").arg(n));
    tools->addSeparator();
    tools->addAction("&Options", this, &TMainForm::show_tools)->setObjectName("Options2");

    QMenu* message = menuBar()->addMenu(role_ == QV_ROLE_FIELD ? texts::kObjectsMenu : "&Message");
    message->setObjectName("Message1");
    QAction* send = message->addAction("&Send", this, &TMainForm::send_message);
    send->setObjectName("Send1");
    send->setShortcut(QKeySequence(texts::kSendKey));
    resend_ = message->addAction("&Resend", this, &TMainForm::resend);
    resend_->setObjectName("Resend1");
    resend_->setShortcut(QKeySequence(texts::kResendKey));
    resend_->setEnabled(false);
    QAction* separator = message->addSeparator();
    QAction* browse_action = message->addAction("&Browse", this, &TMainForm::browse);
    browse_action->setObjectName("Browse1");
    browse_action->setShortcut(QKeySequence(texts::kBrowseKey));
    QAction* find = message->addAction(texts::kFindExchange, this, [this] {
        // The menu entry requires the exchange pane to have a QLineEdit child named
        // "ExchangeFilter".
        auto* filter = exchanges_->findChild<QLineEdit*>("ExchangeFilter");
        filter->setFocus(Qt::ShortcutFocusReason);
        filter->selectAll();
    });
    find->setObjectName("FindExchange1");
    find->setShortcut(QKeySequence(texts::kFindKey));

    QMenu* macro = menuBar()->addMenu("M&acro");
    macro->setObjectName("Macro1");
    QAction* run = macro->addAction("&Run", this, &TMainForm::run_macro);
    run->setObjectName("Run1");
    run->setShortcut(QKeySequence(texts::kRunMacroKey));

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("Help1");
    help->addAction(texts::kShortcutsMenu, this, &TMainForm::show_shortcuts)->setObjectName("Shortcuts1");
    help->addAction("&About", this, [this] { TAboutBox(this).exec(); })->setObjectName("About1");

    // In the field role sending and macros are hidden; hidden actions also drop out of
    // shortcut_list, which skips invisible ones.
    if (role_ == QV_ROLE_FIELD) {
        for (QAction* action : {send, resend_, separator}) action->setVisible(false);
        macro->menuAction()->setVisible(false);
    }
    // Help is left out, so it stays usable while start-up keeps the other menus disabled.
    menus_ = {file, edit, tools, message, macro};
    for (QMenu* menu : menus_) menu->setEnabled(false);
}

QString TMainForm::shortcut_list() const {
    // Every action of the menus that has a key, as the menus name it.
    QStringList lines;
    // findChildren searches the whole tree, so actions inside every menu are found. "&Save" with
    // Ctrl+S gives "Ctrl+S\tSave"; sorting orders the lines by key text.
    for (const QAction* action : findChildren<QAction*>()) {
        if (action->shortcut().isEmpty() || !action->isVisible()) continue;
        QString name = action->text();
        name.remove(QLatin1Char('&'));
        lines << action->shortcut().toString(QKeySequence::NativeText) + QLatin1String("\t") + name;
    }
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

void TMainForm::show_shortcuts() {
    QMessageBox box(QMessageBox::Information, texts::kShortcutsCaption, shortcut_list(), QMessageBox::Ok, this);
    box.setObjectName("ShortcutList");
    box.exec();
}

void TMainForm::enable_menus() {
    for (QMenu* menu : menus_) menu->setEnabled(true);
}

void TMainForm::show_activity(const QString& text) {
    if (activity_.show(text)) log_changed_ = true;
    exchanges_->read(text);
}

void TMainForm::show_status(int32_t connection_type, int32_t connection_state, int32_t link_state,
                            int32_t link_phase, const QString& text, int32_t seconds_remaining) {
    // For a modem a connection state of 1 shows the link labels; any other state clears them.
    // Other connection types show the engine's text as their type and clear the rest.
    if (connection_type == QV_CONNECTION_MODEM) {
        type_label_->setText(texts::kModem);
        if (connection_state == 1) {
            state_label_->setText(texts::kConnected);
            show_link(link_state, link_phase);
        } else {
            state_label_->setText(texts::kDisconnected);
            link_state_label_->clear();
            link_phase_label_->clear();
        }
    } else {
        type_label_->setText(text);
        state_label_->clear();
        link_state_label_->clear();
        link_phase_label_->clear();
    }
    // A remaining time of zero blanks the field instead of showing "0".
    if (seconds_remaining == 0) time_label_->clear();
    else time_label_->setText(QString::number(seconds_remaining));
}

void TMainForm::show_link(int32_t link_state, int32_t link_phase) {
    // The link labels belong to a connected modem's status.
    if (state_label_->text() != texts::kConnected) return;
    link_state_label_->setText(link_names::state_or_unknown(link_state));
    link_phase_label_->setText(link_names::phase_or_unknown(link_phase));
}

TToolForm& TMainForm::tool_form() {
    // Made on first use and parented to this window; link_read is connected only here, so it is
    // connected once.
    if (tool_form_ == nullptr) {
        tool_form_ = new TToolForm(this);
        connect(tool_form_, &TToolForm::link_read, this, &TMainForm::show_link);
    }
    return *tool_form_;
}

void TMainForm::show_tools() {
    TToolForm& tools = tool_form();
    tools.show();
    tools.raise();
    tools.activateWindow();
}

bool TMainForm::copy_log_to(const QString& path) {
    const QFileInfo target(path);
    // Saving onto the log file itself copies nothing and succeeds; removing it first would delete
    // the log.
    if (target.exists() && target.canonicalFilePath() == QFileInfo(kLogFile).canonicalFilePath()) return true;
    // QFile::copy does not overwrite, so an existing target is removed first.
    QFile::remove(path);
    return QFile::copy(kLogFile, path);
}

bool TMainForm::save_log() {
    // Returns true without writing when nothing changed; closeEvent relies on this result.
    if (!log_changed_) return true;
    // With no file chosen yet, saving becomes Save As.
    if (log_name_.isEmpty()) return save_log_as();
    if (!copy_log_to(log_name_)) return false;
    log_changed_ = false;
    return true;
}

bool TMainForm::save_log_as() {
    const QString name = QFileDialog::getSaveFileName(this);
    // A cancelled choice returns false and keeps log_changed_ set.
    if (name.isEmpty()) return false;
    if (!copy_log_to(name)) return false;
    log_name_ = name;
    log_changed_ = false;
    return true;
}

void TMainForm::open_log() {
    const QString name = QFileDialog::getOpenFileName(this);
    if (name.isEmpty()) return;
    auto* editor = new TEditorFm(this);
    // The editor deletes itself on close, so a file that fails to open is cleaned up by closing
    // it.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    if (editor->open_file(name)) editor->show();
    else editor->close();
}

void TMainForm::send_message() { send_form_->exec(); }

void TMainForm::resend() {
    // Until the send form fills record_, Resend does nothing.
    if (!record_.filled()) return;
    run_off_window_thread(this, texts::kSending, [this] {
        return SendData(record_.request().c_record(), engine_callbacks::display, engine_callbacks::edit, 0);
    });
}

void TMainForm::browse() {
    if (role_ == QV_ROLE_FIELD) {
        // Not modal: the device keeps answering while the user looks.
        field_browser_->load_tree("isotree.txt");
        field_browser_->show();
        field_browser_->raise();
        return;
    }
    TInstSelectFm& browser = send_form_->browser();
    // The tree is reloaded from isotree.txt in the working directory each time the browser opens.
    browser.load_tree("isotree.txt");
    // What the user chose goes straight to the send window.
    if (browser.exec() == QDialog::Accepted) send_form_->take_selected_objects();
}

void TMainForm::run_macro() { TMacroFm(this).exec(); }

void TMainForm::close_when_activated() { close_on_activation_ = true; }

bool TMainForm::event(QEvent* event) {
    // Set by close_when_activated; clearing log_changed_ first keeps closeEvent from asking to
    // save, and returning true consumes the activation.
    if (event->type() == QEvent::WindowActivate && close_on_activation_) {
        log_changed_ = false;
        close();
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (log_changed_) {
        const auto answer = QMessageBox::question(this, texts::kWarnings, texts::kLogChanged,
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Yes closes only once the log is saved: a cancelled file choice keeps the window.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !save_log())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

namespace {
// The file a dynamic object table is loaded from or saved to; empty when the
// user cancelled. The dialogs carry names so scripts can answer them.
QString choose_dyn_file(QWidget* parent, QFileDialog::AcceptMode mode) {
    const bool save = mode == QFileDialog::AcceptSave;
    QFileDialog dialog(parent, QString(), QString(), save ? texts::kDynSaveFilter : texts::kDynOpenFilter);
    dialog.setObjectName(save ? "DynSaveDialog" : "DynOpenDialog");
    dialog.setAcceptMode(mode);
    // Saving accepts a new name while loading needs an existing file; "dyn" is appended to a name
    // typed without a suffix.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("dyn");
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}
}  // namespace

void TMainForm::load_dyn_table() {
    const QString name = choose_dyn_file(this, QFileDialog::AcceptOpen);
    if (!name.isEmpty()) load_dyn_file(name);
}

void TMainForm::load_dyn_file(const QString& name) {
    const QByteArray path = QFile::encodeName(name);
    // path may be captured by reference because run_off_window_thread joins the worker before it
    // returns.
    const int32_t refused = run_off_window_thread(this, texts::kDynLoadRunning, [&path] {
        return DynObjLoadFile(path.constData(), engine_callbacks::display, engine_callbacks::edit);
    });
    // A nonnegative result still marks all objects as defined, then counts the objects whose sync
    // failed: 2 gives two warnings.
    if (refused < 0) return;  // the engine said why in the line activity
    dyn_defined::mark_all();
    for (int32_t k = 0; k < refused; ++k) QMessageBox::warning(this, texts::kWarnings, texts::kDynSyncFailed);
}

void TMainForm::save_dyn_table() {
    const QString name = choose_dyn_file(this, QFileDialog::AcceptSave);
    if (!name.isEmpty()) save_dyn_file(name);
}

void TMainForm::save_dyn_file(const QString& name) {
    // The save runs on the window thread; any nonzero result gives one warning.
    if (DynObjSaveFile(QFile::encodeName(name).constData()) != 0)
        QMessageBox::warning(this, texts::kWarnings, texts::kDynSaveFailed);
}

// Each number opens its own modal table window.
void TMainForm::sync_dyn_object(int number) { TDynTableFm(number, this).exec(); }
