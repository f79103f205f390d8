/*
 * Keeps a list of panels and turns a panel index into a normalized scroll position for the
 * ScrollRect on the same object.
 */
#include "platform/ui/SnapScrollView.h"

#include <algorithm>

#include "platform/ui/ScrollRect.h"

namespace Platform::UI {

ScrollRect* SnapScrollView::View() { return GetSceneObject().GetComponent<ScrollRect>(); }

void SnapScrollView::ClearPanels() {
  panels_.clear();
  currentPanel_ = 0;
}

void SnapScrollView::AddPanels(const std::vector<RectTransform*>& panels, int startingPanel) {
  for (RectTransform* panel : panels) {
    // Null entries are skipped, so the starting index counts only the panels kept, including those
    // added earlier.
    if (panel) panels_.emplace_back(panel);
  }
  GoToPanel(startingPanel);
}

void SnapScrollView::GoToPanel(int index) {
  if (panels_.empty()) {
    currentPanel_ = 0;
    return;
  }
  currentPanel_ = std::clamp(index, 0, PanelCount() - 1);
  ScrollRect* view = View();
  if (!view) return;
  view->StopMovement();
  // With n panels evenly along the content, panel i sits at i / (n - 1).
  const float position =
      PanelCount() > 1 ? static_cast<float>(currentPanel_) / static_cast<float>(PanelCount() - 1) : 0.0f;
  if (view->Horizontal()) view->SetHorizontalNormalizedPosition(position);
  // Vertical positions run the other way: of five panels, panel 1 sits at 0.25 horizontally but
  // 0.75 vertically.
  if (view->Vertical()) view->SetVerticalNormalizedPosition(1.0f - position);
}

}  // namespace Platform::UI
