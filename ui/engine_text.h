// A text the engine gave, as the windows show it: the engine's texts are
// Latin-1.
#pragma once

#include <QString>
#include <string>

inline QString engine_text(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
