// The can that shows while a destructible instance is dragged: dragging the
// instance onto it opens it, releasing there deletes the instance with a
// punch, a shake and a sound, and tapping it deletes the selection too.
// Every can of the scene shares the hover and timing state; the one
// engaged (active) can acts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vec.h"
#include "platform/ui/Color.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TweenHandle.h"
#include "shell/utility/UtilityInstanceCallback.h"

namespace Platform::Engine {
class SceneObject;
}  // namespace Platform::Engine

namespace Platform::UI {
class AspectRatioFitter;
class Image;
class RawImage;
class RectTransform;
}  // namespace Platform::UI

namespace TambleEngine::Play {
class Instance;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceTrashCan final : public Platform::Engine::Component {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.InstanceTrashCan";
  static constexpr float safeTimeAfterGesture = 0.3f;
  static constexpr float visibleAfterDelete = 0.6f;

  using InstanceCallback = Utility::InstanceCallback<Play::Instance>;
  using CallbackHandle = std::shared_ptr<InstanceCallback>;

  // Set in the template: the drop zone, the can's graphics with its two
  // looks, the picture of the dragged instance and the deletion's effects.
  Platform::UI::RectTransform* instanceCollider = nullptr;
  Platform::UI::RectTransform* instanceImageHolder = nullptr;
  Platform::UI::RawImage* instanceImageDisplay = nullptr;
  Platform::UI::RectTransform* graphicRoot = nullptr;
  Platform::UI::Image* trashcanImage = nullptr;
  std::shared_ptr<const Platform::UI::Sprite> openTrashCanSprite;
  std::shared_ptr<const Platform::UI::Sprite> closedTrashCanSprite;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> destroyInstanceEffects;
  // The can's tint closed and open.
  Platform::UI::Color closedColor{1, 1, 1, 1};
  Platform::UI::Color openColor{1, 1, 1, 1};

  // The drop zone's place on the screen, in viewport shares.
  Platform::Engine::Vec2 colliderViewPos{0.9f, 0.29f};

  static InstanceTrashCan* Instance();
  static bool Locked();
  static void Locked(bool value);
  static bool IsDestructibleInstance();
  static bool CanDestroyInstance();
  static bool CanDestroyNow();
  static CallbackHandle RegisterOnDeleted(std::function<void(Play::Instance&)> action, const std::string& name);
  static CallbackHandle RegisterOnDeleted(std::function<void()> action, const std::string& name);
  static void UnRegisterOnDeleted(const CallbackHandle& listener);
  static void ClearAllInstances();
  static void UpdateCallAllInstances();
  static void TryRemoveDrag();
  static void OnDestroyedCallbackEvent(Play::Instance& deleted);
  // The pointer's own events on the drop zone.
  static void PointerEnter() { isHovering = true; }
  static void PointerExit() { isHovering = false; }
  void TryRemove(bool force);
  void TryRemoveOnClick();

  void OnInit();
  void OnClear();

protected:
  // After the template has set the fields.
  void Start() override { OnInit(); }
  void OnDisable() override { StopTweens(); }

public:
  bool IsOpen() const { return isOpen; }
  bool GraphicsShown() const { return graphicsShown; }
  static bool IsInstanceHovering() { return isInstanceHovering; }
  // The open can's picture of the instance: its mirroring and aspect.
  Platform::Engine::Vec3 PictureScale() const { return pictureScale; }
  float PictureAspect() const { return pictureAspect; }
  bool PictureShown() const { return pictureShown; }
  float PunchScale() const { return punchScale; }

  // Tests: each camera shake and sound of a deletion, and a fresh start.
  static inline std::function<void(float, float)> shakeHook;
  static void ResetForTests();

private:
  void UpdateCall();
  void SetIndicateDestroy(bool show, bool tween);
  void RemoveCurrentInstance();
  void ShowGraphics(bool show);
  void UpdateColliderViewPos();
  void StopTweens();
  void AttachListener();

  static inline std::vector<Platform::Engine::Handle<InstanceTrashCan>> instances;
  static inline std::vector<CallbackHandle> onDeletedCallbackList;
  static inline bool isHovering = false;
  static inline bool isInstanceHovering = false;
  static inline bool locked = false;
  static inline float inputSafeTimePoint = 0;
  static inline float deactivatePreventTimePoint = 0;

  bool listenerAttached = false;
  bool isOpen = false;
  bool graphicsShown = false;
  Platform::UI::AspectRatioFitter* instanceImageAspectRatioFitter = nullptr;
  Platform::Engine::Vec2 graphicRootStartPos{0, 0};
  Platform::UI::TweenHandle shakeTween;
  Platform::UI::TweenHandle punchTween;
  bool pictureShown = false;
  bool hasPicture = false;
  Platform::Engine::Vec3 pictureScale{1, 1, 1};
  float pictureAspect = 1;
  float punchScale = 1;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
