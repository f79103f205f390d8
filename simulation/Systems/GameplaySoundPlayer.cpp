/*
 * Keeps one process-wide player that is never null, so callers of Current can play a sound without
 * checking for one.
 */
#include "simulation/Systems/GameplaySoundPlayer.h"

namespace TambleEngine::Play::Systems {
namespace {

class Silent final : public GameplaySoundPlayer {
public:
  void PlayGameplaySound(const std::string&, float) override {}
};

// The local static is made on first use, so Current works even before Install.
std::unique_ptr<GameplaySoundPlayer>& Installed() {
  static std::unique_ptr<GameplaySoundPlayer> player = std::make_unique<Silent>();
  return player;
}

}  // namespace

GameplaySoundPlayer& GameplaySoundPlayer::Current() { return *Installed(); }

void GameplaySoundPlayer::Install(std::unique_ptr<GameplaySoundPlayer> player) {
  Installed() = player ? std::move(player) : std::make_unique<Silent>();
}

}  // namespace TambleEngine::Play::Systems
