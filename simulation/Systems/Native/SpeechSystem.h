// The engine-backed speech system: one bubble of the speech-bubble
// component per speaking object, replaced when the object speaks again and
// dropped from the list once it is over. Level scripts come from other
// players, so what they say is shown as plain text, without control
// characters and cut to a length. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/Systems/SpeechSystem.h"
#include "platform/engine/Object.h"

namespace Platform::Engine {
class SceneObject;
}
namespace Platform::UI {
class SpeechBubble;
}

namespace TambleEngine::Play::Systems::Native {

class SpeechSystem : public Systems::SpeechSystem {
public:
  // Characters (not bytes) a bubble shows at most.
  static constexpr std::size_t maxTextLength = 200;

  using BubbleEntry = std::pair<Platform::Engine::Handle<Platform::Engine::SceneObject>,
                                Platform::Engine::Handle<Platform::UI::SpeechBubble>>;

  using Systems::SpeechSystem::SpeechSystem;

  void Say(std::uint32_t identifier, const std::string& text, float duration) override;
  void Update() override;
  void Clear() override;

  // The engine object of the first placed instance of the active scenes
  // with that identifier; a bubble it has is cleared first. None when there
  // is no such instance or it has no engine object.
  Platform::Engine::SceneObject* FindGameObject(std::uint32_t identifier);
  const std::vector<BubbleEntry>& GetSpeechBubbleList() const { return speechBubbleList; }

  // Control characters and line breaks become spaces (a bubble is one
  // line of speech); invalid UTF-8 is dropped; the text is cut to
  // maxTextLength characters.
  static std::string PlainText(std::string_view text);

private:
  std::vector<BubbleEntry> speechBubbleList;
};

}  // namespace TambleEngine::Play::Systems::Native
