// The screen markers of the instances named "Player" and "Goal" of the
// edited project: each rests just above its instance near the middle of the
// screen and is pinned to a circle around the centre, pointing at it, when
// the instance is far off. One component in the editor scene; its
// operations are class-wide and act on the one found in the scene.
#pragma once

#include <optional>
#include <vector>

#include "editor/workspace/FollowObject.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/InstanceReference.h"
#include "platform/engine/Component.h"

namespace TambleEngine::GraphicalInterface::Editor {

class ImportantInstanceTracker final : public Platform::Engine::Component {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.ImportantInstanceTracker";
  static constexpr float restingOffset = 0.065f;
  static constexpr float radius = 0.38f;

  enum class GraphicObjectType { PLAYER = 0, GOAL = 1 };
  using GraphicType = FollowObject::GraphicType;

  static ImportantInstanceTracker* Instance();
  // Finds the player and the goal of the edited project.
  static void Init();
  // Both markers back to NORMAL.
  static void Clear();
  static void UpdateCall();
  static void SetActive(bool active);
  static void SetGraphics(GraphicObjectType objectType, GraphicType key);

  bool IsInit() const { return isInit; }
  // Whether the markers showed in the last frame step.
  bool RootShown() const { return rootShown; }
  Play::Instance* PlayerInstance() const { return playerTransform.Get(); }
  Play::Instance* GoalInstance() const { return goalTransform.Get(); }

  FollowObject playerFollower;
  FollowObject goalFollower;
  // The parent of both markers' widgets; shown and hidden as a whole.
  Platform::UI::RectTransform* graphicsRoot = nullptr;

  ImportantInstanceTracker();

  // The centre (screen pixels, y up) at which a marker of `size` lies on
  // none of the `covered` rectangles: moved up past the ones it touches, or
  // down below them when above would reach into the top `topMargin` pixels.
  static Platform::Engine::Vec2 ClearOf(Platform::Engine::Vec2 centre, Platform::Engine::Vec2 size,
                                        const std::vector<InstanceManager::ScreenRect>& covered, float screenHeight,
                                        float topMargin);

private:
  static void Place(FollowObject& marker, Play::Instance& instance);
  // Keeps the marker's label off the selection's frame and buttons, which
  // are drawn over it, and off the other marker's label; the rectangle its
  // own label then takes up, when the marker is laid out.
  static std::optional<InstanceManager::ScreenRect> KeepClear(
      FollowObject& marker, const std::optional<InstanceManager::ScreenRect>& otherLabel);

  bool isInit = false;
  bool isActive = true;
  bool rootShown = false;
  // Held by reference into the edited project, so a removed instance or
  // one of an earlier project counts as missing.
  InstanceReference playerTransform;
  InstanceReference goalTransform;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
