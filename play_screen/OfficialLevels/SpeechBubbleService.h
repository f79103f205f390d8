// How the official levels' speakers show a line: a speech bubble over a
// followed object, with a text, a style and a lifetime, in the bubble
// component's default colour and without offset. By default the scene's
// speech-bubble manager shows it; the play screen may install another
// (tests install a recording one). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/SpeechBubble.h"

namespace Platform::Engine {
class Transform;
}

namespace TambleEngine::GraphicalInterface::OfficialLevels {

class SpeechBubbleService {
public:
  virtual ~SpeechBubbleService() = default;

  virtual void AddSpeechBubble(Platform::Engine::Transform& follow, const std::string& text,
                               Platform::UI::SpeechBubbleStyle style, float lifetime) = 0;

  static SpeechBubbleService& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<SpeechBubbleService> service);
};

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
