// The play page's services as the game gives them: plays and wins of a
// shared level go to the cloud, which counts them (another player's level
// only), and a level finishes as the viewer that started it asks (a story
// level on the story's finish screen), while every call is still noted for
// the headless play tools. Whether a level is a daily one is asked of the
// game's daily level groups; the balance bar shows and hides as the page asks.
// The program installs it at start-up.
#pragma once

#include <string>

#include "front_end/browsing/ProjectViewerTab.h"
#include "online/NetworkManager.h"
#include "play_screen/PlayPageServices.h"
#include "progression/Currency/CurrencyManager.h"
#include "progression/DailyLevelGroupHandler.h"

namespace TambleEngine::GraphicalInterface {

class GamePlayPageServices final : public RecordingPlayPageServices {
public:
  PlayType CurrentPlayType() override { return static_cast<PlayType>(ProjectViewerTab::CurrentPlayType()); }
  void RegisterPlayOrWin(const std::string& uuid, bool play, bool registerHighscore) override {
    RecordingPlayPageServices::RegisterPlayOrWin(uuid, play, registerHighscore);
    // A level of this machine has no key: nothing to count.
    if (!uuid.empty())
      ::NetworkManager::RegisterPlayOrWin(uuid, play, nlohmann::ordered_json::object(), registerHighscore);
  }
  void StartPlaySession(const std::string& uuid) override {
    RecordingPlayPageServices::StartPlaySession(uuid);
    ::NetworkManager::StartPlaySession(uuid);
  }
  // The balance bar over the play page and its finish screens.
  void SetCurrencyVisible(bool visible, bool absolute, bool updateDisplay) override {
    RecordingPlayPageServices::SetCurrencyVisible(visible, absolute, updateDisplay);
    CurrencyManager::SetVisible(visible, absolute, updateDisplay);
  }
  void FinishPlaySession(const std::string& uuid, bool won) override {
    RecordingPlayPageServices::FinishPlaySession(uuid, won);
    ::NetworkManager::FinishPlaySession(uuid, won);
  }
  // Of the current group; a group not yet ready knows no daily level.
  bool IsDailyLevel(const BaseMetaData* record) override {
    return record && DailyLevelGroupHandler::IsDailyLevel(*record, std::nullopt, false);
  }
  bool IsDailyGroupCompleted() override {
    return DailyLevelGroupHandler::IsReady(std::nullopt, false) && DailyLevelGroupHandler::IsCompleted();
  }
};

}  // namespace TambleEngine::GraphicalInterface
