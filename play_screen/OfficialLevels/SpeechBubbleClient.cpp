/*
 * Says timed lines in a coroutine started by a trigger's enter event. The one gate is doneTime:
 * its lowest value lets the first enter through, its highest blocks enters during a run, and the
 * end time of a run starts the cooldown.
 */
#include "play_screen/OfficialLevels/SpeechBubbleClient.h"

#include <string>

#include "foundation/BehaviourExtensions.h"
#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "play_screen/OfficialLevels/SpeechBubbleService.h"

namespace TambleEngine::GraphicalInterface::OfficialLevels {

using Platform::Engine::Clock;

void SpeechBubbleClient::Awake() {
  if (triggerClient.Get() == nullptr) {
    triggerClient =
        Platform::Engine::Handle<TriggerClient>(GetSceneObject().GetComponentInChildren<TriggerClient>(true));
  }
  TriggerClient* client = triggerClient.Get();
  if (client == nullptr) {
    Debug::LogError(std::string(fullClassName) + ".Awake: Trigger Client not assigned.");
    return;
  }
  const Platform::Engine::Handle<SpeechBubbleClient> self(this);
  client->SubscribeOnTriggerEnter2D([self](Platform::Physics::Collider2D*) {
    if (SpeechBubbleClient* speaker = self.Get()) speaker->OnPlayerEnter();
  });
}

void SpeechBubbleClient::OnPlayerEnter() {
  // With a run ended at 10 and a cooldown of 2, an enter at 12 is refused and one at 12.5 starts
  // the lines.
  if (!(Clock::Time() - doneTime > cooldownDuration)) return;
  // No new start while the lines run.
  doneTime = std::numeric_limits<double>::max();
  linesCo = BehaviourExtensions::SafeStartCoroutine(*this, RunLines(), false);
}

Platform::Engine::Routine SpeechBubbleClient::RunLines() {
  // A copy, so that changes to lines during the waits can't upset the loop.
  const std::vector<Line> said = lines;
  for (const Line& line : said) {
    if (Platform::Engine::Transform* own = Platform::Engine::Transform::Of(GetSceneObject())) {
      SpeechBubbleService::Current().AddSpeechBubble(*own, line.text, line.speechbubbleType, line.displayDuration);
    }
    co_await Platform::Engine::Seconds(line.displayDuration);
  }
  // With triggerOnce, doneTime stays at its highest value and no later enter passes.
  if (!triggerOnce) doneTime = Clock::Time();
}

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
