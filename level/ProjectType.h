// The two kinds of level: an advanced level is made of placed content
// objects, a classic level of one photographed sheet. The project metadata
// of the editing model stores these values.
#pragma once

#include <cstdint>

namespace TambleEngine::Play {

enum class ProjectType : std::int32_t { ADVANCED = 0, CLASSIC = 1 };

}  // namespace TambleEngine::Play
