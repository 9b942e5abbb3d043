// The request record the send-message window fills and Resend sends again:
// a request of the engine's C++ face, filled from the window's texts.
#pragma once

#include <QString>
#include <QStringList>

#include "quorvan.hpp"

class Request_Record {
public:
    Request_Record() { clear(); }
    Request_Record(const Request_Record&) = delete;
    Request_Record& operator=(const Request_Record&) = delete;

    // Empties the texts and the flags.
    void clear();
    void set_protocol(const QString& text);
    void set_class(const QString& text);
    void set_community(const QString& text);
    // Up to QV_MAX_OBJECTS names; the values stay empty.
    void set_objects(const QStringList& names);
    void set_value(int slot, const QString& value);
    QString value(int slot) const;

    quorvan::Request& request() { return request_; }
    const quorvan::Request& request() const { return request_; }
    bool filled() const { return filled_; }
    void mark_filled() { filled_ = true; }

private:
    quorvan::Request request_;
    bool filled_ = false;
};
