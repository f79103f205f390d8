// The sheet page type: a page of the advanced editor without behaviour of
// its own.
#pragma once

#include "foundation/TypeName.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::Editor {

class EditTambleTab : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::EditTambleTab>();
};

}  // namespace TambleEngine::GraphicalInterface::Editor
