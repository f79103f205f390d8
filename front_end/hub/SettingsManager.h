// The settings panel's manager: opens and closes the panel and runs the
// close callbacks. OnLeave runs at every close, OnLeaveNext at the next
// close only. Main thread only.
#pragma once

#include <functional>

#include "foundation/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface {

class SettingsManager : public Platform::Engine::Component {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::SettingsManager>();
  using Action = std::function<void()>;

  // The panel's object, shown while open.
  Platform::Engine::Handle<Platform::Engine::SceneObject> settingsTab;

  static SettingsManager* Instance();
  static void Open(Action onClose);
  static void Close();
  static bool IsOpen();
  static Action& OnLeave();
  static Action& OnLeaveNext();
  static void ResetForTests();

protected:
  void Start() override;
};

}  // namespace TambleEngine::GraphicalInterface
