/*
 * Holds the current gameplay sound player in a slot whose default plays nothing, so a widget can
 * ask for a sound before a real player is installed.
 */
#include "widgets/UIGameplaySoundPlayer.h"

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

class Silent final : public UIGameplaySoundPlayer {
public:
  void PlayGameplaySound(const std::string&) override {}
};

ServiceSlot<UIGameplaySoundPlayer>& Slot() { return SlotWithDefault<UIGameplaySoundPlayer, Silent>(); }

}  // namespace

UIGameplaySoundPlayer& UIGameplaySoundPlayer::Current() { return Slot().Get(); }
void UIGameplaySoundPlayer::Install(std::unique_ptr<UIGameplaySoundPlayer> player) { Slot().Set(std::move(player)); }

}  // namespace TambleEngine::GraphicalInterface
