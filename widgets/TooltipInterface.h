// A tooltip: a header shown at once and a description typed in letter by
// letter (0.03 s a letter), with a callback one letter-time after the last
// letter. A new Set stops the typing of the previous one, whose callback
// then never runs. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/BaseInterface.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class TooltipInterface : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::TooltipInterface>();
  // The enter effect's seconds, and the description's seconds per letter.
  static constexpr float fadeTime = 0.2f;
  static constexpr float letterTime = 0.03f;

  // Authored by the template.
  Platform::UI::RectTransform* graphicObj = nullptr;
  Platform::UI::Label* textHeader = nullptr;
  Platform::UI::Label* textDescription = nullptr;

  std::string ClassName() const override { return className; }

  static void DestroyAll();
  static const std::vector<Platform::Engine::Handle<TooltipInterface>>& ObjectList();

  void Set(std::string headerText, std::string descriptionText, Utility::ActionDelegate finishedTextCallback);
  // Types the text into the label, displayTime seconds a letter, then runs the callback.
  void SetText(Platform::UI::Label& textComp, std::string text, float displayTime, Utility::ActionDelegate callback);

  const std::string& Header() const { return header; }
  const std::string& Description() const { return description; }

  bool DestroyInterface() override;

protected:
  void OnInit() override;

private:
  static Platform::Engine::Routine SetTextCo(Platform::Engine::Handle<Platform::UI::Label> textComp, std::string text,
                                             float displayTime, Utility::ActionDelegate callback);

  std::string header;
  std::string description;
};

}  // namespace TambleEngine::GraphicalInterface
