/*
 * Drives the cell size of a grid layout group from the size of its container. Init finds the
 * rectangle and the group and hands over count, spacing and padding; Update then runs the layout
 * pass each frame while the object is active. The pass splits the constrained extent (height for
 * fixed rows, width for fixed columns) into equal shares, and the fit type decides how the other
 * axis follows. Without a group, the pass refreshes the container size and stops.
 */
#include "widgets/GridLayoutDynamicSize.h"

#include <algorithm>
#include <string>

#include "foundation/Debug.h"
#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface {

using Platform::UI::GridLayoutGroup;
using Platform::UI::Vector2;

void GridLayoutDynamicSize::Init() {
  if (!myRectTransform) myRectTransform = &Platform::UI::RectTransform::Of(GetSceneObject());
  ReadContainer();
  gridLayoutGroup = GetSceneObject().GetComponent<GridLayoutGroup>();
  if (gridLayoutGroup) {
    // A count below 1 is reported by the layout pass; the layout keeps its own.
    if (constraintCount >= 1) gridLayoutGroup->SetConstraintCount(constraintCount);
    gridLayoutGroup->SetSpacing({static_cast<float>(spacing), static_cast<float>(spacing)});
  }
  UpdatePadding();
  isInitialized = true;
}

// Padding goes on the free axis alone. The share computed in UpdateLayout leaves padding out, so
// padding on the constrained axis would push the cells past the container. The layout pass does
// not call this, so a changed padding needs a call of its own.
void GridLayoutDynamicSize::UpdatePadding() {
  if (!gridLayoutGroup) return;
  GridLayoutGroup::Padding edges;
  if (myConstraint == FixedConstraint::VERTICAL) {
    edges.left = edges.right = padding;
  } else {
    edges.top = edges.bottom = padding;
  }
  gridLayoutGroup->SetPadding(edges);
}

void GridLayoutDynamicSize::Update() {
  if (isInitialized && GetSceneObject().ActiveInHierarchy()) UpdateLayout();
}

void GridLayoutDynamicSize::ReadContainer() {
  const Vector2 size = myRectTransform ? myRectTransform->Size() : Vector2{};
  containerWidth = size.x;
  containerHeight = size.y;
}

void GridLayoutDynamicSize::LogOncePerValue(std::optional<int>& lastLogged, int value, const char* message) {
  // An empty optional equals no int, so the first bad value is logged; a reset after a good value
  // lets the same mistake be reported again.
  if (lastLogged == value) return;
  lastLogged = value;
  Debug::LogWarning(std::string(className) + ": " + message);
}

void GridLayoutDynamicSize::UpdateLayout() {
  ReadContainer();
  if (!gridLayoutGroup) return;
  const int count = constraintCount;
  if (count < 1) {
    LogOncePerValue(loggedConstraintCount, count, "Invalid constraint count. Must be 1 or more.");
    return;
  }
  loggedConstraintCount.reset();
  const float gap = static_cast<float>(std::max(spacing * (count - 1), 0));
  const bool vertical = myConstraint == FixedConstraint::VERTICAL;
  gridLayoutGroup->SetConstraint(vertical ? GridLayoutGroup::Constraint::FixedRowCount
                                          : GridLayoutGroup::Constraint::FixedColumnCount);
  // Again each frame, so that counts changed after creation lay out as they size.
  gridLayoutGroup->SetConstraintCount(count);
  gridLayoutGroup->SetSpacing({static_cast<float>(spacing), static_cast<float>(spacing)});
  const float constrainedExtent = vertical ? containerHeight : containerWidth;
  const float freeExtent = vertical ? containerWidth : containerHeight;
  const int children = static_cast<int>(GetSceneObject().ChildCount());
  // With a count of 3, 12 children give 4 and 2 children give 3; the result is at least 1, so the
  // divisions by lines never meet zero.
  singleLineAmount = children < count ? count : children / count;
  const float lines = static_cast<float>(singleLineAmount);
  // A width of 320 with 3 columns and spacing 10 has a gap of 20, so k is 100.
  const float k = (constrainedExtent - gap) / static_cast<float>(count);
  // The multipliers of the constrained and the free axis.
  const float constrainedMultiplier = vertical ? gridElementAspectRatio.y : gridElementAspectRatio.x;
  const float freeMultiplier = vertical ? gridElementAspectRatio.x : gridElementAspectRatio.y;

  const Vector2 current = gridLayoutGroup->CellSize();
  float constrainedSize = 0.0f;
  // Starts from the present size, which stays in place when the preferred count is invalid.
  float freeSize = vertical ? current.x : current.y;
  switch (fitType) {
    case FitType::AspectRatio:
      gridLayoutGroup->SetCellSize({k * gridElementAspectRatio.x, k * gridElementAspectRatio.y});
      return;
    case FitType::FitAll:
      constrainedSize = k;
      freeSize = (freeExtent - gap) / lines;
      break;
    case FitType::FitConstraintAndPreferredSize:
      constrainedSize = k;
      if (preferredNonConstrainedCount < 1) {
        LogOncePerValue(loggedPreferredCount, preferredNonConstrainedCount,
                        "Invalid preferred non constrainted count. Must be 1 or more.");
      } else {
        loggedPreferredCount.reset();
        freeSize = freeExtent / static_cast<float>(preferredNonConstrainedCount);
      }
      break;
    case FitType::FitAllMultiplier:
      constrainedSize = k * constrainedMultiplier;
      // The smaller wins: an extent of 600 with multiplier 0.25 asks for 150, but gap 20 and 4
      // lines allow 145.
      freeSize = std::min(freeExtent * freeMultiplier, (freeExtent - gap) / lines);
      break;
    default: LogOncePerValue(loggedFitType, static_cast<int>(fitType), "Invalid fit type."); return;
  }
  gridLayoutGroup->SetCellSize(vertical ? Vector2{freeSize, constrainedSize} : Vector2{constrainedSize, freeSize});
}

}  // namespace TambleEngine::GraphicalInterface
