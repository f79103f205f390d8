// The edit-time animation resource; it stores nothing more.
#pragma once

#include "level/Animation.h"

namespace TambleEngine::Edit {

class Animation : public Play::Animation {
public:
  using Play::Animation::Animation;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.Animation"; }
};

}  // namespace TambleEngine::Edit
