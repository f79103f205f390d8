/*
 * Places active children as equal cells, counting columns and rows from the upper-left corner.
 * Apply gathers the children, takes the number of columns from ColumnCount, which is at least 1
 * and so can be divided by, and may then fit the object's height to the rows.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform::UI {

int GridLayoutGroup::ColumnCount(int childCount) const {
  switch (constraint_) {
    case Constraint::FixedColumnCount: return constraintCount_;
    // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    case Constraint::FixedRowCount: return std::max(1, (childCount + constraintCount_ - 1) / constraintCount_);
    case Constraint::Flexible: break;
  }
  const float width = RectTransform::Of(GetSceneObject()).Size().x - static_cast<float>(padding_.left + padding_.right);
  const float step = cellSize_.x + spacing_.x;
  if (step <= 0) return std::max(1, childCount);
  // One spacing is added because the last cell has none after it: width 320 with cells of 100 and
  // gaps of 10 gives 330 / 110 = 3 columns.
  return std::max(1, static_cast<int>((width + spacing_.x) / step));
}

void GridLayoutGroup::Apply() {
  std::vector<RectTransform*> children;
  const Engine::SceneObject& object = GetSceneObject();
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    Engine::SceneObject* child = object.Child(i);
    if (child && child->ActiveSelf()) children.push_back(&RectTransform::Of(*child));
  }
  const int count = static_cast<int>(children.size());
  const int columns = ColumnCount(count);
  const float inner = RectTransform::Of(GetSceneObject()).Size().x - static_cast<float>(padding_.left + padding_.right);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const int column = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    float x = static_cast<float>(padding_.left) + static_cast<float>(column) * (cellSize_.x + spacing_.x);
    if (centreRows_) {
      // The last row may be short: with 5 children in 3 columns, row 1 holds min(3, 5 - 3) = 2.
      const int inRow = std::min(columns, count - row * columns);
      const float rowWidth = static_cast<float>(inRow) * cellSize_.x + static_cast<float>(inRow - 1) * spacing_.x;
      x += (inner - rowWidth) * 0.5f;
    }
    const float y = static_cast<float>(padding_.top) + static_cast<float>(row) * (cellSize_.y + spacing_.y);
    // Anchored to the upper-left corner, pivot in the cell's upper-left.
    children[i]->Place({0.0f, 1.0f}, {0.0f, 1.0f}, {x, -y}, cellSize_);
  }
  if (fitHeight_) {
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    const float height = static_cast<float>(padding_.top + padding_.bottom) + static_cast<float>(rows) * cellSize_.y +
                         static_cast<float>(std::max(0, rows - 1)) * spacing_.y;
    RectTransform& rect = RectTransform::Of(GetSceneObject());
    // Apply runs each frame through LateUpdate, so an unchanged height is not set again.
    if (rect.SizeDelta().y != height) rect.SetSizeDelta({rect.SizeDelta().x, height});
  }
}

}  // namespace Platform::UI
