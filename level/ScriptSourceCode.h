// The Lua source text of a script resource. It is shared, not copied: the
// resource, every script compiled from it and every copy of such a script
// hold the same object.
#pragma once

#include <string>

namespace TambleEngine::Play {

struct ScriptSourceCode {
  std::string code;
};

}  // namespace TambleEngine::Play
