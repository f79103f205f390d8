// The tutorial call bridge: the static operations through which the
// tutorial actions change buttons and page elements, open dialogs, clear the
// tutorial overlays, register achievement progress, guide the
// colour-sampling page and lock or mark shelves. The manager itself keeps
// nothing: every effect is stored in what it changes.
#pragma once

#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "shell/utility/Delegate.h"
#include "progression/Tutorials/TutorialServices.h"

namespace TambleEngine::GraphicalInterface {

class ButtonInterface;
class UIElement;

class TutorialCallManager : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::TutorialCallManager>();
  using Action = Delegate<>;

  enum class ElementState { VISIBLE = 0, INVISIBLE = 1 };
  enum class ButtonState {
    RESET = 0,
    HIGHLIGHT = 1,
    LOCKED = 2,
    VISIBLE = 3,
    INVISIBLE = 4,
    SOFTLOCKED = 5,
    NOTINTERACTABLE = 6
  };
  enum class ShelfState { RESET = 0, LOCKED = 1 };

  // The show effect's length.
  static constexpr float showEffectTime = 0.4f;

  // The manager among the persistent managers; logs and gives null when there is none.
  static TutorialCallManager* Instance();

  class Element {
  public:
    static void ResetButton(ButtonInterface& button);
    static void ManuallyClickButton(ButtonInterface& button, bool triggerAction);
    static void AddOnNextButtonClick(ButtonInterface& button, Action action);
    static void SetOnNextButtonClick(ButtonInterface& button, Action action);
    static void SetOnOverrideButtonClick(ButtonInterface& button, Action action);
    static void SetButtonVisible(ButtonInterface& button, bool visible);
    static void SetUIElementVisible(UIElement& element, bool visible);
    static void HighlightIndicateButton(ButtonInterface& button);
    static void SoftLock(ButtonInterface& button);
    static void NotInteractable(ButtonInterface& button);
    static void LockButton(ButtonInterface& button);
    // The operation of the button-state action; false for a value outside the enumeration.
    static bool ApplyButtonState(ButtonInterface& button, ButtonState state);
  };

  class Generic {
  public:
    static constexpr const char* defaultConfirmTemplate = "BasicConfirmScreen";
    static constexpr const char* defaultMultiSelectionTemplate = "BasicMultiSelectionScreen";

    static void RefreshAllFSM();
    static void DisplayConfirmScreen(const std::string& text, const std::string& templateName, Action confirm,
                                     Action cancel);
    static void DisplayMultiSelectionScreen(const std::string& text, const std::string& templateName,
                                            const std::vector<Action>& choices, bool useCancelButton, Action cancel);
    static void ClearAllUIObjectCallbacks();
    static void ClearUIHelperObjects();
  };

  class Specific {
  public:
    // Ids that the catalog does not mark "tutorial" are logged and skipped:
    // a flow cannot grant other progress.
    static void RegisterAchievement(const std::vector<int>& ids, int valueChange, bool instantVisualFeedback,
                                    Action onClaimed);

    class ColorSample {
    public:
      static void IndicateTakeSample(float centerX, float centerY, float sizeX, float sizeY);
      static void IndicateClickLayer(int layerIndex, bool forceUserToClick, bool showTouchIndication,
                                     Action onNextSample);
      static void SetOnDiscardSample(Action action);
      static void SetOnPickSample(Action action);
      static void ClearColorSampleIndication();
    };

    class Shelf {
    public:
      static void ShelfIndicate(UIElement& shelf, const TutorialServices::ShelfIndication* indication);
      static void ShelfSetState(UIElement& shelf, ShelfState state);
    };
  };
};

// Kept in the manager list; it has neither state nor behaviour.

}  // namespace TambleEngine::GraphicalInterface
