// The widget of a window by its objectName; a test without it cannot go on.
#pragma once

#include <QObject>
#include <QtGlobal>

template <typename W>
W* child(QObject* parent, const char* name) {
    W* found = parent->findChild<W*>(name);
    if (found == nullptr) qFatal("no %s", name);
    return found;
}
