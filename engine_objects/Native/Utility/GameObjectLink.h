// On every engine object that a game object wraps: the way back from the
// engine object (met through a contact, a ray hit or a child) to its wrapper.
// `fetched` is scratch for gathering touched objects once each.
#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace TambleEngine::DataType::Native {
class GameObject;
}

namespace TambleEngine::DataType::Native::Utility {

class GameObjectLink final : public Platform::Engine::Component {
public:
  // Defined out of line: the key function that gives the class its one
  // type_info object in the program.
  ~GameObjectLink() override;

  // The object's link, as GetComponent finds it. Queries and contact reads
  // look for it on every hit: the class is final and its type_info is one
  // object (the libraries link statically), so a look at each component's
  // type_info address finds it, where a dynamic cast, or comparing type
  // names, costs many times that on each other component.
  static GameObjectLink* On(const Platform::Engine::SceneObject& object) {
    for (std::size_t i = 0, count = object.ComponentCount(); i < count; ++i) {
      Platform::Engine::Component* component = object.ComponentAt(i);
      if (component != nullptr && &typeid(*component) == &typeid(GameObjectLink)) {
        return static_cast<GameObjectLink*>(component);
      }
    }
    return nullptr;
  }

  Native::GameObject* link = nullptr;
  bool fetched = false;
};

static_assert(std::is_final_v<GameObjectLink>, "GameObjectLink::On matches the exact type");

}  // namespace TambleEngine::DataType::Native::Utility
