// The vote dialog after a played contest entry: one row of five scores per
// score category (each starting at 2), the contest's vote reward and a
// prompt. Sending closes the dialog and sends the vote; the reward is asked
// of the cloud only once the cloud has stored the vote, under the cause
// "vote", which the cloud pays once per player, contest and level. A vote
// the cloud refuses shows its error and pays nothing. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/TypeName.h"
#include "front_end/rewards/RewardInterface.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/Vector.h"
#include "progression/Events/Event.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "shell/pages/BaseMetaData.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/VoteInterface.h"

namespace TambleEngine::GraphicalInterface::Events {

class EventLevelVoteScreen : public BaseConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::EventLevelVoteScreen>();
  static constexpr const char* templateName = "EventLevelVoteScreen";
  static constexpr const char* voteCause = "vote";
  static constexpr const char* voteFailedText = "Error! Failed voting on the level.";
  static constexpr const char* rewardFailedText = "Error! Failed giving you reward.";
  static constexpr int nrScores = 5;
  static constexpr int startIndex = 1;
  using Rewards = std::vector<EventManager::TierReward::RewardEntry>;

  std::string ClassName() const override { return className; }

  // The dialog from the template, hidden; none when the template is missing.
  static EventLevelVoteScreen* CreateStandardConfirmScreen(std::string_view templatePath,
                                                           std::shared_ptr<UXData> uxData = nullptr);
  void Set(EventManager::EventPtr contest, std::shared_ptr<BaseMetaData> level, Rewards rewards,
           const std::string& infoText, const std::string& rewardPrompt);
  void HandleRewardDisplay(const Rewards& rewards, const std::string& prompt);
  void SetConfirmButtonHighlight(bool on);
  void OnVotesChanged(const std::vector<int>& scores);
  void OnVoteSubmitted();
  // Grants the vote reward (cause "vote", id "<contest id>#<level uuid>")
  // and flies its currencies from the dialog.
  void AddVoteReward();
  // What the finish screen opens once the level may be voted on: the
  // dialog for the contest with its vote reward and the two terms' texts.
  static EventLevelVoteScreen* Open(const EventManager::EventPtr& contest, std::shared_ptr<BaseMetaData> level,
                                    const std::string& informationTerm, const std::string& rewardTerm);
  // The grant id of a vote reward.
  static std::string VoteRewardId(int contestId, const std::string& levelKey);

  // --- Authored data ---
  std::vector<Platform::Engine::Handle<RewardInterface>> rewardDisplays;
  Platform::Engine::Handle<ButtonInterface> onCloseButton;
  Platform::Engine::Handle<Platform::UI::Label> rewardPromptText;
  Platform::Engine::Handle<VoteInterface> levelVoteInterface;

  std::vector<int> currValues;
  EventManager::EventPtr e;
  std::shared_ptr<BaseMetaData> metaData;
  Rewards voteRewardList;

protected:
  void OnInit() override;

private:
  static void GrantVoteReward(const Rewards& rewards, int contestId, const std::string& levelKey,
                              Platform::UI::Vector3 from);
  Platform::UI::Vector3 DialogPosition();
};

}  // namespace TambleEngine::GraphicalInterface::Events
