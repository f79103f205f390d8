// The leaderboard panel of the finish screen: a "You" box with this run's
// score at once, then the level's best rows with the player's own best
// row, once the online layer's board cache answers. The panel slides in
// and out from one screen edge on a dock button; any release elsewhere
// closes it. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "front_end/browsing/BrowsingServices.h"
#include "front_end/browsing/HighscoreEntryBox.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "play_screen/FinishLevelManager.h"
#include "shell/utility/Utility.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/widget_bases/UpdateInstanceObject.h"
#include "widgets/Shelf.h"

namespace TambleEngine::GraphicalInterface::Highscore {

class LeaderboardHolder : public UpdateInstanceObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Highscore::LeaderboardHolder>();
  static constexpr int MAXDISPLAYED = 4;
  static constexpr float dockGuardSeconds = 0.1f;
  static constexpr float dockTweenSeconds = 0.2f;
  static constexpr float dockButtonEffectSeconds = 0.4f;
  static constexpr const char* openClip = "Editor_Shelf_Open";
  static constexpr const char* closeClip = "Editor_Shelf_Close";
  static constexpr const char* youText = "You";
  using FinishData = FinishLevelManager::FinishData;
  using Board = BrowsingServices::Board;

  struct Highscore {
    std::string levelID;
    std::string userID;
    std::string username;
    std::string avatarID;
    int score = 0;
    int deaths = 0;
    int stars = 0;
    float completedTime = 0;
    float collectiblesPercentage = 0;
    std::optional<Network::LeaderboardDataManager::Clock::time_point> beatDate;
    int placement = -1;
  };

  // The rows a board shows, in order (steps 2 to 6 of building the rows).
  static std::vector<Highscore> RowsToShow(const Network::LeaderboardDataManager::LeaderboardData& board, int nrScores,
                                           const std::string& playerID);
  // The place of a run's score on the board: the player's own row's place when the run is that row, else one
  // below every known row with a better score; -1 when the run falls below all the rows the board knows,
  // whose places further down it cannot tell.
  static int PlaceOfRun(const Network::LeaderboardDataManager::LeaderboardData& board, int score,
                        const std::string& playerID);

  void SetHighscores(const FinishData& finishData, int nrScores);
  void Clear();
  void SetDocking(bool dock, bool instant);
  void SetDockingButtonActive(bool active);
  void DisplayHighscores(const Board& leaderboardData, int nrScores);
  void InitDocking();
  void RegisterDockingPointerUpActive(bool active);
  void OnPointerUpHandleDock();
  bool IsDocked() const { return isDocked; }
  const std::vector<Highscore>& FetchedHighscores() const { return fetchedHighscores; }
  const std::vector<HighscoreEntryBox*>& Rows() const { return highscores; }

  // --- Authored data ---
  HighscoreEntryBox* userHighScoreBox = nullptr;
  ButtonInterface* dockingButton = nullptr;
  // Position: the anchor minimum; size: the anchor maximum.
  Platform::UI::Rect dockingButtonOpenAnchors;
  Platform::UI::Rect dockingButtonClosedAnchors;
  std::vector<ButtonInterface*> alwaysActiveDockingButtons;
  Platform::UI::RectTransform* dockingPart = nullptr;
  Shelf::DockingStyle dockingStyle = Shelf::DockingStyle::RIGHT;
  bool isDocked = false;
  Platform::UI::Rect dockingPartOpenAnchors;
  Platform::UI::Rect dockingPartClosedAnchors;
  // The finish card beside the board: while the board is open the card stands at the parent's left edge,
  // `besideMargin` in, so that neither covers the other; closed, the card is back at its own anchors.
  Platform::UI::RectTransform* besideCard = nullptr;
  float besideMargin = 16.0f;
  float nextDockingActive = -1.0f;
  // Makes one row box under the parent.
  std::function<HighscoreEntryBox&(Platform::Engine::SceneObject& parent)> highscoreEntryPrefab;
  Platform::Engine::SceneObject* highscoreEntryBoxHolder = nullptr;
  Platform::Engine::SceneObject* loadingSwirl = nullptr;
  Platform::Engine::SceneObject* failureText = nullptr;

protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  // The board's rows, highest score first, with their places (steps 2 to 4 of building the rows).
  static std::vector<Highscore> RankedRows(const Network::LeaderboardDataManager::LeaderboardData& board);
  static void MoveAnchors(Platform::UI::RectTransform& rect, const Platform::UI::Rect& target, bool instant);
  void MoveBesideCard(bool dock, bool instant);
  void ShowFailure();

  std::vector<HighscoreEntryBox*> highscores;
  std::vector<Highscore> fetchedHighscores;
  Utility::ActionDelegate releaseHandler;
  bool releaseRegistered = false;
  // The card's own anchors, taken when it first moves aside; its slide is a tween of this holder's own.
  std::optional<Platform::UI::Vector2> besideCardAnchor;
  int runScore = 0;
  int youPlace = -1;
};

}  // namespace TambleEngine::GraphicalInterface::Highscore
