// One row of the exchange list: a request sent, an answer received, a
// time-out or another line event, with what the trace said of it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTime>

enum class Exchange_Direction { sent, received, event };

// How an exchange ended, as the list colours it.
enum class Exchange_Outcome { sent, ok, error, timed_out, frame_fault, event };

struct Exchange_Row {
    QTime time;
    Exchange_Direction direction = Exchange_Direction::event;
    int drop = -1;  // -1: the frame carries no drop address
    QString protocol;
    QString type;
    int request_id = -1;  // -1: none in the message
    QString objects;
    Exchange_Outcome outcome = Exchange_Outcome::event;
    QString outcome_text;
    QString english;
    QByteArray octets;
};

namespace exchange_text {
QString direction(Exchange_Direction direction);
QString outcome(Exchange_Outcome outcome);
// The SNMPv1 error status by its RFC 1157 name ("noSuchName"), or the number.
QString snmp_error_status(int status);
}  // namespace exchange_text
