// The finish screens' services as the whole game gives them: the editor's
// publish step, and the contest vote (the current contest, the cloud's
// record of the player's votes and the vote dialog). The rest is the
// recording stand-in's until its layers install theirs. The program
// installs it at start-up.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/EditorFinishScreenServices.h"
#include "front_end/contests/EventLevelVoteScreen.h"
#include "online/NetworkManager.h"
#include "play_screen/FinishScreenServices.h"
#include "progression/Events/Event.h"

namespace TambleEngine::GraphicalInterface {

class GameFinishScreenServices final : public RecordingFinishScreenServices {
public:
  void ToPublishTab(const std::shared_ptr<FinishData>& record) override { editor.ToPublishTab(record); }
  std::optional<Contest> CurrentContest() override {
    const auto current = Events::EventManager::CurrentEvent();
    if (!current) return std::nullopt;
    return Contest{current->id, static_cast<ContestPhase>(current->CurrentPhase())};
  }
  bool HasVotedOnLevel(const std::string& uuid, int contestId) override {
    return NetworkManager::HasVotedOnLevel(uuid, contestId);
  }
  void OpenVoteDialog(const Contest& asked, const std::shared_ptr<BaseMetaData>& level,
                      const std::string& informationTerm, const std::string& rewardTerm) override {
    const auto current = Events::EventManager::CurrentEvent();
    if (current && current->id == asked.id)
      Events::EventLevelVoteScreen::Open(current, level, informationTerm, rewardTerm);
  }

private:
  Editor::EditorFinishScreenServices editor;
};

}  // namespace TambleEngine::GraphicalInterface
