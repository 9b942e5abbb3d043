// Work that waits on the line (a dynamic object's five Sets a second apart,
// a ".dyn" file of them, a send) runs on a worker thread; the window thread
// keeps painting and answering while a modal progress window says what
// runs. The engine cannot stop these calls part-way, so there is no Cancel.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

int32_t run_off_window_thread(QWidget* parent, const QString& what, const std::function<int32_t()>& work);
