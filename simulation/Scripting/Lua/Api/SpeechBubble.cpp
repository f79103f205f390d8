/*
 * Turns a script's call into a queued action; the project's speech system is looked up when that
 * action runs, and without one nothing is shown.
 */
#include "simulation/Scripting/Lua/Api/SpeechBubble.h"

#include "level/Project.h"
#include "simulation/Systems/Native/SpeechSystem.h"
#include "simulation/Systems/ScriptText.h"

namespace TambleEngine::Play::Systems::Api {

void SpeechBubble::Say(std::uint32_t callerID, std::string_view text, float duration) {
  std::string shown = ScriptText::Plain(text, Native::SpeechSystem::maxTextLength);
  // The lambda owns its copy of the text, since the caller's view may be gone by then.
  context.RegisterAsyncAction([this, callerID, shown = std::move(shown), duration](Instance&) {
    if (Systems::SpeechSystem* speech = context.GetProject().GetSpeechSystem()) speech->Say(callerID, shown, duration);
  });
}

}  // namespace TambleEngine::Play::Systems::Api
