/*
 * Provides the local login and the answers given when there is no cloud. InitIE starts the guest
 * sign-in and waits for the online services; HasLoggedIn reads that same state, and WaitAsyncLogin
 * either acts at once or leaves a coroutine polling it. Uploads and removals end in their failure
 * action.
 */
#include "shell/services/OnlineFrontDoor.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/LocalOnlineServices.h"
#include "foundation/OnlineServices.h"
#include "shell/services/ServiceSlot.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using namespace Platform::Engine;

ServiceSlot<OnlineFrontDoor>& Slot() { return SlotWithDefault<OnlineFrontDoor, LocalOnlineFrontDoor>(); }

bool ServicesInitialized() { return OnlineServices::Current().IsInitialized(); }

Routine UntilLoggedIn(Utility::ActionDelegate action) {
  // Current is looked up on each check, so a front door installed during the wait is the one
  // asked.
  const auto loggedIn = [] { return OnlineFrontDoor::Current().HasLoggedIn(); };
  co_await Until(loggedIn);
  action();
}

}  // namespace

OnlineFrontDoor& OnlineFrontDoor::Current() { return Slot().Get(); }

void OnlineFrontDoor::Install(std::unique_ptr<OnlineFrontDoor> frontDoor) { Slot().Set(std::move(frontDoor)); }

Routine LocalOnlineFrontDoor::InitIE() {
  // Services another layer installed sign in by themselves.
  if (auto* local = dynamic_cast<LocalOnlineServices*>(&OnlineServices::Current())) local->SignInAsGuest();
  while (!ServicesInitialized()) co_await NextFrame();
}

bool LocalOnlineFrontDoor::HasLoggedIn() const { return ServicesInitialized(); }

void LocalOnlineFrontDoor::WaitAsyncLogin(Utility::ActionDelegate action) {
  if (HasLoggedIn()) {
    // When already logged in, the action runs inside this call, before it returns to the caller.
    action();
    return;
  }
  // The action is moved into the coroutine, which keeps it alive after this function returns.
  Utility::Coroutine::SafeStartCoroutine(UntilLoggedIn(std::move(action)), true, false);
}

// Off a mobile device no link opens the app.
void LocalOnlineFrontDoor::CheckSmartLink(std::function<void(bool)> answer) {
  if (answer) answer(false);
}

Routine OnlineFrontDoor::StartLevelUploadIE(UploadSuccess, UploadFailure failure, std::shared_ptr<Edit::Project>) {
  if (failure) failure(std::runtime_error(noCloudText));
  co_return;
}

bool LocalOnlineFrontDoor::HasCreation(const std::string& levelKey) const {
  return std::find(creations_.begin(), creations_.end(), levelKey) != creations_.end();
}

void LocalOnlineFrontDoor::AddCreation(const std::string& levelKey) {
  // Empty and known keys are ignored: adding "a", "a" and "" leaves one entry.
  if (!levelKey.empty() && !HasCreation(levelKey)) creations_.push_back(levelKey);
}

// No share sheet on the desktop: the finished action runs at once.
void OnlineFrontDoor::InviteToLevel(const std::string&, const std::string&, const std::string&, InviteType,
                                    Utility::ActionDelegate finished, int) {
  if (finished) finished();
}

void OnlineFrontDoor::RemoveLevel(const std::string&, std::function<void()>,
                                  std::function<void(const std::exception&)> failed) {
  // The success action is left unnamed because it never runs here.
  if (failed) failed(std::runtime_error("There is no cloud to remove the level from."));
}

}  // namespace TambleEngine::GraphicalInterface
