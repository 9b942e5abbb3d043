#include "ui/line_work.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QProgressDialog>
#include <thread>

namespace {
// Short work never shows the progress window.
constexpr int kShowAfterMs = 400;
}  // namespace

int32_t run_off_window_thread(QWidget* parent, const QString& what, const std::function<int32_t()>& work) {
    QProgressDialog progress(what, QString(), 0, 0, parent);
    progress.setObjectName("LineWorkProgress");
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(kShowAfterMs);
    progress.setValue(0);  // starts the wait after which the window shows
    QEventLoop loop;
    int32_t result = -1;
    // The worker's texts and questions reach the windows through the queued
    // callbacks, which this loop runs; its end is queued after them.
    std::thread worker([&] {
        result = work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    return result;
}
