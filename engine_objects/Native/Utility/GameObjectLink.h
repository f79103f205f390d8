// On every engine object that a game object wraps: the way back from the
// engine object (met through a contact, a ray hit or a child) to its wrapper.
// `fetched` is scratch for gathering touched objects once each.
#pragma once

#include "platform/engine/Component.h"

namespace TambleEngine::DataType::Native {
class GameObject;
}

namespace TambleEngine::DataType::Native::Utility {

class GameObjectLink final : public Platform::Engine::Component {
public:
  Native::GameObject* link = nullptr;
  bool fetched = false;
};

}  // namespace TambleEngine::DataType::Native::Utility
