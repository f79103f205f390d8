// The widget base between BaseInterface and the buttons: a pointer listener
// found or made on first use, and the highlights screens switch by code:
// the attention highlight (tutorials, prompts, "new" marks), the locked
// highlight, and custom highlight groups stored under keywords. Attention
// and locked highlights pop in with a 0.3 s scale tween and ignore changes
// that are not important within 2 frames of the previous one, so the page
// entry right after initialisation does not undo a screen's own setting.
// Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/input/UIEventListener.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class InteractableInterface : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::InteractableInterface>();
  // Seconds of the attention and locked pop, and of a custom group's pop.
  static constexpr float highlightPopTime = 0.3f;
  static constexpr float customHighlightPopTime = 0.2f;
  // Frames within which a change that is not important is ignored.
  static constexpr int highlightChangeFrames = 2;

  using RectHandle = Platform::Engine::Handle<Platform::UI::RectTransform>;

  // One group of custom highlight objects.
  class HighlightInfo {
  public:
    static constexpr const char* className = "TambleEngine.GraphicalInterface.InteractableInterface+HighlightInfo";

    // One object of a group: shown or hidden, and/or a component switched.
    class HighlightObj {
    public:
      static constexpr const char* className =
          "TambleEngine.GraphicalInterface.InteractableInterface+HighlightInfo+HighlightObj";

      RectHandle rectTransform;
      Platform::UI::Vector3 defaultScale{1.0f, 1.0f, 1.0f};
      Platform::Engine::Handle<Platform::Engine::Component> behavior;

      void SetActive(bool active, bool animate, std::string_view keyword);
    };

    // Entries may be empty (unassigned in the template).
    std::optional<std::vector<std::optional<HighlightObj>>> objectList;

    int Count() const { return objectList ? static_cast<int>(objectList->size()) : 0; }
    std::optional<HighlightObj>& operator[](int i) { return (*objectList)[static_cast<std::size_t>(i)]; }
    void SetActive(bool active, bool animate, std::string_view keyword);
  };

  // Keyword to group; an empty group is an unassigned entry.
  using HighlightDict = std::map<std::string, std::optional<HighlightInfo>, std::less<>>;

  InteractableInterface() = default;

  std::string ClassName() const override { return className; }

  // The widget's listener: the cached one, else the one on its object, else
  // a new one registered with the nearest canvas event caller.
  UIEventListener& Listener();
  UIEventListener& GetListener() { return Listener(); }

  void SetHightlightIndicate(bool active, bool important);
  void SetHighlightLocked(bool active, bool important);
  bool GetHighlightIndicate() const { return isHighlightIndicate; }
  bool GetHighlightLocked() const { return isHighlightLocked; }
  void SetCustomHighlightActive(bool active, std::string_view keyword, bool animate);
  void SetAllCustomHighlightDeactive();

  // Unregisters the listener first, so the dispatch never sees a destroyed
  // widget's listener.
  bool DestroyInterface() override;
  void OnEnterPage(const std::shared_ptr<UXData>& uxData) override;

  // --- Authored data ---
  std::optional<std::vector<RectHandle>>& HighlightArray() { return highlightArray; }
  std::optional<std::vector<RectHandle>>& LockedArray() { return lockedArray; }
  HighlightDict& CustomHighlightDict() { return customHighlightDict; }
  void SetHighlightIndicateOnStart(bool on) { highlightIndicateOnStart = on; }
  void SetHighlightLockedOnStart(bool on) { highlightLockedOnStart = on; }
  bool AnimateHighlight() const { return animateHighlight; }
  void SetAnimateHighlight(bool animate) { animateHighlight = animate; }

protected:
  void OnInit() override;

private:
  // The shared steps of the attention and locked highlights; `popWhenOn`
  // pops even when the highlight was on already.
  void SetHighlight(const std::optional<std::vector<RectHandle>>& objects, bool& state, int& frame, bool active,
                    bool important, bool popWhenOn);
  void ApplyOnStartHighlights();

  Platform::Engine::Handle<UIEventListener> listener;
  std::optional<std::vector<RectHandle>> highlightArray;
  std::optional<std::vector<RectHandle>> lockedArray;
  HighlightDict customHighlightDict;
  bool highlightIndicateOnStart = false;
  bool highlightLockedOnStart = false;
  bool animateHighlight = true;
  bool isHighlightIndicate = false;
  bool isHighlightLocked = false;
  int highlightIndicateFrame = -10;
  int highlightLockedFrame = -10;
};

}  // namespace TambleEngine::GraphicalInterface
