// A placed instance held by the editor without owning it. The level keeps a
// removed instance's storage until its scene is cleared, and a project may
// be destroyed under the editor, so the instance is looked up again in the
// editing project's main scene on every use: one that was removed, cleared
// or belongs to another project counts as missing.
#pragma once

#include <cstdint>

namespace TambleEngine::Play {
class Instance;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceReference {
public:
  InstanceReference() = default;
  explicit InstanceReference(Play::Instance* instance);

  // The instance while it is still placed in the editing project's main
  // scene, else none.
  Play::Instance* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = InstanceReference(); }

private:
  Play::Instance* instance_ = nullptr;
  const void* scene_ = nullptr;
  std::uint32_t guid_ = 0;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
