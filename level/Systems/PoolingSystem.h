// Keeps deactivated game objects per resource number (a blueprint's or a
// particle resource's) for reuse within the level, oldest first. The pool
// owns what it holds until it is taken; nothing outlives the project.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine_objects/GameObject.h"
#include "level/Systems/SuperSystem.h"

namespace TambleEngine::Play::Systems {

class PoolingSystem : public SuperSystem {
public:
  using SuperSystem::SuperSystem;
  ~PoolingSystem() override;

  // Takes the object recycled longest ago under the number, its states
  // reset; none when nothing is pooled there. Objects whose engine object
  // is gone are never handed out.
  bool GetInstance(std::uint32_t blueprintID, std::unique_ptr<DataType::GameObject>& instance);
  // Stops its animation, deactivates it, resets scale and rotation; an
  // object without its engine object is let go instead.
  void RecycleInstance(std::uint32_t blueprintID, std::unique_ptr<DataType::GameObject> instance);
  // Releases the scripts of the object at that position and destroys it.
  void RemoveInstance(std::uint32_t blueprintID, int index);
  void Destroy() override;

  std::size_t PooledCount(std::uint32_t blueprintID) const;

private:
  static void Discard(DataType::GameObject& object);

  std::map<std::uint32_t, std::vector<std::unique_ptr<DataType::GameObject>>> pool;
};

}  // namespace TambleEngine::Play::Systems
