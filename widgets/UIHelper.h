// The persistent maker of the hint overlays with which tutorials guide the
// player: hand hints, tooltips, speech bubbles, spotlights, stepped content
// screens and the one screen blocker, each on a canvas of its own below the
// helper's sort order (hand 0, tooltip 1, bubble 2, spotlight 3, content
// screen and blocker 4). It keeps the controls whose next release a hint
// has claimed, and removes every overlay at once at each page move and
// scene unload. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/input/UIEventListener.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "shell/utility/Utility.h"
#include "widgets/TextBubbleInterface.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ButtonInterface;
class ContentScreenBase;
class MaskIndicationInterface;
class ScreenBlockerInterface;
class TooltipInterface;
class TouchIndicationInterface;

class UIHelper : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::UIHelper>();
  static constexpr const char* shortName = "UIHelper";

  // Layers below the helper's sort order.
  static constexpr int touchIndicationLayer = 0;
  static constexpr int tooltipLayer = 1;
  static constexpr int textBubbleLayer = 2;
  static constexpr int maskIndicationLayer = 3;
  static constexpr int contentScreenLayer = 4;

  enum class ContentScreenType { GEASTURES = 0, GEOMETRYCONFIG = 1 };

  // Templates are named by their registered paths.
  struct ContentScreenHolder {
    std::string contentScreenBasePrefab;
  };
  using ContentScreenDict = std::map<ContentScreenType, ContentScreenHolder>;
  using TextBubblePrefabDict = std::map<TextBubbleInterface::TextBubbleType, std::string>;
  using TextBubbleDict = std::map<TextBubbleInterface::ScreenPlacement, TextBubblePrefabDict>;

  // A claimed listener; a temporary one was added by the helper and goes again.
  struct OnNextClickObject {
    Platform::Engine::Handle<UIEventListener> listener;
    bool isTempListener = false;
  };

  // --- Authored by the host template ---
  std::string touchIndicationPrefab;
  std::string tooltipPrefab;
  std::string maskIndicationPrefab;
  std::string screenBlockerPrefab;
  ContentScreenDict contentScreenDict;
  TextBubbleDict textBubbleDict;

  // The manager under the persistent host; none when there is none.
  static UIHelper* Instance();

  static void DestroyAllHelperObjects();
  static TouchIndicationInterface* CreateTouchIndication(Platform::UI::Vector2 screenPos, float rotationOffset);
  static TooltipInterface* CreateStandardToolTip(Platform::UI::Vector2 screenPos);
  static TextBubbleInterface* CreateTextBubble(TextBubbleInterface::ScreenPlacement screenPlacement,
                                               bool destroyOldTextBubbles,
                                               TextBubbleInterface::TextBubbleType textBubbleType);
  static MaskIndicationInterface* CreateMaskIndication();
  static ContentScreenBase* CreateContentScreen(ContentScreenType contentScreenType, Utility::ActionDelegate onConfirm);
  // The one blocker, made on first use; switched off at every call.
  static ScreenBlockerInterface* GetBlockerInterface();
  static void HighlightObject(Platform::UI::RectTransform& rectTransform, Platform::UI::Vector2 startPos,
                              float rotationOffset, bool mask);
  static void PromptClick(ButtonInterface& buttonInterface, Utility::ActionDelegate onClick);
  // The first release on any of the objects runs the action once and ends
  // every claim of this call.
  static void OnClickNext(Platform::Engine::SceneObject& object, Utility::ActionDelegate action);
  static void OnClickNext(const std::vector<Platform::Engine::SceneObject*>& objects, Utility::ActionDelegate action);
  static void UnregisterOnNextClickList();
  static std::string GetNextName(const std::string& nameBase);
  // Pins the rectangle to the screen position (pixels) and pushes it back
  // inside the screen by half its size plus half a percent of the screen
  // when it would stick out.
  static void SnapRectTransformToScreen(Platform::UI::RectTransform& rectTransform, Platform::UI::Vector2 screenPos);

  void Init() override;
  void OnSceneUnloaded() override;

  const std::vector<OnNextClickObject>& OnNextClickObjects() const { return onNextClickObjectList; }
  ScreenBlockerInterface* InstantiatedScreenBlocker() const { return instantiatedScreenBlocker.Get(); }

  // Forgets the manager and restarts the name counter (tests).
  static void ResetForTests();

private:
  // A new overlay from the template under the UI utility's object, named
  // uniquely, started up, on the canvas layer given.
  template <class Overlay>
  Overlay* Spawn(const std::string& templatePath, int layer);
  void DropClaims(const std::vector<OnNextClickObject>& claims);

  static Platform::Engine::Handle<UIHelper> instance;
  static int currentIndex;

  Platform::Engine::Handle<ScreenBlockerInterface> instantiatedScreenBlocker;
  std::vector<OnNextClickObject> onNextClickObjectList;
};

}  // namespace TambleEngine::GraphicalInterface
