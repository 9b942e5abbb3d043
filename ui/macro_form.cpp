/*
 * Lets the user pick a macro script, run it on the engine and watch its output. run_clicked
 * attaches the dialog to engine_callbacks as the macro output, so the run's display texts arrive
 * in show_output. When a text holds the interpreter's closing words, run_ended is queued; it waits
 * for the run, collects the verdict lines and writes the pass/fail summary. The Run button stays
 * disabled from a successful start until run_ended, and the last script name is remembered in
 * QSettings.
 */
#include "ui/macro_form.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include "quorvan.hpp"
#include "ui/engine_callbacks.h"
#include "ui/texts.h"

namespace {
// The interpreter's last words of a run.
constexpr const char* kAfterExecution = "After execution";
constexpr const char* kLastScriptKey = "macro/lastScript";
}  // namespace

TMacroFm::TMacroFm(QWidget* parent) : QDialog(parent) {
    setObjectName("TMacroFm");
    setWindowTitle(texts::kMacroCaption);
    // The name field starts with the script used last; it is empty when none was saved.
    macro_name_ = new QLineEdit(QSettings().value(kLastScriptKey).toString(), this);
    macro_name_->setObjectName("MacroName");
    auto* browse = new QPushButton(texts::kMacroBrowse, this);
    browse->setObjectName("MacroBrowseButton");
    run_ = new QPushButton("Run", this);
    run_->setObjectName("RunButton");
    run_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelButton");
    output_ = new QPlainTextEdit(this);
    output_->setObjectName("MacroOutputView");
    output_->setReadOnly(true);
    output_->setFont(QFont("Monospace"));
    summary_ = new QLabel(this);
    summary_->setObjectName("MacroVerdictSummary");
    connect(browse, &QPushButton::clicked, this, &TMacroFm::browse_clicked);
    connect(run_, &QPushButton::clicked, this, &TMacroFm::run_clicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Macro:", this));
    row->addWidget(macro_name_, 1);
    row->addWidget(browse);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(summary_, 1);
    buttons->addWidget(run_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(output_, 1);
    layout->addLayout(buttons);
    resize(640, 420);
}

// Detaches the dialog from engine_callbacks' macro output, so no later text is handed to a
// destroyed dialog.
TMacroFm::~TMacroFm() { engine_callbacks::attach_macro_output(nullptr); }

void TMacroFm::browse_clicked() {
    const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), texts::kMacroFilter);
    if (!name.isEmpty()) macro_name_->setText(name);
}

void TMacroFm::run_clicked() {
    const QString name = macro_name_->text();
    if (name.isEmpty()) {
        QMessageBox::critical(this, texts::kError, texts::kNoMacro);
        return;
    }
    // The name is stored before the run starts, so it is remembered even when Macro refuses the
    // script.
    QSettings().setValue(kLastScriptKey, name);
    output_->clear();
    summary_->clear();
    // Attached before Macro is called, so the run's first texts already reach show_output.
    engine_callbacks::attach_macro_output(this);
    if (Macro(name.toLocal8Bit().constData(), engine_callbacks::macro_display, engine_callbacks::user_input,
              engine_callbacks::edit) != 0)
        return;  // the display said why
    // handle_ is only set after a successful start; while it stays -1, show_output never queues
    // run_ended.
    handle_ = GetMacroHandle();
    run_->setEnabled(false);
}

void TMacroFm::show_output(const QString& text) {
    QString shown = text;
    // appendPlainText starts its own block, so one trailing feed is dropped; without this each
    // text would leave a blank line.
    if (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);
    output_->appendPlainText(shown);
    // The run's thread writes its last words just before it ends.
    if (text.contains(QLatin1String(kAfterExecution)) && handle_ >= 0)
        QTimer::singleShot(0, this, &TMacroFm::run_ended);
}

// Runs from a zero-delay timer, so WaitForMacro is called from the event loop and not inside the
// display callback.
void TMacroFm::run_ended() {
    quorvan::Engine_Text verdicts;
    const int32_t ended = WaitForMacro(handle_, verdicts.out());
    handle_ = -1;
    run_->setEnabled(true);
    int passed = 0;
    QStringList failed;
    // Each nonempty verdict line is "1 " plus a name for a pass; any other line is a failure,
    // named from its third character on: "0 crc_check" gives "crc_check".
    for (const QString& line : QString::fromLatin1(verdicts.c_str()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("1 "))) ++passed;
        else failed << line.mid(2);
    }
    // The total is passes plus failures: two "1 " lines and one other line give 3, 2 and 1.
    QString summary = QString(texts::kMacroSummary).arg(passed + failed.size()).arg(passed).arg(failed.size());
    if (ended != 0) summary += texts::kMacroStopped;
    summary_->setText(summary);
    // Green only when nothing failed and WaitForMacro returned 0; a stopped run is red even with
    // every check passed.
    summary_->setStyleSheet(failed.isEmpty() && ended == 0 ? QStringLiteral("color: darkgreen")
                                                           : QStringLiteral("color: red"));
    for (const QString& name : failed) output_->appendPlainText(QString(texts::kMacroFailedCheck).arg(name));
}
