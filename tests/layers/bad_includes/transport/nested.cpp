// The tree through the codec's view: compiles, but the transport may not use the tree.
#include "codec/tree/iso_tree.h"
