/*
 * Passes the engine's callbacks on to the windows. Each callback copies its C strings into
 * QStrings on the calling thread, then hands its work to the GUI thread. display, macro_display
 * and status queue their work and return at once. edit, user_input and modem_notice wait until the
 * GUI thread has finished, because they run modal dialogs whose outcome the caller needs. The
 * receiving windows are held in QPointers set by attach and attach_macro_output, so a window that
 * has been destroyed reads as null and its texts are dropped.
 */
#include "ui/engine_callbacks.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <cstdlib>
#include <cstring>

#include "ui/edit_byte_form.h"
#include "ui/gui_thread.h"
#include "ui/macro_form.h"
#include "ui/main_form.h"
#include "ui/user_input_form.h"

namespace engine_callbacks {
namespace {
// Function-local statics are built on first use, so attach can run before any other callback.
QPointer<TMainForm>& main_form() {
    static QPointer<TMainForm> form;
    return form;
}
QPointer<TMacroFm>& macro_form() {
    static QPointer<TMacroFm> form;
    return form;
}
}  // namespace

void attach(TMainForm* form) { main_form() = form; }

void attach_macro_output(TMacroFm* form) { macro_form() = form; }

int32_t macro_display(const char* text) {
    if (text == nullptr) return 0;
    QString copy = QString::fromLatin1(text);
    // The lambda owns its copy, because the engine's buffer may not outlive this call.
    run_on_gui_thread([copy = std::move(copy)] {
        if (TMainForm* form = main_form()) form->show_activity(copy);
        if (TMacroFm* form = macro_form()) form->show_output(copy);
    });
    return 0;
}

int32_t display(const char* text) {
    if (text == nullptr) return 0;
    // The engine's texts are 8-bit; copied now, the engine's buffer is gone later.
    QString copy = QString::fromLatin1(text);
    run_on_gui_thread([copy = std::move(copy)] {
        if (TMainForm* form = main_form()) form->show_activity(copy);
    });
    return 0;
}

void status(int32_t connection_type, int32_t connection_state, int32_t link_state, int32_t link_phase,
            const char* text, int32_t, int32_t, int32_t, int32_t seconds_remaining) {
    QString name = text == nullptr ? QString() : QString::fromLatin1(text);
    run_on_gui_thread([=] {
        if (TMainForm* form = main_form())
            form->show_status(connection_type, connection_state, link_state, link_phase, name, seconds_remaining);
    });
}

void edit(Encoded_Frame* frame, const char*, const char*) {
    if (frame == nullptr) return;
    // Waiting here means the frame is edited before edit returns, so the pointer is used only
    // while the engine is blocked.
    run_on_gui_thread_and_wait([frame] {
        TEditByteStrmFm editor(main_form());
        editor.edit(*frame);
    });
}

int32_t user_input(char** answer, const char* prompt) {
    if (answer == nullptr) return 0;
    *answer = nullptr;
    const QString question = prompt == nullptr ? QString() : QString::fromLatin1(prompt);
    QString reply;
    bool given = false;
    run_on_gui_thread_and_wait([&] {
        TUserInputFm form(main_form());
        given = form.ask(question, reply);
    });
    if (!given) return 0;
    const QByteArray bytes = reply.toLatin1();
    // The reply is allocated with malloc, so whoever receives *answer must release it with free.
    char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(bytes.size()) + 1));
    if (copy == nullptr) return 0;
    // Copies size + 1 bytes, since QByteArray's data ends with a zero byte, so the copy is
    // terminated too.
    std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    *answer = copy;
    return 0;
}
int32_t modem_notice(const char* title, const char* text) {
    const QString caption = title == nullptr ? QString() : QString::fromLatin1(title);
    const QString message = text == nullptr ? QString() : QString::fromLatin1(text);
    // Capturing by reference is sound here only because this call waits until the box has closed.
    run_on_gui_thread_and_wait([&] {
        QMessageBox box(QMessageBox::Information, caption, message, QMessageBox::Ok, main_form());
        box.setObjectName("ModemNoticeBox");
        box.exec();
    });
    return 0;
}
}  // namespace engine_callbacks
