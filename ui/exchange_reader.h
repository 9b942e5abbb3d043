// Reads the texts the engine gives the display callback into exchange rows:
// a request's English text and its " Sending:" octets make a sent row, a
// " hh:mm:ss.zzzReceived:" trace and the dump after it a received row, the
// receiver's time-out and frame-fault lines their own rows, and any other
// line an event.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "ui/exchange_row.h"

class Exchange_Reader {
public:
    using Sink = std::function<void(Exchange_Row)>;
    explicit Exchange_Reader(Sink sink) : sink_(std::move(sink)) {}

    void read(const QString& text, const QTime& now);

    // The drop address of a PMPP frame (opening flag, then one or two
    // address octets), or -1.
    static int drop_of(const QByteArray& frame);
    // The octets of a hexadecimal dump ("7E 05 13 ...").
    static QByteArray octets_of(const QString& dump);

private:
    void read_sent(const QString& english, const QString& dump, const QTime& now);
    void read_received(const QString& trace, const QTime& now);
    void read_event(const QString& line, const QTime& now);

    Sink sink_;
    QString request_english_;                 // an encoding waiting for its octets
    std::optional<Exchange_Row> received_;    // a decoded frame waiting for its dump
};
