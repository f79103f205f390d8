// The safe area: the part of the screen where content is fully visible
// (phones with rounded corners or cut-outs report a smaller one). Read once
// when the manager initialises, kept in pixels and offered as fractions of
// the screen; four border images on a canvas of their own hide the unsafe
// margins while pages use the safe area. The desktop reports the whole
// screen. Main thread only.
#pragma once

#include "platform/engine/Object.h"
#include "platform/render/Vector.h"
#include "platform/ui/Vector.h"
#include "shell/utility/Delegate.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "shell/utility/Utility.h"

namespace Platform::UI {
class Canvas;
class Image;
}  // namespace Platform::UI

namespace TambleEngine::GraphicalInterface {

class SafeAreaManager final : public ScenePersistentObject {
public:
  static constexpr const char* shortName = "SafeAreaManager";

  // Lower-left and upper-right corners as fractions of the screen.
  struct MinMax {
    Platform::UI::Vector2 min;
    Platform::UI::Vector2 max;
    friend bool operator==(const MinMax&, const MinMax&) = default;
  };

  // The canvas of the border images and the four margin covers, made by
  // BuildBorders as part of the persistent host's template.
  Platform::Engine::Handle<Platform::UI::Canvas> safeAreaCanvas;
  Platform::Engine::Handle<Platform::UI::Image> leftBorder;
  Platform::Engine::Handle<Platform::UI::Image> rightBorder;
  Platform::Engine::Handle<Platform::UI::Image> botBorder;
  Platform::Engine::Handle<Platform::UI::Image> topBorder;

  // The manager under the persistent host, or none with a logged error.
  static SafeAreaManager* Instance();

  Platform::Render::Rect SafeArea() const { return safeArea_; }
  // Also repositions the borders.
  void SetSafeArea(Platform::Render::Rect area);
  // The safe area as fractions of the screen's size now.
  Platform::Render::Rect SafeAreaView() const;
  MinMax MinMaxView() const;
  void UpdateBorders();

  bool UseBorders() const { return useBorders_; }
  // Shows or hides the borders, then tells the listeners.
  void SetUseBorders(bool useBorders);

  // Makes the borders' canvas under the manager's object, with the four
  // covers hidden; the host's template calls it.
  void BuildBorders();

  // Runs the action once the safe area is known: at once when it is.
  void AddOnReady(Utility::ActionDelegate action);
  void InvokeOnReady();
  static void AddOnUseBorderChanged(Delegate<bool> listener);
  static void RemoveOnUseBorderChanged(const Delegate<bool>& listener);

  // The safe area the device reports, in pixels.
  static Platform::Render::Rect DeviceSafeArea();

  void Init() override;

private:
  Platform::Render::Rect safeArea_;
  CombinedAction<> onReady_;
  bool useBorders_ = false;
};

}  // namespace TambleEngine::GraphicalInterface
