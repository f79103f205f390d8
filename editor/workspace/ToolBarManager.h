// The editor toolbar: a small page with one button per tool. The editor
// scene may hold several (one per editor layout); every one gets the same
// button actions, and the engaged one is shown and decided on. The editing
// pages decide each frame which tools fit the selection and show or hide
// the toolbar; the toolbar applies those decisions together with forced
// states that pin a button visible or hidden. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Object.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface {
class ButtonInterface;
}  // namespace TambleEngine::GraphicalInterface

namespace TambleEngine::GraphicalInterface::Editor {

class ToolBarManager : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.ToolBarManager";
  static constexpr const char* noEngagedText = ": Couldn't find an engaged instance.";

  enum class ForceState { NONE = 0, FORCESHOW = 1, FORCEINVISIBLE = 2 };
  using ToolAction = std::function<void()>;

  class ToolButton {
  public:
    Platform::Engine::Handle<ButtonInterface> button;
    // Whether this toolbar's layout offers the tool at all.
    bool shouldBeUsed = false;
    ForceState forceState = ForceState::NONE;
    bool active = false;

    bool Active() const;
    // Stores the layout's offer and the value.
    void Active(bool value) { active = shouldBeUsed && value; }
  };

  class ToolLayout {
  public:
    ToolButton cropButton;
    ToolButton flipButton;
    ToolButton colorSamplingButton;
    ToolButton themeSelectionButton;
    ToolButton placeCharacterButton;
    ToolButton behaviourViewerButton;
    ToolButton duplicateButton;
    ToolButton resetToRectangleButton;
    ToolButton themeButton;
    ToolButton drawToolButton;

    std::vector<ToolButton*> GetAllToolButtons();
    void UpdateButtons();
    void SetAllActive(bool value);
    void ResetButtons();
  };

  ToolLayout toolLayout;

  // The first engaged toolbar; none with a logged error.
  static ToolBarManager* Instance();
  // The toolbars' Locked (a page's own Locked stays the element's).
  static bool ToolbarsLocked();
  static void ToolbarsLocked(bool value);
  static void Show(bool show);
  static bool IsShow() { return isShow; }
  // Forces every tool of every engaged toolbar hidden but the one at that
  // place of the layout (a member pointer such as &ToolLayout::duplicateButton).
  static void ForceHideAllBut(ToolButton ToolLayout::*keep);
  static void ClearAllInstances();
  static void SetCropButton(ToolAction action);
  static void SetFlipButton(ToolAction action);
  static void SetColorSamplingButton(ToolAction action);
  static void SetBehaviorViewerButton(ToolAction action);
  static void SetDuplicateButton(ToolAction action);
  static void SetThemeButton(ToolAction action);
  static void SetDrawToolButton(ToolAction action);
  static const std::vector<Platform::Engine::Handle<ToolBarManager>>& Instances() { return instances; }

  void SetActive(bool active) override;
  void SetUIObjectActive(bool active, bool ignoreMoveUIType) override;

  static void ResetForTests();

protected:
  void OnInit() override;
  void OnUnload() override;
  void OnClear() override;
  void OnGoTo() override;

private:
  static void SetAction(ToolButton ToolLayout::*tool, ToolAction action);
  bool toolbarLocked = false;

  static inline std::vector<Platform::Engine::Handle<ToolBarManager>> instances;
  static inline bool isShow = false;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
