// The shell's front door served by the online layer: start-up through
// NetworkManager::InitIE, the login state of the user manager, and the play
// statistics through StatisticsManager. No link ever opens the desktop app.
#pragma once

#include "shell/services/OnlineFrontDoor.h"

namespace TambleEngine::Network {

class CloudFrontDoor final : public GraphicalInterface::OnlineFrontDoor {
public:
  Platform::Engine::Routine InitIE() override;
  bool HasLoggedIn() const override;
  void WaitAsyncLogin(GraphicalInterface::Utility::ActionDelegate action) override;
  void CheckSmartLink(std::function<void(bool)> answer) override;
  void PromptUserToPlaySharedLevel() override {}
  void SoftOpen() override {}
  bool StatisticsRecording() const override;
  void StatisticsReset(GraphicalInterface::PlayingProject& project) override;
  void StatisticsStopRecording() override;
};

}  // namespace TambleEngine::Network
