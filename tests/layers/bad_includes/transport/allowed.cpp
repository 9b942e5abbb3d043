// What the transport may include.
#include "codec/stmf.h"
#include "quorvan.h"
#include "transport/line_port.h"
