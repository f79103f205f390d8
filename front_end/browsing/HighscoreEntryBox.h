// One row of the leaderboard: the player's avatar, name, score and place.
// The signed-in player's own rows are highlighted, bold and pulse.
#pragma once

#include <string>

#include "front_end/browsing/HighscoreRankHolder.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace TambleEngine::GraphicalInterface::Highscore {

class HighscoreEntryBox : public Platform::Engine::Component {
public:
  static constexpr const char* ownColorOpen = "<color=#308FAE><b>";
  static constexpr const char* ownColorClose = "</b></color>";
  static constexpr const char* defaultName = "Player";

  void Set(const std::string& userID, int rank, const std::string& avatarID, const std::string& playerName, int score);
  // Shows the catalog avatar of the key; any other key leaves the picture.
  void SetAvatarImage(const std::string& avatarID);
  // 1 + PingPong(t x 0.3, 0.1) - 0.05: between 0.95 and 1.05.
  static float PulseScale(double time);
  bool IsSelf() const { return isSelf; }

  Platform::UI::Image* avatarImage = nullptr;
  Platform::UI::Label* playerNameText = nullptr;
  Platform::UI::Label* scoreText = nullptr;
  HighscoreRankHolder* rankHolder = nullptr;
  Platform::UI::RectTransform* animateRoot = nullptr;

protected:
  void OnEnable() override;

private:
  void StartPulse();
  Platform::Engine::Routine PulseIE();

  bool isSelf = false;
  Platform::Engine::RoutineHandle pulseCo;
};

}  // namespace TambleEngine::GraphicalInterface::Highscore
