// The world-space follower of the selection: it glides to the selected
// instance, takes its size up to a limit, shows per-action graphics and
// leaves a trail while the instance is moved. Exactly one must be in the
// editor scene; it is found once when the editor initialises.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/workspace/InstanceHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vec.h"

namespace Platform::UI {
class Image;
class RectTransform;
}  // namespace Platform::UI

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceWorldSpaceFollow final : public Platform::Engine::Component {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.InstanceWorldSpaceFollow";

  // The graphics switched together for one action.
  struct ActionTypeGraphics {
    bool active = false;
    std::vector<Platform::Engine::SceneObject*> graphics;
  };
  // A point the trail passed, in world space, and when.
  struct TrailPoint {
    Platform::Engine::Vec3 position;
    float time = 0;
  };
  static constexpr float trailTime = 0.35f;
  static constexpr std::size_t trailLength = 24;

  std::map<InstanceHandler::ActionType, ActionTypeGraphics> actionTypeGraphicDict;
  float maxSize = 16;
  // The drawn graphics, set by the template: they stand on a screen
  // overlay over the follower's world position, as large as the selected
  // instance's bounds on the screen times how far they have grown.
  Platform::UI::RectTransform* graphicsHolder = nullptr;
  // The trail's dots, head first.
  std::vector<Platform::UI::Image*> trailDots;

  static void Init();
  // Logs when none is known.
  static InstanceWorldSpaceFollow* Instance();
  static void ClearTrail();
  // With refresh every action's graphics are switched off first.
  void HandleActionTypeGraphics(InstanceHandler::ActionType type, bool refresh);
  void SetTrailActive(bool active) { trailDrawn = active; }
  void SetTrailEmitting(bool emitting) { trailEmitting = emitting; }
  // The frame step, once initialised.
  void UpdateCall();

  bool IsInit() const { return isInit; }
  bool GraphicsShown() const { return graphicsShown; }
  Platform::Engine::Vec3 GraphicsScale() const { return graphicsScale; }
  // The size the graphics grow towards.
  Platform::Engine::Vec3 TargetScale() const { return targetScale; }
  bool TrailDrawn() const { return trailDrawn; }
  bool TrailEmitting() const { return trailEmitting; }
  int TrailClears() const { return trailClears; }
  const std::deque<TrailPoint>& TrailPoints() const { return trailPoints; }

  // Tests: hears each call above with its arguments.
  static inline std::function<void(const std::string&)> callHook;

protected:
  void Update() override {
    if (isInit) UpdateCall();
  }

private:
  void UpdateTrail(Platform::Engine::Vec3 position);
  void Draw();

  static inline Platform::Engine::Handle<InstanceWorldSpaceFollow> instance;
  bool isInit = false;
  bool graphicsShown = false;
  bool trailDrawn = false;
  bool trailEmitting = false;
  int trailClears = 0;
  Platform::Engine::Vec3 graphicsScale{0, 0, 0};
  Platform::Engine::Vec3 targetScale{0, 0, 0};
  std::deque<TrailPoint> trailPoints;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
