// A check of what the screen shows: every drawn label whose text does not
// fit its box (the box clips it), holds a word wider than the box, lies off
// the screen, or is drawn over by a later widget. Tooling for the layout
// tests; the game never runs it on its own.
#pragma once

#include <string>
#include <vector>

namespace Platform::UI {

struct LayoutProblem {
  std::string path;  // the label's object names from the root, joined by "/"
  std::string text;
  std::string problem;  // "overflows its box", "breaks a word", "off screen", "covered by PATH"
};

class LayoutAudit {
public:
  // Over every active canvas as it would draw now (screen pixels).
  static std::vector<LayoutProblem> Run();
};

}  // namespace Platform::UI
