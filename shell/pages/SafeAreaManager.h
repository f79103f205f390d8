// The safe area: the part of the screen where content is fully visible
// (phones with rounded corners or cut-outs report a smaller one). Read once
// when the manager initialises, kept in pixels and offered as fractions of
// the screen; four border covers hide the unsafe margins while pages use
// the safe area. The desktop reports the whole screen. Main thread only.
#pragma once

#include "platform/render/Vector.h"
#include "platform/ui/Vector.h"
#include "shell/utility/Delegate.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "shell/utility/Utility.h"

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

  // One margin cover: its anchors and whether it shows; its offsets are zero.
  struct Border {
    MinMax anchors;
    bool visible = false;
  };

  Border leftBorder;
  Border rightBorder;
  Border botBorder;
  Border topBorder;
  // The sort order of the borders' canvas, set when the manager initialises.
  int safeAreaCanvasSortOrder = 0;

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
