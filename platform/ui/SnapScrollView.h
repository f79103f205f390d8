// A paged scroll view: its panels are cards inside the scroll view's
// content, and the view jumps to a panel by putting the panel's centre at
// the viewport's centre along the view's scrolling axis. Only the paging
// itself lives here; the scroll view moves the content. Main thread only.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace Platform::UI {

class ScrollRect;

class SnapScrollView : public Engine::Component {
public:
  void ClearPanels();
  // The cards become the panels, in order; the view shows the starting one.
  void AddPanels(const std::vector<RectTransform*>& panels, int startingPanel);
  // Jumps at once; an index outside the panels is clamped to them.
  void GoToPanel(int index);
  int CurrentPanel() const { return currentPanel_; }
  int PanelCount() const { return static_cast<int>(panels_.size()); }

private:
  ScrollRect* View();

  std::vector<Engine::Handle<RectTransform>> panels_;
  int currentPanel_ = 0;
};

}  // namespace Platform::UI
