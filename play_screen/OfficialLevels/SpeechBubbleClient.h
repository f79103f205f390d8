// A character of an official level's presentation scene that says its lines
// when the player comes near: each enter of its trigger client, once more
// than the cooldown has passed since the last line ended, shows the lines
// one after another in speech bubbles over this object, each for its own
// time. While the lines run no new run starts; with triggerOnce they run
// only once. Main thread only.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/SpeechBubble.h"
#include "play_screen/OfficialLevels/TriggerClient.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface::OfficialLevels {

class SpeechBubbleClient final : public Platform::Engine::Component {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::OfficialLevels::SpeechBubbleClient>();

  struct Line {
    std::string text;
    Platform::UI::SpeechBubbleStyle speechbubbleType = Platform::UI::SpeechBubbleStyle::Normal;
    float displayDuration = 10;
  };

  bool triggerOnce = false;
  float cooldownDuration = 2;
  // Set by the scene, or found below this object when it is created.
  Platform::Engine::Handle<TriggerClient> triggerClient;
  std::vector<Line> lines;

  bool IsRunningLines() const { return linesCo.IsRunning(); }

protected:
  void Awake() override;

private:
  void OnPlayerEnter();
  Platform::Engine::Routine RunLines();

  double doneTime = std::numeric_limits<double>::lowest();
  Platform::Engine::RoutineHandle linesCo;
};

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
