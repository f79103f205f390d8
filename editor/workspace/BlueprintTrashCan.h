// The drop target on the main editing page for a blueprint card pulled out
// of the shelf: while a removable blueprint is dragged every can of the
// scene shows, opens its lid while the pointer is over it, and a drop on
// it asks before the blueprint leaves the project. A blueprint whose name
// holds "Standard" is never removable here. Main thread only.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "shell/pages/UIElement.h"

namespace TambleEngine::Edit {
class Blueprint;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor {

class BlueprintTrashCan : public UIElement {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::BlueprintTrashCan>();
  static constexpr int never = INT_MAX;
  static constexpr const char* dialogTemplate = "ConfirmRemoveResource";
  static constexpr const char* removeText = "Are you sure you want to remove this resource:";
  static constexpr const char* deleteSound = "Editor_Delete_Instance";
  static constexpr const char* protectedNamePart = "Standard";

  // --- Shared by every can ---
  // Starts (a blueprint) or ends (none) the tracking of a dragged blueprint.
  static void SetBlueprint(Edit::Blueprint* blueprint);
  static Edit::Blueprint* Blueprint() { return trackedBlueprint; }
  // The pointer was over a can this frame or the one before, and the
  // dragged blueprint may be removed.
  static bool IsHoveringAndDestructable();
  // Asks before removing the blueprint; after a confirmed removal the delete
  // sound plays and the callback runs. A removal the project refuses is
  // logged and does neither. Nothing while the cans are locked or no
  // removable blueprint is tracked.
  static void TryRemove(Edit::Blueprint* blueprint, const std::function<void()>& onRemoved);
  // Run once per frame by the editing page.
  static void UpdateCall();
  // The first can's lock, false without a can; writing sets every can's.
  static bool AllLocked();
  static void SetAllLocked(bool value);
  static void Active(bool active);
  static void DisplayOpenGraphics(bool open);
  static void ClearAllInstances();
  static void ResetBlueprintDelay();
  static const std::vector<Platform::Engine::Handle<BlueprintTrashCan>>& Instances() { return instances; }
  // The pointer over one can's drop area, or not, this frame.
  void OnInsideCan();
  void OnOutsideCan();
  static void ResetForTests();

  bool IsIndependentUIElement() const override { return false; }
  bool ShowsOpen() const;

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::RectTransform> rootCollider;
  Platform::Engine::Handle<Platform::UI::Image> trashCanGraphicImage;
  std::shared_ptr<const Platform::UI::Sprite> openTrashCanSprite;
  std::shared_ptr<const Platform::UI::Sprite> closedTrashCanSprite;
  Platform::Engine::Handle<Platform::UI::RectTransform> trashCanGraphicRectTransform;

protected:
  void OnInit() override;
  void OnUnload() override;
  void OnSetInactive() override;
  void OnClear() override;

private:
  static void CollectInstances();
  void ShowSprite(bool open);

  // This can's own lock, apart from the element lock (which clears the element).
  bool canLocked = false;

  static inline std::vector<Platform::Engine::Handle<BlueprintTrashCan>> instances;
  static inline bool instancesCollected = false;
  static inline Edit::Blueprint* trackedBlueprint = nullptr;
  static inline bool isValidBlueprint = false;
  static inline int framesSinceHovering = never;
  static inline bool aboutToResetBlueprint = false;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
