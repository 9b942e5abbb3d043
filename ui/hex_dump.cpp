/*
 * Formats octets sixteen to a line: a four-digit uppercase hexadecimal offset, the hex pairs with
 * an extra space after the eighth, then the printable ASCII with dots elsewhere.
 */
#include "ui/hex_dump.h"

namespace {
constexpr int kPerLine = 16;
}

QString hex_dump(const QByteArray& octets) {
    QString text;
    for (qsizetype start = 0; start < octets.size(); start += kPerLine) {
        QString hex;
        QString ascii;
        for (qsizetype i = start; i < start + kPerLine; ++i) {
            if (i == start + kPerLine / 2) hex += QLatin1Char(' ');
            // A short last line pads each missing pair with three spaces so its ASCII column lines
            // up with full lines; an empty array gives an empty string.
            if (i >= octets.size()) {
                hex += QLatin1String("   ");
                continue;
            }
            const auto octet = static_cast<uint8_t>(octets[i]);
            hex += QStringLiteral("%1 ").arg(octet, 2, 16, QLatin1Char('0')).toUpper();
            ascii += octet >= 0x20 && octet < 0x7F ? QLatin1Char(static_cast<char>(octet)) : QLatin1Char('.');
        }
        const QString offset = QString::number(start, 16).rightJustified(4, QLatin1Char('0')).toUpper();
        text += offset + QLatin1String("  ") + hex + QLatin1Char(' ') + ascii + QLatin1Char('\n');
    }
    return text;
}
