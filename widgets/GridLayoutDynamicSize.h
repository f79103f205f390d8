// Sizes the cells of the grid layout on its object to its container every
// frame: a fixed number of columns (HORIZONTAL) or rows (VERTICAL), and a
// cell size by one of four fit types. A count the layout cannot divide by
// is reported once per value and leaves the layout as it was. Main thread
// only.
#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class GridLayoutDynamicSize : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::GridLayoutDynamicSize>();

  enum class FixedConstraint { HORIZONTAL = 0, VERTICAL = 1 };
  enum class FitType { AspectRatio = 0, FitAll = 1, FitConstraintAndPreferredSize = 2, FitAllMultiplier = 3 };

  FixedConstraint myConstraint = FixedConstraint::HORIZONTAL;
  int constraintCount = 2;
  Platform::UI::RectTransform* myRectTransform = nullptr;
  FitType fitType = FitType::AspectRatio;
  Platform::UI::Vector2 gridElementAspectRatio{1.0f, 1.0f};
  int preferredNonConstrainedCount = -1;
  int spacing = 5;
  int padding = 0;

  void Init();
  void UpdatePadding();
  void UpdateLayout();

  bool IsInitialized() const { return isInitialized; }
  float ContainerWidth() const { return containerWidth; }
  float ContainerHeight() const { return containerHeight; }
  int SingleLineAmount() const { return singleLineAmount; }
  Platform::UI::GridLayoutGroup* GridLayout() const { return gridLayoutGroup; }

protected:
  void Awake() override { Init(); }
  void Update() override;

private:
  // Logs `message` unless it was logged for this same value last time.
  static void LogOncePerValue(std::optional<int>& lastLogged, int value, const char* message);
  void ReadContainer();

  bool isInitialized = false;
  float containerWidth = 0.0f;
  float containerHeight = 0.0f;
  Platform::UI::GridLayoutGroup* gridLayoutGroup = nullptr;
  int singleLineAmount = 0;
  std::optional<int> loggedConstraintCount;
  std::optional<int> loggedPreferredCount;
  std::optional<int> loggedFitType;
};

}  // namespace TambleEngine::GraphicalInterface
