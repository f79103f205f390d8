#include "online/CloudFrontDoor.h"

#include "online/NetworkManager.h"
#include "online/StatisticsManager.h"
#include "online/UserManager.h"

namespace TambleEngine::Network {

Platform::Engine::Routine CloudFrontDoor::InitIE() { return NetworkManager::InitIE(); }

bool CloudFrontDoor::HasLoggedIn() const { return UserManager::HasLoggedIn(); }

void CloudFrontDoor::WaitAsyncLogin(GraphicalInterface::Utility::ActionDelegate action) {
  UserManager::WaitAsyncLogin([action] {
    if (action) action();
  });
}

void CloudFrontDoor::CheckSmartLink(std::function<void(bool)> answer) {
  if (answer) answer(false);
}

bool CloudFrontDoor::StatisticsRecording() const { return StatisticsManager::Recording(); }

void CloudFrontDoor::StatisticsReset(GraphicalInterface::PlayingProject& project) { StatisticsManager::Reset(project); }

void CloudFrontDoor::StatisticsStopRecording() { StatisticsManager::StopRecording(); }

}  // namespace TambleEngine::Network
