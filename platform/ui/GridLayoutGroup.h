// Lays the active children of its object out in a grid of equal cells,
// from the upper-left corner (or with each row centred), row by row: a fixed number of columns, or of
// rows (the columns then follow from the child count), or as many columns
// as fit. Applied whenever asked and again each frame after the updates,
// so drivers that change the cell size in their Update are seen the same
// frame.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Vector.h"

namespace Platform::UI {

class GridLayoutGroup : public Engine::Component {
public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  struct Padding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
  };

  Constraint GetConstraint() const { return constraint_; }
  void SetConstraint(Constraint constraint) { constraint_ = constraint; }
  // Counts below 1 are kept as 1: a grid always has a line.
  int ConstraintCount() const { return constraintCount_; }
  void SetConstraintCount(int count) { constraintCount_ = count < 1 ? 1 : count; }
  Vector2 CellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size) { cellSize_ = size; }
  Vector2 Spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing) { spacing_ = spacing; }
  const Padding& GetPadding() const { return padding_; }
  void SetPadding(Padding padding) { padding_ = padding; }
  // Each row's cells centred across the rect, so a row with hidden children
  // stays balanced.
  bool CentreRows() const { return centreRows_; }
  void SetCentreRows(bool value) { centreRows_ = value; }
  // The rect's height follows its rows (plus the padding), so a scroll view
  // around it knows how far it scrolls. Needs anchors that do not stretch vertically.
  bool FitHeight() const { return fitHeight_; }
  void SetFitHeight(bool value) { fitHeight_ = value; }

  // Columns used for `childCount` children.
  int ColumnCount(int childCount) const;
  // Places every active child now.
  void Apply();

protected:
  void LateUpdate() override { Apply(); }

private:
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
  Vector2 cellSize_{100.0f, 100.0f};
  Vector2 spacing_{};
  Padding padding_;
  bool centreRows_ = false;
  bool fitHeight_ = false;
};

}  // namespace Platform::UI
