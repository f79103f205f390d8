// The editor's ribbon: a picture and the rectangle it fills. No behaviour
// of its own.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace TambleEngine::GraphicalInterface::Editor {

class EditorRibbon final : public Platform::Engine::Component {
public:
  Platform::Engine::Handle<Platform::UI::Image> graphic;
  Platform::Engine::Handle<Platform::UI::RectTransform> root;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
