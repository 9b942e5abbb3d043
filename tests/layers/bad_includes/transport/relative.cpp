// The engine by a relative path: compiles next to the sources, but the transport may not use the engine.
#include "../engine/line.h"
