/*
 * Fills one row of a highscore list and makes the player's own row stand out with colour, bold
 * type and a pulsing scale. Set decides whether the row is the player's own, and that flag steers
 * the texts and the pulse, which starts from Set or OnEnable.
 */
#include "front_end/browsing/HighscoreEntryBox.h"

#include <cmath>

#include "front_end/browsing/BrowsingServices.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::Highscore {
namespace {

std::string Own(const std::string& text) {
  return std::string(HighscoreEntryBox::ownColorOpen) + text + HighscoreEntryBox::ownColorClose;
}

}  // namespace

float HighscoreEntryBox::PulseScale(double time) {
  // PingPong(x, 0.1): up from 0 to 0.1 and back, over and over.
  const double length = 0.1;
  // The scale swings between 0.95 and 1.05, once in 0.2 / 0.3, about 0.67 seconds. At time 0.5, x
  // is 0.15, the swing has turned back to 0.05 and the scale is 1.0.
  const double x = std::fmod(time * 0.3, 2.0 * length);
  const double pingPong = x <= length ? x : 2.0 * length - x;
  return static_cast<float>(1.0 + pingPong - 0.05);
}

void HighscoreEntryBox::Set(const std::string& userID, int rank, const std::string& avatarID,
                            const std::string& playerName, int score) {
  isSelf = userID == BrowsingServices::Current().CognitoID();
  if (rankHolder) rankHolder->SetRank(rank);
  SetAvatarImage(avatarID);
  // Names come from other players: plain text under the own row's markup.
  const std::string name = BaseMetaData::DisplayText(playerName);
  if (playerNameText) {
    playerNameText->SetText(isSelf ? Own(name) : name);
    playerNameText->SetStyle(isSelf ? Platform::UI::FontStyle::Bold : Platform::UI::FontStyle::Normal);
  }
  if (scoreText) scoreText->SetText(isSelf ? Own(std::to_string(score)) : std::to_string(score));
  // A row filled while inactive gets its pulse from OnEnable instead.
  if (isSelf && GetSceneObject().ActiveInHierarchy()) StartPulse();
}

void HighscoreEntryBox::SetAvatarImage(const std::string& avatarID) {
  if (!avatarImage) return;
  // When no sprite is found the image keeps the one it had.
  if (auto sprite = BrowsingServices::Current().AvatarSprite(avatarID)) avatarImage->SetSprite(std::move(sprite));
}

void HighscoreEntryBox::OnEnable() {
  if (isSelf) StartPulse();
}

void HighscoreEntryBox::StartPulse() {
  // Set and OnEnable can both start the pulse, so the earlier routine is stopped first and a
  // single one writes the scale.
  if (pulseCo) StopRoutine(pulseCo);
  pulseCo = StartRoutine(PulseIE());
}

Platform::Engine::Routine HighscoreEntryBox::PulseIE() {
  while (true) {
    co_await Platform::Engine::EndOfFrame();
    if (animateRoot) {
      // Taken from the clock and not from the routine's start, so a restarted pulse carries on in
      // phase.
      const float scale = PulseScale(Platform::Engine::Clock::Time());
      animateRoot->SetLocalScale({scale, scale, 1.0f});
    }
  }
}

}  // namespace TambleEngine::GraphicalInterface::Highscore
