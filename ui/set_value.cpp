/*
 * Turns the text typed for a Set into a Set_Value. set_value_for picks a reader from the leading
 * word of the object's syntax text. Each reader either fills type, text and shown, or leaves a
 * refusal. All whole-number syntaxes share whole_number, which checks an inclusive range. The two
 * string syntaxes check their octet count against a SIZE clause parsed from the syntax. The name
 * overload looks the node up first and refuses when the loaded MIB has none.
 */
#include "ui/set_value.h"

#include <QRegularExpression>
#include <QStringList>
#include <limits>

#include "ui/byte_stream.h"
#include "ui/texts.h"

namespace {
// Syntax codes as the value texts are read by them: the BER tags.
enum Syntax_Code : uint8_t {
    // Each reader below stores exactly one of these codes in Set_Value::type.
    kInteger = 0x02,
    kOctetString = 0x04,
    kObjectId = 0x06,
    kDisplayText = 0x16,
    kIpAddress = 0x40,
    kCounter = 0x41,
    kGauge = 0x42,
    kTimeTicks = 0x43,
};

// Upper end for Counter, Gauge and TimeTicks. It is held as int64_t so that 4294967295 compares
// against the parsed qlonglong without overflow.
constexpr int64_t kUnsigned32Max = std::numeric_limits<uint32_t>::max();

// Inclusive octet-count bounds. The default admits any length from 0 up, so check_size never
// refuses against it.
struct Size_Range {
    int64_t lowest = 0;
    int64_t highest = std::numeric_limits<int64_t>::max();
};

// "SIZE (4)" or "SIZE (0..32)" in the syntax text; any size without one.
Size_Range size_of(const QString& syntax) {
    // Static, so the pattern compiles once. 'SIZE (0..32)' captures 0 and 32, and 'SIZE (4)'
    // captures only 4. Only the first SIZE clause in the text is read.
    static const QRegularExpression size(R"(SIZE\s*\(\s*(\d+)\s*(?:\.\.\s*(\d+))?\s*\))",
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = size.match(syntax);
    if (!match.hasMatch()) return {};
    const int64_t lowest = match.captured(1).toLongLong();
    // A single number means an exact size: both ends take it, so 'SIZE (4)' gives 4..4.
    return {lowest, match.captured(2).isEmpty() ? lowest : match.captured(2).toLongLong()};
}

// An empty result means the length fits, which Set_Value reads as accepted. For example, 5 octets
// against 4..4 gives the exact-size message with 5 and 4.
QString check_size(const Size_Range& range, qsizetype length) {
    if (length >= range.lowest && length <= range.highest) return QString();
    if (range.lowest == range.highest) return QString(texts::kSetSizeExact).arg(length).arg(range.lowest);
    return QString(texts::kSetSizeRange).arg(length).arg(range.lowest).arg(range.highest);
}

// Trims the text and parses base 10 only, so '0x10' is refused as not a number, as is anything
// beyond qlonglong. It then checks the inclusive range, so Counter with '-1' is refused as outside
// 0..4294967295.
Set_Value whole_number(const QString& typed, uint8_t type, int64_t lowest, int64_t highest, const QString& name) {
    Set_Value value;
    value.type = type;
    bool number = false;
    const qlonglong read = typed.trimmed().toLongLong(&number, 10);
    if (!number) {
        value.refusal = QString(texts::kSetNotANumber).arg(typed, name);
        return value;
    }
    if (read < lowest || read > highest) {
        value.refusal = QString(texts::kSetOutOfRange).arg(read).arg(lowest).arg(highest);
        return value;
    }
    // The sent text is rebuilt from the parsed number, so ' 007' goes as '7'.
    value.text = QString::number(read);
    value.shown = QStringLiteral("%1 (%2)").arg(value.text, name);
    return value;
}

Set_Value integer(const quorvan::Node& node, const QString& typed) {
    int64_t lowest = std::numeric_limits<int32_t>::min();
    int64_t highest = std::numeric_limits<int32_t>::max();
    // The engine gives a range's negative ends apart from its others.
    if (QString::fromStdString(node.syntax).contains(QLatin1Char('('))) {
        // A nonzero negative end wins over the plain one. With neg_lower -10 and lower 0 the
        // lowest is -10, while neg_lower 0 falls back to lower.
        lowest = node.neg_lower != 0 ? node.neg_lower : node.lower;
        highest = node.neg_upper != 0 ? node.neg_upper : node.upper;
    }
    // Enum syntaxes come here too and are labelled INTEGER.
    return whole_number(typed, kInteger, lowest, highest, QStringLiteral("INTEGER"));
}

Set_Value object_identifier(const QString& typed) {
    static const QRegularExpression dotted(R"(^[0-2](\.\d+)+$)");
    Set_Value value;
    value.type = kObjectId;
    const QString text = typed.trimmed();
    if (!dotted.match(text).hasMatch()) {
        value.refusal = QString(texts::kSetNotAnOid).arg(typed);
        return value;
    }
    value.text = text;
    value.shown = text + QStringLiteral(" (OBJECT IDENTIFIER)");
    return value;
}

Set_Value ip_address(const QString& typed) {
    Set_Value value;
    value.type = kIpAddress;
    const QStringList parts = typed.trimmed().split(QLatin1Char('.'));
    bool good = parts.size() == 4;
    for (const QString& part : parts) {
        bool number = false;
        const int octet = part.toInt(&number, 10);
        // good is folded across every part, so one bad part spoils the whole address. An empty
        // part, as in '10..0.1', fails the number test, and a leading '+' is refused on its own.
        good = good && number && octet >= 0 && octet <= 255 && !part.startsWith(QLatin1Char('+'));
    }
    if (!good) {
        value.refusal = QString(texts::kSetNotAnAddress).arg(typed);
        return value;
    }
    // The trimmed text goes as typed, leading zeros included.
    value.text = typed.trimmed();
    value.shown = value.text + QStringLiteral(" (IpAddress)");
    return value;
}

Set_Value display_text(const quorvan::Node& node, const QString& typed) {
    Set_Value value;
    value.type = kDisplayText;
    // Any character outside 0x20..0x7E, such as a tab or a non-ASCII letter, refuses the whole
    // text before its size is looked at.
    for (const QChar c : typed) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
            value.refusal = texts::kSetNotPrintable;
            return value;
        }
    }
    // On a size refusal, text and shown are still filled, so the window can show what would go,
    // but accepted() stays false. QChar count equals octet count here, since only ASCII gets
    // through.
    value.refusal = check_size(size_of(QString::fromStdString(node.syntax)), typed.size());
    value.text = typed;
    value.shown = QStringLiteral("\"%1\" (DisplayString, %2 octets)").arg(typed).arg(typed.size());
    return value;
}

Set_Value octet_string(const quorvan::Node& node, const QString& typed) {
    Set_Value value;
    value.type = kOctetString;
    const std::optional<std::vector<uint8_t>> octets = byte_stream::bytes_of(typed);
    if (!octets) {
        value.refusal = QString(texts::kSetNotHex).arg(typed);
        return value;
    }
    // Size is counted in octets, not typed characters: '41 42 43' is 3 octets.
    value.refusal = check_size(size_of(QString::fromStdString(node.syntax)), static_cast<qsizetype>(octets->size()));
    // The sent text is rebuilt by hex_text from the octets, not taken as typed.
    value.text = byte_stream::hex_text(*octets);
    value.shown = QStringLiteral("%1 (OCTET STRING, %2 octets)").arg(value.text).arg(octets->size());
    return value;
}
}  // namespace

// Tests run in this order as case-insensitive prefix matches on the trimmed syntax. Any syntax
// matching none of them is read as an OCTET STRING.
Set_Value set_value_for(const quorvan::Node& node, const QString& typed) {
    const QString syntax = QString::fromStdString(node.syntax).trimmed();
    const auto is = [&syntax](const char* word) { return syntax.startsWith(QLatin1String(word), Qt::CaseInsensitive); };
    if (is("INTEGER") || is("Enum")) return integer(node, typed);
    if (is("Counter")) return whole_number(typed, kCounter, 0, kUnsigned32Max, QStringLiteral("Counter"));
    if (is("Gauge")) return whole_number(typed, kGauge, 0, kUnsigned32Max, QStringLiteral("Gauge"));
    if (is("TimeTicks")) return whole_number(typed, kTimeTicks, 0, kUnsigned32Max, QStringLiteral("TimeTicks"));
    if (is("ObjectID") || is("OBJECT IDENTIFIER")) return object_identifier(typed);
    if (is("IpAddress")) return ip_address(typed);
    if (is("DisplayString")) return display_text(node, typed);
    return octet_string(node, typed);
}

Set_Value set_value_for(const QString& object, const QString& typed) {
    // The instance name goes to the engine as Latin-1. An unknown name gives a refusal with type 0
    // and no text.
    const std::optional<quorvan::Node> node = quorvan::node_info(object.toLatin1().constData());
    if (!node) {
        Set_Value value;
        value.refusal = QString(texts::kSetNoSuchObject).arg(object);
        return value;
    }
    return set_value_for(*node, typed);
}
