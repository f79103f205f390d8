#include "online/CloudFrontDoor.h"

#include <algorithm>

#include "online/User.h"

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

Platform::Engine::Routine CloudFrontDoor::StartLevelUploadIE(UploadSuccess success, UploadFailure failure,
                                                             std::shared_ptr<Edit::Project> project) {
  return NetworkManager::StartLevelUploadIE(std::move(success), std::move(failure), std::move(project), {});
}

bool CloudFrontDoor::HasCreation(const std::string& levelKey) const { return User::IsOwnCreation(levelKey); }

void CloudFrontDoor::AddCreation(const std::string& levelKey) {
  if (UserManager::User) UserManager::User->AddCreation(levelKey);
}

void CloudFrontDoor::InviteToLevel(const std::string&, const std::string&, const std::string&, InviteType,
                                   GraphicalInterface::Utility::ActionDelegate finished, int) {
  if (finished) finished();
}

}  // namespace TambleEngine::Network
