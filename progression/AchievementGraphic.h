// One achievement's badge: a small drawing kept by the badge dictionary and
// copied (from its template) into the badge pop-up and the achievement cards.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"

namespace TambleEngine::GraphicalInterface {

class AchievementGraphic : public Platform::Engine::Component {
public:
  // The template the badge is drawn from; a copy is an instance of it.
  std::string templatePath;

  Platform::UI::RectTransform& MyRectTransform();
  // Fades every drawable under the badge, inactive ones too, to nothing
  // over `time` seconds of unscaled time.
  void FadeOut(float time);

private:
  Platform::UI::RectTransform* myRectTransform = nullptr;
};

}  // namespace TambleEngine::GraphicalInterface
