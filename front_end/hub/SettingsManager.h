// The settings panel's manager: sets the panel up hidden, opens and closes
// it and runs the close callbacks. OnLeave runs at every close, OnLeaveNext
// at the next close only, whichever control closed the panel. Main thread only.
#pragma once

#include <functional>

#include "foundation/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "front_end/hub/SettingsTab.h"

namespace TambleEngine::GraphicalInterface {

class SettingsManager : public Platform::Engine::Component {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::SettingsManager>();
  using Action = std::function<void()>;

  // The panel, shown while open.
  Platform::Engine::Handle<SettingsTab> settingsTab;

  static SettingsManager* Instance();
  static void Open(Action onClose);
  static void Close();
  static bool IsOpen();
  // Sets the panel up and closes it (at start).
  void Init();
  static Action& OnLeave();
  static Action& OnLeaveNext();
  static void ResetForTests();

protected:
  void Start() override;
};

}  // namespace TambleEngine::GraphicalInterface
