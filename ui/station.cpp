/*
 * Brings the engine up for the main window in a fixed order. It attaches the callbacks, calls Init
 * and, on a failed serial start, asks for another port. It then compiles the MIB, writes the tree
 * files, registers the application instance, starts the receiver thread and enables the menus. A
 * compile failure shows the error windows, arranges for the main window to close and returns false
 * before the receiver starts. Each step is written to the call log.
 */
#include "ui/station.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <cstdlib>

#include "quorvan.hpp"
#include "ui/call_log.h"
#include "ui/engine_callbacks.h"
#include "ui/main_form.h"
#include "ui/small_forms.h"
#include "ui/texts.h"

namespace {
constexpr const char* kMibSource = "Mibi";
constexpr const char* kMibErrors = "Errors.out";

// Asks for another port until one opens or the user gives up (the station
// then runs without a line).
void choose_another_port(TMainForm& main_form) {
    uint16_t baud = 0;
    uint16_t time_out = 0;
    // A zero-filled buffer of QV_PORT_NAME_SIZE bytes that GetParams fills; c_str then stops at
    // the first zero.
    std::string port(QV_PORT_NAME_SIZE, '\0');
    GetParams(&baud, port.data(), &time_out);
    QString name = QString::fromLocal8Bit(port.c_str());
    for (;;) {
        bool ok = false;
        name = QInputDialog::getText(&main_form, texts::kChoosePort,
                                     QString("%1\n%2").arg(texts::kPortNotOpened, texts::kChoosePortLabel),
                                     QLineEdit::Normal, name, &ok);
        // Cancelling the prompt leaves the station without an open port.
        if (!ok) return;
        // Only the port changes, since baud and time-out are passed back as read. A zero result
        // means the port opened and ends the loop.
        if (SetParams(baud, name.toLocal8Bit().constData(), time_out) == 0) return;
    }
}

// CompileMIB raising nothing to us: its tree errors come back as result 1.
int32_t compile_mib() {
    char output_name[32] = "Mibi.out";
    // The flag is 1 only when the 'Mibi' source exists in the working directory.
    const int32_t flag = QFileInfo::exists(kMibSource) ? 1 : 0;
    return CompileMIB(kMibSource, output_name, kMibErrors, flag);
}
}  // namespace

bool start_station(TMainForm& main_form, const Station_Options& options) {
    Call_Log& log = main_form.call_log();
    engine_callbacks::attach(&main_form);
    log.write(texts::kCallingInit);
    const QByteArray port = options.port.toLocal8Bit();
    // An empty port option passes a null pointer rather than an empty text.
    const int32_t init = Init(options.port.isEmpty() ? nullptr : port.constData(), static_cast<uint16_t>(options.baud),
                              nullptr, main_form.role(), engine_callbacks::display, engine_callbacks::status, 0);
    if (init != 0) {
        int32_t connection_type = 0;
        int32_t role = 0;
        GetModes(&connection_type, &role);
        // A new port is asked for only when the engine reports a serial connection.
        if (connection_type == QV_CONNECTION_SERIAL) choose_another_port(main_form);
    }
    // This line logs the first Init result, even after a new port was chosen.
    log.write(QString(texts::kInitDone).arg(init));
    SetModemNotice(engine_callbacks::modem_notice);

    log.write(texts::kCallingCompile);
    const int32_t compiled = compile_mib();
    if (compiled != 0) {
        if (quorvan::compiler_failed(compiled)) TMibErrorFm(&main_form).exec();
        QMessageBox::critical(&main_form, texts::kError, texts::kMibCompilerFailed);
        main_form.close_when_activated();
        return false;
    }
    log.write(texts::kCompileDone);
    WriteTreeFiles();
    log.write(texts::kGuiTreeDone);
    log.write(texts::kBuildingOidTable);
    SetAppInstance(&main_form);
    StartReceiverThread(engine_callbacks::display, engine_callbacks::status);
    main_form.enable_menus();
    return true;
}
