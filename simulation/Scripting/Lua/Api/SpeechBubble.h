// "SpeechBubble": a text over an object for a time, shown by the level's
// speech system when the step is resolved; callerID chooses the speaker.
// The text is made one plain line of at most the speech system's length
// at the call, so a queued action holds no more than a bubble shows.
#pragma once

#include <cstdint>
#include <string_view>

#include "simulation/Scripting/Lua/Api/ScriptApiContext.h"

namespace TambleEngine::Play::Systems::Api {

class SpeechBubble {
public:
  explicit SpeechBubble(ScriptApiContext& initialContext) : context(initialContext) {}
  void Say(std::uint32_t callerID, std::string_view text, float duration);

private:
  ScriptApiContext& context;
};

}  // namespace TambleEngine::Play::Systems::Api
