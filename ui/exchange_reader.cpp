/*
 * Turns the engine's display texts into exchange rows by recognising the shapes of the texts it
 * writes. read works as a small state machine over two pieces of state. request_english_ holds an
 * encoding trace until a " Sending:" text follows. received_ holds a stamped frame row until the
 * next text brings its octets. Each call first finishes any pending received_ row, then looks for
 * a send, a refused request, a stamped frame, a new trace or a line event, in that order. Finished
 * rows go to sink_ in the order their texts came, except that a stamped row waits for one more
 * text.
 */
#include "ui/exchange_reader.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstring>

#include "ui/byte_stream.h"

namespace {
// What the engine writes around the frames, as the display callback gives it.
constexpr const char* kSending = " Sending:\n";
constexpr const char* kSendFailed = "Error sending";
constexpr const char* kTimedOut = "Message timed out";
constexpr const char* kDecodingMessage = "Decoding Message:";
constexpr const char* kErrorsDetected = "Errors detected";
constexpr const char* kAppropriate = "The response is appropriate for the request.";

// Frame faults the receiver reports before any request could be matched.
constexpr const char* kFrameFaults[] = {"Bad CRC", "Flag format error", "Incomplete or invalid message",
                                        "Exception thrown in data link layer", "Unfinished frame dropped"};

// An encoding's English text: it explains octets ("30 3E   : SEQUENCE ...").
bool is_trace(const QString& text) {
    // MultilineOption lets any line of the text match, not only the first.
    static const QRegularExpression explained(R"(^\s*[0-9A-F]{2}( [0-9A-F]{2})*\s+:)", QRegularExpression::MultilineOption);
    return explained.match(text).hasMatch();
}

const QRegularExpression& frame_stamp() {
    // Matches a first line such as "12:34:56.789Received:", capturing the time and the direction.
    static const QRegularExpression stamp(R"(^\s*(\d\d:\d\d:\d\d\.\d\d\d)(Received|Sent):\n)");
    return stamp;
}

// The value on the line after the first line holding key ("Value = 5").
std::optional<int> value_after(const QString& trace, const QString& key) {
    // Gives nothing when the key is absent, when no newline follows its line, or when the next
    // line has no "Value =". A next line "  Value = -3" gives -3.
    static const QRegularExpression value(R"(Value = (-?\d+))");
    const qsizetype at = trace.indexOf(key);
    if (at < 0) return std::nullopt;
    const qsizetype line_end = trace.indexOf(QLatin1Char('\n'), at);
    if (line_end < 0) return std::nullopt;
    const qsizetype next_end = trace.indexOf(QLatin1Char('\n'), line_end + 1);
    const QString next = trace.mid(line_end + 1, next_end < 0 ? -1 : next_end - line_end - 1);
    const QRegularExpressionMatch match = value.match(next);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toInt();
}

QString protocol_of(const QString& trace) {
    // STMP is tested first, so a trace naming both counts as STMP.
    if (trace.contains(QLatin1String("STMP"))) return QStringLiteral("STMP");
    // The SNMP encoder names the message's parts, not its protocol.
    if (trace.contains(QLatin1String("SNMP")) || trace.contains(QLatin1String("Version Number")))
        return QStringLiteral("SNMP");
    return QString();
}

QString type_of(const QString& trace) {
    // The SNMP encoder says "A0 indicates a Get Request.", the STMP one "Hi order
    // nibble set to indicate Get Request."; the decoders name the PDU on a line of its own.
    static const QRegularExpression encoded(R"(^\s*(?:[0-9A-F]{2} indicates an?|.* set to indicate) (.+?)\.?\s*$)",
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression decoded(R"(^(?:SNMP|STMP) ([A-Za-z -]*(?:Request|Response|Trap)[A-Za-z ]*)\s*$)",
                                            QRegularExpression::MultilineOption);
    // The encoder pattern is tried before the decoder one. The lazy capture and optional full stop
    // turn "A0 indicates a Get Request." into "Get Request".
    for (const QRegularExpression* pattern : {&encoded, &decoded}) {
        const QRegularExpressionMatch match = pattern->match(trace);
        if (match.hasMatch()) return match.captured(1);
    }
    return QString();
}

QString objects_of(const QString& trace) {
    static const QRegularExpression name(R"(Object Name = (\S+))");
    QStringList names;
    // Every name, in trace order, joined by ", ": for example "sysName.0, sysLocation.0".
    for (auto it = name.globalMatch(trace); it.hasNext();) names << it.next().captured(1);
    return names.join(QStringLiteral(", "));
}

QString first_line(const QString& text) {
    // Returns the first non-blank line, trimmed; a blank text gives an empty string.
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) return line.trimmed();
    return QString();
}

Exchange_Row frame_row(Exchange_Direction direction, const QString& trace, const QTime& time) {
    Exchange_Row row;
    row.time = time;
    row.direction = direction;
    row.protocol = protocol_of(trace);
    row.type = type_of(trace);
    // A trace with no request id gets -1, which the table shows blank and partner_of skips.
    row.request_id = value_after(trace, QStringLiteral("Request ID")).value_or(-1);
    row.objects = objects_of(trace);
    row.english = trace;
    return row;
}
}  // namespace

namespace exchange_text {
QString direction(Exchange_Direction direction) {
    switch (direction) {
        case Exchange_Direction::sent: return QStringLiteral("Sent");
        case Exchange_Direction::received: return QStringLiteral("Received");
        case Exchange_Direction::event: return QStringLiteral("Line");
    }
    return QString();
}

QString outcome(Exchange_Outcome outcome) {
    switch (outcome) {
        case Exchange_Outcome::sent: return QStringLiteral("Sent");
        case Exchange_Outcome::ok: return QStringLiteral("OK");
        case Exchange_Outcome::error: return QStringLiteral("Error");
        case Exchange_Outcome::timed_out: return QStringLiteral("Time-out");
        case Exchange_Outcome::frame_fault: return QStringLiteral("Frame fault");
        case Exchange_Outcome::event: return QStringLiteral("Event");
    }
    return QString();
}

QString snmp_error_status(int status) {
    static constexpr const char* kNames[] = {"noError", "tooBig", "noSuchName", "badValue", "readOnly", "genErr"};
    // A status of 2 gives "noSuchName"; anything outside 0 to 5 is shown as its number, so 9 gives
    // "9".
    if (status >= 0 && status < static_cast<int>(std::size(kNames))) return QString::fromLatin1(kNames[status]);
    return QString::number(status);
}
}  // namespace exchange_text

int Exchange_Reader::drop_of(const QByteArray& frame) {
    // Needs at least three octets and a leading 0x7E, or the drop is -1.
    if (frame.size() < 3 || static_cast<uint8_t>(frame[0]) != 0x7E) return -1;
    const auto first = static_cast<uint8_t>(frame[1]);
    // A first address octet of 0x0B has its low bit set and gives 0x0B >> 2 = 2.
    if ((first & 1) != 0) return first >> 2;  // one address octet
    const auto second = static_cast<uint8_t>(frame[2]);
    // With first octet 0x02 and second 0x05: (0x02 >> 1) * 64 + (0x05 >> 2) = 64 + 1 = 65.
    return (first >> 1) * 64 + (second >> 2);
}

QByteArray Exchange_Reader::octets_of(const QString& dump) {
    // simplified merges every run of whitespace, newlines included, before bytes_of parses the
    // dump.
    const std::optional<std::vector<uint8_t>> bytes = byte_stream::bytes_of(dump.simplified());
    if (!bytes) return QByteArray();  // not a dump
    return QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
}

void Exchange_Reader::read(const QString& text, const QTime& now) {
    // A stamped frame from the previous text is still waiting for its octets.
    if (received_) {
        // The octets of the frame just explained follow it.
        Exchange_Row row = std::move(*received_);
        received_.reset();
        row.octets = octets_of(text);
        row.drop = drop_of(row.octets);
        // A text is consumed only if it held octets or reports "Message too large". Otherwise it
        // goes on through the rest of read, and the row has been sent with no octets and drop -1.
        const bool was_dump = !row.octets.isEmpty() || text.startsWith(QLatin1String("Message too large"));
        sink_(std::move(row));
        if (was_dump) return;
    }
    if (text.startsWith(QLatin1String(kSending))) {
        // The held trace is the English of this send. The rest after " Sending:\n" is the dump,
        // and the trace is cleared so it is used only once.
        read_sent(request_english_, text.mid(static_cast<qsizetype>(std::strlen(kSending))), now);
        request_english_.clear();
        return;
    }
    if (!request_english_.isEmpty()) {
        // An encoding that no octets followed: the request was refused.
        Exchange_Row row = frame_row(Exchange_Direction::sent, request_english_, now);
        row.outcome = Exchange_Outcome::error;
        row.outcome_text = first_line(request_english_.mid(request_english_.trimmed().lastIndexOf('\n') + 1));
        request_english_.clear();
        sink_(std::move(row));
    }
    const QRegularExpressionMatch stamp = frame_stamp().match(text);
    if (stamp.hasMatch()) {
        // The stamp's own time is used when it parses; otherwise the time of arrival.
        const QTime time = QTime::fromString(stamp.captured(1), QStringLiteral("hh:mm:ss.zzz"));
        const QString trace = text.mid(stamp.capturedEnd(0));
        if (stamp.captured(2) == QLatin1String("Received")) {
            read_received(trace, time.isValid() ? time : now);
        } else {
            Exchange_Row row = frame_row(Exchange_Direction::sent, trace, time.isValid() ? time : now);
            row.outcome = Exchange_Outcome::sent;
            // Held, not sunk, so the following dump text fills in its octets and drop.
            received_ = std::move(row);
        }
        return;
    }
    if (is_trace(text)) {
        // Kept until the next text shows whether the request was sent.
        request_english_ = text;
        return;
    }
    read_event(text, now);
}

void Exchange_Reader::read_sent(const QString& english, const QString& dump, const QTime& now) {
    Exchange_Row row = frame_row(Exchange_Direction::sent, english, now);
    const qsizetype failed = dump.indexOf(QLatin1String(kSendFailed));
    // Octets come only from before "Error sending". Without that phrase indexOf gives -1, and
    // left(-1) keeps the whole dump.
    row.octets = octets_of(dump.left(failed));
    row.drop = drop_of(row.octets);
    row.outcome = Exchange_Outcome::sent;
    if (failed >= 0) {
        row.outcome = Exchange_Outcome::error;
        row.outcome_text = first_line(dump.mid(failed));
    }
    sink_(std::move(row));
}

void Exchange_Reader::read_received(const QString& trace, const QTime& time) {
    Exchange_Row row = frame_row(Exchange_Direction::received, trace, time);
    const std::optional<int> status = value_after(trace, QStringLiteral("Error Status:"));
    const std::optional<int> index = value_after(trace, QStringLiteral("Error Index:"));
    QStringList outcome;
    if (status && *status != 0) {
        // A non-zero status reads like "noSuchName (index 2)"; a missing index is reported as 0.
        outcome << QStringLiteral("%1 (index %2)").arg(exchange_text::snmp_error_status(*status)).arg(index.value_or(0));
    } else if (status) {
        // A zero status adds "noError".
        outcome << exchange_text::snmp_error_status(0);
    }
    static const QRegularExpression validation_failure(
        R"(^(An invalid response.*|The response did not.*|The response was not.*|.*Errors detected.*|Invalid Community Name.*|Protocol Error!.*)$)",
        QRegularExpression::MultilineOption);
    // Each whole line matching a validation failure is added, trimmed.
    for (auto it = validation_failure.globalMatch(trace); it.hasNext();) outcome << it.next().captured(1).trimmed();
    // Counts as failed on a non-zero status, on "Errors detected", or on more than one outcome
    // part. Status 0 plus "Invalid Community Name" gives two parts, so the row is an error. With
    // no status at all, a trace mentioning validation without the "appropriate" sentence also
    // fails.
    const bool failed = (status && *status != 0) || trace.contains(QLatin1String(kErrorsDetected)) || outcome.size() > 1 ||
                        (!status && !trace.contains(QLatin1String(kAppropriate)) && !trace.isEmpty() &&
                         trace.contains(QLatin1String("validation")));
    row.outcome = failed ? Exchange_Outcome::error : Exchange_Outcome::ok;
    // A blank trace is always an error, whatever the tests above decided.
    if (trace.trimmed().isEmpty()) {
        row.outcome = Exchange_Outcome::error;
        outcome << QStringLiteral("answers no request of ours");
    }
    row.outcome_text = outcome.join(QStringLiteral("; "));
    // Held so the next text can supply its octets.
    received_ = std::move(row);
}

void Exchange_Reader::read_event(const QString& text, const QTime& now) {
    const QString line = first_line(text);
    // Blank texts and the bare "Decoding Message:" header make no row.
    if (line.isEmpty() || line == QLatin1String(kDecodingMessage)) return;
    Exchange_Row row;
    row.time = now;
    row.direction = Exchange_Direction::event;
    row.outcome = Exchange_Outcome::event;
    if (line.startsWith(QLatin1String(kTimedOut))) row.outcome = Exchange_Outcome::timed_out;
    // Tested after the time-out check, so a line matching both becomes a frame fault.
    for (const char* fault : kFrameFaults)
        if (line.startsWith(QLatin1String(fault))) row.outcome = Exchange_Outcome::frame_fault;
    row.outcome_text = line;
    // The whole text is kept, so the search box can find any line of it.
    row.english = text;
    sink_(std::move(row));
}
