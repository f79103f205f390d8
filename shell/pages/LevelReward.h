// The reward attached to a level: the hub's layer gives it its contents
// and grants them on a claim. Its claim hook runs, in order, once the
// reward has been claimed; a hook is known by its action object, so one
// registered action is held once.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TambleEngine::GraphicalInterface {

class LevelReward {
public:
  using ClaimAction = std::shared_ptr<const std::function<void()>>;
  // One item of the reward and how many of it.
  struct Reward {
    std::string item;
    int amount = 0;
  };

  virtual ~LevelReward() = default;
  virtual std::vector<Reward> Rewards() const { return {}; }
  // Grants the rewards (this base holds none), then runs the claim hook.
  virtual void Claim(bool /*ignoreStackable*/) { RunOnClaimed(); }
  virtual void ClearRewards() {}

  bool HoldsOnClaimed(const ClaimAction& action) const {
    return std::find(onClaimed.begin(), onClaimed.end(), action) != onClaimed.end();
  }
  void AddOnClaimed(ClaimAction action) { onClaimed.push_back(std::move(action)); }
  // Runs the claim hook; what the claim grants belongs to the hub's layer.
  void RunOnClaimed() const {
    const auto actions = onClaimed;  // an action may change the hook
    for (const auto& action : actions)
      if (action && *action) (*action)();
  }

  std::vector<ClaimAction> onClaimed;
};

}  // namespace TambleEngine::GraphicalInterface
