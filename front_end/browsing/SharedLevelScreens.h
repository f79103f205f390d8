// What a shared level's link opens in the game: the link's dialogs as the
// widgets draw them (their sort order, cancel button and engine buttons),
// the loading screens' end, the main-menu scene, and the level browser or
// the contest tab and its browser narrowed to the linked level. Installed
// behind SocialLinkManager by the program. Main thread only.
#pragma once

#include "online/SocialLinkManager.h"

namespace TambleEngine::GraphicalInterface {

class SharedLevelScreens final : public Network::SocialLinkManager::Screens {
public:
  using ConfirmRequest = Network::SocialLinkManager::ConfirmRequest;
  using LevelInfo = Network::SocialLinkManager::LevelInfo;
  using Action = Network::SocialLinkManager::Action;

  void ShowConfirm(const ConfirmRequest& request) override;
  // Once no loading screen shows (the loading manager's finished-loading action).
  void WhenLoadingFinished(Action action) override;
  bool InMainMenu() const override;
  void ChangeToMainMenu(Action whenSetUp) override;
  bool HasEvent(int eventId) const override;
  void OpenLevelBrowser(const LevelInfo& level) override;
  void OpenEventTab(int eventId, Action onArrival) override;
  void OpenEventLevelBrowser(int eventId, const LevelInfo& level) override;

  static void Install();
};

}  // namespace TambleEngine::GraphicalInterface
