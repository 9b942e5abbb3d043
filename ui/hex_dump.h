// Octets as a protocol analyser's bytes pane shows them: sixteen to a line,
// each line with its offset, the hexadecimal pairs and the ASCII (a dot for
// what is not printable).
#pragma once

#include <QByteArray>
#include <QString>

QString hex_dump(const QByteArray& octets);
