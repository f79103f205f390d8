// A built-in story level's record: its reference name in the shipped
// campaign files, its own pictures, and the tutorial states that claiming
// its reward sets.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/pages/BaseMetaData.h"
#include "shell/services/ProgressionServices.h"

namespace TambleEngine {

class CampaignLevelData : public BaseMetaData {
public:
  static constexpr const char* typeFullName = "CampaignLevelData";

  // A tutorial state set when the reward is claimed.
  struct InstructionState {
    std::string key;
    GraphicalInterface::ProgressionServices::InstructionValue value =
        GraphicalInterface::ProgressionServices::InstructionValue::NONE;
  };

  const char* TypeFullName() const override { return typeFullName; }
  // Makes sure the reward's claim hook holds this record's claim once.
  std::shared_ptr<GraphicalInterface::LevelReward> LevelReward() override;
  // The authored pictures, at once.
  void FetchThumbnail(ThumbnailCallback callback, bool first) override;
  void FetchAvatarSprite(AvatarCallback callback) override;
  // The authored picture stays.
  void ClearTextureReference() override {}

  // Sets every instruction state, in order, with analytics.
  void ClaimInstructionStates() const;
  void PrepareRewards();

  std::string referenceName;
  std::optional<std::vector<InstructionState>> instructionStates;

private:
  // The claim made for this record; a copy of the record makes its own, and
  // a claim that outlives its record does nothing.
  struct ClaimHook {
    ClaimHook() = default;
    ClaimHook(const ClaimHook&) {}
    ClaimHook& operator=(const ClaimHook&) { return *this; }
    GraphicalInterface::LevelReward::ClaimAction action;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  };
  ClaimHook claimInstructionStateDelegate;
};

}  // namespace TambleEngine
