// The finish screens' services as the whole game gives them: the editor's
// publish step, the story map's beaten levels, the contest vote (the current contest, the cloud's record
// of the player's votes and the vote dialog) and the leaderboard panel,
// which the front end draws on the finish screen's board place the first
// time a board is asked for. The rest is the recording stand-in's until its
// layers install theirs. The program installs it at start-up.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/EditorFinishScreenServices.h"
#include "front_end/browsing/LeaderboardHolder.h"
#include "front_end/browsing/LeaderboardTemplates.h"
#include "front_end/browsing/StoryModeLevelBrowser.h"
#include "front_end/contests/EventLevelVoteScreen.h"
#include "online/NetworkManager.h"
#include "platform/engine/World.h"
#include "play_screen/FinishLevelScreen.h"
#include "play_screen/FinishScreenServices.h"
#include "platform/ui/RectTransform.h"
#include "progression/Events/Event.h"
#include "progression/RankExpInterface.h"
#include "progression/RankExpTemplate.h"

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
  // The story map marks the level and its chapter's reward as due.
  void PingStoryLevelBeaten(const std::string& uuid, bool isBeatenPreviously) override {
    StoryModeLevelBrowser::PingStoryLevelBeaten(uuid, isBeatenPreviously);
  }
  // Only a level of the cloud has a board; a shipped or own level's run shows none.
  void SetHighscores(const FinishData& record, int nrScores) override {
    if (!record.IsOnline()) return;
    if (Highscore::LeaderboardHolder* holder = Holder(true)) holder->SetHighscores(record, nrScores);
  }
  void SetLeaderboardDocking(bool dock, bool instant) override {
    if (Highscore::LeaderboardHolder* holder = Holder(false)) holder->SetDocking(dock, instant);
  }
  void SetLeaderboardDockingButtonActive(bool active) override {
    if (Highscore::LeaderboardHolder* holder = Holder(false)) holder->SetDockingButtonActive(active);
  }
  // The rank's count-up from before the run to after it, on the bar drawn in the finish screen's rank place.
  void SetRankExp(FinishData::RankState start, FinishData::RankState goal, Action onFinished) override {
    RankExpInterface* bar = RankBar();
    if (!bar) return RecordingFinishScreenServices::SetRankExp(start, goal, std::move(onFinished));
    bar->Set(start.rank, start.XP, goal.rank, goal.XP, std::move(onFinished));
  }
  void SetRankDoAnimate(bool animate) override {
    if (RankExpInterface* bar = RankBar())
      bar->SetDoAnimate(animate);
    else
      RecordingFinishScreenServices::SetRankDoAnimate(animate);
  }

private:
  // The panel of the finish screen now shown; made there when `make` is
  // set and the screen has a board place but no panel yet.
  static Highscore::LeaderboardHolder* Holder(bool make) {
    for (FinishLevelScreen* screen : Platform::Engine::World::FindComponents<FinishLevelScreen>(true)) {
      Platform::Engine::SceneObject* place = screen->leaderboard.Get();
      if (!place || !screen->GetSceneObject().ActiveInHierarchy()) continue;
      Platform::Engine::SceneObject& root = screen->GetSceneObject();
      if (auto* holder = root.GetComponentInChildren<Highscore::LeaderboardHolder>(true)) return holder;
      if (!make) return nullptr;
      place->SetActive(false);
      return &Highscore::LeaderboardTemplates::BuildLeaderboard(root);
    }
    return nullptr;
  }

  // The rank bar of the finish screen now shown, drawn the first time.
  static RankExpInterface* RankBar() {
    for (FinishLevelScreen* screen : Platform::Engine::World::FindComponents<FinishLevelScreen>(true)) {
      BaseInterface* place = screen->rankExpInterface.Get();
      if (!place || !screen->GetSceneObject().ActiveInHierarchy()) continue;
      Platform::Engine::SceneObject& box = place->GetSceneObject();
      if (auto* bar = box.GetComponentInChildren<RankExpInterface>(true)) return bar;
      Platform::UI::RectTransform& rect = Platform::UI::RectTransform::CreateObject("RankBar", &box);
      rect.Stretch();
      auto& bar = RankExpTemplate::Build(rect.GetSceneObject());
      bar.TrySelfInitialize();
      if (!bar.IsInit()) {
        if (!bar.IsStartUp()) bar.StartUp();
        bar.Init();
      }
      return &bar;
    }
    return nullptr;
  }

  Editor::EditorFinishScreenServices editor;
};

}  // namespace TambleEngine::GraphicalInterface
