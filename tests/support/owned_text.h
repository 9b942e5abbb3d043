// A text the engine handed over, freed with the holder; a test shows a
// missing one as "(none)".
#pragma once

#include <string>

#include "quorvan.hpp"

struct Owned_Text : quorvan::Engine_Text {
    using quorvan::Engine_Text::Engine_Text;
    std::string str() const { return get() != nullptr ? get() : "(none)"; }
};
