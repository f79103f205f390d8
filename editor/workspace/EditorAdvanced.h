// The advanced editor type: objective instances cannot be rotated or scaled
// in it.
#pragma once

#include "editor/workspace/EditorTypeObject.h"

namespace TambleEngine::GraphicalInterface::Editor {

class EditorAdvanced final : public EditorTypeObject {
public:
  // The base set-up once; the blocks on every call (a run clears them first).
  void Init() override;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
