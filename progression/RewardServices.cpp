/*
 * Gives the default reward services, which credit and show nothing, and holds the instance the
 * program uses. The display calls run their done action at once, so a caller's chain goes on
 * without any reward screen. Install swaps the instance and Current returns it.
 */
#include "progression/RewardServices.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// Built on first use, so Current works even before any Install.
std::unique_ptr<RewardServices>& Slot() {
  static std::unique_ptr<RewardServices> services = std::make_unique<RewardServices>();
  return services;
}

}  // namespace

void RewardServices::AddRewardUnsafe(const std::vector<Reward>&, const std::string&, const std::string&, bool, bool,
                                     Action) {}

// Wraps failure as a plain action that reports false. AddRewardUnsafe above drops that action, so
// with it failure is not called.
void RewardServices::AddRewardOnceUnsafe(const std::vector<Reward>& rewards, const std::string& cause,
                                         const std::string& id, bool displayRewardScreen, bool ignoreStackable,
                                         std::function<void(bool)> failure) {
  AddRewardUnsafe(rewards, cause, id, displayRewardScreen, ignoreStackable, [failure = std::move(failure)] {
    if (failure) failure(false);
  });
}

// Answers before returning, with a default Credited rather than an empty optional.
void RewardServices::ClaimRewardUnsafe(const std::vector<Reward>& rewards, const std::string& cause,
                                       const std::string& id, std::function<void(std::optional<Credited>)> answered) {
  AddRewardUnsafe(rewards, cause, id, false, false, {});
  if (answered) answered(Credited{});
}

void RewardServices::RegisterRewardsToShow(const std::vector<Reward>&, bool) {}

void RewardServices::ShowAllStackedRewards(Action done) { Run(done); }

void RewardServices::ShowRewards(const std::vector<Reward>&, Action done, const std::string&, bool) { Run(done); }

void RewardServices::ShowReward(const ItemPtr&, int, Action done, const std::string&, bool) { Run(done); }

void RewardServices::HandleClaimedAchievementVisuals(Achievement&, VisualFeedback, Action done) { Run(done); }

void RewardServices::ShowAllStackedAchievements(Action done) { Run(done); }

RewardServices& RewardServices::Current() { return *Slot(); }

// Null brings back a fresh default, so Current has an object to return. The old instance is
// destroyed here, so do not keep a reference from Current across this call.
void RewardServices::Install(std::unique_ptr<RewardServices> services) {
  Slot() = services ? std::move(services) : std::make_unique<RewardServices>();
}

}  // namespace TambleEngine::GraphicalInterface
