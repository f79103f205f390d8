// The bar that shows the selected instance's values, as far as the editor
// manager and the selection drive it: it is found once in the scene when the
// editor initialises and gets the frame call; the selection colours its
// border, turns its rotation dial and shows its locked indications. Its
// contents come with the editing page. Exactly one must be in the editor
// scene.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceInfoBar final : public Platform::Engine::Component {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.InstanceInfoBar";

  // Finds the bar among the scene's objects; none or several is an error.
  static void Init();
  static void UpdateCall();
  static InstanceInfoBar* Instance() { return instance.Get(); }

  // Back to the normal colour of the selected instance's tags.
  static void SetNormalBorderColor();
  static void SetRotationAngle(float angle, bool isSigned);
  // An empty message keeps the indication's current text.
  static void IndicateLockedTranslate(const std::string& message);
  static void IndicateLockedRotation(const std::string& message);
  static void IndicateLockedScale(const std::string& message);

  int FrameUpdates() const { return frameUpdates; }

  // Tests: hears each call above with its arguments, until the bar is drawn.
  static inline std::function<void(const std::string&)> callHook;

private:
  static inline Platform::Engine::Handle<InstanceInfoBar> instance;
  int frameUpdates = 0;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
