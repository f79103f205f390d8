/*
 * Shows what level objects say in bubbles that follow them, and remembers which bubble belongs to
 * which scene object. Say looks up the speaker, which also removes its old bubble, then adds and
 * records the new one. Update must run regularly to forget ended bubbles.
 */
#include "simulation/Systems/Native/SpeechSystem.h"

#include <algorithm>

#include "engine_objects/Native/GameObject.h"
#include "level/Instance.h"
#include "level/Project.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/SpeechBubble.h"
#include "simulation/Systems/ScriptText.h"

namespace TambleEngine::Play::Systems::Native {

std::string SpeechSystem::PlainText(std::string_view text) { return ScriptText::Plain(text, maxTextLength); }

// More than a lookup: calling it ends the speech of the object it finds. Entries are matched by
// scene object, not by identifier, and are erased even when there is no bubble manager.
Platform::Engine::SceneObject* SpeechSystem::FindGameObject(std::uint32_t identifier) {
  const Instance* instance = project.FindInstance(identifier);
  const auto* native =
      instance != nullptr ? dynamic_cast<const DataType::Native::GameObject*>(instance->GetGameObject()) : nullptr;
  Platform::Engine::SceneObject* found = native != nullptr ? native->GetGameObject() : nullptr;
  if (found == nullptr) return nullptr;
  const auto entry = std::find_if(speechBubbleList.begin(), speechBubbleList.end(),
                                  [&](const BubbleEntry& pair) { return pair.first.Get() == found; });
  if (entry != speechBubbleList.end()) {
    if (Platform::UI::SpeechBubbleManager* bubbles = Platform::UI::SpeechBubbleManager::Instance()) {
      bubbles->ClearSpeechBubble(entry->second);
    }
    speechBubbleList.erase(entry);
  }
  return found;
}

void SpeechSystem::Say(std::uint32_t identifier, const std::string& text, float duration) {
  Platform::Engine::SceneObject* speaker = FindGameObject(identifier);
  Platform::UI::SpeechBubbleManager* bubbles = Platform::UI::SpeechBubbleManager::Instance();
  Platform::Engine::Transform* follow = speaker != nullptr ? Platform::Engine::Transform::Of(*speaker) : nullptr;
  // By now the old bubble is gone, even if no new one can be shown.
  if (follow == nullptr || bubbles == nullptr) return;
  auto bubble = bubbles->AddSpeechBubble(*follow, PlainText(text), Platform::UI::SpeechBubbleStyle::Serious,
                                         duration > 0 ? duration : 0);
  speechBubbleList.emplace_back(Platform::Engine::Handle<Platform::Engine::SceneObject>(speaker), bubble);
}

void SpeechSystem::Update() {
  std::erase_if(speechBubbleList, [](const BubbleEntry& pair) {
    const Platform::UI::SpeechBubble* bubble = pair.second.Get();
    // A bubble counts as over when its handle yields nothing or it is no longer active and
    // enabled.
    return bubble == nullptr || !bubble->IsActiveAndEnabled();
  });
}

void SpeechSystem::Clear() {
  Systems::SpeechSystem::Clear();
  if (Platform::UI::SpeechBubbleManager* bubbles = Platform::UI::SpeechBubbleManager::Instance()) bubbles->ClearAll();
  speechBubbleList.clear();
}

}  // namespace TambleEngine::Play::Systems::Native
