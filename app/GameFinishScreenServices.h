// The finish screens' services of the game: the editor's publish step and
// the leaderboard panel, which the front end draws on the finish screen's
// board place the first time a board is asked for. The rest is the
// recording stand-in's until its own layers install theirs.
#pragma once

#include <memory>

#include "editor/workspace/EditorManager.h"
#include "front_end/browsing/LeaderboardHolder.h"
#include "front_end/browsing/LeaderboardTemplates.h"
#include "platform/engine/World.h"
#include "play_screen/FinishLevelScreen.h"
#include "play_screen/FinishScreenServices.h"

namespace TambleEngine::GraphicalInterface {

class GameFinishScreenServices final : public RecordingFinishScreenServices {
public:
  void ToPublishTab(const std::shared_ptr<FinishData>& record) override {
    if (record) Editor::EditorManager::ToPublishTab(*record);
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
};

}  // namespace TambleEngine::GraphicalInterface
