/*
 * Sends each line to the service held in one shared slot, which Install replaces and Current
 * reads. The default there passes lines on to the scene's bubble manager.
 */
#include "play_screen/OfficialLevels/SpeechBubbleService.h"

#include "foundation/Debug.h"
#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface::OfficialLevels {
namespace {

class SceneSpeechBubbles final : public SpeechBubbleService {
public:
  void AddSpeechBubble(Platform::Engine::Transform& follow, const std::string& text,
                       Platform::UI::SpeechBubbleStyle style, float lifetime) override {
    // Looked up for each line instead of being kept, so the manager may come and go with its
    // scene.
    Platform::UI::SpeechBubbleManager* manager = Platform::UI::SpeechBubbleManager::Instance();
    // The speaker is not told that the line was dropped, and still waits out its display time.
    if (manager == nullptr) {
      Debug::LogWarning(
          "TambleEngine.GraphicalInterface.OfficialLevels.SpeechBubbleService: No speech bubble "
          "manager in the scene, the line is not shown.");
      return;
    }
    manager->AddSpeechBubble(follow, text, style, lifetime);
  }
};

ServiceSlot<SpeechBubbleService>& Slot() { return SlotWithDefault<SpeechBubbleService, SceneSpeechBubbles>(); }

}  // namespace

SpeechBubbleService& SpeechBubbleService::Current() { return Slot().Get(); }

void SpeechBubbleService::Install(std::unique_ptr<SpeechBubbleService> service) { Slot().Set(std::move(service)); }

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
