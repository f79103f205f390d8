/*
 * Passes menu sounds to whichever player is installed, starting with one that does nothing, so
 * callers need no check for a missing player.
 */
#include "shell/services/MenuSoundPlayer.h"

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

class Silent final : public MenuSoundPlayer {
public:
  void PlayMenuSound(const std::string&) override {}
};

ServiceSlot<MenuSoundPlayer>& Slot() { return SlotWithDefault<MenuSoundPlayer, Silent>(); }

}  // namespace

MenuSoundPlayer& MenuSoundPlayer::Current() { return Slot().Get(); }
void MenuSoundPlayer::PlayIfNamed(const std::string& clipListName) {
  // The name is tested before the lookup, so an empty one never reaches a player from here.
  if (!clipListName.empty()) Current().PlayMenuSound(clipListName);
}
void MenuSoundPlayer::Install(std::unique_ptr<MenuSoundPlayer> player) { Slot().Set(std::move(player)); }

}  // namespace TambleEngine::GraphicalInterface
