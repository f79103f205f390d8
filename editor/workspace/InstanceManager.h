// The editor's service over placed instances, as far as the editor manager
// drives it: the reset when a project is run. Placing, picking and the
// points budget come with the editing page. Class-wide, main thread only.
#pragma once

#include <functional>
#include <vector>

namespace TambleEngine::Play {
class Instance;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceManager {
public:
  using CreateCallback = std::function<void(Play::Instance&)>;
  using Action = std::function<void()>;

  // Clears the one-shot creation callbacks and the change listener.
  static void Init();

  static std::vector<CreateCallback>& OnCreateCallbackList() { return onCreateCallbackList; }
  static Action& OnAssetValuesChanged() { return onAssetValuesChanged; }

private:
  static inline std::vector<CreateCallback> onCreateCallbackList;
  static inline Action onAssetValuesChanged;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
