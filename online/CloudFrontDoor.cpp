#include "online/CloudFrontDoor.h"

#include "online/NetworkManager.h"
#include "online/StatisticsManager.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::Network {
namespace {

Platform::Engine::Routine UntilReady(GraphicalInterface::Utility::ActionDelegate action) {
  const auto ready = [] { return NetworkManager::IsInitialized; };
  co_await Platform::Engine::Until(ready);
  action();
}

}  // namespace

Platform::Engine::Routine CloudFrontDoor::InitIE() { return NetworkManager::InitIE(); }

bool CloudFrontDoor::HasLoggedIn() const { return NetworkManager::IsInitialized; }

void CloudFrontDoor::WaitAsyncLogin(GraphicalInterface::Utility::ActionDelegate action) {
  if (HasLoggedIn()) {
    action();
    return;
  }
  GraphicalInterface::Utility::Coroutine::SafeStartCoroutine(UntilReady(std::move(action)), true, false);
}

void CloudFrontDoor::CheckSmartLink(std::function<void(bool)> answer) {
  if (answer) answer(false);
}

bool CloudFrontDoor::StatisticsRecording() const { return StatisticsManager::Recording(); }

void CloudFrontDoor::StatisticsReset(GraphicalInterface::PlayingProject& project) { StatisticsManager::Reset(project); }

void CloudFrontDoor::StatisticsStopRecording() { StatisticsManager::StopRecording(); }

}  // namespace TambleEngine::Network
