#include "unzip/engine.h"

namespace unzip {

// Not plugged in yet: the entry is reported as unsupported.
int Unshrink() { return ExtractUnsupported; }

}  // namespace unzip
