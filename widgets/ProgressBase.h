// A page of a stepped flow: finds its progress stepper and its back and
// close buttons among the direct children of its canvas page's content
// area, by name ("Progress", "Back", "Close"), and locks those the page
// does not use whenever it becomes active. An element the page lacks is
// left alone. Main thread only.
#pragma once

#include <string_view>

#include "shell/widget_bases/ButtonInterface.h"
#include "shell/pages/UIObject.h"
#include "widgets/ProgressStepper.h"

namespace TambleEngine::GraphicalInterface {

class ProgressBase : public UIObject {
public:
  static constexpr std::string_view progressName = "Progress";
  static constexpr std::string_view backName = "Back";
  static constexpr std::string_view closeName = "Close";

  ProgressStepper* GetProgressStepper();
  ButtonInterface* BackButton();
  ButtonInterface* CloseButton();

  // --- Authored data ---
  bool useBack = true;
  bool useClose = true;
  bool useProgressStepper = true;

protected:
  void OnSetActive() override;

private:
  // The first direct child of the content area whose name holds `part`, and its T.
  template <class T>
  T* FindChild(std::string_view part);
};

}  // namespace TambleEngine::GraphicalInterface
