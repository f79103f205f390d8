// The edit-time instance: the editor's view of a placed object; it stores
// nothing more.
#pragma once

#include "level/Instance.h"

namespace TambleEngine::Edit {

class Blueprint;

class Instance : public Play::Instance {
public:
  using Play::Instance::Instance;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.Instance"; }
  // The blueprint as an edit-time blueprint, or none.
  Blueprint* GetEditBlueprint() const;
};

}  // namespace TambleEngine::Edit
