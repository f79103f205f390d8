// Captures the calling thread's stack as text, one frame a line, for log
// entries whose writer gave no stack trace.
#pragma once

#include <string>

namespace Platform::Engine {

class StackTrace {
public:
  // The frames above the caller, skipping `skip` more of them; each line is
  // "  at " + function (demangled when the symbol is known) + " (" + module + ")".
  // Lines are joined by "\n"; no trailing line break.
  static std::string Capture(int skip = 0);
};

}  // namespace Platform::Engine
