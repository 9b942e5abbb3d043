/*
 * Holds the quorvan::Request that the send window fills. The setters turn Qt strings into
 * std::string: community and object names as Latin-1, protocol and class through toStdString. The
 * slot accessors ignore any slot outside 0 to QV_MAX_OBJECTS-1.
 */
#include "ui/request_record.h"

void Request_Record::clear() {
    // A fresh Request drops the objects, values and types of any earlier send. Protocol and class
    // are then set to empty strings explicitly.
    request_ = quorvan::Request();
    request_.protocol({}).class_name({});
}

void Request_Record::set_protocol(const QString& text) { request_.protocol(text.toStdString()); }

void Request_Record::set_class(const QString& text) { request_.class_name(text.toStdString()); }

void Request_Record::set_community(const QString& text) { request_.community(text.toLatin1().toStdString()); }

void Request_Record::set_objects(const QStringList& names) {
    request_.clear_objects();
    // Names past the first QV_MAX_OBJECTS are dropped without notice.
    for (qsizetype i = 0; i < names.size() && i < QV_MAX_OBJECTS; ++i) request_.add(names[i].toLatin1().toStdString());
}

void Request_Record::set_value(int slot, const QString& value) {
    if (slot < 0 || slot >= QV_MAX_OBJECTS) return;
    request_.set_value(static_cast<size_t>(slot), value.toLatin1().toStdString());
}

QString Request_Record::value(int slot) const {
    // An out-of-range slot reads as an empty string, which callers treat as "no value".
    if (slot < 0 || slot >= QV_MAX_OBJECTS) return QString();
    return QString::fromStdString(request_.value(static_cast<size_t>(slot)));
}
